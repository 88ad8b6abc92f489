/*
 * Builds a 1 MiB image laid out like the game's cartridge. It holds the header, the wild pointer
 * table with its loader just before it, and a land and a water encounter block for each map the
 * table holds. It also holds a map header and blocks for every map of the map fixture. The offset
 * helpers let measures find the table, the loader and each map's land block. BenchRows reads a map
 * back through MapState to give the texts the window's four lists show.
 */
#include "bench_fixture.h"

#include "code_fixture.h"
#include "layout/image_layout.h"
#include "layout/pointer_table.h"
#include "map_fixture.h"
#include "rom/rom_image.h"
#include "rom_builder.h"
#include "species/species_table.h"
#include "tables/encounter_block.h"
#include "tables/map_state.h"

using namespace corvessa;

namespace {

constexpr qsizetype ImageSize = 1024 * 1024;
// Past both games' pointer tables and their empty block.
constexpr qint32 FirstBlock = 0xD100;

std::vector<EncounterSlot> BenchSlots(int map, int water) {
    std::vector<EncounterSlot> slotList;
    for (int slot = 0; slot < MaxSlots; ++slot) {
        // Spreads species over indexes 1..SpeciesCount-1, never index 0, so neighbouring slots and
        // maps differ. Levels run from 2 to 61.
        const int species = 1 + (map * 7 + water * 31 + slot * 13) % (SpeciesCount - 1);
        slotList.push_back({quint8(2 + (map + slot) % 60), SpeciesIds[size_t(species)]});
    }
    return slotList;
}

// The map fixture's tables, tiles and code, and every map of its own size, from 10×9 to 20×18
// blocks as the cartridges' towns and routes: its header, then its blocks, from bank 8 on.
void PutBenchMaps(RomBuilder& rom) {
    const map_fixture::Places at = map_fixture::RedPlaces();
    map_fixture::PutMaps(rom, at);
    qint32 header = 8 * 0x4000;
    for (int map = 0; map < at.Maps; ++map) {
        // Width and height cycle independently: map 0 is 10×9, map 9 is 19×18 and map 10 is 20×9.
        const int width = 10 + map % 11;
        const int height = 9 + map % 10;
        // A map whose header and blocks would cross a 0x4000 bank boundary moves to the start of
        // the next bank. For example a header due at 0x23FF0 moves to 0x24000.
        if (header % 0x4000 + map_fixture::MapHeaderSize + width * height > 0x4000)
            header = (header / 0x4000 + 1) * 0x4000;
        const qint32 blocks = header + map_fixture::MapHeaderSize;
        map_fixture::Header(rom, header, 0, height, width, map_fixture::Address(blocks));
        map_fixture::Word(rom, at.Headers + 2 * map, map_fixture::Address(header));
        // The bank table gets the header's bank number, header / 0x4000.
        rom.Put(at.Banks + map, quint8(header / 0x4000));
        for (int b = 0; b < width * height; ++b)
            rom.Put(blocks + b, quint8((b * 7 + map) % 5));
        header = blocks + width * height;
    }
}

} // namespace

QByteArray BenchImage(char titleLetter) {
    // The US cartridge's header and pointer table, and the loader right before the table.
    RomBuilder rom(titleLetter, ImageSize);
    const qint32 table = BenchWildTable(titleLetter);
    code::PutWildLoader(rom, table - code::WildLoaderSize, table);
    // Only as many maps as the table holds get blocks, and none when WildTableHolds gives no
    // count.
    const int maps = WildTableHolds(rom.Data(), table).value_or(0);
    for (int map = 0; map < maps; ++map) {
        const qint32 land = BenchLandTable(map);
        // Points the map's table entry at its land block, then writes the land block and,
        // MaxBlockSize after it, the water block.
        rom.Pointer(quint8(map), land, table)
            .Block(land, 25, BenchSlots(map, 0))
            .Block(land + MaxBlockSize, 5, BenchSlots(map, 1));
    }
    PutBenchMaps(rom);
    return rom.Data();
}

qint32 BenchWildTable(char titleLetter) {
    return titleLetter == 'Y' ? PointerTable::YellowOffset : PointerTable::RedBlueOffset;
}

qint32 BenchLoader(char titleLetter) {
    return BenchWildTable(titleLetter) - code::WildLoaderSize;
}

qint32 BenchLandTable(int map) {
    // Each map takes the room of two blocks. For example map 2's land block starts at 0xD100 + 4 *
    // MaxBlockSize.
    return FirstBlock + 2 * MaxBlockSize * map;
}

QList<QStringList> BenchRows(const QByteArray& image, int map) {
    RomImage rom;
    rom.SetData(image);
    MapState state;
    state.ReadMapBlocks(rom, quint8(map));
    QList<QStringList> rows;
    for (const EncounterBlock* block : {&state.LandData, &state.WaterData}) {
        QStringList names;
        QStringList levels;
        for (int slot = 0; slot < MaxSlots; ++slot) {
            const EncounterSlot shown = block->Slot(slot);
            // A species missing from the species table shows the name of index 0.
            names << SpeciesName(FindSpeciesIndex(shown.Species).value_or(0));
            levels << QString::number(shown.Level);
        }
        // Rows come out as land names, land levels, water names and water levels, in the order of
        // BareLists' four lists.
        rows << names << levels;
    }
    return rows;
}
