#include "tables/table_edits.h"

#include "layout/pointer_table.h"
#include "maps/map_labels.h"
#include "rom/rom_image.h"
#include "species/species_set.h"
#include "species/species_table.h"
#include "tables/image_tables.h"
#include "text/byte_text.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace corvessa {

namespace {

constexpr int MaxLevel = 100; // the window's level editor goes no higher
const QString PresenceNeverChanges = QStringLiteral("the presence of a table never changes");

// "map 12, land", "Old Rod", "map 8, Super Rod": where an edit's fault lies.
QString Where(TableKind kind, int map) {
    if (kind == TableKind::OldRod || kind == TableKind::GoodRod)
        return KindName(kind);
    return QStringLiteral("map %1, %2").arg(map).arg(KindName(kind));
}

RodKind RodOf(TableKind kind) {
    return kind == TableKind::OldRod    ? RodKind::Old
           : kind == TableKind::GoodRod ? RodKind::Good
                                        : RodKind::Super;
}

// One table as the edits ask for it through one map: the bytes they name, and the rest as read.
struct Asked {
    const EncounterTable* Table = nullptr;
    TableKind Kind = TableKind::Land; // as Map reads it
    int Map = -1;
    EncounterBlock Wanted;
    std::array<bool, MaxBlockSize> Named{};

    // Where the byte at position pos of Wanted lies: the rate, or an entry's level or species.
    qint32 At(int pos) const {
        if (pos == 0)
            return Table->Offset;
        const size_t slot = size_t((pos - 1) / 2);
        return pos % 2 == 1 ? Table->LevelAt[slot] : Table->SpeciesAt[slot];
    }
    // The positions it holds: a rod table has no rate, and only its own entries.
    int FirstPosition() const { return IsRod(Table->Kind) ? 1 : 0; }
    int EndPosition() const { return 1 + 2 * Table->Slots; }
    bool Changes() const { return !(Wanted == Table->Block); }
};

using Bytes = std::map<qint32, quint8>;

// Present and with the same bytes, or absent in both: what a map's reader sees.
bool SameTable(const EncounterBlock& a, const EncounterBlock& b) {
    return a.Present() == b.Present() && (!a.Present() || a == b);
}

class Editor {
  public:
    explicit Editor(const RomImage& image) : Image(image), Tables(ReadImageTables(image)) {}

    EditOutcome Edit(std::span<const EncounterEdit> edits) {
        for (const EncounterEdit& edit : edits)
            Add(edit);
        LandAndWaterConflicts();
        SuperRodConflicts();
        RodOverlaps();
        RomImage after = Image;
        for (const auto& [offset, value] : Written())
            after.WriteAt(offset, 1, &value);
        Result.Bytes = ChangedBytes(after);
        Effects(after);
        if (Result.Errors.isEmpty())
            SuperRodNotes();
        else
            Result.Notes.clear();
        return Result;
    }

  private:
    void Fail(const QString& where, const QString& what) {
        Result.Errors.append(where + QStringLiteral(": ") + what);
    }

    // The table edit names, or none with the fault said.
    const EncounterTable* TableOf(const EncounterEdit& edit) {
        const bool shared = edit.Kind == TableKind::OldRod || edit.Kind == TableKind::GoodRod;
        const QString where = Where(edit.Kind, edit.Map);
        if (!shared && (edit.Map < 0 || edit.Map >= MapCount)) {
            Fail(QStringLiteral("map %1").arg(edit.Map),
                 QStringLiteral("not a map number from 0 to %1").arg(MapCount - 1));
            return nullptr;
        }
        if (!IsRod(edit.Kind) && edit.Map >= Tables.EndMap) {
            Fail(QStringLiteral("map %1").arg(edit.Map),
                 QStringLiteral("lies past the end of the pointer table (its end marker is map "
                                "%1), so it has no tables to change")
                     .arg(Tables.EndMap));
            return nullptr;
        }
        if (IsRod(edit.Kind) && !Tables.Rods.Present()) {
            Fail(where, QStringLiteral("the image has no rod tables"));
            return nullptr;
        }
        if (IsRod(edit.Kind) && !Tables.Rods.Has(RodOf(edit.Kind))) {
            Fail(where,
                 QStringLiteral("not found (%1)").arg(Tables.Rods.Problem(RodOf(edit.Kind))));
            return nullptr;
        }
        const EncounterTable* table = Tables.Find(edit.Kind, shared ? -1 : edit.Map);
        if (!table)
            Fail(where, edit.Kind == TableKind::SuperRod
                            ? QStringLiteral("the map fishes from no Super Rod list")
                            : QStringLiteral("the map has no %1 table").arg(KindName(edit.Kind)));
        return table;
    }

