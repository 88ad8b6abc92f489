/*
 * Declares the randomize options as a struct built from the command's parser. It also declares
 * RunRandomize, which runs the command on one ROM with those options and reports to out.
 */
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

namespace corvessa {

// The options of `randomize`, added to the command's parser.
struct RandomizeOptions {
    explicit RandomizeOptions(QCommandLineParser& parser);

    QCommandLineOption Output{{"o", "output"}, "Write the result to <OUT>.", "OUT"};
    QCommandLineOption InPlace{"in-place", "Write the result over ROM."};
    // The range is that of an unsigned 64-bit integer, 0 to 2^64 - 1.
    QCommandLineOption Seed{"seed", "The seed, 0 to 18446744073709551615.", "N"};
    // MODE is slots, area or global; the text names area as the default.
    QCommandLineOption Mode{"mode",
                            "slots: each slot on its own; area (the default): each table's "
                            "different species become different new ones; global: one "
                            "mapping for the whole game.",
                            "MODE"};
    // Within 10% of a base stat total of 400 means 360 to 440.
    QCommandLineOption SimilarStrength{"similar-strength",
                                       "New species within 10% of the old one's base stat total."};
    QCommandLineOption NoLegendaries{"no-legendaries",
                                     "Never Articuno, Zapdos, Moltres, Mewtwo or Mew."};
    QCommandLineOption Ban{"ban", "Never these species (names or Pokédex numbers).", "NAME,..."};
    QCommandLineOption TypeThemes{"type-themes", "One type per table."};
    QCommandLineOption CatchEmAll{
        "catch-em-all", "Every allowed species at least once, in a table a player can reach."};
    // P is a percentage from 0 to 100; at 20, a level of 30 may change by up to 6 levels.
    QCommandLineOption Levels{"levels", "Change each level by up to <P> percent, 0 to 100.", "P"};
    QCommandLineOption Tables{"tables", "Only these kinds of table: land, water, rods.", "KINDS"};
    // "-" sends the log to standard output instead of a file.
    QCommandLineOption Log{"log", "Write the spoiler log to <FILE> (\"-\": standard output).",
                           "FILE"};
    QCommandLineOption DryRun{"dry-run", "Write no file."};
    // STRING is the settings text a run printed, standing in for the mode and options.
    QCommandLineOption Settings{"settings",
                                "The mode and options as a run printed them, instead of "
                                "giving them one by one.",
                                "STRING"};
};

// Runs `randomize ROM` with the parsed options; ROM is the command's one file.
// Throws UsageError, ChangeError (settings this image cannot meet) or CoreError.
void RunRandomize(const QCommandLineParser& parser, const RandomizeOptions& options,
                  const QString& romFile, QTextStream& out);

} // namespace corvessa
