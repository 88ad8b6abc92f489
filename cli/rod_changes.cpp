#include "rod_changes.h"

#include "cli_text.h"
#include "pointer_table.h"
#include "species_table.h"

#include <QJsonArray>
#include <QJsonValue>
#include <optional>

namespace corvessa {

namespace {

constexpr int MaxLevel = 100; // as for the other tables

std::optional<qint64> Whole(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

QString Shown(const QJsonValue& value) {
    if (value.isString())
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.isArray() ? QStringLiteral("a list") : QStringLiteral("an object");
}

class RodReader {
  public:
    RodReader(const RomImage& image, QStringList& errors) : Errors(errors) {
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
            const std::optional<qint64> map = Whole(entry.toObject().value("map"));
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

    // Only a value that changes is checked, as for the land and water tables.
    void ReadSlot(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        const QJsonObject object = value.toObject();
        if (object.contains("level")) {
            const std::optional<qint64> level = Whole(object.value("level"));
            if (!level || *level != slot.Level) {
                if (!level || *level < 0 || *level > MaxLevel)
                    Fail(where + QStringLiteral(", level"),
                         Shown(object.value("level")) +
                             QStringLiteral(" is not a level from 0 to 100"));
                else
                    slot.Level = quint8(*level);
            }
        }
        if (object.contains("species"))
            ReadCode(where + QStringLiteral(", species"), object.value("species"), slot);
        else if (object.contains("name"))
            ReadName(where + QStringLiteral(", name"), object.value("name"), slot);
    }

    void ReadCode(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        const std::optional<qint64> code = Whole(value);
        if (code && *code == slot.Species)
            return;
        if (!code || *code < 0 || *code > 255 || !FindSpeciesIndex(quint8(*code)))
            return Fail(where, Shown(value) +
                                   QStringLiteral(" is not a species code of the species table"));
        slot.Species = quint8(*code);
    }

    void ReadName(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        if (value.isNull() && !FindSpeciesIndex(slot.Species))
            return;
        const std::optional<int> index =
            value.isString() ? FindSpeciesByName(value.toString()) : std::nullopt;
        if (!index)
            return Fail(where, Shown(value) + QStringLiteral(" is not a species name"));
        slot.Species = SpeciesIds[*index];
    }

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
                                 .arg(MapLabel(map), OffsetText(list.Offset)));
        }
    }
    return notes;
}

} // namespace corvessa