    Asked& AskedFor(const EncounterTable* table, TableKind kind, int map) {
        const auto same = [&](const Asked& a) { return a.Table == table && a.Map == map; };
        const auto it = std::find_if(Asks.begin(), Asks.end(), same);
        if (it != Asks.end())
            return *it;
        return Asks.emplace_back(Asked{table, kind, map, table->Block, {}});
    }

    void Add(const EncounterEdit& edit) {
        const EncounterTable* table = TableOf(edit);
        if (!table)
            return;
        const int map = IsRod(edit.Kind) && edit.Kind != TableKind::SuperRod ? -1 : edit.Map;
        const QString where = Where(edit.Kind, map);
        if (edit.Slot == -1) {
            if (IsRod(edit.Kind))
                return Fail(where, QStringLiteral("a rod table has no rate"));
            if (edit.Rate == 0)
                return Fail(where, QStringLiteral("the changes would make this table disappear; ") +
                                       PresenceNeverChanges);
            Asked& asked = AskedFor(table, edit.Kind, map);
            asked.Wanted.SetRate(edit.Rate);
            asked.Named[0] = true;
            return;
        }
        // People count slots from 1.
        const QString slotWhere = where + QStringLiteral(", slot %1").arg(edit.Slot + 1);
        if (edit.Slot < 0 || edit.Slot >= table->Slots)
            return Fail(slotWhere,
                        QStringLiteral("no such slot; the table has %1").arg(table->Slots));
        const EncounterSlot read = table->Block.Slot(edit.Slot);
        // Only a value that changes is checked: a table may hold a level above 100 or a code
        // without a species, and those may stay.
        bool fine = true;
        if (edit.Value.Level != read.Level && edit.Value.Level > MaxLevel) {
            Fail(slotWhere + QStringLiteral(", level"),
                 QStringLiteral("%1 is not a level from 0 to 100").arg(edit.Value.Level));
            fine = false;
        }
        if (edit.Value.Species != read.Species && !Image.Species().IndexOf(edit.Value.Species)) {
            Fail(slotWhere + QStringLiteral(", species"), NoSpeciesMessage(edit.Value.Species));
            fine = false;
        }
        if (!fine)
            return;
        Asked& asked = AskedFor(table, edit.Kind, map);
        asked.Wanted.SetSlot(edit.Slot, edit.Value);
        asked.Named[size_t(EncounterBlock::LevelByte(edit.Slot))] = true;
        asked.Named[size_t(EncounterBlock::SpeciesByte(edit.Slot))] = true;
    }

    // The first byte two asks both name but want different values at, or none.
    static std::optional<qint32> Disagreement(const Asked& a, const Asked& b) {
        if (!a.Table->SharesBytesWith(*b.Table))
            return std::nullopt;
        for (int i = a.FirstPosition(); i < a.EndPosition(); ++i) {
            if (!a.Named[size_t(i)])
                continue;
            for (int j = b.FirstPosition(); j < b.EndPosition(); ++j) {
                if (b.Named[size_t(j)] && a.At(i) == b.At(j) &&
                    a.Wanted.Bytes[size_t(i)] != b.Wanted.Bytes[size_t(j)])
                    return a.At(i);
            }
        }
        return std::nullopt;
    }

    // Maps whose tables share bytes (most often one block behind several pointers) may only
    // ask for the same contents there; otherwise the last write would silently win.
    void LandAndWaterConflicts() {
        for (size_t i = 0; i < Asks.size(); ++i) {
            for (size_t j = i + 1; j < Asks.size(); ++j) {
                const Asked& a = Asks[i];
                const Asked& b = Asks[j];
                if (IsRod(a.Kind) || IsRod(b.Kind) || a.Map == b.Map || !Disagreement(a, b))
                    continue;
                const qint32 from = std::max(a.Table->Offset, b.Table->Offset);
                const QString what =
                    a.Kind == b.Kind && a.Table == b.Table
                        ? QStringLiteral("their %1 tables share the block at %2")
                              .arg(KindName(a.Kind), OffsetText(from))
                        : QStringLiteral("the %1 table of one and the %2 table of the other "
                                         "share the bytes from %3")
                              .arg(KindName(a.Kind), KindName(b.Kind), OffsetText(from));
                Result.Errors.append(
                    QStringLiteral("maps %1 and %2: %3 but ask for different contents")
                        .arg(a.Map)
                        .arg(b.Map)
                        .arg(what));
            }
        }
    }

    // The maps of one Super Rod list must ask for the same entries: each is checked against
    // those of the list already taken.
    void SuperRodConflicts() {
        std::vector<const Asked*> taken;
        for (Asked& asked : Asks) {
            if (asked.Kind != TableKind::SuperRod)
                continue;
            const auto differs = [&](const Asked* other) {
                return other->Table == asked.Table && Disagreement(*other, asked);
            };
            const auto it = std::find_if(taken.begin(), taken.end(), differs);
            if (it == taken.end()) {
                taken.push_back(&asked);
                continue;
            }
            Result.Errors.append(QStringLiteral("maps %1 and %2: they share the Super Rod list at "
                                                "%3 but ask for different entries")
                                     .arg((*it)->Map)
                                     .arg(asked.Map)
                                     .arg(OffsetText(asked.Table->Offset)));
        }
    }

