#pragma once

#include "tables/encounter_block.h"
#include "tables/encounter_table.h"

#include <QStringList>
#include <optional>
#include <span>
#include <vector>

namespace corvessa {

class RomImage;

// One byte that an edit rewrites; Before is none where the image grows.
struct ByteChange {
    qint32 Offset = 0;
    std::optional<quint8> Before;
    quint8 After = 0;
    friend bool operator==(const ByteChange&, const ByteChange&) = default;
};

// One change to one table of an image: a slot's level and species, or a land or water
// table's rate.
struct EncounterEdit {
    TableKind Kind = TableKind::Land;
    int Map = -1;  // the map that reads the table as Kind; not read for the Old and Good Rod,
                   // which every map shares (-1)
    int Slot = -1; // the slot or entry, from 0; -1 for the rate
    EncounterSlot Value{};
    quint8 Rate = 0; // where Slot is -1

    friend bool operator==(const EncounterEdit&, const EncounterEdit&) = default;
};

// What a set of edits does, or would do, to an image.
struct EditOutcome {
    QStringList Errors; // one line per fault, naming the map and table; where there is any,
                        // nothing is written
    QStringList Notes;  // each map no edit names whose tables change too; none when refused
    std::vector<ByteChange> Bytes; // every byte that changes, or would, by offset

    bool Written() const { return Errors.isEmpty(); }
};

// The one way a table's bytes are written. Checks every edit against the image's tables (the
// table exists, the slot is one of its own, a changed level or species is one the image can
// hold, bytes shared with another table or the pointer table) and, only where none is refused,
// writes them all into image. A changed land or water table is written whole, so one that runs
// past the image's end grows it. Edits of one table through two maps must agree on each byte
// they both name; of one table through one map, the later wins.
EditOutcome EditTables(RomImage& image, std::span<const EncounterEdit> edits);

// Appends the edits that ask for a whole land or water table of map as block holds it: its rate
// and each of its Slots.
void AppendTableEdits(TableKind kind, int map, const EncounterBlock& block,
                      std::vector<EncounterEdit>& edits);

// Puts each change's After, or each Before, back into image: a step's redo and undo. Undoing
// a change that grew the image cuts the grown bytes off again.
void PutAfter(RomImage& image, const std::vector<ByteChange>& bytes);
void PutBefore(RomImage& image, const std::vector<ByteChange>& bytes);

} // namespace corvessa
