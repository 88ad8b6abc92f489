/*
 * Writes and reads the settings string and checks each option. Text puts the rules version, the
 * mode and each set option in a fixed order; FromText splits the same string at commas, fills each
 * field through the same setters and ParseNumber bounds, and ends with Check, so every settings
 * value it returns has passed Check. Bans are kept as sorted numbers, so equal settings give equal
 * text.
 */
#include "randomize_settings.h"

#include "core_error.h"
#include "species/species_set.h"
#include "species/species_table.h"

#include <QStringList>
#include <algorithm>

namespace corvessa {

namespace {

// The drawing rules: the first, and the second, which added the evolution lines and draws
// as the first wherever they are not used.
constexpr auto FirstRules = "v1";
// The version tells which options may appear: Text picks v2 only when an evolution option is on,
// and FromText refuses those options in a v1 string.
constexpr auto EvolutionRules = "v2";

// Base 10 with inclusive bounds; a non-number and an out-of-range number both throw the same
// message naming what and the text.
int ParseNumber(const QString& text, int low, int high, const QString& what) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high)
        throw CoreError(
            QStringLiteral("%1 \"%2\" is not from %3 to %4").arg(what, text).arg(low).arg(high));
    return value;
}

} // namespace

QString ModeName(RandomizeMode mode) {
    switch (mode) {
    case RandomizeMode::Slots:
        return QStringLiteral("slots");
    case RandomizeMode::Global:
        return QStringLiteral("global");
    case RandomizeMode::Area:
        break;
    }
    // Area is returned after the switch, so any value outside the three cases also gives "area".
    return QStringLiteral("area");
}

RandomizeMode ParseMode(const QString& name) {
    // Matching is exact and case-sensitive against ModeName's own output, so
    // ParseMode(ModeName(m)) gives back m for each of the three modes.
    for (RandomizeMode mode : {RandomizeMode::Slots, RandomizeMode::Area, RandomizeMode::Global}) {
        if (name == ModeName(mode))
            return mode;
    }
    throw CoreError(QStringLiteral("Unknown mode \"%1\": slots, area or global").arg(name));
}

int ParseSpecies(const QString& text, const SpeciesNameTable& names) {
    bool isNumber = false;
    // A text that reads as a base-10 integer is taken as a number without looking at names;
    // otherwise the Missingno name gives 0 and anything else goes to names.Find.
    const int number = text.toInt(&isNumber, 10);
    // Missingno is never drawn: its ban is taken, and changes nothing.
    const std::optional<int> index = isNumber                ? std::optional(number)
                                     : IsMissingnoName(text) ? std::optional(0)
                                                             : names.Find(text);
    // 0 passes however it was written; any other index must be one the name table's species set
    // holds.
    if (!index || (*index != 0 && !names.Species().Holds(*index)))
        throw CoreError(QStringLiteral("Unknown species \"%1\"").arg(text));
    return *index;
}

void RandomizeSettings::Ban(int dex) {
    // Missingno is never drawn: banning it changes nothing, not even the settings string.
    if (dex == 0)
        return;
    // Sorting and removing repeats after each push keeps Banned ascending, so Ban(151) then
    // Ban(25), or Ban(25) twice, gives the same list and the same Text.
    Banned.push_back(dex);
    std::sort(Banned.begin(), Banned.end());
    Banned.erase(std::unique(Banned.begin(), Banned.end()), Banned.end());
}

void RandomizeSettings::SetLevels(const QString& percent) {
    LevelPercent = ParseNumber(percent, 0, 100, QStringLiteral("Level change"));
}

void RandomizeSettings::SetItemEvolutionLevel(const QString& level) {
    ItemEvolutionLevel = ParseNumber(level, 1, 100, QStringLiteral("Stone and trade level"));
}

void RandomizeSettings::SetTables(const QStringList& kinds) {
    // Clearing first makes the list replace the kinds instead of adding to them; an empty list
    // leaves none, which Check refuses.
    Land = Water = Rods = false;
    for (const QString& kind : kinds) {
        if (kind == QLatin1String("land"))
            Land = true;
        else if (kind == QLatin1String("water"))
            Water = true;
        else if (kind == QLatin1String("rods"))
            Rods = true;
        else
            throw CoreError(
                QStringLiteral("Unknown kind of table \"%1\": land, water or rods").arg(kind));
    }
}

void RandomizeSettings::Check() const {
    if (Mode == RandomizeMode::Global && CatchEmAll)
        throw CoreError(QStringLiteral("--catch-em-all cannot go with --mode global: fewer "
                                       "species appear in the wild than exist, and global "
                                       "maps them one to one"));
    if (Mode == RandomizeMode::Global && TypeThemes)
        throw CoreError(QStringLiteral("--type-themes cannot go with --mode global: one "
                                       "mapping for the whole game cannot give each table "
                                       "a type of its own"));
    if (!Land && !Water && !Rods)
        throw CoreError(QStringLiteral("No kind of table to randomize"));
    // Text writes the item level only beside evolve-by-level, so without this check a non-default
    // level would vanish from the string.
    if (ItemEvolutionLevel != DefaultItemEvolutionLevel && !EvolveByLevel)
        throw CoreError(QStringLiteral("--item-evolution-level goes with --evolve-by-level alone: "
                                       "without it no species moves along its line"));
}