    // The bytes the asks that change would write, of the rods alone or of every table.
    Bytes Written(bool rodsOnly = false) const {
        Bytes bytes;
        for (const Asked& asked : Asks) {
            if (!asked.Changes() || (rodsOnly && !IsRod(asked.Kind)))
                continue;
            for (int i = asked.FirstPosition(); i < asked.EndPosition(); ++i) {
                if (asked.Named[size_t(i)])
                    bytes[asked.At(i)] = asked.Wanted.Bytes[size_t(i)];
            }
        }
        // A changed land or water table is written whole, as the window saves it: one that runs
        // past the image's end grows it.
        for (const Asked& asked : Asks) {
            if (!asked.Changes() || (rodsOnly && !IsRod(asked.Kind)))
                continue;
            for (int i = asked.FirstPosition(); i < asked.EndPosition(); ++i)
                bytes.emplace(asked.At(i), asked.Wanted.Bytes[size_t(i)]);
        }
        return bytes;
    }

    // A land or water table and the rod tables that share bytes (only a hack lays them out so)
    // can change neither side there: each write would undo the other's edit, or rewrite a count.
    void RodOverlaps() {
        const RodTables& rods = Tables.Rods;
        if (!rods.Present())
            return;
        for (const Asked& asked : Asks) {
            if (!IsRod(asked.Kind) && asked.Changes() &&
                rods.Overlaps(asked.Table->Offset, asked.Table->End() - asked.Table->Offset))
                Result.Errors.append(
                    QStringLiteral("map %1, %2: its table at %3 shares bytes "
                                   "with the rod tables, so it cannot change")
                        .arg(asked.Map)
                        .arg(KindName(asked.Kind), OffsetText(asked.Table->Offset)));
        }
        const Bytes wanted = Written(true);
        for (const qint32 entry : rods.EntryOffsets()) {
            const auto it = wanted.find(entry);
            if (it == wanted.end() || quint8(Image.Data()[entry]) == it->second)
                continue;
            for (int m = 0; m < Tables.EndMap; ++m) {
                const MapState& map = Tables.Maps[size_t(m)];
                for (const bool land : {true, false}) {
                    const qint32 at = land ? map.LandCommitOffset() : map.WaterCommitOffset();
                    const bool present = land ? map.LandPresent() : map.WaterPresent();
                    const int size = land ? map.LandData.Size() : map.WaterData.Size();
                    if (present && entry >= at && entry < at + size)
                        Result.Errors.append(QStringLiteral("the rod entry at %1 lies in the %2 "
                                                            "table of map %3, so it cannot change")
                                                 .arg(OffsetText(entry), KindName(LandOr(land)))
                                                 .arg(m));
                }
            }
        }
    }

    static TableKind LandOr(bool land) { return land ? TableKind::Land : TableKind::Water; }

    std::vector<ByteChange> ChangedBytes(const RomImage& after) const {
        const QByteArray& was = Image.Data();
        const QByteArray& now = after.Data();
        std::vector<ByteChange> bytes;
        for (const auto& [offset, value] : Written()) {
            if (offset < was.size() && quint8(was[offset]) != value)
                bytes.push_back({offset, quint8(was[offset]), value});
        }
        for (qint32 at = qint32(was.size()); at < now.size(); ++at)
            bytes.push_back({at, std::nullopt, quint8(now[at])});
        return bytes;
    }

    // What the written bytes do to every map, named by an edit or not: a table that appears or
    // disappears, a moved end of the pointer table, or a named map that would not read as
    // asked, is a fault; another map whose tables change gets a note.
    void Effects(const RomImage& after) {
        // A table may share bytes with the pointer table itself: read its end from the new bytes.
        const int end =
            WildTableHolds(after.Data(), after.Layout().WildTable.Offset.value_or(-1)).value_or(0);
        if (end != Tables.EndMap)
            Result.Errors.append(QStringLiteral("The changes would move the end of the pointer "
                                                "table from map %1 to map %2")
                                     .arg(Tables.EndMap)
                                     .arg(end));
        if (Result.Bytes.empty())
            return;
        const ImageTables now = ReadImageTables(after);
        for (int m = 0; m < Tables.EndMap; ++m)
            Check(m, Tables.Maps[size_t(m)], now.Maps[size_t(m)]);
    }

