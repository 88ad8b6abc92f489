/*
 * Builds the species names the program shows and matches. Defaults come from the built-in English
 * names. Read replaces them with names decoded from the image's name table once NameTableProblem
 * finds the table plausible, and Problem records why image names were not used. Each index keeps
 * the shown name in Names and an English one in Englishes, which is used only past the cartridge
 * species. Find matches typed text against both after folding case, kana and, for Western sets,
 * accents.
 */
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
// NameTableProblem refuses widths above this.
constexpr int WidestName = 16;

// A name as Find compares it: case folded, katakana as hiragana, and for Western names
// without accents.
QString Folded(const QString& name, bool western) {
    QString text = name.trimmed();
    if (western) {
        // Form D splits an accented letter such as é into e plus a combining mark, which the next
        // line drops, so "é" folds like "e".
        text = text.normalized(QString::NormalizationForm_D);
        text.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    }
    for (QChar& c : text) {
        // Katakana ァ (0x30A1) to ヶ (0x30F6) sit 0x60 above their hiragana, so アイ folds to あい.
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    }
    return text.toCaseFolded();
}

// "Nidoran♂" as the English names spell it: "Nidoran(M)".
QString EnglishSigns(QString name) {
    return name.replace(QChar(0x2642), QLatin1String("(M)"))
        .replace(QChar(0x2640), QLatin1String("(F)"));
}

constexpr int NidoranF = 29;
constexpr int NidoranM = 32;

// The bytes of a name up to its terminator.
QByteArrayView StoredBytes(const QByteArray& image, qint32 at, int width) {
    // sliced needs at + width inside image; Read ensures this by calling NameTableProblem first.
    QByteArrayView bytes = QByteArrayView(image).sliced(at, width);
    const qsizetype end = bytes.indexOf(char(TextEnd));
    return end < 0 ? bytes : bytes.first(end);
}

// A hack's font may put ♀ and ♂ at other bytes: the two Nidoran names differ in their last
// byte only, and those bytes are the signs.
std::array<QString, 256> SignsOfFont(const QByteArray& image, qint32 offset, int width,
                                     Charset charset, const SpeciesSet& set) {
    std::array<QString, 256> font;
    // Without the Nidoran species there is nothing to learn the signs from, so the font stays
    // empty and DecodeName uses the charset alone.
    if (!set.Holds(NidoranM))
        return font;
    const QByteArrayView female =
        StoredBytes(image, offset + (set.Code(NidoranF) - 1) * width, width);
    const QByteArrayView male =
        StoredBytes(image, offset + (set.Code(NidoranM) - 1) * width, width);
    // Both names must be at least 2 bytes long, of equal length, equal except for the last byte,
    // and different in that byte.
    if (female.size() < 2 || female.size() != male.size() || female.chopped(1) != male.chopped(1) ||
        female.back() == male.back())
        return font;
    for (const auto& [byte, sign] : {std::pair{quint8(female.back()), QChar(0x2640)},
                                     std::pair{quint8(male.back()), QChar(0x2642)}}) {
        // A sign is recorded only where the charset gives that byte something else. In the Western
        // sets 0xF5 is already ♀ and 0xEF is already ♂, so a font using those bytes leaves the
        // table empty.
        if (QString::fromStdU16String(std::u16string(CharacterOf(charset, byte))) != sign)
            font[byte] = sign;
    }
    return font;
}

QString DecodeName(QByteArrayView bytes, Charset charset, const std::array<QString, 256>& font) {
    QString text;
    for (char b : bytes) {
        const quint8 byte = quint8(b);
        // Learned signs take precedence over the charset. Other bytes decode one at a time, so one
        // with no character becomes "?". TextEnd never arrives here, because StoredBytes has cut
        // it off.
        if (!font[byte].isEmpty())
            text += font[byte];
        else
            text += DecodeText(charset, QByteArrayView(&b, 1));
    }
    return text;
}

} // namespace

