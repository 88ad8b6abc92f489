#include "rod_changes.h"

#include "cli_text.h"
#include "json_reading.h"
#include "layout/pointer_table.h"
#include "rom/rom_image.h"
#include "slot_reading.h"
#include "species/species_table.h"
#include "text/byte_text.h"

#include <QJsonArray>
#include <QJsonValue>
#include <optional>

namespace corvessa {

namespace {

class RodReader {
  public:
    RodReader(const RomImage& image, QStringList& errors)
        : Names(image.NameTable()), Errors(errors) {
        Request.Read.ReadRodTables(image);
        Request.Wanted = Request.Read;
    }

    RodRequest Read(const QJsonObject& document) {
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
        return Request;
    }

  private:
    void Fail(const QString& where, const QString& what) { Errors.append(where + ": " + what); }

    void ReadOldRod(const QJsonValue& value) {
        const QString where = QStringLiteral("oldRod");
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        EncounterSlot slot = Request.Wanted.OldRod;
        ReadSlot(where, value, slot);
        if (slot != Request.Read.OldRod && !Request.Read.Present())
            return Fail(where, QStringLiteral("the image has no rod tables"));
        Request.Wanted.OldRod = slot;
    }

    void ReadGoodRod(const QJsonValue& value) {
        const QString where = QStringLiteral("goodRod");
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        const int count = Request.Read.Present() ? GoodRodSlots : 0;
        ReadSlots(where, value.toObject().value("slots"), Request.Wanted.GoodRod.data(), count);
    }

    void ReadSuperRod(int map, const QJsonValue& value) {
        const QString where = QStringLiteral("map %1, superRod").arg(map);
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        RodList* list = Request.Wanted.SuperRodFor(map);
        RodList wanted = list ? *list : RodList{};
        // The entries as the read image has them, so that the maps of a list compare alike.
        if (const RodList* read = Request.Read.SuperRodFor(map))
            wanted.Slots = read->Slots;
        const qsizetype before = Errors.size();
        ReadSlots(where, value.toObject().value("slots"), wanted.Slots.data(), wanted.Count);
        Request.Asked[map] = true;
        if (!list || Errors.size() != before)
            return;
        if (First[ListIndex(*list)] < 0) {
            First[ListIndex(*list)] = map;
            list->Slots = wanted.Slots;
        } else if (list->Slots != wanted.Slots) {
            Errors.append(QStringLiteral("maps %1 and %2: they share the Super Rod list at %3 but "
                                         "ask for different entries")
                              .arg(First[ListIndex(*list)])
                              .arg(map)
                              .arg(OffsetText(list->Offset)));
        }
    }

    int ListIndex(const RodList& list) const { return int(&list - Request.Wanted.SuperRod.data()); }

    // At most count entries, in order; an entry left out stays as it is.
    void ReadSlots(const QString& where, const QJsonValue& value, EncounterSlot* entries,
                   int count) {
        if (value.isUndefined())
            return;
        if (!value.isArray())
            return Fail(where + QStringLiteral(", slots"), QStringLiteral("not a list"));
        const QJsonArray list = value.toArray();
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
            const QString slotWhere = where + QStringLiteral(", slot %1").arg(i);
            if (!list[i].isObject())
                Fail(slotWhere, QStringLiteral("not an object"));
            else
                ReadSlot(slotWhere, list[i], entries[i]);
        }
    }

    void ReadSlot(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        ReadSlotValues(where, value.toObject(), slot, Names, Errors);
    }

    const SpeciesNameTable& Names;
    QStringList& Errors;
    RodRequest Request;
    std::array<int, 256> First = [] {
        std::array<int, 256> none{};
        none.fill(-1);
        return none;
    }();
};

} // namespace

RodRequest ReadRodChanges(const RomImage& image, const QJsonObject& document, QStringList& errors) {
    return RodReader(image, errors).Read(document);
}

QStringList CommitRodChanges(const RodRequest& request, RomImage& image) {
    if (!request.Read.Present())
        return {};
    request.Wanted.CommitRodTables(image);
    QStringList notes;
    for (size_t i = 0; i < request.Wanted.SuperRod.size(); ++i) {
        const RodList& list = request.Wanted.SuperRod[i];
        if (list.Slots == request.Read.SuperRod[i].Slots)
            continue;
        for (int map : list.Maps) {
            if (!request.Asked[map])
                notes.append(QStringLiteral("also changes map %1, which shares the Super Rod "
                                            "list at %2")
                                 .arg(MapLabel(image, map), OffsetText(list.Offset)));
        }
    }
    return notes;
}

} // namespace corvessa
