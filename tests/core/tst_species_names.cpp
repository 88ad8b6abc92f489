/*
 * Tests how species names are turned into bytes and back for the cartridge's three character sets,
 * how a charset is picked from a release's language and name width, and how SpeciesNameTable
 * finds, reads or gives up on an image's name table. Most tests build an image with Rom and write
 * names at HackTable with names::WriteNames. They then plant name-reading code with
 * names::PutMonNameCode, so that LocateTables can find the table, and read it through NamesOf.
 * When a table can't be used, FromImage is false, Why gives the reason, and English names are
 * served, which Find still matches.
 */
#include "core_error.h"
#include "layout/image_layout.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "name_fixture.h"
#include "release_fixture.h"
#include "species/charset.h"
#include "species/species_names.h"

#include <QTest>

using namespace corvessa;
using namespace release_headers;

// Charset and TableSource have to be registered as metatypes so that QTest::addColumn and QFETCH
// can carry them as data columns.
Q_DECLARE_METATYPE(corvessa::Charset)
Q_DECLARE_METATYPE(corvessa::TableSource)

namespace {

// 0x40000 bytes is 16 banks of 0x4000. That leaves room for HackTable at 0x2C000, and lets a table
// placed at 0x3FC18 run past the image's end.
constexpr qsizetype RomSize = 0x40000;
constexpr qint32 NameCode = 0x3000;   // GetMonName, in bank 0
constexpr qint32 HackTable = 0x2C000; // a table moved to bank 0x0B
// Species indices, in the order Name, Find and names::CodeOf take them; find uses Rattata + 1 as
// Raticate.
constexpr int Pidgey = 16;
constexpr int Rattata = 19;
constexpr int NidoranF = 29;
constexpr int NidoranM = 32;
constexpr int Clefairy = 35;
constexpr int MrMime = 122;

// An image with header, its wild table at the US Red offset, and no name table yet.
QByteArray Rom(const FixtureHeader& header) {
    // The pointer table's end marker sits at map 248, and the image is RomSize bytes long.
    return ReleaseRom(header, PointerTable::RedBlueOffset, 248, RomSize).Data();
}

SpeciesNameTable NamesOf(const QByteArray& rom, const SymbolFile* symbols = nullptr) {
    // The symbol file's name is passed along so that notes can name it, as in "hack.sym puts
    // MonsterNames at ...".
    return SpeciesNameTable::Read(rom, LocateTables(rom, symbols, QStringLiteral("hack.sym")));
}

QByteArray Bytes(std::initializer_list<int> list) {
    // Each int keeps only its low 8 bits when cast to char, so the list should hold byte values
    // from 0 to 255.
    QByteArray bytes;
    for (int b : list)
        bytes.append(char(b));
    return bytes;
}

// German Red as its names read: a few German names, the rest as the US cartridge spells them.
const names::Names German = {
    {Pidgey, QStringLiteral("TAUBSI")},     {Rattata, QStringLiteral("RATTFRATZ")},
    {NidoranM, QStringLiteral("NIDORAN♂")}, {MrMime, QStringLiteral("PANTIMOS")},
    {Clefairy, QStringLiteral("PIEPI")},
};
// tableRead uses this set for a header titled POKEMON BLUE and the German set for any other
// Western header.
const names::Names French = {
    {Pidgey, QStringLiteral("ROUCOOL")},
    {Clefairy, QStringLiteral("MéLOFéE")},
    {MrMime, QStringLiteral("M. MIME")},
};
// Each name has at most five characters, so it fits a 5-byte entry; バリヤード fills all five bytes and
// is stored with no terminator.
const names::Names Japanese = {
    {Pidgey, QStringLiteral("ポッポ")},     {NidoranM, QStringLiteral("ニドラン♂")},
    {Clefairy, QStringLiteral("ピッピ")},   {Rattata, QStringLiteral("コラッタ")},
    {MrMime, QStringLiteral("バリヤード")},
};

} // namespace

// For each slot named x_data, QtTest fills a table of rows and then runs slot x once per row,
// which reads its columns with QFETCH.
class TestSpeciesNames : public QObject {
    Q_OBJECT
  private slots:
    void decode_data();
    void decode();
    void encodeRoundTrip_data();
    void encodeRoundTrip();
    void encodeRefusesForeignCharacters();
    void charsetByLanguage_data();
    void charsetByLanguage();
    void tableRead_data();
    void tableRead();
    void foundBy_data();
    void foundBy();
    void failingTablesFallBackToEnglish_data();
    void failingTablesFallBackToEnglish();
    void englishImageNeedsNoNote();
    void writtenNames_data();
    void writtenNames();
    void find_data();
    void find();
    void romImageReadsItsNames();
    void japaneseReleasesReadFiveBytes();
};

