/*
 * Helpers for reading JSON given by the user. WholeNumber and JsonText turn values into numbers
 * and into message text. DuplicateKeys finds keys that QJsonDocument would silently collapse. It
 * runs KeyScanner, a small recursive walker over the raw bytes that builds a path such as
 * maps[0].map as it descends, so each report says where the repeat is. The scanner expects text
 * QJsonDocument has already parsed, and where it meets anything unexpected it stops and returns
 * what it has found so far.
 */
#include "json_reading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>

namespace corvessa {

std::optional<qint64> WholeNumber(const QJsonValue& value) {
    const double d = value.toDouble(std::nan(""));
    // The bound keeps to values a double holds exactly (below 2^53, about 9.0e15): 3.0 gives 3,
    // while 3.5 and 2e15 give none.
    if (!value.isDouble() || !std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 1e15)
        return std::nullopt;
    return qint64(d);
}

QString JsonText(const QJsonValue& value) {
    // QJsonDocument holds only an array or an object, so the value is wrapped in a one-element
    // array and the brackets are cut off: the string 6 gives ["6"] and then "6".
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

namespace {

// Walks JSON text that QJsonDocument has already accepted; on anything unexpected it stops.
class KeyScanner {
  public:
    explicit KeyScanner(const QByteArray& json) : Text(json) {}

    QStringList Scan() {
        // The root is walked with an empty path, so a top-level key is reported bare and nested
        // ones with their path.
        Value(QString());
        return Found;
    }

  private:
    bool AtEnd() const { return At >= Text.size(); }
    char Peek() const { return AtEnd() ? '\0' : Text[At]; }

    bool Take(char c) {
        if (Peek() != c)
            return false;
        ++At;
        return true;
    }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++At;
    }

    bool Value(const QString& where) {
        SkipSpace();
        if ((Peek() == '{' || Peek() == '[') && Depth >= MaxDepth)
            return false;
        if (Peek() == '{')
            return Nested([&] { return Object(where); });
        if (Peek() == '[')
            return Nested([&] { return Array(where); });
        if (Peek() == '"')
            return String().has_value();
        // A number, true, false or null: up to the next delimiter.
        const qsizetype from = At;
        while (!AtEnd() && !QByteArrayView(",]} \t\n\r").contains(Peek()))
            ++At;
        return At > from;
    }

    template <typename Walk> bool Nested(const Walk& walk) {
        ++Depth;
        const bool ok = walk();
        --Depth;
        return ok;
    }

    bool Object(const QString& where) {
        ++At; // {
        // reported keeps a key given three or more times to a single line.
        QSet<QString> keys;
        QSet<QString> reported;
        SkipSpace();
        if (Peek() == '}')
            return Take('}');
        while (true) {
            SkipSpace();
            const std::optional<QString> key = String();
            SkipSpace();
            if (!key || Peek() != ':')
                return false;
            ++At;
            // The key is checked before its value is walked, so its repeat is listed ahead of any
            // repeats nested inside its value.
            if (keys.contains(*key) && !reported.contains(*key)) {
                reported.insert(*key);
                Found.append((where.isEmpty() ? QString() : where + QStringLiteral(": ")) +
                             QStringLiteral("the key \"%1\" is given more than once").arg(*key));
            }
            keys.insert(*key);
            // Path example: within maps[0], the key map gives maps[0].map.
            if (!Value(where.isEmpty() ? *key : where + QLatin1Char('.') + *key))
                return false;
            SkipSpace();
            if (Peek() == ',') {
                ++At;
                continue;
            }
            return Take('}');
        }
    }

    bool Array(const QString& where) {
        ++At; // [
        SkipSpace();
        if (Peek() == ']')
            return Take(']');
        for (int i = 0;; ++i) {
            // Each element's path is its array's path and index, such as maps[2].
            if (!Value(QStringLiteral("%1[%2]").arg(where).arg(i)))
                return false;
            SkipSpace();
            if (Peek() == ',') {
                ++At;
                continue;
            }
            return Take(']');
        }
    }

    // A string with its escapes decoded, so that "m\u0061p" is the key "map".
    std::optional<QString> String() {
        if (Peek() != '"')
            return std::nullopt;
        ++At;
        QString text;
        qsizetype run = At;
        // Unescaped bytes are appended as whole runs, each decoded from UTF-8 at once, rather than
        // one byte at a time.
        const auto flush = [&] { text += QString::fromUtf8(Text.constData() + run, At - run); };
        while (!AtEnd() && Peek() != '"') {
            if (Peek() != '\\') {
                ++At;
                continue;
            }
            flush();
            // A backslash as the last byte leaves the string unfinished.
            if (At + 1 >= Text.size())
                return std::nullopt;
            const char escaped = Text[At + 1];
            At += 2;
            switch (escaped) {
            case 'b':
                text += QLatin1Char('\b');
                break;
            case 'f':
                text += QLatin1Char('\f');
                break;
            case 'n':
                text += QLatin1Char('\n');
                break;
            case 'r':
                text += QLatin1Char('\r');
                break;
            case 't':
                text += QLatin1Char('\t');
                break;
            case 'u': {
                bool ok = false;
                const ushort code = Text.mid(At, 4).toUShort(&ok, 16);
                if (!ok || At + 4 > Text.size())
                    return std::nullopt;
                text += QChar(code);
                At += 4;
                break;
            }
            default:
                text += QLatin1Char(escaped);
                break;
            }
            run = At;
        }
        if (AtEnd())
            return std::nullopt;
        flush();
        ++At; // "
        return text;
    }

    // Deeper than QJsonDocument reads: text that deep was never accepted, and walking it
    // would run out of stack.
    static constexpr int MaxDepth = 1024;

    // Held by reference, so the bytes must outlive the scanner, as they do in DuplicateKeys.
    const QByteArray& Text;
    qsizetype At = 0;
    int Depth = 0;
    QStringList Found;
};

} // namespace

QStringList DuplicateKeys(const QByteArray& json) {
    return KeyScanner(json).Scan();
}

} // namespace corvessa
