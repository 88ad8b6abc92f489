#pragma once

#include <QString>
#include <optional>

class QWidget;

// Shows the modal open dialog over window: the chosen file name, or none when cancelled.
// Each call makes a dialog of its own and destroys it before returning, so nothing of it
// (its name-completion pop-up above all) outlives the Open that showed it.
std::optional<QString> AskRomFileName(QWidget* window);
// The same for the build's symbol file of the open image.
std::optional<QString> AskSymbolFileName(QWidget* window);
