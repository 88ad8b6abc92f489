#pragma once

#include "corvessa.h"
#include "rom_builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

// Drives the real window the way a user does, and answers its modal boxes from a timer.

template <typename T> T* Control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Calls answer with the next modal widget as soon as it is shown.
inline void AnswerNextModal(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(modal);
        // A failed check in answer leaves the box open: close it, so the test goes on.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start(10);
}

// What a message box showed.
struct BoxSeen {
    bool Shown = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Answers the next message box with button; QMessageBox::Escape means the Esc key.
inline void AnswerMessageBox(QMessageBox::StandardButton button, BoxSeen* seen = nullptr) {
    AnswerNextModal([button, seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            qFatal("expected a message box, got %s", modal->metaObject()->className());
        if (seen) {
            seen->Shown = true;
            seen->Title = box->windowTitle();
            seen->Text = box->text();
            seen->Icon = box->icon();
            seen->Buttons = box->standardButtons();
            seen->Default = box->standardButton(box->defaultButton());
        }
        if (button == QMessageBox::Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(button)->click();
    });
}

// Types fileName into the open dialog and confirms it; an empty name cancels the dialog.
inline void AnswerOpenDialog(const QString& fileName) {
    AnswerNextModal([fileName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            qFatal("expected the open dialog, got %s", modal->metaObject()->className());
        if (fileName.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(fileName);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// A fixture ROM written into folder.
inline QString WriteRom(const QTemporaryDir& folder, const RomBuilder& rom,
                        const QString& name = QStringLiteral("fixture.gb")) {
    const QString path = folder.filePath(name);
    if (!rom.WriteTo(path))
        qFatal("cannot write the fixture");
    return path;
}

// The user opens the map drop-down's list and picks entry index with the Return key.
inline void PickMap(TCorvessa& window, int index) {
    auto* maps = Control<QComboBox>(window, "MapCombo1");
    maps->showPopup();
    maps->view()->setCurrentIndex(maps->model()->index(index, 0));
    QTest::keyClick(maps->view(), Qt::Key_Return);
}
