/*
 * Maps each byte value of the games' text to characters for three sets and converts names in both
 * directions. The sets are 256-entry tables built at compile time. Decoding indexes the table for
 * each byte and stops at TextEnd. Encoding searches the table for a one-character entry equal to
 * each character, and for Japanese falls back to a short alias list. CharsetFor picks the set from
 * the release language, or from the name width when the language is not known.
 */
#include "species/charset.h"

#include "core_error.h"

#include <array>
#include <optional>

namespace corvessa {

namespace {

using Table = std::array<std::u16string_view, 256>;

// One character a byte from first on.
constexpr void Run(Table& table, int first, std::u16string_view characters) {
    // Each character takes the next slot: Run(t, 0xF0, ...) with 16 characters fills 0xF0 to 0xFF.
    for (size_t i = 0; i < characters.size(); ++i)
        table[size_t(first) + i] = characters.substr(i, 1);
}

// What the English and European sets share.
constexpr Table Western() {
    // Entries left empty mean the byte has no character; DecodeText shows such a byte as "?".
    Table t{};
    Run(t, 0x70, u"‘’“”·…");
    t[0x7F] = u" ";
    Run(t, 0x80, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ():;[]");
    Run(t, 0xA0, u"abcdefghijklmnopqrstuvwxyz");
    t[0xE0] = u"'";
    t[0xE3] = u"-";
    Run(t, 0xE6, u"?!.");
    t[0xEF] = u"♂";
    Run(t, 0xF0, u"¥×./,♀0123456789");
    return t;
}

// pret/pokered, constants/charmap.asm.
constexpr Table MakeEnglish() {
    Table t = Western();
    t[0xBA] = u"é";
    // These slots hold two-character ligatures. They decode, but EncodeText never produces them,
    // because ByteOf matches only one-character entries.
    t[0xBB] = u"'d";
    t[0xBC] = u"'l";
    t[0xBD] = u"'s";
    t[0xBE] = u"'t";
    t[0xBF] = u"'v";
    t[0xE4] = u"'r";
    t[0xE5] = u"'m";
    return t;
}

// The French Yellow disassembly's charmap: the accented letters of the European cartridges.
constexpr Table MakeEuropean() {
    Table t = Western();
    Run(t, 0xBA, u"àèéùßçÄÖÜäöüëïâôûêî");
    // The elisions fill 0xD4 to 0xDF. Being two characters each, they decode but are never
    // encoded.
    constexpr std::u16string_view elisions[] = {u"c'", u"d'", u"j'", u"l'", u"m'", u"n'",
                                                u"p'", u"s'", u"'s", u"t'", u"u'", u"y'"};
    for (size_t i = 0; i < std::size(elisions); ++i)
        t[0xD4 + i] = elisions[i];
    // 0xE4 is a plus sign here, where the English set has a ligature.
    t[0xE4] = u"+";
    return t;
}

// The Japanese Green disassembly's charmap. Four tiles serve a hiragana and the katakana drawn
// alike (べ ペ へ り); names are written in katakana, so those read as katakana.
constexpr Table MakeJapanese() {
    // Starts empty rather than from Western, so a byte not set below has no character even where
    // the Western sets give it one.
    Table t{};
    Run(t, 0x05, u"ガギグゲゴザジズゼゾダヂヅデド");
    Run(t, 0x19, u"バビブボ");
    Run(t, 0x26, u"がぎぐげござじずぜぞだぢづでど");
    Run(t, 0x3A, u"ばびぶベぼ");
    Run(t, 0x40, u"パピプポぱぴぷペぽ");
    Run(t, 0x60, u"ＡＢＣＤＥＦＧＨＩＶＳＬＭ：ぃぅ「」『』·⋯ぁぇぉ");
    // The full-width space. A typed ASCII space reaches it only through JapaneseAliases.
    t[0x7F] = u"　";
    Run(t, 0x80,
        u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフホマミムメモヤユヨラルレロ"
        u"ワヲンッャュョィ");
    Run(t, 0xB1,
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふヘほまみむめもやゆよらリ"
        u"るれろわをんっゃゅょー゜゛？！。ァゥェ");
    Run(t, 0xEF, u"♂円×．／ォ♀０１２３４５６７８９");
    return t;
}

constexpr Table English = MakeEnglish();
constexpr Table European = MakeEuropean();
constexpr Table Japanese = MakeJapanese();

// The Japanese case breaks to the final return, so every path returns; a value outside the three
// also gets the Japanese table.
const Table& TableOf(Charset charset) {
    switch (charset) {
    case Charset::English:
        return English;
    case Charset::European:
        return European;
    case Charset::Japanese:
        break;
    }
    return Japanese;
}

// Characters typed for a tile of another form: the hiragana of the shared tiles, a plain space.
struct Alias {
    char16_t Typed;
    quint8 Byte;
};
// These are consulted only after the table search fails, so they never override a match. For
// example, 0x3D holds katakana ベ, so typed hiragana べ finds no entry and is encoded through its
// alias to 0x3D.
constexpr Alias JapaneseAliases[] = {
    {u'べ', 0x3D}, {u'ぺ', 0x47}, {u'へ', 0xCD}, {u'り', 0xD8}, {u' ', 0x7F},
};

std::optional<quint8> ByteOf(Charset charset, char16_t c) {
    const Table& table = TableOf(charset);
    // Searches all 256 entries, and the lowest byte wins when a character appears twice. For
    // example, '.' sits at 0xE8 and 0xF2 in the Western sets, so it encodes as 0xE8.
    for (int byte = 0; byte < 256; ++byte) {
        if (table[size_t(byte)].size() == 1 && table[size_t(byte)].front() == c)
            return quint8(byte);
    }
    if (charset == Charset::Japanese) {
        for (const Alias& alias : JapaneseAliases) {
            if (alias.Typed == c)
                return alias.Byte;
        }
    }
    return std::nullopt;
}

} // namespace

Charset CharsetFor(QStringView language, int nameLength) {
    if (language == u"English")
        return Charset::English;
    if (language == u"Japanese")
        return Charset::Japanese;
    if (language == u"French" || language == u"German" || language == u"Spanish" ||
        language == u"Italian")
        return Charset::European;
    // An unrecognised language falls back to the width: 5 or less gives Japanese, and a width of
    // 10 gives European.
    return nameLength <= 5 ? Charset::Japanese : Charset::European;
}

std::u16string_view CharacterOf(Charset charset, quint8 byte) {
    return TableOf(charset)[byte];
}

QString DecodeText(Charset charset, QByteArrayView bytes) {
    QString text;
    for (char b : bytes) {
        // TextEnd ends the text even before the view's end, and the bytes after it are ignored.
        if (quint8(b) == TextEnd)
            break;
        const std::u16string_view c = CharacterOf(charset, quint8(b));
        if (c.empty())
            text.append(QLatin1Char('?'));
        else
            text.append(QStringView(c.data(), qsizetype(c.size())));
    }
    return text;
}

QByteArray EncodeText(Charset charset, QStringView text) {
    QByteArray bytes;
    // Each UTF-16 unit is looked up alone, so a character needing two units matches nothing and
    // throws. No terminator is appended and the length is not checked here.
    for (QChar c : text) {
        const std::optional<quint8> byte = ByteOf(charset, c.unicode());
        if (!byte)
            throw CoreError(QStringLiteral("The game's character set has no \"%1\"").arg(c));
        bytes.append(char(*byte));
    }
    return bytes;
}

} // namespace corvessa
