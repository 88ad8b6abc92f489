#include "randomize_command.h"

#include "cli_error.h"
#include "randomizer.h"
#include "rom_lock.h"
#include "save_file.h"
#include "spoiler_log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace corvessa {

namespace {

QString Bytes(int count) {
    return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}

quint64 ParseSeed(const QString& text) {
    bool ok = false;
    const quint64 seed = text.toULongLong(&ok, 10);
    if (!ok || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        throw UsageError(QStringLiteral("Seed \"%1\" is not a number from 0 to "
                                        "18446744073709551615")
                             .arg(text));
    return seed;
}

RandomizeSettings SettingsFrom(const QCommandLineParser& parser, const RandomizeOptions& o) {
    const QList<const QCommandLineOption*> one = {&o.Mode,   &o.SimilarStrength, &o.NoLegendaries,
                                                  &o.Ban,    &o.TypeThemes,      &o.CatchEmAll,
                                                  &o.Levels, &o.Tables};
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
        if (parser.isSet(o.Mode))
            settings.Mode = ParseMode(parser.value(o.Mode));
        settings.SimilarStrength = parser.isSet(o.SimilarStrength);
        settings.NoLegendaries = parser.isSet(o.NoLegendaries);
        settings.TypeThemes = parser.isSet(o.TypeThemes);
        settings.CatchEmAll = parser.isSet(o.CatchEmAll);
        if (parser.isSet(o.Levels))
            settings.SetLevels(parser.value(o.Levels));
        if (parser.isSet(o.Tables))
            settings.SetTables(parser.value(o.Tables).split(QLatin1Char(',')));
        for (const QString& list : parser.values(o.Ban)) {
            for (const QString& name : list.split(QLatin1Char(',')))
                settings.Ban(ParseSpecies(name.trimmed()));
        }
        settings.Check();
    }
    return settings;
}

// Errors in the settings are the user's: bad usage, not a file that failed.
RandomizeSettings ParsedSettings(const QCommandLineParser& parser, const RandomizeOptions& o) {
    try {
        return SettingsFrom(parser, o);
    } catch (const UsageError&) {
        throw;
    } catch (const CoreError& e) {
        throw UsageError(e.message());
    }
}

RandomizeResult RandomizedImage(const RomImage& image, const QString& romFile, quint64 seed,
                                const RandomizeSettings& settings) {
    if (image.GameName().isEmpty())
        throw ChangeError(QStringLiteral("\"%1\" is not recognised as Red, Green, Blue or Yellow; "
                                         "nothing was written")
                              .arg(romFile));
    try {
        return Randomize(image, seed, settings);
    } catch (const CoreError& e) {
        throw ChangeError(e.message() + QStringLiteral("\nNothing was written."));
    }
}

} // namespace

RandomizeOptions::RandomizeOptions(QCommandLineParser& parser) {
    parser.addOptions({Output, InPlace, Seed, Mode, SimilarStrength, NoLegendaries, Ban, TypeThemes,
                       CatchEmAll, Levels, Tables, Log, DryRun, Settings});
}

void RunRandomize(const QCommandLineParser& parser, const RandomizeOptions& options,
                  const QString& romFile, QTextStream& out) {
    const bool dryRun = parser.isSet(options.DryRun);
    const bool inPlace = parser.isSet(options.InPlace);
    if (parser.isSet(options.Output) && inPlace)
        throw UsageError(QStringLiteral("Give either -o OUT or --in-place, not both"));
    if (!parser.isSet(options.Output) && !inPlace && !dryRun)
        throw UsageError(QStringLiteral("Give -o OUT for the result, or --in-place to write it "
                                        "over ROM"));
    if (!parser.isSet(options.Seed))
        throw UsageError(QStringLiteral("Give --seed N: the same seed and settings give the "
                                        "same result"));
    const quint64 seed = ParseSeed(parser.value(options.Seed));
    const RandomizeSettings settings = ParsedSettings(parser, options);
    const QString target = inPlace ? romFile : parser.value(options.Output);

    // Before any error, so that the messages follow the run they belong to.
    out << QStringLiteral("Seed: %1\nSettings: %2\n").arg(seed).arg(settings.Text());
    out.flush();
    // Over the ROM, as apply does: held from the read to the end of the write.
    const bool overRom = QFileInfo(target) == QFileInfo(romFile);
    std::optional<RomLock> lock;
    if (overRom && !dryRun)
        lock.emplace(romFile);
    RomImage image;
    image.LoadRomFile(romFile);
    const RandomizeResult result = RandomizedImage(image, romFile, seed, settings);
    for (const QString& line : result.LeftAlone)
        out << QStringLiteral("Left as it is: %1\n").arg(line);
    for (const QString& line : result.BannedStaying)
        out << line << '\n';

    if (parser.isSet(options.Log)) {
        const QString log = SpoilerLog(result, QCoreApplication::applicationVersion(), seed,
                                       settings, image.GameName());
        if (parser.value(options.Log) == QLatin1String("-"))
            out << log;
        else if (!dryRun)
            SaveFileAtomically(parser.value(options.Log), log.toUtf8());
    }
    const QString summary = QStringLiteral("Randomized %1 tables: ").arg(result.Tables.size());
    if (dryRun)
        out << summary
            << QStringLiteral("%1 would change; nothing was written\n")
                   .arg(Bytes(result.ChangedBytes));
    else {
        if (overRom)
            result.Image.WriteRomFile(target, image.Data());
        else
            result.Image.WriteRomFile(target);
        out << summary
            << QStringLiteral("changed %1, written to \"%2\"\n")
                   .arg(Bytes(result.ChangedBytes))
                   .arg(target);
    }
}

} // namespace corvessa
