#pragma once

#include "figure.h"

#include <QByteArray>
#include <QString>

// Each measure runs the program's own code and its baseline in turn, in this process.

// MapCombo1Change over all 255 maps in the real window, against refilling four bare lists.
Figure MapSwitch(const QByteArray& image, const QString& romFile);
// LoadRomFile + WriteRomFile, checking the file still holds what was loaded, against a plain
// QFile read and write with fsync.
Figure OpenSave(const QString& romFile);
// Constructing and showing TCorvessa until its first paint, against BaselineWindow, both after
// a first window of each has been shown.
Figure StartUp();
// The same for the first window of a fresh process, as the program starts it; the whole
// process from its start to that paint; and the resident memory after it.
QList<Figure> FirstWindow(const QString& program);
// ReadMapBlocks over all 255 maps through one game's table, against copying the same bytes.
Figure CoreScan(const QByteArray& image, const QString& game);

// The sizes of the BPS patches of a one-slot edit, a randomized image and 1 MiB of growth,
// against the IPS patches of the same changes.
QList<Figure> PatchSizes(const QByteArray& image);

// The child process of FirstWindow: shows the program's window ("corvessa") or the baseline,
// and prints the ns from its call to the first paint, the monotonic clock then, and its
// resident KiB.
int ShowFirstWindow(const QString& which);
