#include "change_document.h"

#include "cli_error.h"
#include "pointer_table.h"
#include "species_table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace corvessa {

namespace {

constexpr int MaxLevel = 100; // the window's level editor goes no higher

std::optional<qint64> WholeNumber(const QJsonValue& value) {
    const double d = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 1e15)
        return std::nullopt;
    return qint64(d);
}

QString JsonText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

const QString PresenceNeverChanges = QStringLiteral("the presence of a table never changes");

class ChangeReader {
  public:
    explicit ChangeReader(const RomImage& image) : Image(image) {}

    std::vector<RequestedMap> Read(const QJsonDocument& changes) {
        if (!changes.isObject() || !changes.object().value("maps").isArray())
            throw ChangeError(
                QStringLiteral("The changes are no JSON object with a \"maps\" list"));
        const QJsonArray list = changes.object().value("maps").toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            ReadMap(list[i], i);
        if (!Errors.isEmpty())
            throw ChangeError(Errors.join(QLatin1Char('\n')));
        return Maps;
    }

  private:
    void Fail(const QString& where, const QString& what) { Errors.append(where + ": " + what); }

    bool Listed(int map) const {
        return std::any_of(Maps.begin(), Maps.end(),
                           [map](const RequestedMap& m) { return m.Map == map; });
    }

    void ReadMap(const QJsonValue& entry, qsizetype position) {
        const QString where = QStringLiteral("maps[%1]").arg(position);
        const QJsonValue number = entry.toObject().value("map");
        const std::optional<qint64> map = WholeNumber(number);
        if (!entry.isObject())
            return Fail(where, QStringLiteral("not an object"));
        if (number.isUndefined())
            return Fail(where, QStringLiteral("\"map\" is missing"));
        if (!map || *map < 0 || *map >= MapCount)
            return Fail(where + QStringLiteral(", map"),
                        JsonText(number) + QStringLiteral(" is not a map number from 0 to 254"));
        const QString mapWhere = QStringLiteral("map %1").arg(*map);
        if (Listed(int(*map)))
            return Fail(mapWhere, QStringLiteral("listed more than once"));
        RequestedMap request;
        request.Map = quint8(*map);
        request.Read.ReadMapBlocks(Image, request.Map);
        request.Wanted = request.Read;
        const QJsonObject object = entry.toObject();
        ReadTable(mapWhere + QStringLiteral(", land"), object.value("land"),
                  request.Wanted.LandData);
        ReadTable(mapWhere + QStringLiteral(", water"), object.value("water"),
                  request.Wanted.WaterData);
        Maps.push_back(request);
    }

    void ReadTable(const QString& where, const QJsonValue& value, EncounterBlock& block) {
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
        if (rate && *rate == block.Rate())
            return;
        if (!block.Present())
            return Fail(where, JsonText(value) + " would add a table the map does not have; " +
                                   PresenceNeverChanges);
        if (rate && *rate == 0)
            return Fail(where, "0 would remove the table; " + PresenceNeverChanges);
        if (!rate || *rate < 1 || *rate > 255)
            return Fail(where, JsonText(value) + QStringLiteral(" is not a rate from 1 to 255"));
        block.SetRate(quint8(*rate));
    }

    void ReadSlots(const QString& where, const QJsonValue& value, EncounterBlock& block) {
        if (!value.isArray())
            return Fail(where, QStringLiteral("not a list"));
        const QJsonArray list = value.toArray();
        if (list.size() > SlotCount)
            return Fail(where, QStringLiteral("%1 slots, more than ten").arg(list.size()));
        if (!block.Present() && !list.isEmpty())
            return Fail(where, "would add slots to a table the map does not have; " +
                                   PresenceNeverChanges);
        const QString slotWhere = where.chopped(1) + QLatin1Char(' ');
        for (int i = 0; i < list.size(); ++i)
            ReadSlot(slotWhere + QString::number(i), list[i], block, i);
    }

    void ReadSlot(const QString& where, const QJsonValue& value, EncounterBlock& block, int i) {
        if (!value.isObject())
            return Fail(where, QStringLiteral("not an object"));
        const QJsonObject object = value.toObject();
        EncounterSlot slot = block.Slot(i);
        if (object.contains("level"))
            ReadLevel(where + QStringLiteral(", level"), object.value("level"), slot);
        if (object.contains("species"))
            ReadCode(where + QStringLiteral(", species"), object.value("species"), slot);
        else if (object.contains("name"))
            ReadName(where + QStringLiteral(", name"), object.value("name"), slot);
        block.SetSlot(i, slot);
    }

    void ReadLevel(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        const std::optional<qint64> level = WholeNumber(value);
        if (level && *level == slot.Level)
            return;
        if (!level || *level < 0 || *level > MaxLevel)
            return Fail(where, JsonText(value) + QStringLiteral(" is not a level from 0 to 100"));
        slot.Level = quint8(*level);
    }

    void ReadCode(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        const std::optional<qint64> code = WholeNumber(value);
        if (code && *code == slot.Species)
            return;
        if (!code || *code < 0 || *code > 255 || !FindSpeciesIndex(quint8(*code)))
            return Fail(where, JsonText(value) +
                                   QStringLiteral(" is not a species code of the species table"));
        slot.Species = quint8(*code);
    }

    void ReadName(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        // null is what the dump shows for a code without a species: unchanged, it stands.
        if (value.isNull() && !FindSpeciesIndex(slot.Species))
            return;
        const std::optional<int> index =
            value.isString() ? FindSpeciesByName(value.toString()) : std::nullopt;
        if (!index)
            return Fail(where, JsonText(value) + QStringLiteral(" is not a species name"));
        slot.Species = SpeciesIds[*index];
    }

    const RomImage& Image;
    std::vector<RequestedMap> Maps;
    QStringList Errors;
};

} // namespace

std::vector<RequestedMap> ReadChangeDocument(const RomImage& image, const QJsonDocument& changes) {
    return ChangeReader(image).Read(changes);
}

} // namespace corvessa
