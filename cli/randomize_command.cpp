/*
 * Runs the randomize command on one ROM. RunRandomize checks the option combinations and that no
 * output reaches ROM or another output. It then opens ROM, builds the seed and settings with
 * ParsedChoice, and has Randomize produce the new image. It prints the seed and settings, the
 * report lines, the spoiler log and the summary, and writes the image last, so a failure anywhere
 * earlier leaves no image written. Bad options and settings become UsageError, and an image the
 * settings cannot meet becomes ChangeError.
 */
#include "cli_error.h"
#include "command.h"
#include "located_tables.h"
#include "output_files.h"
#include "randomizer.h"
#include "rom/rom_file.h"
#include "rom/save_file.h"
#include "seed.h"
#include "shown_names.h"
#include "spoiler_log.h"
#include "text/byte_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace corvessa {

namespace {

// The options of `randomize`.
struct RandomizeOptions {
    QCommandLineOption Output{{"o", "output"}, "Write the result to <OUT>.", "OUT"};
    QCommandLineOption InPlace{"in-place", "Write the result over ROM."};
    QCommandLineOption Seed{"seed", "The seed, 0 to 18446744073709551615.", "N"};
    QCommandLineOption Mode{"mode",
                            "slots: each slot on its own; area (the default): each table's "
                            "different species become different new ones; global: one "
                            "mapping for the whole game.",
                            "MODE"};
    QCommandLineOption SimilarStrength{"similar-strength",
                                       "New species within 10% of the old one's base stat total."};
    QCommandLineOption NoLegendaries{"no-legendaries",
                                     "Never Articuno, Zapdos, Moltres, Mewtwo or Mew."};
    QCommandLineOption Ban{"ban", "Never these species (names or Pokédex numbers).", "NAME,..."};
    QCommandLineOption TypeThemes{"type-themes", "One type per table."};
    QCommandLineOption CatchEmAll{
        "catch-em-all", "Every allowed species at least once, in a table a player can reach."};
    QCommandLineOption SameStage{"same-stage",
                                 "New species at the old one's evolution stage: as many steps "
                                 "from its basic form, and final or not alike."};
    QCommandLineOption EvolveByLevel{"evolve-by-level",
                                     "Each slot's species evolves or devolves along its line to "
                                     "the stage its level allows."};
    QCommandLineOption ItemEvolutionLevel{"item-evolution-level",
                                          "With --evolve-by-level: stone and trade evolutions "
                                          "count from level <N>, 1 to 100 (default 30).",
                                          "N"};
    QCommandLineOption Levels{"levels", "Change each level by up to <P> percent, 0 to 100.", "P"};
    QCommandLineOption Tables{"tables", "Only these kinds of table: land, water, rods.", "KINDS"};
    QCommandLineOption Log{"log", "Write the spoiler log to <FILE> (\"-\": standard output).",
                           "FILE"};
    QCommandLineOption DryRun{"dry-run", "Write no image; a log is still written."};
    QCommandLineOption Settings{"settings",
                                "The mode and options as a run printed them, instead of "
                                "giving them one by one.",
                                "STRING"};
    QCommandLineOption Symbols = SymbolOption();
    QCommandLineOption Names = NamesOption();

