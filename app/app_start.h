#pragma once

#include <QStringList>
#include <memory>

class TCorvessa;

// The program's start once its QApplication exists, shared by main() and the benchmark, so
// that both time the same start: the application's names and icon, then the one window,
// shown, with the file named on the command line opened.
void PrepareApplication();
std::unique_ptr<TCorvessa> ShowMainWindow(const QStringList& arguments);
