/*
 * Measures map pictures in two ways. RenderAll times corvessa-cli render --all as a child process
 * against this process saving the same pictures as PNG files. Those pictures are drawn and shaded
 * beforehand, and the measure checks that the CLI wrote one file per map. MapSwitchWithMap opens
 * the image in the real window with the map window open, then times switching through every map.
 * Its baseline is a bare widget that refills four lists and sets a prepared pixmap in a scroll
 * area. Both figures carry a 1.5× goal.
 */
#include "bare_lists.h"
#include "bench_fixture.h"
#include "corvessa.h"
#include "dialog_guard.h"
#include "map_image.h"
#include "map_window.h"
#include "maps/map_picture.h"
#include "measures.h"
#include "rom/rom_image.h"
#include "switch_timing.h"
#include "window_shown.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScrollArea>
#include <array>

namespace {

constexpr int RenderRounds = 5;
constexpr int SwitchRounds = 5;

// Every map's picture, in its four shades, as render --all writes them.
QList<QImage> PreparedPictures(const corvessa::RomImage& rom, int zoom = 1) {
    QList<QImage> pictures;
    for (int map = 0; map < rom.MapCount(); ++map)
        pictures << corvessa::ShadeImage(corvessa::DrawMap(rom, map), zoom);
    return pictures;
}

double RenderRun(const QString& romFile, const QString& folder) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(CORVESSA_CLI),
                  {QStringLiteral("render"), romFile, QStringLiteral("--all"), folder});
    const bool finished = process.waitForFinished(60000);
    const double elapsed = double(timer.nsecsElapsed());
    // A run that does not finish in 60 s, does not exit normally or exits non-zero fails the
    // measure, with its stderr as the reason.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw BenchFailure(QStringLiteral("corvessa-cli render --all failed: %1")
                               .arg(QString::fromLocal8Bit(process.readAllStandardError())));
    return elapsed;
}

} // namespace

Figure RenderAll(const Plan& plan, const QByteArray& image, const QString& romFile,
                 const QString& folder) {
    corvessa::RomImage rom;
    rom.SetData(image);
    const QList<QImage> pictures = PreparedPictures(rom);
    const QDir dir(folder);
    const QString ours = dir.filePath(QStringLiteral("render-all"));
    const QString theirs = dir.filePath(QStringLiteral("prepared"));
    // Only the baseline's folder is made here.
    dir.mkpath(theirs);
    QList<double> oursTimes, baseline;
    QElapsedTimer timer;
    for (int round = 0; round < plan.Rounds(RenderRounds); ++round) {
        oursTimes << RenderRun(romFile, ours);
        timer.start();
        for (int map = 0; map < int(pictures.size()); ++map) {
            const QString file =
                QDir(theirs).filePath(QStringLiteral("%1.png").arg(map, 3, 10, QLatin1Char('0')));
            if (!pictures[map].save(file, "PNG"))
                throw BenchFailure(QStringLiteral("cannot write %1").arg(file));
        }
        // The baseline time covers only the PNG writes, because the pictures were drawn before the
        // rounds.
        baseline << double(timer.nsecsElapsed());
    }
    // Counts the CLI's PNG files after all rounds; any count other than one per map fails the
    // measure.
    if (QDir(ours).entryList({QStringLiteral("*.png")}).size() != pictures.size())
        throw BenchFailure(QStringLiteral("render --all did not write every map"));
    return {QStringLiteral("corvessa-cli render --all of the image's %1 maps, process start "
                           "included (median of %2)")
                .arg(pictures.size())
                .arg(oursTimes.size()),
            Median(oursTimes) / 1e6,
            "as many prepared pictures of the same sizes written as PNG",
            Median(baseline) / 1e6,
            "ms",
            1.5};
}

namespace {

// The bare lists of the map switch's baseline, and a prepared picture shown as a plain Qt
// program shows one: a label in a scroll area the size of the map window's, so that the
// baseline pays for the scroll bars that follow the picture's size as the map window does.
class ListsAndPicture : public BareLists {
  public:
    // The scroll area has no parent, so it shows as its own window, sized like the map window's
    // canvas and separate from the lists.
    ListsAndPicture(const TCorvessa& sizes, QSize pictureArea) : BareLists(sizes) {
        Picture = new QLabel;
        // setWidget hands the label to the scroll area, so the label is deleted with Scroll.
        Scroll.setWidget(Picture);
        Scroll.resize(pictureArea);
        Scroll.show();
    }
    void Show(const QList<QStringList>& rows, const QPixmap& picture) {
        BareLists::Show(rows);
        Picture->setPixmap(picture);
        // adjustSize fits the label to the new pixmap, which is what turns the scroll bars on or
        // off.
        Picture->adjustSize();
    }

  private:
    QScrollArea Scroll;
    QLabel* Picture = nullptr;
};

} // namespace

Figure MapSwitchWithMap(const Plan& plan, const QByteArray& image, const QString& romFile) {
    const DialogGuard guard;
    corvessa::RomImage rom;
    rom.SetData(image);
    const int maps = rom.MapCount();
    const int rounds = plan.Rounds(SwitchRounds);
    TCorvessa window;
    ShowAndPaint(window);
    window.OpenRomFile(romFile);
    // MapChosen opens the map window, and the check below fails the measure if it did not.
    window.MapChosen();
    MapWindow* map = window.MapView();
    if (!map || !map->isVisible())
        throw BenchFailure(QStringLiteral("View > Map did not open the map window"));
    // The map window's zoom is read so the baseline's pixmaps match its picture in size.
    const int zoom = map->Zoom();
    guard.Check();
    auto* mapList = window.findChild<QComboBox*>(QStringLiteral("MapCombo"));

    QList<QList<QStringList>> rows;
    QList<QPixmap> pictures;
    for (const QImage& picture : PreparedPictures(rom, zoom)) {
        // rows.size() counts 0, 1, 2 and on as the loop runs, so each map's rows pair with its
        // picture by index.
        rows << BenchRows(image, int(rows.size()));
        pictures << QPixmap::fromImage(picture);
    }
    ListsAndPicture bare(window, map->PictureCanvas()->size());
    ShowAndPaint(bare);
    const SwitchTimes times = MedianSwitches(
        rounds, maps,
        [&](int m) {
            // Each switch picks the map in the combo box, then calls MapPicked. The guard fails
            // the measure if any dialog showed.
            mapList->setCurrentIndex(m);
            window.MapPicked();
            guard.Check();
        },
        [&](int m) { bare.Show(rows[m], pictures[m]); });
    // If the map window has no picture after all the switches, the times covered no drawing, so
    // the measure fails.
    if (!map->Picture())
        throw BenchFailure(QStringLiteral("the map window drew no map"));
    // Switch times arrive in nanoseconds; dividing by 1e6 gives milliseconds.
    return {QStringLiteral("map switch with the map window open (median of %1 × %2)")
                .arg(rounds)
                .arg(maps),
            times.Ours / 1e6,
            "the bare lists refilled and a prepared picture of the same size set in a scroll area",
            times.Baseline / 1e6,
            "ms",
            1.5};
}
