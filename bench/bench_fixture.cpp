#include "bench_fixture.h"

#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "species/species_table.h"
#include "tables/encounter_block.h"
#include "tables/map_state.h"

using namespace corvessa;

namespace {

constexpr qsizetype ImageSize = 1024 * 1024;
// Past both games' pointer tables.
constexpr qint32 FirstBlock = 0xD100;

void Put(QByteArray& bytes, qint32 offset, int value) {
    bytes[offset] = char(quint8(value));
}

} // namespace

QByteArray BenchImage(char titleLetter) {
    QByteArray bytes(ImageSize, '\0');
    Put(bytes, TitleLetterOffset, titleLetter);
    const qint32 table = FallbackRelease(GameForTitleLetter(quint8(titleLetter))).WildTable;
    for (int map = 0; map < MapCount; ++map) {
        const qint32 data = BenchLandTable(map);
        const qint32 pointer = data - 0x8000;
        Put(bytes, table + 2 * map, pointer & 0xFF);
        Put(bytes, table + 2 * map + 1, pointer >> 8);
        for (int water = 0; water < 2; ++water) {
            const qint32 block = data + BlockSize * water;
            Put(bytes, block, water ? 5 : 25);
            for (int slot = 0; slot < SlotCount; ++slot) {
                const int species = 1 + (map * 7 + water * 31 + slot * 13) % (SpeciesCount - 1);
                Put(bytes, block + 1 + 2 * slot, 2 + (map + slot) % 60);
                Put(bytes, block + 2 + 2 * slot, SpeciesIds[species]);
            }
        }
    }
    return bytes;
}

qint32 BenchLandTable(int map) {
    return FirstBlock + 2 * BlockSize * map;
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
        for (int slot = 0; slot < SlotCount; ++slot) {
            const EncounterSlot shown = block->Slot(slot);
            names << SpeciesName(FindSpeciesIndex(shown.Species).value_or(0));
            levels << QString::number(shown.Level);
        }
        rows << names << levels;
    }
    return rows;
}
