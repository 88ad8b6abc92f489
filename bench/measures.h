#pragma once

#include "figure.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

// How many times each measure repeats: the full benchmark's count, or --quick's few, which
// shows that every measure runs without judging its figure.
struct Plan {
    bool Quick = false;
    int Rounds(int full) const { return Quick ? std::min(full, 3) : full; }
};

// Each measure runs the program's own code and its baseline in turn, in this process; a
// measure that cannot run throws BenchFailure.

// MapPicked over every map of the image's table in the real window, against refilling
// four bare lists.
Figure MapSwitch(const Plan& plan, const QByteArray& image, const QString& romFile);
// corvessa-cli render --all of the image in romFile into folder, against writing its pictures,
// prepared beforehand, as PNG.
Figure RenderAll(const Plan& plan, const QByteArray& image, const QString& romFile,
                 const QString& folder);
// MapPicked over every map with View > Map open, against the bare lists refilled and a
// prepared picture of the same size set in a label in a scroll area.
Figure MapSwitchWithMap(const Plan& plan, const QByteArray& image, const QString& romFile);
// LoadRomFile + WriteRomFile, checking the file still holds what was loaded, against a plain
// QFile read and write with fsync.
Figure OpenSave(const Plan& plan, const QString& romFile);
// Constructing and showing TCorvessa until its first paint, against BaselineWindow, both after
// a first window of each has been shown.
Figure StartUp(const Plan& plan);
// The same for the first window of a fresh process, as the program starts it; the whole
// process from its start to that paint; and the resident memory after it.
QList<Figure> FirstWindow(const Plan& plan, const QString& program);
// ReadMapBlocks over every map of one game's table, against copying the same bytes.
Figure CoreScan(const Plan& plan, const QByteArray& image, const QString& game);

// The sizes of the BPS patches of a one-slot edit, a randomized image and 1 MiB of growth,
// against the IPS patches of the same changes.
QList<Figure> PatchSizes(const QByteArray& image);

// corvessa-cli dump --json of the image in romFile, and of a copy of it with a build's symbol
// file beside it, each against corvessa-cli --version: the process start. Files go to folder.
QList<Figure> CommandLine(const Plan& plan, const QString& romFile, const QString& folder);

// The child process of FirstWindow: shows the program's window ("corvessa") or the baseline,
// and prints the ns from its call to the first paint, the monotonic clock then, and its
// resident KiB; where a dialog shows instead, prints its text on stderr and returns 3.
int ShowFirstWindow(const QString& which);
