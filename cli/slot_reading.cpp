/*
 * Checks and applies the level and species given for one encounter slot of a changes file, writing
 * only values that pass into the slot and appending one line per fault to a shared list.
 * ReadSlotValues builds a SlotReader over a name table and that list. Read takes the level first.
 * It then takes the species from the numeric "species" code when present, checked against every
 * name given with it, or else from the names alone, which must all name one species.
 */
#include "slot_reading.h"

#include "json_reading.h"
#include "species/species_names.h"
#include "species/species_set.h"
#include "species/species_table.h"

#include <optional>

namespace corvessa {

namespace {

constexpr int MaxLevel = 100; // the window's level editor goes no higher

class SlotReader {
  public:
    // Keeps references to both tables, so a reader must not outlive the name table or the error
    // list it was built with.
    SlotReader(const SpeciesNameTable& names, QStringList& errors) : Names(names), Errors(errors) {}

    void Read(const QString& where, const QJsonObject& object, EncounterSlot& slot) {
        if (object.contains("level"))
            ReadLevel(where + QStringLiteral(", level"), object.value("level"), slot);
        QStringList keys;
        // Only the names present take part; this order, name before englishName, decides which one
        // ReadName uses and which is named first in a disagreement.
        for (const char* key : {"name", "englishName"}) {
            if (object.contains(QLatin1String(key)))
                keys << QLatin1String(key);
        }
        // When the code is present it rules: every name must agree with it, and the first that
        // does not stops the read before the species changes, so a bad pair leaves the slot's
        // species as it was.
        if (object.contains("species")) {
            // Code 0 is refused as itself, whatever name comes with it.
            if (const std::optional<qint64> code = WholeNumber(object.value("species"));
                code && *code == 0 && slot.Species != 0)
                return Fail(where + QStringLiteral(", species"), NoSpeciesMessage(0));
            for (const QString& key : keys) {
                if (!Agree(object.value("species"), object.value(key)))
                    return Disagree(where, object.value("species"), key, object.value(key));
            }
            // Agree lets through codes that are not whole numbers from 0 to 255, so it is ReadCode
            // that reports, say, 300 as no species code.
            ReadCode(where + QStringLiteral(", species"), object.value("species"), slot);
        } else if (!keys.isEmpty()) {
            // Without the code, the names must name one species: the first gives it.
            for (const QString& key : keys.mid(1)) {
                if (!SameSpecies(object.value(keys.first()), object.value(key)))
                    return Fail(where, QStringLiteral("%1 %2 and %3 %4 disagree")
                                           .arg(keys.first(), JsonText(object.value(keys.first())),
                                                key, JsonText(object.value(key))));
            }
            ReadName(where + QStringLiteral(", ") + keys.first(), object.value(keys.first()), slot);
        }
    }

  private:
    // Every caller returns right after a Fail, so one slot yields at most one species fault
    // besides any level fault.
    void Fail(const QString& where, const QString& what) { Errors.append(where + ": " + what); }

    // The species a name means, or none for a name of none; null names "no species", as the
    // dump shows a code without one.
    using Species = std::optional<int>;
    // Three outcomes: nullopt for a non-string or an unknown name, an engaged empty Species for
    // null, and the found index otherwise.
    std::optional<Species> Named(const QJsonValue& name) const {
        if (name.isNull())
            return Species();
        if (!name.isString())
            return std::nullopt;
        const Species index = Names.Find(name.toString());
        return index ? std::optional<Species>(index) : std::nullopt;
    }

    // x must be engaged, so two unknown names never count as the same species, while two nulls do.
    bool SameSpecies(const QJsonValue& a, const QJsonValue& b) const {
        const auto x = Named(a);
        return x && x == Named(b);
    }

    // A code and a name given: they must name the same species, as a dump shows them, or
    // neither is taken. A code that is none is reported by ReadCode.
    bool Agree(const QJsonValue& code, const QJsonValue& name) const {
        const std::optional<qint64> number = WholeNumber(code);
        // This range test also means Disagree, reached only after Agree fails, always gets a code
        // that fits a byte.
        if (!number || *number < 0 || *number > 255)
            return true;
        // A code the table gives no species for matches only a null name, as both sides are then
        // an engaged empty Species.
        return Named(name) == std::optional<Species>(Names.IndexOf(quint8(*number)));
    }

    void Disagree(const QString& where, const QJsonValue& code, const QString& key,
                  const QJsonValue& name) {
        const std::optional<int> index = Names.IndexOf(quint8(*WholeNumber(code)));
        Fail(where, QStringLiteral("species %1 (%2) and %3 %4 disagree")
                        .arg(*WholeNumber(code))
                        .arg(index ? Names.Name(*index) : QStringLiteral("no species"), key,
                             JsonText(name)));
    }

    void ReadLevel(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        const std::optional<qint64> level = WholeNumber(value);
        // Tested before the range, so a level the slot already holds, such as 120 from a dump, is
        // kept without a fault.
        if (level && *level == slot.Level)
            return;
        if (!level || *level < 0 || *level > MaxLevel)
            return Fail(where, JsonText(value) + QStringLiteral(" is not a level from 0 to 100"));
        slot.Level = quint8(*level);
    }

    void ReadCode(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        const std::optional<qint64> code = WholeNumber(value);
        // An unchanged code passes even when it is 0 or names no species.
        if (code && *code == slot.Species)
            return;
        if (code && *code == 0)
            return Fail(where, NoSpeciesMessage(0));
        if (!code || *code < 0 || *code > 255 || !Names.IndexOf(quint8(*code)))
            return Fail(where, JsonText(value) +
                                   QStringLiteral(" is not a species code of the species table"));
        slot.Species = quint8(*code);
    }

    void ReadName(const QString& where, const QJsonValue& value, EncounterSlot& slot) {
        // null is what the dump shows for a code without a species: unchanged, it stands.
        if (value.isNull() && !Names.IndexOf(slot.Species))
            return;
        const std::optional<int> index =
            value.isString() ? Names.Find(value.toString()) : std::nullopt;
        // A name IsMissingnoName accepts gets MissingnoMessage instead of the plain unknown-name
        // text; either way the slot keeps its species.
        if (!index && value.isString() && IsMissingnoName(value.toString()))
            return Fail(where, MissingnoMessage(JsonText(value)));
        // A null name also lands here when the slot's code does have a species.
        if (!index)
            return Fail(where, JsonText(value) + QStringLiteral(" is not a species name"));
        // The name gives a table index; the slot stores the code Names.Species() maps that index
        // to.
        slot.Species = Names.Species().Code(*index);
    }

    const SpeciesNameTable& Names;
    QStringList& Errors;
};

} // namespace

void ReadSlotValues(const QString& where, const QJsonObject& object, EncounterSlot& slot,
                    const SpeciesNameTable& names, QStringList& errors) {
    SlotReader(names, errors).Read(where, object, slot);
}

} // namespace corvessa