// Fills indexes 1 to Set.Count() with built-in names and leaves index 0 empty.
SpeciesNameTable::SpeciesNameTable()
    : Problem(QStringLiteral("the image's name table has not been read")) {
    Names.resize(size_t(Set.Count()) + 1);
    for (int k = 1; k <= Set.Count(); ++k)
        Names[size_t(k)] = SpeciesName(k);
}

SpeciesNameTable::SpeciesNameTable(const std::array<QString, SpeciesCount>& imageNames) {
    Names.resize(size_t(Set.Count()) + 1);
    for (int k = 1; k <= Set.Count(); ++k) {
        const QString& name = imageNames[size_t(k)];
        // An empty imported name falls back to the built-in one, so every index from 1 up has a
        // name.
        Names[size_t(k)] = name.isEmpty() ? SpeciesName(k) : name;
    }
}

SpeciesNameTable SpeciesNameTable::Read(const QByteArray& image, const ImageLayout& layout) {
    SpeciesNameTable table;
    const Release* release = layout.HeaderRelease;
    // Only a US cartridge's own names are the English ones: a hack on one may have its own.
    table.EnglishImage = release && release->Language == QLatin1String("English") &&
                         layout.HeldRelease == release && layout.WildTable.Found() &&
                         *layout.WildTable.Offset == release->Labels.WildDataPointers;
    const Charset charset = NameCharset(layout);
    table.Western = charset != Charset::Japanese;
    const SpeciesSet& set = layout.Species;
    table.Set = set;
    table.Names.assign(size_t(set.Count()) + 1, QString());
    table.Englishes.assign(size_t(set.Count()) + 1, QString());
    // Defaults come first so any early return still names every index. Cartridge species get the
    // built-in name, and a later index k gets "No. k". Englishes starts as a copy.
    for (int k = 1; k <= set.Count(); ++k) {
        table.Names[size_t(k)] =
            k <= CartridgeSpeciesCount ? SpeciesName(k) : QStringLiteral("No. %1").arg(k);
        table.Englishes[size_t(k)] = table.Names[size_t(k)];
    }
    // A missing table keeps the constructor's Problem unless the layout gives a reason.
    if (!layout.Names.Found()) {
        if (!layout.NamesProblem.isEmpty())
            table.Problem = layout.NamesProblem;
        return table;
    }
    const qint32 offset = *layout.Names.Offset;
    const int width = layout.NameLength;
    if (const std::optional<QString> problem =
            NameTableProblem(image, offset, width, charset, set)) {
        table.Problem = *problem;
        return table;
    }
    const std::array<QString, 256> font = SignsOfFont(image, offset, width, charset, set);
    for (int k = 1; k <= set.Count(); ++k) {
        // Names are stored by code, not index: species k lies at offset + (Code(k) - 1) * width,
        // so code 3 with width 10 is at offset + 20.
        const qint32 at = offset + (set.Code(k) - 1) * width;
        const QString stored = DecodeName(StoredBytes(image, at, width), charset, font);
        // The US spelling keeps the English name shown so far: "Nidoran(F)", not "Nidoran♀".
        if (k > CartridgeSpeciesCount || stored != UsSpelling(k))
            table.Names[size_t(k)] = WrittenName(stored, charset);
        // Beyond the cartridge species no built-in English name exists, so the image's name serves
        // as the English one too.
        if (k > CartridgeSpeciesCount)
            table.Englishes[size_t(k)] = table.Names[size_t(k)];
    }
    // The image names are in use, so the default Problem no longer applies.
    table.Problem.clear();
    return table;
}

SpeciesNameTable SpeciesNameTable::Shown(NameChoice choice) const {
    if (choice == NameChoice::Image)
        return *this;
    // The copy keeps Englishes and Problem; only Names switch to the English spelling.
    SpeciesNameTable english = *this;
    for (int k = 1; k <= Set.Count(); ++k)
        english.Names[size_t(k)] = English(k);
    return english;
}

QString SpeciesNameTable::English(int index) const {
    if (!Set.Holds(index))
        return QString();
    if (index <= CartridgeSpeciesCount)
        return SpeciesName(index);
    // Past the cartridge species the English name is the image's, or empty when Englishes is too
    // short for the index.
    return size_t(index) < Englishes.size() ? Englishes[size_t(index)] : QString();
}

