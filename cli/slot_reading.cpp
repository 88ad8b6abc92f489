#include "slot_reading.h"

#include "json_reading.h"
#include "species_table.h"

#include <optional>

namespace corvessa {

namespace {

constexpr int MaxLevel = 100; // the window's level editor goes no higher

class SlotReader {
  public:
    SlotReader(QStringList& errors) : Errors(errors) {}

    void Read(const QString& where, const QJsonObject& object, EncounterSlot& slot) {
        if (object.contains("level"))
            ReadLevel(where + QStringLiteral(", level"), object.value("level"), slot);
        if (object.contains("species") && object.contains("name"))
            ReadCodeAndName(where, object.value("species"), object.value("name"), slot);
        else if (object.contains("species"))
            ReadCode(where + QStringLiteral(", species"), object.value("species"), slot);
        else if (object.contains("name"))
            ReadName(where + QStringLiteral(", name"), object.value("name"), slot);
    }

  private:
    void Fail(const QString& where, const QString& what) { Errors.append(where + ": " + what); }

    // Both given: they must name the same species, as a dump shows them, or neither is taken.
    void ReadCodeAndName(const QString& where, const QJsonValue& code, const QJsonValue& name,
                         EncounterSlot& slot) {
        const std::optional<qint64> number = WholeNumber(code);
        const bool isCode = number && *number >= 0 && *number <= 255;
        const std::optional<int> index = isCode ? FindSpeciesIndex(quint8(*number)) : std::nullopt;
        const bool agree = name.isNull() ? isCode && !index
                           : index ? name.isString() && FindSpeciesByName(name.toString()) == index
                                   : false;
        if (!isCode || agree)
            return ReadCode(where + QStringLiteral(", species"), code, slot);
        Fail(where,
             QStringLiteral("species %1 (%2) and name %3 disagree")
                 .arg(*number)
                 .arg(index ? SpeciesName(*index) : QStringLiteral("no species"), JsonText(name)));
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

    QStringList& Errors;
};

} // namespace

void ReadSlotValues(const QString& where, const QJsonObject& object, EncounterSlot& slot,
                    QStringList& errors) {
    SlotReader(errors).Read(where, object, slot);
}

} // namespace corvessa
