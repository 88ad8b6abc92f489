#pragma once

#include <QString>
#include <optional>

class QWidget;

// Shows the modal Save As dialog over window, in the folder of openFile and with its name
// chosen: the file name chosen, or none when cancelled. Another file that is there is replaced
// only after the dialog's own question; the open file's own name is not asked about, since
// saving it is a plain Save. Made and destroyed at each call, as the open dialog is.
std::optional<QString> AskSaveRomFileName(QWidget* window, const QString& openFile);