// Each row gives a charset, raw bytes and the text DecodeText must return. Decoding stops at 0x50:
// in the first row, the 0x81 after it is dropped.
void TestSpeciesNames::decode_data() {
    QTest::addColumn<Charset>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("English letters, up to the terminator")
        << Charset::English << Bytes({0x8F, 0x88, 0x83, 0x86, 0x84, 0x98, 0x50, 0x81}) << "PIDGEY";
    QTest::newRow("English é and a ligature")
        << Charset::English << Bytes({0x8F, 0x8E, 0x8A, 0xBA, 0xE8, 0xBB}) << "POKé.'d";
    QTest::newRow("German umlauts and ß")
        << Charset::European << Bytes({0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xBE}) << "ÄÖÜäöüß";
    QTest::newRow("French accents")
        << Charset::European << Bytes({0x8C, 0xBC, 0x8B, 0xBB, 0xBA, 0xBF, 0xCB}) << "MéLèàçê";
    QTest::newRow("the gender signs, digits and a space")
        << Charset::European << Bytes({0x8D, 0xEF, 0x7F, 0xF5, 0xF6, 0xFF, 0xE3}) << "N♂ ♀09-";
    // In the Japanese set a small kana takes one byte, so the three bytes before the terminator
    // give the three characters of ポッポ.
    QTest::newRow("kana with small kana")
        << Charset::Japanese << Bytes({0x43, 0xAC, 0x43, 0x50}) << "ポッポ";
    QTest::newRow("kana voiced in one byte")
        << Charset::Japanese << Bytes({0x05, 0x13, 0x19, 0x26, 0x3A, 0x40, 0x48})
        << "ガドバがばパぽ";
    // A tile shared by hiragana and katakana decodes as katakana; encodeRefusesForeignCharacters
    // shows that the hiragana encodes to the same byte.
    QTest::newRow("the shared tiles read as katakana")
        << Charset::Japanese << Bytes({0x3D, 0x47, 0xCD, 0xD8}) << "ベペヘリ";
    QTest::newRow("the marks alone, a long vowel and ♂")
        << Charset::Japanese << Bytes({0x95, 0x13, 0xA5, 0xAB, 0xEF, 0xE3, 0xE4, 0xE5})
        << "ニドラン♂ー゜゛";
    // 0x00 and 0x4A have no character in the European set, so each of them becomes a single ?.
    QTest::newRow("an unknown byte reads as ?")
        << Charset::European << Bytes({0x8F, 0x00, 0x88, 0x4A}) << "P?I?";
    QTest::newRow("no kana in the Western sets") << Charset::English << Bytes({0x05, 0x80}) << "?A";
    // A terminator in the first byte gives an empty string, whatever follows it.
    QTest::newRow("empty") << Charset::Japanese << Bytes({0x50, 0x80}) << "";
}

void TestSpeciesNames::decode() {
    QFETCH(Charset, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(charset, bytes), text);
}

// Each row must hold both ways. EncodeText gives exactly these bytes, with no terminator added,
// and DecodeText gives the text back.
void TestSpeciesNames::encodeRoundTrip_data() {
    QTest::addColumn<Charset>("charset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("English") << Charset::English << "MR.MIME"
                             << Bytes({0x8C, 0x91, 0xE8, 0x8C, 0x88, 0x8C, 0x84});
    QTest::newRow("French") << Charset::European << "MéLOFéE"
                            << Bytes({0x8C, 0xBC, 0x8B, 0x8E, 0x85, 0xBC, 0x84});
    QTest::newRow("Japanese") << Charset::Japanese << "ニドラン♀"
                              << Bytes({0x95, 0x13, 0xA5, 0xAB, 0xF5});
}

void TestSpeciesNames::encodeRoundTrip() {
    QFETCH(Charset, charset);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeText(charset, text), bytes);
    QCOMPARE(DecodeText(charset, bytes), text);
}

