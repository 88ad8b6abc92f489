#pragma once

#include "figure.h"

#include <QByteArray>
#include <QString>

// Each measure runs the program's own code and its baseline in turn, in this process.

// MapCombo1Change over all 255 maps in the real window, against refilling four bare lists.
Figure MapSwitch(const QByteArray& image, const QString& romFile);
// LoadRomFile + WriteRomFile against a plain QFile read and write with fsync.
Figure OpenSave(const QString& romFile);
// Constructing and showing TCorvessa until its first paint, against a bare QMainWindow, both
// after a first window of each has been shown.
Figure StartUp();
// The same for the first window of a fresh process, and the resident memory after its paint.
QList<Figure> FirstWindow(const QString& program);
// ReadMapBlocks over all 255 maps through one game's table, against copying the same bytes.
Figure CoreScan(const QByteArray& image, const QString& game);

// The child process of FirstWindow: times one window to its first paint, prints that in ns
// and its resident KiB, and ends.
int ShowFirstWindow(const QString& which);
