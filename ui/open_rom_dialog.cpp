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

} // namespace

void BeforeRomDialog() {
    KeepNoDialogState();
    KeepToQtsOwnDialog();
}

void SetUpRomDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt takes the patterns from the last parentheses, split at spaces, and hides them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QStringLiteral("Gameboy Roms (*.gb,*.gbc) (*.gb *.gbc)"));
}

std::optional<QString> AskRomFileName(QWidget* window) {
    BeforeRomDialog();
    const auto dialog = std::make_unique<QFileDialog>(window);
    dialog->setObjectName(QStringLiteral("OpenRomDialog1"));
    SetUpRomDialog(*dialog);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles().value(0);
}

std::optional<QString> AskLogFileName(QWidget* window, const QString& suggested) {
    KeepNoDialogState();
    KeepToQtsOwnDialog();
    const auto dialog = std::make_unique<QFileDialog>(window, QFileDialog::tr("Save Log"));
    dialog->setObjectName(QStringLiteral("SaveLogDialog1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->selectFile(suggested);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles().value(0);
}

std::optional<QString> AskSymbolFileName(QWidget* window) {
    BeforeRomDialog();
    const auto dialog = std::make_unique<QFileDialog>(window, QFileDialog::tr("Open Symbol File"));
    dialog->setObjectName(QStringLiteral("OpenSymbolDialog1"));
    SetUpRomDialog(*dialog);
    dialog->setNameFilter(QStringLiteral("Symbol Files (*.sym) (*.sym)"));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles().value(0);
}
