// libFuzzer target: the input is a ROM image. Every map of each game table must read
// as the bytes say, a commit must write back exactly what was read, or one edited slot,
// the rod tables likewise, and the command line's JSON dump, applied back, must change nothing;
// edited, it may change only the bytes of the maps' tables.
#include "apply_changes.h"
#include "core_error.h"
#include "dump_json.h"
#include "layout/image_layout.h"
#include "layout/pointer_table.h"
#include "layout/symbol_file.h"
#include "maps/map_labels.h"
#include "rom/rom_image.h"
#include "species/species_table.h"
#include "tables/encounter_block.h"
#include "tables/map_state.h"
#include "tables/rod_tables.h"
#include "tables/table_edits.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

using namespace corvessa;

namespace {

[[noreturn]] void Fail(const char* what, int map = -1) {
    if (map < 0)
        std::fprintf(stderr, "invariant broken: %s\n", what);
    else
        std::fprintf(stderr, "invariant broken: %s (map %d)\n", what, map);
    std::abort();
}

void Check(bool ok, const char* what, int map = -1) {
    if (!ok)
        Fail(what, map);
}

// The input padded with zeros: what every read past the end must see.
class Reference {
  public:
    explicit Reference(const QByteArray& bytes) : Input(bytes) {}

    quint8 At(qint64 offset) const {
        return offset < Input.size() ? quint8(Input[qsizetype(offset)]) : 0;
    }
    // A table of slotCount slots at offset.
    EncounterBlock Block(qint64 offset, int slotCount) const {
        EncounterBlock block;
        block.Slots = slotCount;
        const qint64 n = std::clamp<qint64>(Input.size() - offset, 0, block.Size());
        std::copy_n(Input.constData() + (n > 0 ? offset : 0), n, block.Bytes.begin());
        return block;
    }
    qint64 Length() const { return Input.size(); }
    QByteArrayView Bytes() const { return Input; }

