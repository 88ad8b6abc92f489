#include "open_rom_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <memory>

namespace {

// Qt's file dialog reads its history and last folder from the user's settings when it is
// made, and writes them back when it is destroyed. The program keeps no settings, so the
// dialog's go to a folder that cannot exist.
void KeepNoDialogState() {
#ifdef Q_OS_UNIX
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("/dev/null/corvessa-keeps-no-settings"));
#endif
}

// Qt's own dialog, never the desktop's. The native GTK dialog cuts the filter's name at its
// first parenthesis, matches patterns case-sensitively (hiding "RED.GB") and records each
// file in the user's recently-used list. Qt makes its GTK helper while the dialog is being
// built, before the dialog's own option can be set: only the application's attribute stops it.
void KeepToQtsOwnDialog() {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

std::optional<QString> AskFileName(QWidget* window, const QString& name, const QString& filter) {
    KeepNoDialogState();
    KeepToQtsOwnDialog();
    const auto dialog = std::make_unique<QFileDialog>(window);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Qt takes the patterns from the last parentheses, split at spaces, and hides them.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilter(filter);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles().value(0);
}

} // namespace

std::optional<QString> AskRomFileName(QWidget* window) {
    return AskFileName(window, QStringLiteral("OpenRomDialog1"),
                       QStringLiteral("Gameboy Roms (*.gb,*.gbc) (*.gb *.gbc)"));
}

std::optional<QString> AskSymbolFileName(QWidget* window) {
    return AskFileName(window, QStringLiteral("OpenSymbolDialog1"),
                       QStringLiteral("Symbol Files (*.sym) (*.sym)"));
}
