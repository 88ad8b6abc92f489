#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// Shows the modal open dialog over window: the chosen file name, or none when cancelled.
// Each call makes a dialog of its own and destroys it before returning, so nothing of it
// (its name-completion pop-up above all) outlives the Open that showed it.
std::optional<QString> AskRomFileName(QWidget* window);

// What the open and the save dialogs share: Qt's own dialog, which keeps no settings, and the
// filter of ROM files. BeforeRomDialog comes before the dialog is made, SetUpRomDialog after.
void BeforeRomDialog();
void SetUpRomDialog(QFileDialog& dialog);
// The name to save a spoiler log under, from Qt's own save dialog, which asks before
// replacing a file; none when the user cancels. suggested is the name it starts with.
std::optional<QString> AskLogFileName(QWidget* window, const QString& suggested);
// The same for the build's symbol file of the open image.
std::optional<QString> AskSymbolFileName(QWidget* window);