  private:
    const QByteArray& Input;
};

// ReadMapBlocks must give what the bytes alone say, worked out here the long way: nothing for
// a map from the table's end on, or of an image with no table found.
void CheckRead(const MapState& got, const Reference& ref, const RomImage& image, int map) {
    const ImageLayout& layout = image.Layout();
    if (!layout.Usable() || map >= layout.MapCount) {
        Check(got.PointerBytes[0] == 0 && got.PointerBytes[1] == 0, "pointer bytes past the end",
              map);
        Check(got.OffsetHex.isEmpty(), "OffsetHex past the end", map);
        Check(!got.LandData.Present() && !got.WaterData.Present() && got.DataOffset == 0,
              "a table past the end", map);
        return;
    }
    const qint32 entry = *layout.WildTable.Offset + 2 * map;
    const quint8 low = ref.At(entry);
    const quint8 high = ref.At(entry + 1);
    Check(got.PointerBytes[0] == low && got.PointerBytes[1] == high, "pointer bytes", map);
    const qint32 off = layout.WildBank * 0x4000 + (high * 0x100 + low) - 0x4000;
    char hex[12];
    std::snprintf(hex, sizeof hex, "%X", unsigned(off));
    Check(got.OffsetHex == QLatin1String(hex), "OffsetHex", map);
    const int slotCount = layout.Slots.Count;
    const EncounterBlock land = ref.Block(off, slotCount);
    const qint32 waterOffset = land.Present() ? off + land.Size() : off + 1;
    const EncounterBlock water = ref.Block(waterOffset, slotCount);
    Check(got.LandData == land, "LandData", map);
    Check(got.WaterData == water, "WaterData", map);
    Check(got.WaterOffset == waterOffset, "water offset", map);
    Check(got.DataOffset == (land.Present()    ? off
                             : water.Present() ? waterOffset
                                               : 0),
          "DataOffset", map);
}

// The image an edit must leave: the input, grown with zeros to length.
void CheckWindow(const RomImage& work, const Reference& ref, qint64 length, qint32 from,
                 qint32 slotAt, EncounterSlot slot, int map) {
    Check(work.Length() == length, "image length after a commit", map);
    const qint64 to = std::min<qint64>(from + 2 * MaxBlockSize, length);
    for (qint64 i = from; i < to; ++i) {
        const quint8 want = i == slotAt ? slot.Level : i == slotAt + 1 ? slot.Species : ref.At(i);
        Check(quint8(work.Data()[qsizetype(i)]) == want, "a byte a commit may not change", map);
    }
}

// Another level and species for a slot, both ones an edit may ask for.
EncounterSlot OtherSlot(EncounterSlot old) {
    return {quint8(old.Level == 50 ? 51 : 50),
            old.Species == SpeciesIds[1] ? SpeciesIds[2] : SpeciesIds[1]};
}

// One slot of map's table edited to another level and species changes that slot's bytes alone
// (growing the image with zeros where the table runs past its end), or, refused, none; undone,
// the image is image again.
void CheckSlotEdit(RomImage& work, const RomImage& image, const Reference& ref, int map,
                   const MapState& state) {
    const bool land = state.LandPresent() && (!state.WaterPresent() || map % 2 == 0);
    const EncounterBlock& block = land ? state.LandData : state.WaterData;
    const int index = map % block.Slots;
    const EncounterSlot old = block.Slot(index);
    const EncounterSlot slot = OtherSlot(old);
    const EncounterEdit edit{land ? TableKind::Land : TableKind::Water, map, index, slot, 0};
    const EditOutcome outcome = EditTables(work, std::span(&edit, 1));
    if (!outcome.Written()) {
        Check(work.Data() == image.Data(), "a refused edit changed the image", map);
        return;
    }
    const qint32 at = land ? state.LandCommitOffset() : state.WaterCommitOffset();
    CheckWindow(work, ref, std::max<qint64>(ref.Length(), at + block.Size()), at,
                at + 1 + 2 * index, slot, map);
    PutBefore(work, outcome.Bytes);
    Check(work.Data() == image.Data(), "an edit undone", map);
}

// Reads every map of image's table. Every table edited through each of its maps to what it
// holds changes nothing; then one slot of every sixteenth map with tables is edited.
void CheckAllMaps(const RomImage& image, const Reference& ref, MapState& state) {
    RomImage work = image;
    std::vector<EncounterEdit> same;
    std::vector<std::pair<int, MapState>> sample;
    int withTables = 0;
    for (int map = 0; map < MapCount; ++map) {
        state.ReadMapBlocks(image, quint8(map));
        CheckRead(state, ref, image, map);
        if (state.LandPresent())
            AppendTableEdits(TableKind::Land, map, state.LandData, same);
        if (state.WaterPresent())
            AppendTableEdits(TableKind::Water, map, state.WaterData, same);
        if (state.DataOffset != 0 && withTables++ % 16 == 0)
            sample.emplace_back(map, state);
    }
    const EditOutcome unchanged = EditTables(work, same);
    Check(unchanged.Bytes.empty() && work.Data() == image.Data(),
          "tables edited to what they hold changed the image");
    for (const auto& [map, read] : sample)
        CheckSlotEdit(work, image, ref, map, read);
}

// Rod tables are read only where every byte they rest on lies inside the image; edited to what
// they hold they change nothing, and an edited entry changes its two bytes, seen by every map
// of its list, unless the edit is refused.
void CheckRods(const RomImage& image, const Reference& ref) {
    RodTables rods;
    rods.ReadRodTables(image);
    if (!rods.Present()) {
        Check(rods.SuperRod.empty(), "absent rod tables with Super Rod lists");
        return;
    }
    const qint32 old = rods.Offsets.OldRod;
    Check(old >= 1 && old + 3 < ref.Length() && ref.At(old - 1) == 0x01 &&
              ref.At(old + 2) == 0x3E && ref.At(old + 3) == 0x01,
          "the Old Rod read without its instruction");
    Check(rods.OldRod.Species == ref.At(old) && rods.OldRod.Level == ref.At(old + 1), "Old Rod");
    RomImage work = image;
    std::vector<EncounterEdit> same{{TableKind::OldRod, -1, 0, rods.OldRod, 0}};
    for (int i = 0; i < GoodRodSlots; ++i)
        same.push_back({TableKind::GoodRod, -1, i, rods.GoodRod[size_t(i)], 0});
    RodTables edited = rods;
    std::vector<EncounterEdit> edits;
    qint64 changes = 0;
    for (RodList& list : edited.SuperRod) {
        Check(list.Count >= 1 && list.Count <= MaxRodSlots && !list.Maps.isEmpty(), "a list");
        Check(list.SlotsOffset + 2 * list.Count <= ref.Length(), "a list past the end");
        for (int i = 0; i < list.Count; ++i)
            same.push_back({TableKind::SuperRod, list.Maps.front(), i, list.Slots[size_t(i)], 0});
        const int i = list.Offset % list.Count;
        Check(list.Slots[i].Level == ref.At(list.LevelOffset(i)) &&
                  list.Slots[i].Species == ref.At(list.SpeciesOffset(i)),
              "a Super Rod entry");
        list.Slots[i] = OtherSlot(list.Slots[i]);
        edits.push_back({TableKind::SuperRod, list.Maps.front(), i, list.Slots[i], 0});
        changes += 2;
    }
    Check(EditTables(work, same).Bytes.empty() && work.Data() == image.Data(),
          "rod tables edited to what they hold change the image");
    const EditOutcome outcome = EditTables(work, edits);
    if (!outcome.Written()) {
        Check(work.Data() == image.Data(), "refused rod edits changed the image");
        return;
    }
    Check(work.Length() == image.Length(), "a rod edit grew the image");
    qint64 differing = 0;
    for (qint64 i = 0; i < ref.Length(); ++i)
        differing += quint8(work.Data()[qsizetype(i)]) != ref.At(i);
    Check(differing == changes, "a rod edit changed other bytes than its entries'");
    RodTables reread;
    reread.ReadRodTables(work);
    Check(reread.Present() && reread.SuperRod == edited.SuperRod, "edited rods read back");
    PutBefore(work, outcome.Bytes);
    Check(work.Data() == image.Data(), "rod edits undone");
}

// A round trip costs from a hundred to several thousand runs of the rest (an image whose 255
// maps all share one block dumps 65 000 "sharedWith" entries), so while fuzzing it checks one
// input in 4096, picked by the input's hash. CORVESSA_FUZZ_JSON_EVERY=1 checks every input:
// scripts/fuzz.sh replays the whole corpus so after each run.
// Many mutations of a large, mostly zero image give back the same bytes, and the rich inputs
// that took this path are mutated most, so an input already checked in this process is not
// checked again: it would give the same result, at ten times the cost of all the rest.
bool ChecksJson(const QByteArray& bytes) {
    static const int every = [] {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("CORVESSA_FUZZ_JSON_EVERY", &ok);
        return ok && n > 0 ? n : 4096;
    }();
    static std::unordered_set<size_t> checked; // a second hash of each input checked
    return qHash(bytes) % every == 0 && checked.insert(qHash(bytes, 1)).second;
}

// An image whose game is not recognised is refused unless forced.
ApplyOptions OwnImage(const RomImage& image) {
    return ApplyOptions{image.GameName().isEmpty()};
}

// The dump as a user saves it, applied back as that user would: not one byte may change.
void CheckJsonRoundTrip(const RomImage& image, const QJsonDocument& dump) {
    try {
        const AppliedChanges applied =
            ApplyChanges(image, dump.toJson(QJsonDocument::Compact), OwnImage(image));
        Check(applied.Bytes.empty(), "the dump applied back changes bytes");
        Check(applied.Notes.isEmpty(), "the dump applied back changes a map not listed");
        Check(applied.Image.Data() == image.Data(), "the dump applied back changes the image");
    } catch (const CoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("the dump applied back is refused");
    }
}

// Marks the bytes of every table a map before the table's end has, read as the window reads
// them: the only bytes apply may write, even where the image grows under a table at its end.
std::vector<bool> TableBytes(const RomImage& image) {
    std::vector<bool> mask;
    const size_t size = size_t(image.Layout().Slots.BlockSize());
    const auto mark = [&mask, size](qint32 from) {
        if (mask.size() < size_t(from) + size)
            mask.resize(size_t(from) + size, false);
        std::fill_n(mask.begin() + from, size, true);
    };
    const int end = image.MapCount();
    MapState state;
    for (int map = 0; map < end; ++map) {
        state.ReadMapBlocks(image, quint8(map));
        if (state.LandPresent())
            mark(state.LandCommitOffset());
        if (state.WaterPresent())
            mark(state.WaterCommitOffset());
    }
    return mask;
}

// One slot of a present table, changed to another valid level and species, and its name
// dropped; with every, the rate too.
void EditMap(QJsonObject& entry, int map, bool rate) {
    const char* key = entry.value("land").toObject().value("present").toBool() ? "land" : "water";
    QJsonObject table = entry[QLatin1String(key)].toObject();
    if (!table["present"].toBool())
        return;
    QJsonArray slotList = table["slots"].toArray();
    const int index = map % int(std::max<qsizetype>(slotList.size(), 1));
    QJsonObject slot = slotList[index].toObject();
    slot["level"] = (slot["level"].toInt() + 1) % 101;
    slot["species"] = SpeciesIds[1 + (map * 7) % (SpeciesCount - 1)];
    slot.remove("name");
    slotList[index] = slot;
    table["slots"] = slotList;
    if (rate)
        table["rate"] = table["rate"].toInt() % 255 + 1;
    entry[QLatin1String(key)] = table;
}

// Edited dumps, forced past every check of the image's game: an apply that succeeds writes
// only the bytes of tables, and leaves the table's end where it was.
void CheckWritesStayInTables(const RomImage& image, const QJsonDocument& dump) {
    const std::vector<bool> tables = TableBytes(image);
    const QJsonArray maps = dump["maps"].toArray();
    const auto check = [&](const QJsonArray& edited) {
        try {
            const AppliedChanges applied =
                ApplyChanges(image, QJsonDocument(QJsonObject{{"maps", edited}}), {true});
            for (const ByteChange& change : applied.Bytes)
                Check(size_t(change.Offset) < tables.size() && tables[size_t(change.Offset)],
                      "apply writes outside every table");
            const ImageLayout& layout = applied.Image.Layout();
            Check(WildTableHolds(applied.Image.Data(), layout.WildTable.Offset.value_or(-1))
                          .value_or(0) == image.MapCount(),
                  "apply moves the table's end");
        } catch (const CoreError&) {
            // Refused: nothing was written, which is always safe.
        }
    };
    QJsonArray all;
    for (int map = 0; map < maps.size(); ++map) {
        QJsonObject entry = maps[map].toObject();
        EditMap(entry, map, map % 3 == 0);
        all.append(entry);
        // Each map alone too, for the first few: the whole dump is often refused.
        if (map < 16)
            check(QJsonArray{entry});
    }
    check(all);
}

} // namespace

