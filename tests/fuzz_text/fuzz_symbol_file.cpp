// libFuzzer target: the input is a build's symbol file. Every label it holds must be found at
// the offset its first line gives, as a plain reading of the lines says, and every offset must
// list the labels there in the file's order; with it, the tables of an image whose code and
// header lead to two tables must hold their checks, and every map must have a name.
#include "code_fixture.h"
#include "layout/banks.h"
#include "layout/image_layout.h"
#include "layout/pointer_table.h"
#include "layout/symbol_file.h"
#include "maps/map_labels.h"
#include "rod_fixture.h"
#include "tables/rod_tables.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace corvessa;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The labels of text as its lines say, read another way than the parser does: a line is
// "BB:AAAA Label", after blanks, and the label ends the line or a blank or ';' follows it.
struct Reading {
    QHash<QString, qint32> Offsets;       // each label's first line
    QHash<qint32, QStringList> AtOffsets; // the labels there, by their first lines' order
    qsizetype Labels = 0;
};

Reading ReadLines(const QByteArray& text) {
    static const QRegularExpression line(
        QStringLiteral("\\A[ \\t\\r]*([0-9A-Fa-f]{1,4}):([0-9A-Fa-f]{4})[ \\t\\r]+"
                       "([A-Za-z0-9_.@#$]+)(?:[ \\t\\r;][\\s\\S]*)?\\z"));
    Reading reading;
    for (const QByteArray& bytes : text.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(bytes));
        if (!match.hasMatch())
            continue;
        const std::optional<qint32> offset = RomOffsetFor(match.captured(1).toInt(nullptr, 16),
                                                          match.captured(2).toInt(nullptr, 16));
        const QString label = match.captured(3);
        if (!offset || reading.Offsets.contains(label))
            continue;
        reading.Offsets.insert(label, *offset);
        reading.AtOffsets[*offset].append(label);
        ++reading.Labels;
    }
    return reading;
}

void CheckLabels(const SymbolFile& symbols, const Reading& reading) {
    Check(symbols.Count() == reading.Labels, "the number of labels");
    Check(symbols.Empty() == (reading.Labels == 0), "an empty file");
    for (auto it = reading.Offsets.cbegin(); it != reading.Offsets.cend(); ++it) {
        Check(symbols.Offset(it.key()) == it.value(), "a label's offset");
        const QString other = it.key() + QStringLiteral("~");
        Check(!symbols.Offset(other), "a label the file does not hold");
    }
    for (auto it = reading.AtOffsets.cbegin(); it != reading.AtOffsets.cend(); ++it)
        Check(symbols.LabelsAt(it.key()) == it.value(), "the labels at an offset");
    Check(symbols.LabelsAt(-1).isEmpty(), "labels before the file");
}

// Red laid out as the cartridge, with its rods, whose loader reads a table of 200 maps at
// $F000 while the cartridge's table still holds at $CEEB: a symbol file may name either.
const QByteArray& Image() {
    static const QByteArray image = [] {
        RomBuilder rom('R', 0x10000);
        rods::PutRedBlueRods(rom);
        rom.Pointer(12, 0xD0DF).Block(0xD0DF, 25, FullSlots());
        constexpr qint32 table = 0xF000;
        constexpr int maps = 200;
        const qint32 empty = table + 2 * (maps + 1);
        for (int map = 0; map < maps; ++map)
            rom.Pointer(quint8(map), map == 12 ? 0xF1A0 : empty, table);
        rom.Put(table + 2 * maps, 0xFF).Put(table + 2 * maps + 1, 0xFF);
        rom.Block(0xF1A0, 30, FullSlots());
        code::PutWildLoader(rom, PointerTable::RedBlueOffset - code::WildLoaderSize, table);
        return rom.Data();
    }();
    return image;
}

// The labels the locator reads; a file without any of them finds what no file finds, and
// searching the code again for it would only slow each run down.
bool NamesATable(const SymbolFile& symbols) {
    for (const char* label : {"WildDataPointers", "LoadWildData", "ItemUseOldRod", "GoodRodMons",
                              "SuperRodData", "SuperRodFishingSlots", "BaseStats", "MewBaseStats",
                              "EvosMovesPointerTable", "MonsterNames"}) {
        if (symbols.Offset(QLatin1String(label)))
            return true;
    }
    return false;
}

void CheckLayout(const QByteArray& image, const SymbolFile& symbols) {
    static const ImageLayout without = LocateTables(image);
    const ImageLayout layout =
        NamesATable(symbols) ? LocateTables(image, &symbols, QStringLiteral("fuzz.sym")) : without;
    Check(layout.Usable() == layout.Refusal.isEmpty(), "a layout both usable and refused");
    if (layout.Usable()) {
        Check(WildTableHolds(image, *layout.WildTable.Offset) == layout.MapCount,
              "an offered wild table that does not hold");
        Check(layout.WildBank >= 1, "wild pointers into the home bank");
    } else {
        Check(layout.MapCount == 0, "maps of a refused layout");
    }
    if (const std::optional<RodOffsets> rods = layout.Rods())
        Check(RodTablesHold(image, *rods), "offered rods that do not hold");
    for (const QString& note : layout.Notes)
        Check(!note.contains(QStringLiteral("fuzz.sym")) ||
                  note.startsWith(QStringLiteral("fuzz.sym is not from this build: it puts ")),
              "a note of the file that does not say where it disagrees");
    Check(!LayoutLabel(layout, QStringLiteral("Red")).isEmpty(), "an empty game label");
    // Only the map header tables' labels make the names the file's own.
    if (!symbols.Offset(QStringLiteral("MapHeaderPointers")) &&
        layout.WildTable.Offset == without.WildTable.Offset)
        return;
    const std::vector<QString> names =
        LayoutMapNames(image, layout, &symbols, QStringLiteral("Red"));
    Check(names.size() == size_t(layout.MapCount), "a map without a name");
    for (const QString& name : names)
        Check(!name.isEmpty(), "an empty map name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const SymbolFile symbols = SymbolFile::Parse(text);
    CheckLabels(symbols, ReadLines(text));
    CheckLayout(Image(), symbols);
    return 0;
}
