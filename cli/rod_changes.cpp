/*
 * Turns the rod part of a changes document into encounter edits. A RodReader loads the image's rod
 * tables and species names once, then reads "oldRod", "goodRod" and each listed map's "superRod",
 * checking every slot through ReadSlotValues. Faults go into the caller's error list, and each
 * table compares the size of that list before and after its reading. A table with any fault
 * therefore asks for no edit, while a clean one asks for all its entries. Entries the document
 * leaves out keep the image's values, and no table grows or shrinks.
 */
#include "rod_changes.h"

#include "json_reading.h"
#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "slot_reading.h"
#include "species/species_table.h"
#include "tables/rod_tables.h"

#include <QJsonArray>
#include <QJsonValue>
#include <array>
#include <optional>
#include <span>

namespace corvessa {

namespace {

class RodReader {
  public:
    // Rod tables are read once here; the name table is held by reference, so the reader must not
    // outlive image.
    RodReader(const RomImage& image, QStringList& errors)
        : Names(image.NameTable()), Errors(errors) {
        Rods.ReadRodTables(image);
    }

    // A missing key asks for nothing. A "maps" entry is used only when its "map" is a whole number
    // from 0 to below MapCount and it has a "superRod"; any other entry is passed over without a
    // fault.
    std::vector<EncounterEdit> Read(const QJsonObject& document) {
        if (document.contains("oldRod"))
            ReadOldRod(document.value("oldRod"));
        if (document.contains("goodRod"))
            ReadGoodRod(document.value("goodRod"));
        const QJsonArray maps = document.value("maps").toArray();
        for (const QJsonValue& entry : maps) {
            const std::optional<qint64> map = WholeNumber(entry.toObject().value("map"));
            if (map && *map >= 0 && *map < MapCount && entry.toObject().contains("superRod"))
                ReadSuperRod(int(*map), entry.toObject().value("superRod"));
        }
        return Edits;
    }

  private:
    void Fail(const QString& where, const QString& what) { Errors.append(where + ": " + what); }

    // Every entry of a table as asked, where the reading found no fault.
    void Ask(TableKind kind, int map, std::span<const EncounterSlot> entries, qsizetype before) {
        // Nothing is asked when the image has no rod tables, or when any error was added since
        // before, that is, during this table's reading. Each entry, changed or not, otherwise
        // becomes an edit with its index.
        if (!Rods.Present() || Errors.size() != before)
            return;
        for (size_t i = 0; i < entries.size(); ++i)
            Edits.push_back({kind, map, int(i), entries[i], 0});
    }

    void ReadOldRod(const QJsonValue& value) {
        const QString where = QStringLiteral("oldRod");
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        const qsizetype before = Errors.size();
        // Starts from the image's entry, so keys the document leaves out keep their values.
        EncounterSlot slot = Rods.OldRod;
        ReadSlot(where, value, slot);
        // Without rod tables only a changed entry is a fault; one equal to the stored entry
        // passes, and Ask then asks for nothing.
        if (slot != Rods.OldRod && !Rods.Present())
            return Fail(where, QStringLiteral("the image has no rod tables"));
        Ask(TableKind::OldRod, -1, std::span(&slot, 1), before);
    }

    void ReadGoodRod(const QJsonValue& value) {
        const QString where = QStringLiteral("goodRod");
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        const qsizetype before = Errors.size();
        std::array<EncounterSlot, GoodRodSlots> entries = Rods.GoodRod;
        // Without rod tables the count is 0, so any listed slot is refused as entries for a table
        // the image does not have.
        const int count = Rods.Present() ? GoodRodSlots : 0;
        ReadSlots(where, value.toObject().value("slots"), entries.data(), count);
        Ask(TableKind::GoodRod, -1, entries, before);
    }

    void ReadSuperRod(int map, const QJsonValue& value) {
        const QString where = QStringLiteral("map %1, superRod").arg(map);
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        const RodList* list = Rods.SuperRodFor(map);
        // A map with no Super Rod list is read into a default RodList, so its slots are still
        // checked, but only a map that has a list asks for edits.
        RodList wanted = list ? *list : RodList{};
        const qsizetype before = Errors.size();
        ReadSlots(where, value.toObject().value("slots"), wanted.Slots.data(), wanted.Count);
        if (list)
            Ask(TableKind::SuperRod, map, std::span(wanted.Slots.data(), size_t(wanted.Count)),
                before);
    }

    // At most count entries, in order; an entry left out stays as it is.
    void ReadSlots(const QString& where, const QJsonValue& value, EncounterSlot* entries,
                   int count) {
        if (value.isUndefined())
            return;
        if (!value.isArray())
            return Fail(where + QStringLiteral(", slots"), QStringLiteral("not a list"));
        const QJsonArray list = value.toArray();
        // More entries than count fail the whole list before any entry is read; fewer entries
        // leave the rest as they are. For example, three entries for a two-entry table give "3
        // entries where the table has 2".
        if (list.size() > count)
            return Fail(where + QStringLiteral(", slots"),
                        (count == 0 ? QStringLiteral("%1 entries for a table the image does not "
                                                     "have")
                                          .arg(list.size())
                                    : QStringLiteral("%1 entries where the table has %2")
                                          .arg(list.size())
                                          .arg(count)) +
                            QStringLiteral("; no entry is ever added or removed"));
        for (int i = 0; i < list.size(); ++i) {
            // Slots are numbered from 1 in messages; a slot that is not an object is a fault, but
            // the later slots are still checked.
            const QString slotWhere = where + QStringLiteral(", slot %1").arg(i + 1);
            if (!list[i].isObject())
                Fail(slotWhere, QStringLiteral("not an object"));
            else
                ReadSlot(slotWhere, list[i], entries[i]);
        }
    }

    void ReadSlot(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        // Callers pass only values already found to be objects.
        ReadSlotValues(where, value.toObject(), slot, Names, Errors);
    }

    const SpeciesNameTable& Names;
    // The caller's list; its size is the mark each table compares against to tell whether its own
    // reading failed.
    QStringList& Errors;
    RodTables Rods;
    // Edits gathered over all tables in reading order, returned by Read.
    std::vector<EncounterEdit> Edits;
};

} // namespace

std::vector<EncounterEdit> ReadRodChanges(const RomImage& image, const QJsonObject& document,
                                          QStringList& errors) {
    // A fresh reader for each call, so the rod tables are read anew for each document.
    return RodReader(image, errors).Read(document);
}

} // namespace corvessa