// EncodeText throws CoreError as soon as a character has no byte in the chosen set: Latin letters
// in the Japanese set, kana or an umlaut in the English set.
void TestSpeciesNames::encodeRefusesForeignCharacters() {
    QVERIFY_THROWS_EXCEPTION(CoreError, EncodeText(Charset::Japanese, u"PIDGEY"));
    QVERIFY_THROWS_EXCEPTION(CoreError, EncodeText(Charset::English, u"ポッポ"));
    QVERIFY_THROWS_EXCEPTION(CoreError, EncodeText(Charset::English, u"Ä"));
    // The hiragana of a shared tile is typed as the katakana's byte.
    QCOMPARE(EncodeText(Charset::Japanese, u"べ"), Bytes({0x3D}));
}

// A single known language picks its set outright. For an empty or mixed language string the width
// decides: 5 bytes give Japanese and 10 give European.
void TestSpeciesNames::charsetByLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<Charset>("charset");
    QTest::newRow("English") << "English" << 10 << Charset::English;
    QTest::newRow("German") << "German" << 10 << Charset::European;
    QTest::newRow("French") << "French" << 10 << Charset::European;
    QTest::newRow("Spanish") << "Spanish" << 10 << Charset::European;
    QTest::newRow("Japanese") << "Japanese" << 5 << Charset::Japanese;
    QTest::newRow("a European family, by width")
        << "French, German or Spanish" << 10 << Charset::European;
    QTest::newRow("an unknown hack of 5-byte names") << "" << 5 << Charset::Japanese;
    QTest::newRow("an unknown hack of 10-byte names") << "" << 10 << Charset::European;
}

void TestSpeciesNames::charsetByLanguage() {
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(Charset, charset);
    QCOMPARE(CharsetFor(language, width), charset);
}

// Each row writes a name set at HackTable with the given width, plants code that reads it, and
// expects the name in the form WrittenName gives, e.g. TAUBSI as Taubsi.
void TestSpeciesNames::tableRead_data() {
    QTest::addColumn<FixtureHeader>("header");
    QTest::addColumn<Charset>("charset");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("japaneseStep");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("German") << EuropeRed << Charset::European << 10 << false << Pidgey << "Taubsi";
    QTest::newRow("German ♂") << EuropeRed << Charset::European << 10 << false << NidoranM
                              << "Nidoran(M)";
    QTest::newRow("German, spelled as the US cartridge")
        << EuropeRed << Charset::European << 10 << false << NidoranF << "Nidoran(F)";
    QTest::newRow("French with an accent")
        << EuropeBlue << Charset::European << 10 << false << Clefairy << "Mélofée";
    QTest::newRow("French, a dot and a space")
        << EuropeBlue << Charset::European << 10 << false << MrMime << "M. Mime";
    QTest::newRow("Japanese") << JapanBlue << Charset::Japanese << 5 << true << Pidgey << "ポッポ";
    QTest::newRow("Japanese, as wide as the entry: no terminator")
        << JapanBlue << Charset::Japanese << 5 << true << MrMime << "バリヤード";
    QTest::newRow("Japanese ♂, full width")
        << JapanBlue << Charset::Japanese << 5 << true << NidoranM << "ニドラン♂";
    // The title matches no release, so only the 5-byte entries can make the table read as
    // Japanese.
    QTest::newRow("a 5-byte hack of no known release, by width")
        << FixtureHeader{"SOME HACK", {}, 0x13, 0x01, 0} << Charset::Japanese << 5 << true
        << Rattata << "コラッタ";
}

void TestSpeciesNames::tableRead() {
    QFETCH(FixtureHeader, header);
    QFETCH(Charset, charset);
    QFETCH(int, width);
    QFETCH(bool, japaneseStep);
    QFETCH(int, index);
    QFETCH(QString, name);
    QByteArray rom = Rom(header);
    // A Japanese row takes the Japanese set, a header titled POKEMON BLUE takes the French set,
    // and any other header takes the German set.
    const names::Names& stored = charset == Charset::Japanese     ? Japanese
                                 : header.Title == "POKEMON BLUE" ? French
                                                                  : German;
    names::WriteNames(rom, HackTable, stored, width, charset);
    names::PutMonNameCode(rom, NameCode, HackTable, width, japaneseStep);
    const SpeciesNameTable table = NamesOf(rom);
    // If the table wasn't read from the image, its Why is printed as the failure message.
    QVERIFY2(table.FromImage(), qPrintable(table.Why()));
    QCOMPARE(table.Name(index), name);
    // NameChoice::English ignores the image's names and gives the same name as SpeciesName.
    QCOMPARE(table.Name(index, NameChoice::English), SpeciesName(index));
    // A table read from the image carries no note.
    QCOMPARE(table.NamesNote(), QString());
    // Index 0 reads as Missingno, whatever names the image holds.
    QCOMPARE(table.Name(0), QStringLiteral("Missingno"));
}

