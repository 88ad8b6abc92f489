/*
 * Reads a JSON changes document into one request per listed map, holding the map's tables both as
 * the image has them and as the document wants them. ChangeReader walks the "maps" list in order.
 * It starts each wanted state from the image's own and overwrites only the rates and slots the
 * document gives. Faults are appended to the caller's list, each naming its map and field, so one
 * pass reports them all. Only a malformed top level throws at once. Maps past the table's end
 * yield no request and are checked only for attempted edits.
 */
#include "change_document.h"

#include "cli_error.h"
#include "json_reading.h"
#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "slot_reading.h"
#include "species/species_table.h"
#include "tables/map_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <array>
#include <optional>

namespace corvessa {

namespace {

const QString PresenceNeverChanges = QStringLiteral("the presence of a table never changes");

class ChangeReader {
  public:
    ChangeReader(const RomImage& image, const RodTables& rods, QStringList& errors)
        : Image(image), Rods(rods), End(image.MapCount()), Errors(errors) {}

    std::vector<RequestedMap> Read(const QJsonDocument& changes) {
        if (!changes.isObject() || !changes.object().value("maps").isArray())
            throw ChangeError(
                QStringLiteral("The changes are no JSON object with a \"maps\" list"));
        const QJsonArray list = changes.object().value("maps").toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            ReadMap(list[i], i);
        return Maps;
    }

  private:
    void Fail(const QString& where, const QString& what) { Errors.append(where + ": " + what); }

    // The entry's tables as this reader would take them, and whether it found no fault.
    bool ReadTables(const QString& where, const QJsonObject& object, MapState& wanted) {
        // ReadTable reports by appending rather than returning, so faults are found by comparing
        // the list's size before and after.
        const qsizetype before = Errors.size();
        ReadTable(where + QStringLiteral(", land"), object.value("land"), wanted.LandData);
        ReadTable(where + QStringLiteral(", water"), object.value("water"), wanted.WaterData);
        return Errors.size() == before;
    }

    // The bytes after the table's end are no tables, and apply never writes there. A dump
    // lists these maps too: unchanged, or as an older dump read them before those bytes
    // changed (its "pointer" is then no longer what they hold). Only an edit is a fault.
    void PassOver(const QString& where, const QJsonObject& object, quint8 map) {
        // An entry with neither table asks for nothing, so it passes whatever else it holds.
        if (!object.contains("land") && !object.contains("water"))
            return;
        MapState read;
        read.ReadMapBlocks(Image, map, Rods);
        // What the entry's bytes hold, as an older dump read them through the table.
        std::array<quint8, 2> entry{};
        if (Image.Layout().Usable())
            Image.ReadAt(*Image.Layout().WildTable.Offset + 2 * map, 2, entry.data());
        const QJsonValue pointer = object.value("pointer");
        // The pointer is the two bytes read little-endian: 0x34 then 0x12 gives 0x1234. An entry
        // whose given pointer differs from this, or is no whole number, is not compared and
        // passes. Without a usable layout both bytes stay 0.
        if (!pointer.isUndefined() && WholeNumber(pointer) != (entry[0] | entry[1] << 8))
            return;
        MapState wanted = read;
        QStringList ignored;
        // A second reader with a throwaway list parses the values, so their own faults never reach
        // Errors. Any such fault, or any value that differs from the bytes read, gives the single
        // fault below.
        ChangeReader scratch(Image, Rods, ignored);
        if (scratch.ReadTables(where, object, wanted) && wanted.LandData == read.LandData &&
            wanted.WaterData == read.WaterData)
            return;
        Fail(where, QStringLiteral("lies past the end of the pointer table (its end marker is "
                                   "map %1), so it has no tables to change")
                        .arg(End));
    }