QString RandomizeSettings::Text() const {
    // The version comes first and is v2 exactly when SameStage or EvolveByLevel is set.
    QStringList parts{QLatin1String(UsesEvolutions() ? EvolutionRules : FirstRules),
                      ModeName(Mode)};
    if (SimilarStrength)
        parts << QStringLiteral("similar-strength");
    if (NoLegendaries)
        parts << QStringLiteral("no-legendaries");
    if (TypeThemes)
        parts << QStringLiteral("type-themes");
    if (CatchEmAll)
        parts << QStringLiteral("catch-em-all");
    if (SameStage)
        parts << QStringLiteral("same-stage");
    // The item level is written whenever evolve-by-level is, even at the default 30.
    if (EvolveByLevel)
        parts << QStringLiteral("evolve-by-level")
              << QStringLiteral("item-evolution-level=%1").arg(ItemEvolutionLevel);
    // A zero percent is left out; FromText's default of 0 gives it back.
    if (LevelPercent != 0)
        parts << QStringLiteral("levels=%1").arg(LevelPercent);
    QStringList kinds;
    if (Land)
        kinds << QStringLiteral("land");
    if (Water)
        kinds << QStringLiteral("water");
    if (Rods)
        kinds << QStringLiteral("rods");
    // Tables are always written, joined by '+': with water off, "tables=land+rods".
    parts << QStringLiteral("tables=") + kinds.join(QLatin1Char('+'));
    if (!Banned.empty()) {
        QStringList numbers;
        for (int dex : Banned)
            numbers << QString::number(dex);
        // Bans are written as numbers, "ban=25+151", never as names, so the text does not depend
        // on the names shown.
        parts << QStringLiteral("ban=") + numbers.join(QLatin1Char('+'));
    }
    return parts.join(QLatin1Char(','));
}

RandomizeSettings RandomizeSettings::FromText(const QString& text) {
    // value() gives an empty string for a missing part, so "v1" alone fails in ParseMode on an
    // empty mode.
    const QStringList parts = text.split(QLatin1Char(','));
    const bool first = parts.value(0) == QLatin1String(FirstRules);
    if (!first && parts.value(0) != QLatin1String(EvolutionRules))
        throw CoreError(QStringLiteral("Settings \"%1\" are not of this version's kind, which "
                                       "start with \"%2,\" or \"%3,\"")
                            .arg(text, QLatin1String(FirstRules), QLatin1String(EvolutionRules)));
    RandomizeSettings settings;
    settings.Mode = ParseMode(parts.value(1));
    for (const QString& part : parts.mid(2)) {
        // name is what precedes the first '=' and value everything after it; a part without '=' is
        // its own name with an empty value.
        const QString name = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        // Flags are compared with the whole part, so a flag given a value matches none of them. A
        // repeated levels or item level keeps the last value, a repeated tables replaces the
        // kinds, and repeated bans add up.
        if (part == QLatin1String("similar-strength"))
            settings.SimilarStrength = true;
        else if (part == QLatin1String("no-legendaries"))
            settings.NoLegendaries = true;
        else if (part == QLatin1String("type-themes"))
            settings.TypeThemes = true;
        else if (part == QLatin1String("catch-em-all"))
            settings.CatchEmAll = true;
        else if (part == QLatin1String("same-stage") && !first)
            settings.SameStage = true;
        else if (part == QLatin1String("evolve-by-level") && !first)
            settings.EvolveByLevel = true;
        else if (name == QLatin1String("item-evolution-level") && !first)
            settings.SetItemEvolutionLevel(value);
        else if (name == QLatin1String("levels"))
            settings.SetLevels(value);
        else if (name == QLatin1String("tables"))
            settings.SetTables(value.split(QLatin1Char('+')));
        else if (name == QLatin1String("ban")) {
            // Pokédex numbers, of whichever image the settings are used on.
            for (const QString& species : value.split(QLatin1Char('+'))) {
                bool isNumber = false;
                const int dex = species.toInt(&isNumber, 10);
                // Numbers are bounded only by MaxSpeciesCodes, not by any image's species; 0
                // passes and Ban then drops it.
                if (isNumber && (dex < 0 || dex > MaxSpeciesCodes))
                    throw CoreError(QStringLiteral("Unknown species \"%1\"").arg(species));
                // A name goes through ParseSpecies with a default-constructed name table.
                settings.Ban(isNumber ? dex : ParseSpecies(species));
            }
        } else if (first && (part == QLatin1String("same-stage") ||
                             name.startsWith(QLatin1String("evolve-by-level")) ||
                             name == QLatin1String("item-evolution-level")))
            throw CoreError(QStringLiteral("Setting \"%1\" came with the second drawing rules: "
                                           "its settings start with \"%2,\"")
                                .arg(part, QLatin1String(EvolutionRules)));
        else
            throw CoreError(QStringLiteral("Unknown setting \"%1\"").arg(part));
    }
    // Checked once every part is read, so a conflict is judged the same whatever order the options
    // came in.
    settings.Check();
    return settings;
}

} // namespace corvessa
