#include "save_rom_dialog.h"

#include "open_rom_dialog.h"
#include "rom/rom_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <memory>

namespace {

class SaveRomDialog : public QFileDialog {
  public:
    SaveRomDialog(QWidget* window, const QString& openFile)
        : QFileDialog(window), OpenFile(openFile) {}

    void accept() override {
        // The dialog asks before replacing a file that is there, but not the open file itself.
        const QString chosen = selectedFiles().value(0);
        setOption(DontConfirmOverwrite,
                  !chosen.isEmpty() && corvessa::RomFile::IsSameFile(chosen, OpenFile));
        QFileDialog::accept();
    }

  private:
    QString OpenFile;
};

} // namespace

std::optional<QString> AskSaveRomFileName(QWidget* window, const QString& openFile) {
    BeforeRomDialog();
    const auto dialog = std::make_unique<SaveRomDialog>(window, openFile);
    dialog->setObjectName(QStringLiteral("SaveRomDialog1"));
    SetUpRomDialog(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets the open file's, as ".gb" or ".gbc".
    const QFileInfo open(openFile);
    if (!open.suffix().isEmpty())
        dialog->setDefaultSuffix(open.suffix());
    dialog->setDirectory(open.absolutePath());
    dialog->selectFile(open.fileName());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles().value(0);
}
