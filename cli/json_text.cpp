/*
 * Writes JSON text incrementally into a std::string, matching QJsonDocument's indented output.
 * Each value first calls BeforeValue, which either continues the line after a key or starts a new
 * element through NextElement. NextElement adds the comma, newline and indentation for the
 * innermost open level. Where there is a sink, it also hands over the text so far once that text
 * has reached PieceSize. Levels records each open container's closer and whether anything was
 * written in it, which End uses to lay out the close.
 */
#include "json_text.h"

#include <charconv>

namespace corvessa {

namespace {

constexpr size_t PieceSize = 64 * 1024;

char HexDigit(unsigned value) {
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

template <typename Bytes> void AppendEscaped(Bytes& out, QStringView text) {
    const auto escape = [&out](char16_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += HexDigit(u >> shift & 0xF);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += HexDigit(u >> 4);
                    out += HexDigit(u & 0xF);
                } else {
                    out += char(u);
                }
            }
        } else if (u < 0x800) {
            out += char(0xC0 | u >> 6);
            out += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A surrogate pair becomes one four-byte sequence, and i moves past the low half.
            const char32_t c = QChar::surrogateToUcs4(u, text[++i].unicode());
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            // No UTF-8 for half a pair: toJson writes the escape instead.
            escape(u);
        } else {
            out += char(0xE0 | u >> 12);
            out += char(0x80 | (u >> 6 & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
}

} // namespace

QByteArray JsonText::Quoted(QStringView text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    AppendEscaped(out, text);
    out += '"';
    return out;
}

void JsonText::NextElement() {
    // The flush happens only between elements, so a piece may run past 64 KiB by its last element
    // but never splits one.
    if (Out && Text.size() >= PieceSize) {
        Out(QByteArrayView(Text.data(), qsizetype(Text.size())));
        Text.clear();
    }
    // Requires an open object or array.
    Level& level = Levels.back();
    if (!level.Empty)
        Text += ",\n";
    level.Empty = false;
    // Four spaces a level: an element two levels deep starts with eight spaces.
    Text.append(4 * Levels.size(), ' ');
}

void JsonText::BeforeValue() {
    // A value after a key stays on the key's line, and a top-level value gets no comma or
    // indentation.
    if (AfterKey)
        AfterKey = false;
    else if (!Levels.empty())
        NextElement();
}

JsonText& JsonText::Open(char open, char close) {
    BeforeValue();
    Text += open;
    Text += '\n';
    Levels.push_back({close});
    return *this;
}

JsonText& JsonText::Object() {
    return Open('{', '}');
}

JsonText& JsonText::Array() {
    return Open('[', ']');
}

JsonText& JsonText::End() {
    const Level level = Levels.back();
    Levels.pop_back();
    // An empty container closes on the line after its opener: an empty object one level deep comes
    // out as {, newline, four spaces, }.
    if (!level.Empty)
        Text += '\n';
    Text.append(4 * Levels.size(), ' ');
    Text += level.Close;
    return *this;
}

JsonText& JsonText::Key(QByteArrayView key) {
    NextElement();
    Text += '"';
    // The key is written as given, unescaped, so it must already be valid inside a JSON string.
    Text.append(key.data(), size_t(key.size()));
    Text += "\": ";
    AfterKey = true;
    return *this;
}

JsonText& JsonText::Int(qint64 value) {
    BeforeValue();
    // 24 bytes hold any qint64, which has at most 19 digits and a sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Text.append(digits, end);
    return *this;
}

JsonText& JsonText::Bool(bool value) {
    BeforeValue();
    Text += value ? "true" : "false";
    return *this;
}

JsonText& JsonText::Null() {
    BeforeValue();
    Text += "null";
    return *this;
}

JsonText& JsonText::String(QStringView text) {
    BeforeValue();
    Text += '"';
    AppendEscaped(Text, text);
    Text += '"';
    return *this;
}

JsonText& JsonText::Raw(QByteArrayView value) {
    BeforeValue();
    Text.append(value.data(), size_t(value.size()));
    return *this;
}

QByteArray JsonText::Finish() {
    Text += '\n';
    if (!Out)
        return QByteArray(Text.data(), qsizetype(Text.size()));
    Out(QByteArrayView(Text.data(), qsizetype(Text.size())));
    Text.clear();
    return {};
}

} // namespace corvessa
