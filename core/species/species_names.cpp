#include "species/species_names.h"

#include "layout/image_layout.h"
#include "layout/release.h"
#include "text/byte_text.h"

#include <algorithm>

namespace corvessa {

namespace {

// At least this share of a table's name bytes must be characters: real tables have all of
// them, random bytes about a third (three quarters in the Japanese set).
constexpr int TextPercent = 90;
constexpr int WidestName = 16;

// A name as Find compares it: case folded, and for Western names without accents.
QString Folded(const QString& name, bool western) {
    QString text = name.trimmed();
    if (western) {
        text = text.normalized(QString::NormalizationForm_D);
        text.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    }
    return text.toCaseFolded();
}

} // namespace

SpeciesNameTable::SpeciesNameTable()
    : Problem(QStringLiteral("the image's name table has not been read")) {
    for (int k = 0; k < SpeciesCount; ++k)
        Names[size_t(k)] = SpeciesName(k);
}

SpeciesNameTable::SpeciesNameTable(const std::array<QString, SpeciesCount>& imageNames) {
    for (int k = 0; k < SpeciesCount; ++k) {
        const QString& name = imageNames[size_t(k)];
        Names[size_t(k)] = name.isEmpty() ? SpeciesName(k) : name;
    }
}

SpeciesNameTable SpeciesNameTable::Read(const QByteArray& image, const ImageLayout& layout) {
    SpeciesNameTable table;
    const Release* release = layout.HeaderRelease;
    table.EnglishImage = release && release->Language == QLatin1String("English");
    const Charset charset = NameCharset(layout);
    table.Western = charset != Charset::Japanese;
    if (!layout.Names.Found()) {
        if (!layout.NamesProblem.isEmpty())
            table.Problem = layout.NamesProblem;
        return table;
    }
    const qint32 offset = *layout.Names.Offset;
    const int width = layout.NameLength;
    if (const std::optional<QString> problem = NameTableProblem(image, offset, width, charset)) {
        table.Problem = *problem;
        return table;
    }
    for (int k = 1; k < SpeciesCount; ++k) {
        const qint32 at = offset + (SpeciesIds[size_t(k)] - 1) * width;
        const QString stored = DecodeText(charset, QByteArrayView(image).sliced(at, width));
        // The US spelling keeps the English name shown so far: "Nidoran(F)", not "Nidoran♀".
        if (stored != UsSpelling(k))
            table.Names[size_t(k)] = WrittenName(stored, charset);
    }
    table.Problem.clear();
    return table;
}

QString SpeciesNameTable::Name(int index, NameChoice choice) const {
    if (index < 0 || index >= SpeciesCount)
        return QString();
    return choice == NameChoice::English ? English(index) : Names[size_t(index)];
}

QString SpeciesNameTable::NamesNote() const {
    if (FromImage() || EnglishImage)
        return QString();
    return QStringLiteral("English names: %1").arg(Problem);
}

std::optional<int> SpeciesNameTable::Find(const QString& typed) const {
    const QString imageKey = Folded(typed, Western);
    for (int k = 0; k < SpeciesCount; ++k) {
        if (Folded(Names[size_t(k)], Western) == imageKey)
            return k;
    }
    const QString englishKey = Folded(typed, true);
    for (int k = 0; k < SpeciesCount; ++k) {
        if (Folded(English(k), true) == englishKey)
            return k;
    }
    return std::nullopt;
}

QString UsSpelling(int index) {
    const QString english = SpeciesName(index);
    if (english == QLatin1String("Nidoran(F)"))
        return QStringLiteral("NIDORAN♀");
    if (english == QLatin1String("Nidoran(M)"))
        return QStringLiteral("NIDORAN♂");
    if (english == QLatin1String("Mr. Mime"))
        return QStringLiteral("MR.MIME");
    if (index == 0)
        return QStringLiteral("MISSINGNO.");
    return english.toUpper();
}

QString WrittenName(const QString& stored, Charset charset) {
    // The fonts have few accented capitals (no É, no ß): a name in capitals may hold small
    // accented letters, so only a plain small letter tells a name written in mixed case.
    const bool capitals = std::none_of(stored.begin(), stored.end(), [](QChar c) {
        return c >= QLatin1Char('a') && c <= QLatin1Char('z');
    });
    if (charset == Charset::Japanese || !capitals)
        return stored;
    QString written;
    bool wordStart = true;
    for (QChar c : stored) {
        if (c.isLetter()) {
            written.append(wordStart ? c : c.toLower());
            wordStart = false;
        } else {
            written.append(c);
            wordStart = c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-');
        }
    }
    return written;
}

std::optional<QString> NameTableProblem(const QByteArray& image, qint32 offset, int width,
                                        Charset charset) {
    const QString place = QStringLiteral("the name table at %1").arg(OffsetText(offset));
    if (width < 1 || width > WidestName)
        return QStringLiteral("names of %1 are not read").arg(ByteCountText(width));
    if (offset < 0 || qint64(offset) + qint64(NameTableEntries) * width > image.size())
        return QStringLiteral("%1 runs past the image's end").arg(place);
    int textBytes = 0;
    int unknownBytes = 0;
    for (int code = 1; code <= NameTableEntries; ++code) {
        const char* entry = image.constData() + offset + (code - 1) * width;
        const std::optional<int> index = FindSpeciesIndex(quint8(code));
        if (index && quint8(entry[0]) == TextEnd)
            return QStringLiteral("%1 has an empty name for %2").arg(place, SpeciesName(*index));
        for (int i = 0; i < width && quint8(entry[i]) != TextEnd; ++i) {
            ++textBytes;
            if (CharacterOf(charset, quint8(entry[i])).empty())
                ++unknownBytes;
        }
    }
    if (100 * (textBytes - unknownBytes) < TextPercent * textBytes)
        return QStringLiteral("%1 is not text: %2 of %3 bytes are no character")
            .arg(place)
            .arg(unknownBytes)
            .arg(textBytes);
    return std::nullopt;
}

Charset NameCharset(const ImageLayout& layout) {
    const Release* release = layout.HeaderRelease;
    const QString language = release ? QString(release->Language) : QString();
    return CharsetFor(language, layout.NameLength);
}

} // namespace corvessa