// The rows cover each way a table is found: at the release's own offset with nothing planted,
// through name-reading code after the table has moved, through a MonsterNames label, and through
// the code when the label points where no table holds.
void TestSpeciesNames::foundBy_data() {
    QTest::addColumn<FixtureHeader>("header");
    QTest::addColumn<qint32>("table");
    QTest::addColumn<QByteArray>("sym");
    QTest::addColumn<bool>("code");
    QTest::addColumn<TableSource>("source");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("the US Red offset") << UsRed << names::RedBlueTable << QByteArray() << false
                                       << TableSource::FromRelease << QStringList();
    QTest::newRow("the code, moved")
        << UsRed << HackTable << QByteArray() << true << TableSource::FromCode << QStringList();
    // Bank 0x0B at address 0x4000 is offset 0x0B × 0x4000 = 0x2C000, which is HackTable, so the
    // label points at the written table.
    QTest::newRow("symbols over the code")
        << UsRed << HackTable << QByteArray("0b:4000 MonsterNames\n") << false
        << TableSource::FromSymbols << QStringList();
    // Bank 0x0C gives 0x30000, where nothing was written. The label is set aside with a note, and
    // the offset the code reads is used.
    QTest::newRow("the code over a label where no table holds")
        << UsBlue << HackTable << QByteArray("0c:4000 MonsterNames\n") << true
        << TableSource::FromCode
        << QStringList{"hack.sym puts MonsterNames at $30000, where no such table holds; the "
                       "image's code reads it at $2C000"};
}

void TestSpeciesNames::foundBy() {
    QFETCH(FixtureHeader, header);
    QFETCH(qint32, table);
    QFETCH(QByteArray, sym);
    QFETCH(bool, code);
    QFETCH(TableSource, source);
    QFETCH(QStringList, notes);
    QByteArray rom = Rom(header);
    // Only Pidgey is written. It is stored in capitals and read back as Poppy.
    names::WriteNames(rom, table, {{Pidgey, QStringLiteral("POPPY")}}, 10, Charset::English);
    if (code)
        names::PutMonNameCode(rom, NameCode, table, 10);
    const SymbolFile symbols = SymbolFile::Parse(sym);
    const ImageLayout layout = LocateTables(rom, &symbols, QStringLiteral("hack.sym"));
    QCOMPARE(layout.Names.Offset, std::optional<qint32>(table));
    QCOMPARE(layout.Names.Source, source);
    // Every row here uses 10-byte names.
    QCOMPARE(layout.NameLength, 10);
    QCOMPARE(layout.Notes, notes);
    QCOMPARE(SpeciesNameTable::Read(rom, layout).Name(Pidgey), QStringLiteral("Poppy"));
}

// Each row is an image whose table can't be used, paired with the exact text Why must give;
// offsets appear as $ followed by hex.
void TestSpeciesNames::failingTablesFallBackToEnglish_data() {
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QString>("why");
    // No name table is written here. The 1900 bytes at the release offset $1C21E, 190 entries of
    // 10 bytes, hold no character.
    const QByteArray german = Rom(EuropeRed);
    // Without code that reads names, the release's own table is tried.
    QTest::newRow("none at the release's offset")
        << german << "the name table at $1C21E is not text: 1900 of 1900 bytes are no character";

    // The planted code points at HackTable, which holds only zero bytes, and 0x00 is no character.
    QByteArray zeros = german;
    names::PutMonNameCode(zeros, NameCode, HackTable, 10);
    QTest::newRow("zero bytes") << zeros
                                << "the name table at $2C000 is not text: 1900 of 1900 bytes "
                                   "are no character";

    QByteArray noise = zeros;
    // The bytes follow (i × 167 + 13) mod 256: 13, 180 and 91 for i = 0, 1 and 2. Any 0x50 is
    // swapped for 0x51 so that no terminator appears in the noise.
    for (int i = 0; i < 1900; ++i)
        noise[HackTable + i] = char((i * 167 + 13) % 256 == 0x50 ? 0x51 : (i * 167 + 13) % 256);
    // How many bytes count as non-characters depends on the charset's map, so the expected reason
    // comes from NameTableProblem itself; the test only checks that it says "is not text".
    const QString noiseWhy = NameTableProblem(noise, HackTable, 10, Charset::European).value_or("");
    QVERIFY(noiseWhy.contains(QStringLiteral("is not text")));
    QTest::newRow("noise") << noise << noiseWhy;

    QByteArray empty = german;
    names::WriteNames(empty, HackTable, German);
    // All German names are written first, then Rattata's entry is overwritten with no bytes, and
    // the reader names the species in its reason.
    names::WriteEntry(empty, HackTable, names::CodeOf(Rattata), {}, 10);
    names::PutMonNameCode(empty, NameCode, HackTable, 10);
    QTest::newRow("an empty name")
        << empty << "the name table at $2C000 has an empty name for Rattata";

    QByteArray pastEnd = german;
    // RomSize − 1000 is 0x40000 − 0x3E8 = 0x3FC18; a 1900-byte table there would need 900 bytes
    // past the image's end.
    names::PutMonNameCode(pastEnd, NameCode, qint32(RomSize) - 1000, 10);
    QTest::newRow("past the end") << pastEnd
                                  << "the name table at $3FC18 runs past the image's end";

    QByteArray twice = german;
    names::WriteNames(twice, HackTable, German);
    names::PutMonNameCode(twice, NameCode, HackTable, 10);
    // A second copy of the code, 0x100 bytes further on, reads HackTable + 0x1000 = 0x2D000. With
    // two places found, neither is used, even though the first one holds good names.
    names::PutMonNameCode(twice, NameCode + 0x100, HackTable + 0x1000, 10);
    QTest::newRow("the code reads two tables")
        << twice
        << "the image's code reads the species names from 2 different places ($2C000, "
           "$2D000); none is used";
}