    // Every member appears here once, Names and Symbols included.
    QList<QCommandLineOption> All() const {
        return {Output, InPlace,    Seed,       Mode,      SimilarStrength, NoLegendaries,
                Ban,    TypeThemes, CatchEmAll, SameStage, EvolveByLevel,   ItemEvolutionLevel,
                Levels, Tables,     Log,        DryRun,    Settings,        Names,
                Symbols};
    }
};

RandomizeSettings SettingsFrom(const QCommandLineParser& parser, const RandomizeOptions& o,
                               const SpeciesNameTable& names) {
    // These are the options that --settings already carries. Output, InPlace, Seed, Log, DryRun,
    // Names and Symbols are not in this list, so they still go with --settings.
    const QList<const QCommandLineOption*> one = {
        &o.Mode,       &o.SimilarStrength, &o.NoLegendaries,     &o.Ban,
        &o.TypeThemes, &o.CatchEmAll,      &o.SameStage,         &o.EvolveByLevel,
        &o.Levels,     &o.Tables,          &o.ItemEvolutionLevel};
    RandomizeSettings settings;
    if (parser.isSet(o.Settings)) {
        for (const QCommandLineOption* option : one) {
            if (parser.isSet(*option))
                throw UsageError(QStringLiteral("--settings holds the mode and the options "
                                                "already; --%1 cannot go with it")
                                     .arg(option->names().last()));
        }
        settings = RandomizeSettings::FromText(parser.value(o.Settings));
    } else {
        // Without --mode, Mode keeps the value RandomizeSettings starts with.
        if (parser.isSet(o.Mode))
            settings.Mode = ParseMode(parser.value(o.Mode));
        settings.SimilarStrength = parser.isSet(o.SimilarStrength);
        settings.NoLegendaries = parser.isSet(o.NoLegendaries);
        settings.TypeThemes = parser.isSet(o.TypeThemes);
        settings.CatchEmAll = parser.isSet(o.CatchEmAll);
        settings.SameStage = parser.isSet(o.SameStage);
        settings.EvolveByLevel = parser.isSet(o.EvolveByLevel);
        if (parser.isSet(o.ItemEvolutionLevel)) {
            // Tested after EvolveByLevel is set above, so the order of these lines matters.
            if (!settings.EvolveByLevel)
                throw UsageError(QStringLiteral("--item-evolution-level goes with "
                                                "--evolve-by-level alone: without it no species "
                                                "moves along its line"));
            settings.SetItemEvolutionLevel(parser.value(o.ItemEvolutionLevel));
        }
        if (parser.isSet(o.Levels))
            settings.SetLevels(parser.value(o.Levels));
        if (parser.isSet(o.Tables))
            settings.SetTables(parser.value(o.Tables).split(QLatin1Char(',')));
        // --ban may be repeated, and each value is split at commas with spaces trimmed: --ban
        // "Mew, 150" --ban Zubat bans three species.
        for (const QString& list : parser.values(o.Ban)) {
            for (const QString& name : list.split(QLatin1Char(',')))
                settings.Ban(ParseSpecies(name.trimmed(), names));
        }
        // Checked once every option is in, so rules between options see the whole set.
        settings.Check();
    }
    return settings;
}

struct Choice {
    quint64 Seed = 0;
    RandomizeSettings Settings;
};

// Errors in the seed and the settings are the user's: bad usage, not a file that failed.
Choice ParsedChoice(const QCommandLineParser& parser, const RandomizeOptions& o,
                    const SpeciesNameTable& names) {
    try {
        // RunRandomize has already required --seed, so the value is never absent here.
        const quint64 seed = ParseSeed(parser.value(o.Seed));
        return {seed, SettingsFrom(parser, o, names)};
    } catch (const CoreError& e) {
        throw UsageError(e.message());
    }
}

RandomizeResult RandomizedImage(const RomImage& image, const QString& romFile, quint64 seed,
                                const RandomizeSettings& settings, NameChoice names) {
    // An image with no game name is refused before randomizing.
    if (image.GameName().isEmpty())
        throw ChangeError(QStringLiteral("\"%1\" is not recognised as Red, Green, Blue or Yellow; "
                                         "nothing was written")
                              .arg(romFile));
    try {
        return Randomize(image, seed, settings, names);
    } catch (const CoreError& e) {
        // Any CoreError from Randomize becomes a ChangeError that keeps its message and adds
        // "Nothing was written.", which holds because no file is written before this returns.
        throw ChangeError(e.message() + QStringLiteral("\nNothing was written."));
    }
}

void RunRandomize(const Invocation& call, const RandomizeOptions& options, const QString& romFile,
                  QTextStream& out) {
    const QCommandLineParser& parser = call.Parser;
    const bool dryRun = parser.isSet(options.DryRun);
    const bool inPlace = parser.isSet(options.InPlace);
    // Giving both -o and --in-place is refused outright; --dry-run does not excuse it.
    if (parser.isSet(options.Output) && inPlace)
        throw UsageError(QStringLiteral("Give either -o OUT or --in-place, not both"));
    // --dry-run alone needs neither -o nor --in-place, as it writes no image.
    if (!parser.isSet(options.Output) && !inPlace && !dryRun)
        throw UsageError(QStringLiteral("Give -o OUT for the result, or --in-place to write it "
                                        "over ROM"));
    if (!parser.isSet(options.Seed))
        throw UsageError(QStringLiteral("Give --seed N: the same seed and settings give the "
                                        "same result"));
    // A dry run writes nothing back, so CheckWritesBack is skipped for it.
    if (inPlace && !dryRun)
        CheckWritesBack(romFile, QStringLiteral("-o OUT"));
    const NameChoice names = NameChoiceOf(call);
    // With --dry-run and neither -o nor --in-place, target is empty.
    const QString target = inPlace ? romFile : parser.value(options.Output);
    // Over the ROM, as apply does: held from the read to the end of the write.
    const bool overRom =
        !RomFile::IsStandardInput(romFile) && QFileInfo(target) == QFileInfo(romFile);
    // -o naming ROM itself is --in-place; the log, and any other way to reach ROM, is refused.
    QStringList outputs;
    // An empty target names no file, so it is left out of the check.
    if (!target.isEmpty() && !overRom)
        outputs << target;
    // The log is checked too, so it can reach neither ROM nor OUT; a "-" log is standard output,
    // which CheckOutputs passes over.
    if (parser.isSet(options.Log))
        outputs << parser.value(options.Log);
    CheckOutputs({romFile}, outputs);

    // The lock is taken only when the image will really go over ROM; a dry run holds nothing.
    RomFile rom(romFile, overRom && !dryRun ? RomFile::Lock::Held : RomFile::Lock::None,
                parser.value(options.Symbols));
    // --ban takes the image's names as well as the English ones.
    const auto [seed, settings] = ParsedChoice(parser, options, rom.Image().NameTable());
    // Before any other error, so that the messages follow the run they belong to.
    out << QStringLiteral("Seed: %1\nSettings: %2\n").arg(seed).arg(settings.Text());
    // Flushed now so the two lines are out before a later step throws.
    out.flush();
    const RomImage& image = WithTables(rom);
    out << SetAsideLine(image);
    const RandomizeResult result = RandomizedImage(image, romFile, seed, settings, names);
    // Report lines come before the log and the image, so they are printed even if a write later
    // fails.
    for (const QString& line : result.LeftAlone)
        out << QStringLiteral("Left as it is: %1\n").arg(line);
    for (const QString& line : result.BannedStaying)
        out << line << '\n';
    for (const QString& line : result.NeverStanding)
        out << QStringLiteral("--catch-em-all leaves out %1\n").arg(line);

    // The log first, as a dry run writes it too: it is a report. OUT comes last, once every
    // other output has gone through, so that a failed one leaves no image written.
    const bool logToFile = parser.isSet(options.Log) && parser.value(options.Log) != "-";
    if (parser.isSet(options.Log)) {
        const QString log = SpoilerLog(result, QCoreApplication::applicationVersion(), seed,
                                       settings, image.GameName(), names);
        if (logToFile)
            SaveFileAtomically(parser.value(options.Log), log.toUtf8());
        else
            out << log;
    }
    out.flush();
    // The caller reports the failed standard output and exits 2.
    if (out.status() != QTextStream::Ok)
        return;
    if (dryRun) {
        // The summary counts changed bytes in memory only; logToFile decides whether to name the
        // log file.
        out << QStringLiteral("Randomized %1 tables: ").arg(result.Tables.size())
            << QStringLiteral("%1 would change; ").arg(ByteCountText(result.ChangedBytes))
            << (logToFile ? QStringLiteral("only the log was written, to \"%1\"\n")
                                .arg(parser.value(options.Log))
                          : QStringLiteral("nothing was written\n"));
        return;
    }
    // Over ROM, the RomFile that read and locked it saves the result; any other target is written
    // atomically by name.
    if (overRom)
        rom.Save(result.Image);
    else
        SaveFileAtomically(target, result.Image.Data());
    out << RunSummary(result) << QStringLiteral(", written to \"%1\"\n").arg(target);
}

} // namespace

Command RandomizeCommand() {
    const RandomizeOptions options;
    return {"randomize",
            "randomize ROM -o OUT|--in-place --seed N [options]",
            "new wild species and levels, drawn from a seed",
            {{"ROM", "The ROM image."}},
            options.All(),
            [options](const Invocation& call, QTextStream& out) {
                // ROM is the command's one positional argument.
                RunRandomize(call, options, call.Argument(0), out);
                return 0;
            }};
}

} // namespace corvessa