// The input as a symbol file, and the locator over the input as an image with and without it:
// every table it offers holds its checks, and every map has a name.
void CheckLayout(const QByteArray& bytes, const QString& game) {
    const SymbolFile symbols = SymbolFile::Parse(bytes);
    for (const SymbolFile* sym : {static_cast<const SymbolFile*>(nullptr), &symbols}) {
        const ImageLayout layout = LocateTables(bytes, sym, QStringLiteral("fuzz.sym"));
        Check(layout.Usable() == layout.Refusal.isEmpty(), "a layout both usable and refused");
        if (layout.Usable()) {
            Check(WildTableHolds(bytes, *layout.WildTable.Offset) == layout.MapCount,
                  "an offered wild table that does not hold");
            Check(layout.WildBank >= 1, "wild pointers into the home bank");
        } else {
            Check(layout.MapCount == 0, "maps of a refused layout");
        }
        if (const std::optional<RodOffsets> rods = layout.Rods())
            Check(RodTablesHold(bytes, *rods), "offered rods that do not hold");
        if (layout.BaseStats.Found())
            Check(*layout.BaseStats.Offset >= 0 &&
                      qint64(*layout.BaseStats.Offset) + 28 * layout.BaseStatsEntries() <=
                          bytes.size(),
                  "offered base stats past the image");
        Check(LayoutMapNames(bytes, layout, sym, game).size() == size_t(layout.MapCount),
              "a map without a name");
        (void)LayoutLabel(layout, game);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No copy: the image reads libFuzzer's own buffer, so a read past its end is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const Reference ref(bytes);
    // A release's game wins over the title letter.
    const Release* release = MatchHeader(bytes).Held;
    const QString detectedGame = release ? QString(release->Game)
                                 : size > size_t(TitleLetterOffset)
                                     ? GameForTitleLetter(data[TitleLetterOffset])
                                     : QString();
    MapState state; // shared by both tables, so that nothing stale may survive a read
    const bool json = ChecksJson(bytes);

    RomImage fresh;
    fresh.SetData(bytes);
    Check(fresh.Data() == bytes, "SetData changed the bytes");
    Check(fresh.GameName() == detectedGame, "game of a fresh image");
    CheckAllMaps(fresh, ref, state);
    CheckRods(fresh, ref);
    CheckLayout(bytes, detectedGame);
    if (json) {
        const QJsonDocument dump = DumpJson(fresh);
        CheckJsonRoundTrip(fresh, dump);
        CheckWritesStayInTables(fresh, dump);
    }

    // An unrecognised letter keeps the earlier game: read the same bytes through Yellow's table.
    RomImage yellow;
    QByteArray primer(TitleLetterOffset + 1, '\0');
    primer[TitleLetterOffset] = 'Y';
    yellow.SetData(primer);
    yellow.SetData(bytes);
    Check(yellow.GameName() == (detectedGame.isEmpty() ? QStringLiteral("Yellow") : detectedGame),
          "game after an earlier Yellow image");
    if (yellow.GameName() != fresh.GameName()) {
        CheckAllMaps(yellow, ref, state);
        if (json)
            CheckJsonRoundTrip(yellow, DumpJson(yellow));
    }
    return 0;
}