void TestSpeciesNames::failingTablesFallBackToEnglish() {
    QFETCH(QByteArray, rom);
    QFETCH(QString, why);
    const SpeciesNameTable table = NamesOf(rom);
    // After the fallback, Name serves the English name and Find still matches it.
    QVERIFY(!table.FromImage());
    QCOMPARE(table.Why(), why);
    QCOMPARE(table.NamesNote(), QStringLiteral("English names: ") + why);
    QCOMPARE(table.Name(Pidgey), QStringLiteral("Pidgey"));
    QCOMPARE(table.Find(QStringLiteral("Pidgey")), std::optional<int>(Pidgey));
}

void TestSpeciesNames::englishImageNeedsNoNote() {
    // US Red with nothing at its name table's offset reads English names, as it would anyway.
    const SpeciesNameTable table = NamesOf(Rom(UsRed));
    // Why still records the offset that was tried; only NamesNote is left empty.
    QVERIFY(!table.FromImage());
    QVERIFY(table.Why().contains(QStringLiteral("$1C21E")));
    QCOMPARE(table.NamesNote(), QString());
}

// After a word's first letter, capitals are lowered. A space, a dot or a hyphen starts a new word
// and an apostrophe does not. A name that already mixes case, or a Japanese name, stays as stored.
void TestSpeciesNames::writtenNames_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Charset>("charset");
    QTest::addColumn<QString>("written");
    QTest::newRow("one word") << "TAUBSI" << Charset::European << "Taubsi";
    QTest::newRow("a sign") << "NIDORAN♂" << Charset::European << "Nidoran♂";
    QTest::newRow("dot and space") << "M. MIME" << Charset::European << "M. Mime";
    QTest::newRow("a dot alone") << "MR.MIME" << Charset::English << "Mr.Mime";
    QTest::newRow("a hyphen") << "HO-OH" << Charset::English << "Ho-Oh";
    QTest::newRow("an apostrophe starts no word")
        << "FARFETCH'D" << Charset::English << "Farfetch'd";
    // Case folding also lowers accented capitals, and ß is kept as it is.
    QTest::newRow("accented capitals") << "ÄÖÜ" << Charset::European << "Äöü";
    QTest::newRow("ß in capitals") << "STRAßE" << Charset::European << "Straße";
    QTest::newRow("spacing stays") << "A  B " << Charset::European << "A  B ";
    QTest::newRow("small accented letters in capitals")
        << "MéLOFéE" << Charset::European << "Mélofée";
    QTest::newRow("mixed case stays") << "McQueen" << Charset::European << "McQueen";
    QTest::newRow("Japanese as stored") << "ポッポ" << Charset::Japanese << "ポッポ";
}

void TestSpeciesNames::writtenNames() {
    QFETCH(QString, stored);
    QFETCH(Charset, charset);
    QFETCH(QString, written);
    QCOMPARE(WrittenName(stored, charset), written);
}

