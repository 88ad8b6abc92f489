#pragma once

#include "evolution_lines.h"
#include "species/species_names.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace corvessa {

enum class RandomizeMode { Slots, Area, Global };

// Everything but the seed that decides a run's bytes. Its text form, Text(), is what a
// user passes back with --settings to repeat a run.
struct RandomizeSettings {
    RandomizeMode Mode = RandomizeMode::Area;
    bool SimilarStrength = false;
    bool NoLegendaries = false;
    bool TypeThemes = false;
    bool CatchEmAll = false;
    bool SameStage = false;
    bool EvolveByLevel = false;
    int ItemEvolutionLevel =
        DefaultItemEvolutionLevel; // with EvolveByLevel: where stone and trade steps count
    int LevelPercent = 0;          // 0: levels stay
    bool Land = true;
    bool Water = true;
    bool Rods = true;
    std::vector<int> Banned; // Pokédex numbers, ascending, no repeats

    // "v1,area,similar-strength,levels=20,tables=land+water+rods,ban=25+151": the version of the
    // drawing rules first, then the mode and the options in a fixed order. The version is the
    // first whose rules hold the options: "v2" once the evolution lines are used.
    QString Text() const;
    // Throws CoreError for a string this version does not know, or for settings that
    // cannot go together.
    static RandomizeSettings FromText(const QString& text);
    // Throws CoreError for options that contradict each other.
    void Check() const;

    // Adds to Banned, keeping it ascending; 0, Missingno, is never drawn and is not added.
    void Ban(int dex);
    // "20": 0 to 100; throws CoreError for anything else.
    void SetLevels(const QString& percent);
    // "30": 1 to 100; throws CoreError for anything else.
    void SetItemEvolutionLevel(const QString& level);
    // Whether the run reads the image's evolution table.
    bool UsesEvolutions() const { return SameStage || EvolveByLevel; }
    // "land", "water", "rods"; throws CoreError for any other kind.
    void SetTables(const QStringList& kinds);

    friend bool operator==(const RandomizeSettings&, const RandomizeSettings&) = default;
};

QString ModeName(RandomizeMode mode);
// "slots", "area" or "global"; throws CoreError for anything else.
RandomizeMode ParseMode(const QString& name);
// A species by name (any case; the image's name as names holds it, or the English one) or
// Pokédex number, Missingno being 0 as in the window's list; throws CoreError for anything else.
int ParseSpecies(const QString& text, const SpeciesNameTable& names = SpeciesNameTable());

} // namespace corvessa