    // Map m as the edits ask for it, or none where no edit names its land or water table.
    std::optional<MapState> WantedMap(int m) const {
        std::optional<MapState> wanted;
        for (const Asked& asked : Asks) {
            if (asked.Map != m || IsRod(asked.Kind))
                continue;
            if (!wanted)
                wanted = Tables.Maps[size_t(m)];
            (asked.Kind == TableKind::Land ? wanted->LandData : wanted->WaterData) = asked.Wanted;
        }
        return wanted;
    }

    void Check(int m, const MapState& was, const MapState& now) {
        bool presenceChanges = false;
        for (const bool land : {true, false}) {
            const EncounterBlock& a = land ? was.LandData : was.WaterData;
            const EncounterBlock& b = land ? now.LandData : now.WaterData;
            if (a.Present() != b.Present()) {
                presenceChanges = true;
                Fail(Where(LandOr(land), m),
                     QStringLiteral("the changes would make this table %1; %2")
                         .arg(a.Present() ? QStringLiteral("disappear") : QStringLiteral("appear"),
                              PresenceNeverChanges));
            }
        }
        if (presenceChanges)
            return;
        const bool moved = was.PointerBytes != now.PointerBytes;
        if (const std::optional<MapState> wanted = WantedMap(m)) {
            if (moved && (!SameTable(wanted->LandData, now.LandData) ||
                          !SameTable(wanted->WaterData, now.WaterData)))
                Result.Errors.append(QStringLiteral("map %1: the changes overwrite its pointer, "
                                                    "so it would not read as asked")
                                         .arg(m));
            return;
        }
        if (moved) {
            Result.Notes.append(
                QStringLiteral("also changes map %1, whose pointer the changes overwrite")
                    .arg(MapLabel(Image, m)));
            return;
        }
        QStringList shared;
        for (const bool land : {true, false}) {
            const EncounterBlock& a = land ? was.LandData : was.WaterData;
            const EncounterBlock& b = land ? now.LandData : now.WaterData;
            if (!SameTable(a, b))
                shared.append(
                    QStringLiteral("the %1 table at %2")
                        .arg(KindName(LandOr(land)),
                             OffsetText(land ? was.LandCommitOffset() : was.WaterCommitOffset())));
        }
        if (!shared.isEmpty())
            Result.Notes.append(QStringLiteral("also changes map %1, which shares %2")
                                    .arg(MapLabel(Image, m), shared.join(QStringLiteral(" and "))));
    }

    bool Named(TableKind kind, int map) const {
        return std::any_of(Asks.begin(), Asks.end(),
                           [&](const Asked& a) { return a.Kind == kind && a.Map == map; });
    }

    // A note for each map of a changed Super Rod list that no edit names.
    void SuperRodNotes() {
        const Bytes wanted = Written(true);
        for (const RodList& list : Tables.Rods.SuperRod) {
            bool changes = false;
            for (int i = 0; i < list.Count; ++i) {
                for (const qint32 at : {list.LevelOffset(i), list.SpeciesOffset(i)}) {
                    const auto it = wanted.find(at);
                    changes =
                        changes || (it != wanted.end() && it->second != quint8(Image.Data()[at]));
                }
            }
            if (!changes)
                continue;
            for (int map : list.Maps) {
                if (!Named(TableKind::SuperRod, map))
                    Result.Notes.append(QStringLiteral("also changes map %1, which shares the "
                                                       "Super Rod list at %2")
                                            .arg(MapLabel(Image, map), OffsetText(list.Offset)));
            }
        }
    }

    const RomImage& Image;
    const ImageTables Tables;
    std::vector<Asked> Asks; // in the order the edits first name them
    EditOutcome Result;
};

} // namespace

EditOutcome EditTables(RomImage& image, std::span<const EncounterEdit> edits) {
    EditOutcome outcome = Editor(image).Edit(edits);
    if (outcome.Written())
        PutAfter(image, outcome.Bytes);
    return outcome;
}

void AppendTableEdits(TableKind kind, int map, const EncounterBlock& block,
                      std::vector<EncounterEdit>& edits) {
    edits.push_back({kind, map, -1, {}, block.Rate()});
    for (int i = 0; i < block.Slots; ++i)
        edits.push_back({kind, map, i, block.Slot(i), 0});
}

void PutAfter(RomImage& image, const std::vector<ByteChange>& bytes) {
    for (const ByteChange& change : bytes)
        image.WriteAt(change.Offset, 1, &change.After);
}

void PutBefore(RomImage& image, const std::vector<ByteChange>& bytes) {
    qint32 grownFrom = image.Length();
    for (const ByteChange& change : bytes) {
        if (change.Before)
            image.WriteAt(change.Offset, 1, &*change.Before);
        else
            grownFrom = std::min(grownFrom, change.Offset);
    }
    // The bytes the change added go again.
    if (grownFrom < image.Length())
        image.SetData(image.Data().left(grownFrom));
}

} // namespace corvessa