    void ReadMap(const QJsonValue& entry, qsizetype position) {
        const QString where = QStringLiteral("maps[%1]").arg(position);
        const QJsonValue number = entry.toObject().value("map");
        // Read before the entry is known to be an object: a non-object gives an empty object, but
        // the object check below comes first.
        const std::optional<qint64> map = WholeNumber(number);
        if (!entry.isObject())
            return Fail(where, QStringLiteral("not an object"));
        if (number.isUndefined())
            return Fail(where, QStringLiteral("\"map\" is missing"));
        if (!map || *map < 0 || *map >= MapCount)
            return Fail(where + QStringLiteral(", map"),
                        JsonText(number) + QStringLiteral(" is not a map number from 0 to 254"));
        const QString mapWhere = QStringLiteral("map %1").arg(*map);
        // Marked before the end check, so a map past the end that is listed twice is reported as
        // such too.
        if (Listed[*map])
            return Fail(mapWhere, QStringLiteral("listed more than once"));
        Listed[*map] = true;
        const QJsonObject object = entry.toObject();
        if (*map >= End)
            return PassOver(mapWhere, object, quint8(*map));
        RequestedMap request;
        request.Map = quint8(*map);
        // Wanted starts as what the image holds, so fields the document leaves out keep their
        // bytes. The request is kept even when its values had faults; those faults travel in
        // Errors.
        request.Read.ReadMapBlocks(Image, request.Map, Rods);
        request.Wanted = request.Read;
        ReadTables(mapWhere, object, request.Wanted);
        Maps.push_back(request);
    }

    void ReadTable(const QString& where, const QJsonValue& value, EncounterBlock& block) {
        // A missing table means no change to that table.
        if (value.isUndefined())
            return;
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        const QJsonObject table = value.toObject();
        if (table.contains("rate"))
            ReadRate(where + QStringLiteral(", rate"), table.value("rate"), block);
        if (table.contains("slots"))
            ReadSlots(where + QStringLiteral(", slots"), table.value("slots"), block);
    }

    void ReadRate(const QString& where, const QJsonValue& value, EncounterBlock& block) {
        const std::optional<qint64> rate = WholeNumber(value);
        // Giving back the rate the block already holds is accepted before any other check, so it
        // is never a fault, even for an absent table.
        if (rate && *rate == block.Rate())
            return;
        if (!block.Present())
            return Fail(where, JsonText(value) + " would add a table the map does not have; " +
                                   PresenceNeverChanges);
        if (rate && *rate == 0)
            return Fail(where, "0 would remove the table; " + PresenceNeverChanges);
        // Values such as 256, -3 or 1.5 fail here; a value that is no whole number gives no rate
        // and fails too.
        if (!rate || *rate < 1 || *rate > 255)
            return Fail(where, JsonText(value) + QStringLiteral(" is not a rate from 1 to 255"));
        block.SetRate(quint8(*rate));
    }

    void ReadSlots(const QString& where, const QJsonValue& value, EncounterBlock& block) {
        if (!value.isArray())
            return Fail(where, QStringLiteral("not a list"));
        const QJsonArray list = value.toArray();
        // A shorter list leaves the later slots as they were read.
        if (list.size() > block.Slots)
            return Fail(where, block.Slots == MaxSlots
                                   ? QStringLiteral("%1 slots, more than ten").arg(list.size())
                                   : QStringLiteral("%1 slots, more than the image's %2")
                                         .arg(list.size())
                                         .arg(block.Slots));
        // An empty list is allowed for an absent table, since it changes nothing.
        if (!block.Present() && !list.isEmpty())
            return Fail(where, "would add slots to a table the map does not have; " +
                                   PresenceNeverChanges);
        // chopped(1) drops the last letter of ", slots", which gives labels such as "map 7, land,
        // slot 1".
        const QString slotWhere = where.chopped(1) + QLatin1Char(' ');
        // The list is in table order; people count its slots from 1.
        for (int i = 0; i < list.size(); ++i)
            ReadSlot(slotWhere + QString::number(i + 1), list[i], block, i);
    }

    void ReadSlot(const QString& where, const QJsonValue& value, EncounterBlock& block, int i) {
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        // Each slot starts from the block's own, so values the object leaves out stay as they are.
        EncounterSlot slot = block.Slot(i);
        ReadSlotValues(where, value.toObject(), slot, Image.NameTable(), Errors);
        block.SetSlot(i, slot);
    }

    const RomImage& Image;
    const RodTables& Rods;
    const int End;
    QStringList& Errors;
    std::vector<RequestedMap> Maps;
    std::array<bool, MapCount> Listed{};
};

} // namespace

std::vector<RequestedMap> ReadChangeDocument(const RomImage& image, const QJsonDocument& changes,
                                             QStringList& errors) {
    // The rod tables are read once here and used for every map's reading.
    RodTables rods;
    rods.ReadRodTables(image);
    return ChangeReader(image, rods, errors).Read(changes);
}

} // namespace corvessa