QString SpeciesNameTable::Name(int index, NameChoice choice) const {
    if (!Set.Holds(index))
        return QString();
    return choice == NameChoice::English ? English(index) : Names[size_t(index)];
}

QString SpeciesNameTable::NamesNote() const {
    if (FromImage() || EnglishImage)
        return QString();
    return QStringLiteral("English names: %1").arg(Problem);
}

std::optional<int> SpeciesNameTable::Find(const QString& typed) const {
    // The typed text is tried as given and with ♂ and ♀ written as (M) and (F), against image
    // names folded for the charset. Only then are English names tried, always with Western
    // folding. The lowest matching index wins in each pass.
    for (const QString& spelling : {typed, EnglishSigns(typed)}) {
        const QString imageKey = Folded(spelling, Western);
        for (int k = 1; k <= Set.Count(); ++k) {
            if (Folded(Names[size_t(k)], Western) == imageKey)
                return k;
        }
    }
    const QString englishKey = Folded(EnglishSigns(typed), true);
    for (int k = 1; k <= Set.Count(); ++k) {
        if (Folded(English(k), true) == englishKey)
            return k;
    }
    return std::nullopt;
}

// Produces the capitalised spelling the US cartridges store. Special cases cover names where plain
// upper-casing differs: the Nidoran signs, "MR.MIME" with no space, and index 0.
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
    // Only a Western name with no plain small letter is recased: "MR.MIME" becomes "Mr.Mime" and
    // "FARFETCH'D" becomes "Farfetch'd".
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
            // Only a space, '.' or '-' starts a new word, so the letter after an apostrophe stays
            // small.
            wordStart = c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-');
        }
    }
    return written;
}

std::optional<QString> NameTableProblem(const QByteArray& image, qint32 offset, int width,
                                        Charset charset, const SpeciesSet& species) {
    const int entries = species.CodeCount();
    const QString place = QStringLiteral("the name table at %1").arg(OffsetText(offset));
    // The checks run in order: width, bounds, no empty name for a mapped code, then the share of
    // bytes that are characters.
    if (width < 1 || width > WidestName)
        return QStringLiteral("names of %1 are not read").arg(ByteCountText(width));
    if (offset < 0 || qint64(offset) + qint64(entries) * width > image.size())
        return QStringLiteral("%1 runs past the image's end").arg(place);
    int textBytes = 0;
    int unknownBytes = 0;
    for (int code = 1; code <= entries; ++code) {
        const char* entry = image.constData() + offset + (code - 1) * width;
        const std::optional<int> index = species.IndexOf(quint8(code));
        // Only codes the set maps to a species must have a name; unused codes may be empty.
        if (index && quint8(entry[0]) == TextEnd)
            return QStringLiteral("%1 has an empty name for %2")
                .arg(place, *index <= CartridgeSpeciesCount
                                ? SpeciesName(*index)
                                : QStringLiteral("species %1").arg(*index));
        // Counts only the bytes before each name's terminator.
        for (int i = 0; i < width && quint8(entry[i]) != TextEnd; ++i) {
            ++textBytes;
            if (CharacterOf(charset, quint8(entry[i])).empty())
                ++unknownBytes;
        }
    }
    // The test uses integers, so there is no rounding: 200 name bytes pass with 20 unknown (18000
    // is not below 18000) and fail with 21. With no name bytes at all the test passes.
    if (100 * (textBytes - unknownBytes) < TextPercent * textBytes)
        return QStringLiteral("%1 is not text: %2 of %3 bytes are no character")
            .arg(place)
            .arg(unknownBytes)
            .arg(textBytes);
    return std::nullopt;
}

Charset NameCharset(const ImageLayout& layout) {
    const Release* release = layout.HeaderRelease;
    // With no header release the language is empty, so CharsetFor decides by width.
    const QString language = release ? QString(release->Language) : QString();
    return CharsetFor(language, layout.NameLength);
}

} // namespace corvessa