// Typed text is matched ignoring case, the spaces around it and Latin accents, against both the
// image's names and the English names; an index of -1 means Find must give nothing.
void TestSpeciesNames::find_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index"); // -1 for none
    QTest::newRow("image name, any case") << false << "taubsi" << Pidgey;
    QTest::newRow("English name") << false << "Pidgey" << Pidgey;
    QTest::newRow("spaces around") << false << "  TAUBSI " << Pidgey;
    QTest::newRow("accents ignored") << false << "melofee" << Clefairy;
    QTest::newRow("accents typed") << false << "Mélofée" << Clefairy;
    QTest::newRow("accents typed on an English name") << false << "Pídgéy" << Pidgey;
    // Raticate is stored as RATTATA, so typing Rattata finds index 20 rather than 19: the image's
    // name wins over the English one.
    QTest::newRow("the image's name wins") << false << "Rattata" << Rattata + 1;
    QTest::newRow("English names kept by US spelling") << false << "Nidoran(F)" << NidoranF;
    QTest::newRow("no such species") << false << "Roucool" << -1;
    QTest::newRow("kana") << true << "ポッポ" << Pidgey;
    QTest::newRow("English on a Japanese image") << true << "pidgey" << Pidgey;
    // ホッホ differs from ポッポ only by the mark on each ホ, and it finds nothing, so marks on kana are
    // not dropped the way Latin accents are.
    QTest::newRow("kana are not folded") << true << "ホッホ" << -1;
}

void TestSpeciesNames::find() {
    QFETCH(bool, japanese);
    QFETCH(QString, typed);
    QFETCH(int, index);
    QByteArray rom = Rom(japanese ? JapanBlue : EuropeRed);
    names::Names stored = japanese ? Japanese : German;
    // German images get two extra cases: a name that clashes with another species' English name,
    // and an accented name.
    if (!japanese) {
        // Raticate named as the English name of another species, Clefairy with accents.
        stored[Rattata + 1] = QStringLiteral("RATTATA");
        stored[Clefairy] = QStringLiteral("MéLOFéE");
    }
    // Japanese images use names::JapaneseWidth, the width the Japanese name set is written at
    // elsewhere in these tests.
    const int width = japanese ? names::JapaneseWidth : 10;
    names::WriteNames(rom, HackTable, stored, width,
                      japanese ? Charset::Japanese : Charset::European);
    names::PutMonNameCode(rom, NameCode, HackTable, width, japanese);
    const SpeciesNameTable table = NamesOf(rom);
    QVERIFY2(table.FromImage(), qPrintable(table.Why()));
    QCOMPARE(table.Find(typed), index < 0 ? std::nullopt : std::optional<int>(index));
}

// After SetData, the image's NameTable reads the table at the US Red offset even though no
// name-reading code is planted.
void TestSpeciesNames::romImageReadsItsNames() {
    QByteArray rom = Rom(UsRed);
    names::WriteNames(rom, names::RedBlueTable, {{Pidgey, QStringLiteral("POPPY")}}, 10,
                      Charset::English);
    RomImage image;
    image.SetData(rom);
    QVERIFY2(image.NameTable().FromImage(), qPrintable(image.NameTable().Why()));
    QCOMPARE(image.NameTable().Name(Pidgey), QStringLiteral("Poppy"));
    QCOMPARE(image.NameTable().Name(NidoranF), QStringLiteral("Nidoran(F)"));
    QCOMPARE(image.NameTable().Name(MrMime), QStringLiteral("Mr. Mime"));
}

// Every listed release whose language is Japanese has 5-byte names, and every other release has
// 10-byte names.
void TestSpeciesNames::japaneseReleasesReadFiveBytes() {
    for (const Release& row : Releases())
        QCOMPARE(row.NameLength, row.Language == QLatin1String("Japanese") ? 5 : 10);
    // A Japanese table at the width its release gives, found through symbols alone.
    QByteArray rom = Rom(JapanBlue);
    names::WriteNames(rom, HackTable, Japanese, names::JapaneseWidth, Charset::Japanese);
    // 0b:4000 is offset 0x2C000, which is HackTable. No name-reading code is planted, so only the
    // symbols lead to the table.
    const SymbolFile symbols = SymbolFile::Parse("0b:4000 MonsterNames\n");
    const SpeciesNameTable table = NamesOf(rom, &symbols);
    QVERIFY2(table.FromImage(), qPrintable(table.Why()));
    QCOMPARE(table.Name(Clefairy), QStringLiteral("ピッピ"));
}

QTEST_GUILESS_MAIN(TestSpeciesNames)
#include "tst_species_names.moc"
