/*
 * Implements the "render" command: it checks the arguments, loads the ROM with WithTables, draws
 * one map or every map with DrawMap, and writes each picture as PNG bytes at the chosen scale,
 * tinted when --mark is given. A single map is written to a file through SaveFileAtomically or to
 * standard output, and a map that cannot be drawn fails the command. With --all each picture is
 * written plainly into a folder. Maps that cannot be drawn are named on standard error and
 * skipped, and the exit status tells whether all of them were drawn.
 */
#include "cli_error.h"
#include "cli_text.h"
#include "command.h"
#include "located_tables.h"
#include "map_image.h"
#include "maps/map_labels.h"
#include "maps/map_picture.h"
#include "output_files.h"
#include "rom/rom_file.h"
#include "rom/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvessa {

namespace {

// Past this one map's picture would run to hundreds of megabytes.
constexpr int MaxScale = 16;

// Reads a decimal whole number and refuses, as a usage error, anything that is not one or lies
// outside 1 to MaxScale: "4" gives 4, while "0", "17", "2x" or an empty value are refused.
int ParseScale(const QString& text) {
    bool ok = false;
    const int scale = text.toInt(&ok, 10);
    if (!ok || scale < 1 || scale > MaxScale)
        throw UsageError(
            QStringLiteral("--scale \"%1\" is not between 1 and %2").arg(text).arg(MaxScale));
    return scale;
}

QString CannotBeDrawn(const RomImage& image, int map, const QString& why) {
    return QStringLiteral("Map %1 cannot be drawn: %2").arg(MapLabel(image, map), why);
}

// With mark the MarkedImage form is encoded, otherwise the ShadeImage form; both take the same
// scale factor.
QByteArray Png(const MapPicture& picture, bool mark, int scale) {
    return PngBytes(mark ? MarkedImage(picture, scale) : ShadeImage(picture, scale));
}

void WriteOut(const QString& fileName, const QByteArray& png) {
    // "-" means standard output: a QFile is opened on the stdout handle, and a failed open, a
    // short write or a failed flush all raise the same error.
    if (fileName == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(png) != png.size() || !out.flush())
            throw CoreError(QStringLiteral("Cannot write to standard output"), QString(),
                            out.errorString());
        return;
    }
    // Any other name goes through SaveFileAtomically, unlike the --all pictures, which
    // WritePicture writes plainly.
    SaveFileAtomically(fileName, png);
}

// One picture of --all: a plain write, removed where it fails. A folder of pictures is made
// again by running the command again, and a sync for each of hundreds of files would take
// longer than drawing them.
void WritePicture(const QString& fileName, const QByteArray& png) {
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size() &&
        file.flush())
        return;
    // The reason is taken before close and remove, which can replace the file's error string;
    // removing the file keeps a partly written picture out of the folder.
    const QString why = file.errorString();
    file.close();
    file.remove();
    throw CoreError(QStringLiteral("Cannot write the picture"), fileName, why);
}

// Every map into folder as NNN.png; 1 when some could not be drawn, each named on err.
int RenderAll(const RomImage& image, const QString& folder, bool mark, int scale,
              QTextStream& out) {
    // An existing folder is used as it is; otherwise only its last level is created, since
    // QDir::mkdir makes no parent folders.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        throw CoreError(QStringLiteral("Cannot create the folder"), folder);
    QFile errors;
    // Standard error gets its own stream, so maps that cannot be drawn are named there while the
    // summary goes to out.
    errors.open(stderr, QIODevice::WriteOnly);
    QTextStream err(&errors);
    int drawn = 0;
    const int maps = image.MapCount();
    for (int map = 0; map < maps; ++map) {
        MapPicture picture;
        try {
            picture = DrawMap(image, map);
        } catch (const CoreError& error) {
            // Only a CoreError from DrawMap skips a map; a failed write in WritePicture is not
            // caught here and ends the whole run.
            err << CannotBeDrawn(image, map, error.message()) << '\n';
            continue;
        }
        // Names are zero padded to three digits, so map 7 becomes 007.png and the files sort in
        // map order.
        WritePicture(
            QDir(folder).filePath(QStringLiteral("%1.png").arg(map, 3, 10, QLatin1Char('0'))),
            Png(picture, mark, scale));
        ++drawn;
    }
    // Flushed before the summary, so the lines for skipped maps come out ahead of it.
    err.flush();
    out << QStringLiteral("Drew %1 of %2 maps into \"%3\"\n").arg(drawn).arg(maps).arg(folder);
    // For example, 250 of 255 drawn returns 1; every map drawn, or an image with no maps, returns
    // 0.
    return drawn == maps ? 0 : 1;
}

} // namespace

Command RenderCommand() {
    const QCommandLineOption output({"o", "output"},
                                    "Write the picture to <FILE> (\"-\": "
                                    "standard output).",
                                    "FILE");
    const QCommandLineOption all("all", "Every map that draws, as <DIR>/NNN.png.", "DIR");
    const QCommandLineOption mark("mark", "RGB, with the squares where encounters start tinted "
                                          "by kind.");
    const QCommandLineOption scale("scale", "<N> × <N> pixels for each pixel, 1 to 16.", "N");
    Command command{
        "render",
        "render ROM MAP -o FILE | --all DIR [--mark] [--scale N] [--sym FILE]",
        "draws a map from the image's own tiles as PNG",
        {{"ROM", "The ROM image."}, {"MAP", "The map number, 0 to 254; none with --all."}},
        {output, all, mark, scale, SymbolOption()},
        [output, all, mark, scale](const Invocation& call, QTextStream& out) {
            const QCommandLineParser& parser = call.Parser;
            // With --all a second argument would be a MAP as well, so more than one argument is
            // refused; without --all both ROM and MAP are needed.
            const bool every = parser.isSet(all);
            if (every && call.Arguments.size() > 1)
                throw UsageError(QStringLiteral("Give MAP or --all DIR, not both"));
            if (!every && call.Arguments.size() < 2)
                throw UsageError(QStringLiteral("Give MAP, or --all DIR for every map"));
            if (every && parser.isSet(output))
                throw UsageError(QStringLiteral("--all writes into its folder: -o goes with "
                                                "one MAP"));
            if (!every && !parser.isSet(output))
                throw UsageError(QStringLiteral("Give -o FILE, where the picture goes"));
            // Scale and map number are parsed before the ROM is opened, so a usage mistake is
            // reported without reading the image.
            const int factor = parser.isSet(scale) ? ParseScale(parser.value(scale)) : 1;
            const std::optional<quint8> map =
                every ? std::nullopt : std::optional(ParseMapNumber(call.Argument(1)));
            // Only the single-map form names an output file, and that name is checked together
            // with the ROM's name before anything is read or written.
            if (!every)
                CheckOutputs({call.Argument(0)}, {parser.value(output)});
            const RomFile rom(call.Argument(0), RomFile::Lock::None, SymbolFileOf(call));
            const RomImage& image = WithTables(rom);
            if (every)
                return RenderAll(image, parser.value(all), parser.isSet(mark), factor, out);
            MapPicture picture;
            try {
                picture = DrawMap(image, *map);
            } catch (const CoreError& error) {
                // The failure is rethrown as an ImageRefused that carries the map's label and the
                // reason, not as the bare CoreError.
                throw ImageRefused(CannotBeDrawn(image, *map, error.message()));
            }
            WriteOut(parser.value(output), Png(picture, parser.isSet(mark), factor));
            return 0;
        }};
    // MAP, the second argument, may be left out when parsing; the checks in the handler decide
    // when it has to be there.
    command.OptionalArguments = 1;
    return command;
}

} // namespace corvessa
