#pragma once

#include "corvessa.h"
#include "drop_downs.h"
#include "rom_builder.h"
#include "species/species_table.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

// Drives the real window the way a user does, and answers its modal boxes from a timer.

template <typename T> T* Control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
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

// Answers the modal widgets a test expects, one after another, from a timer. Answers that no
// modal widget came for are left pending when the object goes.
class ModalAnswers {
  public:
    using Answer = std::function<void(QWidget*)>;

    ModalAnswers() {
        QObject::connect(&Poll, &QTimer::timeout, [this] { AnswerVisibleModal(); });
        Poll.start(10);
    }

    void Then(Answer answer) { Queue.push_back({std::move(answer), false}); }
    // An answer after which the modal widget may stay open, such as a dialog that shows an
    // error and goes on; it is not closed for the test.
    void ThenLeavingOpen(Answer answer) { Queue.push_back({std::move(answer), true}); }

    // Presses button in the next message box; QMessageBox::Escape means the Esc key.
    void Box(QMessageBox::StandardButton button, BoxSeen* seen = nullptr) {
        Then([button, seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY2(box, modal->metaObject()->className());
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

    // Types fileName into the next open dialog and presses Return; no name cancels it (Esc).
    void Dialog(const QString& fileName) {
        Then([fileName](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY2(dialog, modal->metaObject()->className());
            if (fileName.isEmpty()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(fileName);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    int Pending() const { return int(Queue.size()); }

  private:
    void AnswerVisibleModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || Queue.empty())
            return;
        const Queued next = Queue.front();
        Queue.erase(Queue.begin());
        next.Run(modal);
        if (next.MayStayOpen && !QTest::currentTestFailed())
            return;
        // A failed check leaves the box open: close it, so that the test goes on to report.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    }

    struct Queued {
        Answer Run;
        bool MayStayOpen;
    };

    QTimer Poll;
    std::vector<Queued> Queue;
};

// Answers the window's two questions directly, through its seam, with no box: the answers
// given, in order. A question with no answer waiting is counted and answered as Esc would be.
class QuestionAnswers {
  public:
    explicit QuestionAnswers(TCorvessa& window) : Window(window) {
        window.AnswerSaveChangesWith([this] {
            ++SaveChangesAsked;
            return Next(SaveChangesQueue, QMessageBox::Cancel);
        });
        window.AnswerOverwriteWith([this] {
            ++OverwriteAsked;
            return Next(OverwriteQueue, TCorvessa::ChangedOnDisk::Cancel);
        });
    }
    ~QuestionAnswers() {
        Window.AnswerSaveChangesWith({});
        Window.AnswerOverwriteWith({});
    }
    QuestionAnswers(const QuestionAnswers&) = delete;
    QuestionAnswers& operator=(const QuestionAnswers&) = delete;

    void SaveChanges(QMessageBox::StandardButton answer) { SaveChangesQueue.push_back(answer); }
    void Overwrite(bool answer) {
        OnDisk(answer ? TCorvessa::ChangedOnDisk::Overwrite : TCorvessa::ChangedOnDisk::Cancel);
    }
    void OnDisk(TCorvessa::ChangedOnDisk answer) { OverwriteQueue.push_back(answer); }
    // Answers given that no question came for.
    int Pending() const { return int(SaveChangesQueue.size() + OverwriteQueue.size()); }

    int SaveChangesAsked = 0;
    int OverwriteAsked = 0;
    int Unanswered = 0;

  private:
    template <typename T> T Next(std::vector<T>& queue, T otherwise) {
        if (queue.empty()) {
            ++Unanswered;
            return otherwise;
        }
        const T answer = queue.front();
        queue.erase(queue.begin());
        return answer;
    }

    TCorvessa& Window;
    std::vector<QMessageBox::StandardButton> SaveChangesQueue;
    std::vector<TCorvessa::ChangedOnDisk> OverwriteQueue;
};

// The user opens the map drop-down's list and picks entry index with the Return key.
inline void PickMap(TCorvessa& window, int index) {
    auto* maps = Control<QComboBox>(window, "MapCombo");
    maps->showPopup();
    maps->view()->setCurrentIndex(maps->model()->index(index, 0));
    QTest::keyClick(maps->view(), Qt::Key_Return);
}

// The ways a user asks the window to write, or to leave the shown map.
enum class Way { Save, MapChange, Exit, CloseBox, Open };
Q_DECLARE_METATYPE(Way)

// Takes way as the user would; a map change picks otherMap.
inline void TakeWay(TCorvessa& window, Way way, int otherMap) {
    switch (way) {
    case Way::Save:
        Control<QAction>(window, "SaveAction")->trigger();
        break;
    case Way::MapChange:
        PickMap(window, otherMap);
        break;
    case Way::Exit:
        Control<QAction>(window, "ExitAction")->trigger();
        break;
    case Way::CloseBox:
        window.close();
        break;
    case Way::Open:
        Control<QAction>(window, "OpenAction")->trigger();
        break;
    }
}

// One sheet's controls, by the prefix "Land" or "Water".
struct SheetUi {
    SheetUi(const TCorvessa& window, const QString& prefix)
        : Page(Find<QWidget>(window, prefix, "Tab")),
          PkmnBox(Find<QListWidget>(window, prefix, "SpeciesList")),
          LvlBox(Find<QListWidget>(window, prefix, "LevelList")),
          PkmnCombo(Find<QComboBox>(window, prefix, "SpeciesCombo")),
          LvlEdit(Find<QSpinBox>(window, prefix, "LevelSpin")),
          RateTrack(Find<QSlider>(window, prefix, "RateSlider")),
          Percent(Find<QLabel>(window, prefix, "RatePercent")),
          ReplaceBtn(Find<QPushButton>(window, prefix, "ReplaceButton")),
          Offset(Find<QLabel>(window, prefix, "OffsetValue")),
          Block(prefix == QLatin1String("Land") ? window.Document().CurrentMap().LandData
                                                : window.Document().CurrentMap().WaterData) {}

    QStringList Rows(const QListWidget* list) const {
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }
    // The five controls enabled and disabled together; Replace is enabled only with a row
    // picked besides.
    QList<QWidget*> Editing() const { return {PkmnBox, LvlBox, PkmnCombo, LvlEdit, RateTrack}; }

    QWidget* Page;
    QListWidget* PkmnBox;
    QListWidget* LvlBox;
    QComboBox* PkmnCombo;
    QSpinBox* LvlEdit;
    QSlider* RateTrack;
    QLabel* Percent;
    QPushButton* ReplaceBtn;
    QLabel* Offset;
    const corvessa::EncounterBlock& Block;

  private:
    template <typename T>
    static T* Find(const TCorvessa& window, const QString& prefix, const char* role) {
        return Control<T>(window, qPrintable(prefix + QLatin1String(role)));
    }
};

// The user clicks a row of a list (with modifiers, Ctrl to take a selection back).
inline void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, place.center());
}

// The user replaces what a drop-down's field shows with text, key by key.
inline void TypeSpecies(QComboBox* combo, const QString& text) {
    combo->lineEdit()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    else
        QTest::keyClicks(combo->lineEdit(), text);
}

// The centre of a horizontal slider's handle, where a drag starts.
inline QPoint SliderHandle(const QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

inline void TypeLevel(QSpinBox* spin, int level) {
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(level));
}

// The user picks slot 0 of the land sheet, makes it a level-100 Mew and presses Replace.
inline void EditSlot0(TCorvessa& window) {
    const SheetUi land(window, "Land");
    ClickRow(land.PkmnBox, 0);
    TypeSpecies(land.PkmnCombo, "Mew");
    TypeLevel(land.LvlEdit, 100);
    QTest::mouseClick(land.ReplaceBtn, Qt::LeftButton);
}

// bytes as EditSlot0 leaves them, for a land table at landOffset.
inline QByteArray WithMewInSlot0(QByteArray bytes, qint32 landOffset) {
    bytes[landOffset + 1] = char(100);
    bytes[landOffset + 2] = char(corvessa::SpeciesIds[151]);
    return bytes;
}

// A window, shown, with a fixture ROM opened as the Open command does after its dialog.
struct Editor {
    explicit Editor(const RomBuilder& rom, const QString& name = QStringLiteral("fixture.gb"))
        : Editor(rom.Data(), name) {}
    explicit Editor(const QByteArray& bytes, const QString& name = QStringLiteral("fixture.gb"))
        : Rom(WriteRom(Folder, bytes, name)), Original(bytes) {
        Window.show();
        if (!QTest::qWaitForWindowExposed(&Window))
            qFatal("the window is not shown");
        Window.OpenRomFile(Rom);
    }

    QTemporaryDir Folder;
    QString Rom;
    QByteArray Original;
    TCorvessa Window;
};
