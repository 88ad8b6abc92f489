#include "corvessa.h"

#include "core_error.h"
#include "drop_downs.h"
#include "list_frames.h"
#include "list_keys.h"
#include "text_field_keys.h"
#include "ui_Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <new>

namespace {

std::unique_ptr<Ui::TCorvessa> BuildForm(QMainWindow* window) {
    auto form = std::make_unique<Ui::TCorvessa>();
    form->setupUi(window);
    return form;
}

SheetControls LandControls(const Ui::TCorvessa& form) {
    return {form.PkmnControl1,    form.LandSheet1,   form.LandPkmnBox1,   form.LandLvlBox1,
            form.LandPkmnCombo1,  form.LandLvlEdit1, form.LandRateTrack1, form.LandPercent1,
            form.LandReplaceBtn1, form.LandOffset2};
}

SheetControls WaterControls(const Ui::TCorvessa& form) {
    return {form.PkmnControl1,     form.WaterSheet1,   form.WaterPkmnBox1,   form.WaterLvlBox1,
            form.WaterPkmnCombo1,  form.WaterLvlEdit1, form.WaterRateTrack1, form.WaterPercent1,
            form.WaterReplaceBtn1, form.WaterOffset2};
}

SheetControls FishingControls(const Ui::TCorvessa& form) {
    return {form.PkmnControl1,
            form.FishingSheet1,
            form.FishingPkmnBox1,
            form.FishingLvlBox1,
            form.FishingPkmnCombo1,
            form.FishingLvlEdit1,
            nullptr,
            nullptr,
            form.FishingReplaceBtn1,
            form.FishingOffset2,
            {form.FER_1, form.FER_2, form.FER_3, form.FER_4}};
}

// The Old and Good Rod's lists edit with the Super Rod list's editors.
SheetControls EveryMapRodControls(const Ui::TCorvessa& form, QListWidget* pkmnBox,
                                  QListWidget* lvlBox) {
    return {form.PkmnControl1,
            form.FishingSheet1,
            pkmnBox,
            lvlBox,
            form.FishingPkmnCombo1,
            form.FishingLvlEdit1,
            nullptr,
            nullptr,
            form.FishingReplaceBtn1,
            nullptr};
}

// The form gives a group box's children their places in the client area under its caption.
void MoveIntoClientAreas(QWidget* clientArea) {
    for (QGroupBox* box : clientArea->findChildren<QGroupBox*>()) {
        const QPoint offset = box->contentsRect().topLeft();
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + offset);
    }
}

// The lists, the chance labels and the rate captions keep the form's geometry: rows of
// 13 pixels, each beside its chance label. A font sized in pixels fits it whatever the
// desktop's font, and grows with the rest of the form.
constexpr int SheetFontPixels = 11;

void FixSheetFonts(const Ui::TCorvessa& form) {
    static const QRegularExpression chanceLabel(QStringLiteral("^[LWF]ER"));
    QList<QWidget*> fixed{form.LandPkmnBox1,    form.LandLvlBox1,     form.WaterPkmnBox1,
                          form.WaterLvlBox1,    form.FishingPkmnBox1, form.FishingLvlBox1,
                          form.GoodRodPkmnBox1, form.GoodRodLvlBox1,  form.OldRodPkmnBox1,
                          form.OldRodLvlBox1,   form.LandPercent1,    form.WaterPercent1};
    for (QLabel* label : form.ClientArea->findChildren<QLabel*>()) {
        if (chanceLabel.match(label->objectName()).hasMatch())
            fixed << label;
    }
    for (QWidget* widget : fixed) {
        QFont font = widget->font();
        font.setPixelSize(SheetFontPixels);
        widget->setFont(font);
    }
}

// Labels fit their text, except the two rate captions and the fishing sheet's note.
void SizeLabels(const Ui::TCorvessa& form) {
    for (QLabel* label : form.ClientArea->findChildren<QLabel*>()) {
        if (label != form.LandPercent1 && label != form.WaterPercent1 &&
            label != form.FishingShared1)
            label->adjustSize();
    }
}

// A title that its font makes wider than the form has room for pushes its value to the right,
// keeping the form's gap, so that "Game:" and "Offset:" never run into what they name.
void KeepGap(QLabel* title, QLabel* value, int formWidth) {
    const int gap = value->x() - (title->x() + formWidth);
    value->move(std::max(value->x(), title->x() + title->width() + gap), value->y());
}

void SizeCaptions(const Ui::TCorvessa& form) {
    const int gameWidth = form.GLabel->width();
    const int offsetWidth = form.LandOffset1->width();
    SizeLabels(form);
    KeepGap(form.GLabel, form.Gload, gameWidth);
    KeepGap(form.LandOffset1, form.LandOffset2, offsetWidth);
    KeepGap(form.WaterOffset1, form.WaterOffset2, offsetWidth);
    KeepGap(form.FishingOffset1, form.FishingOffset2, offsetWidth);
}

} // namespace

TCorvessa::TCorvessa(QWidget* parent)
    : QMainWindow(parent), Form(BuildForm(this)), Scale(FormScale::ForFont(QApplication::font())),
      Land(LandControls(*Form), LandTable, Scale), Water(WaterControls(*Form), WaterTable, Scale),
      Fishing(FishingControls(*Form), FishingTable, Scale),
      GoodRod(EveryMapRodControls(*Form, Form->GoodRodPkmnBox1, Form->GoodRodLvlBox1), GoodRodTable,
              Scale),
      OldRod(EveryMapRodControls(*Form, Form->OldRodPkmnBox1, Form->OldRodLvlBox1), OldRodTable,
             Scale) {
    FillMapDropDown(Form->MapCombo1);
    FillSpeciesDropDown(Form->LandPkmnCombo1);
    FillSpeciesDropDown(Form->WaterPkmnCombo1);
    FillSpeciesDropDown(Form->FishingPkmnCombo1);
    FixSheetFonts(*Form);
    Scale.Apply(this);
    MoveIntoClientAreas(Form->ClientArea);
    SizeCaptions(*Form);
    KeepListFrames(Form->ClientArea);
    BindEvents();
    BindDocument();
    AddUndoCommands();
    KeepExitKey();
    AddRandomizeCommand();
    AddFindCommand();
    AddViewMenu();
    AddHelpCommands();
    AddSymbolFileCommand();
    setAcceptDrops(true);

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    // Where the frame is not known yet; CentreFrame puts it right once the window is shown.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
}

void TCorvessa::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window manager's frame is known once the window is first on screen.
    if (!event->spontaneous() && !FrameCentred)
        windowHandle()->installEventFilter(this);
}

void TCorvessa::CentreFrame() {
    FrameCentred = true;
    // A window's move places its frame, title bar included.
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(),
                             screen()->availableGeometry())
             .topLeft());
}

TCorvessa::~TCorvessa() = default;

void TCorvessa::BindEvents() {
    connect(Form->MapCombo1, &QComboBox::activated, this, &TCorvessa::MapCombo1Change);
    BindRowPick(Form->LandPkmnBox1, &TCorvessa::LandPkmnBox1Click);
    BindRowPick(Form->LandLvlBox1, &TCorvessa::LandLvlBox1Click);
    connect(Form->LandRateTrack1, &QSlider::valueChanged, this, &TCorvessa::LandRateTrack1Change);
    connect(Form->LandRateTrack1, &QSlider::sliderPressed, this, &TCorvessa::RateTrack1Press);
    connect(Form->LandReplaceBtn1, &QPushButton::clicked, this, &TCorvessa::LandReplaceBtn1Click);
    BindRowPick(Form->WaterPkmnBox1, &TCorvessa::WaterPkmnBox1Click);
    BindRowPick(Form->WaterLvlBox1, &TCorvessa::WaterLvlBox1Click);
    connect(Form->WaterRateTrack1, &QSlider::valueChanged, this, &TCorvessa::WaterRateTrack1Change);
    connect(Form->WaterRateTrack1, &QSlider::sliderPressed, this, &TCorvessa::RateTrack1Press);
    connect(Form->WaterReplaceBtn1, &QPushButton::clicked, this, &TCorvessa::WaterReplaceBtn1Click);
    BindRowPick(Form->FishingPkmnBox1, &TCorvessa::FishingPkmnBox1Click);
    BindRowPick(Form->FishingLvlBox1, &TCorvessa::FishingLvlBox1Click);
    connect(Form->FishingReplaceBtn1, &QPushButton::clicked, this,
            &TCorvessa::FishingReplaceBtn1Click);
    BindReplaceKeys(Land, &TCorvessa::LandReplaceBtn1Click);
    BindReplaceKeys(Water, &TCorvessa::WaterReplaceBtn1Click);
    BindReplaceKeys(Fishing, &TCorvessa::FishingReplaceBtn1Click);
    BindRowPick(Form->GoodRodPkmnBox1, &TCorvessa::GoodRodPkmnBox1Click);
    BindRowPick(Form->GoodRodLvlBox1, &TCorvessa::GoodRodLvlBox1Click);
    BindRowPick(Form->OldRodPkmnBox1, &TCorvessa::OldRodPkmnBox1Click);
    BindRowPick(Form->OldRodLvlBox1, &TCorvessa::OldRodLvlBox1Click);
    connect(Form->Open1, &QAction::triggered, this, &TCorvessa::Open1Click);
    connect(Form->Save1, &QAction::triggered, this, &TCorvessa::Save1Click);
    connect(Form->SaveAs1, &QAction::triggered, this, &TCorvessa::SaveAs1Click);
    connect(Form->Reload1, &QAction::triggered, this, &TCorvessa::Reload1Click);
    connect(Form->Exit1, &QAction::triggered, this, &TCorvessa::Exit1Click);
}

void TCorvessa::BindRowPick(QListWidget* list, void (TCorvessa::*handler)()) {
    // A keyboard move changes the selection; a click on the selected row changes none, yet
    // asks for the slot's values again. A click on another row runs the handler twice, alike.
    connect(list, &QListWidget::itemSelectionChanged, this, handler);
    connect(list, &QListWidget::clicked, this, handler);
}

void TCorvessa::BindReplaceKeys(const EncounterSheet& sheet, void (TCorvessa::*replace)()) {
    // Enter in the species or the level field replaces, as the button does: a value typed is
    // never left behind for a Save to miss.
    connect(sheet.Controls.PkmnCombo->lineEdit(), &QLineEdit::returnPressed, this, replace);
    connect(sheet.Controls.LvlEdit->findChild<QLineEdit*>(), &QLineEdit::returnPressed, this,
            replace);
}

QMenu* TCorvessa::EditMenu() {
    QMenu* edit = Form->MainMenu1->findChild<QMenu*>(QStringLiteral("Edit1"));
    if (!edit) {
        edit = new QMenu(tr("&Edit"), Form->MainMenu1);
        edit->setObjectName(QStringLiteral("Edit1"));
        Form->MainMenu1->addMenu(edit);
    }
    return edit;
}

void TCorvessa::KeepExitKey() {
    // Ctrl+Q quits as in every desktop program, beside the form's own Ctrl+X.
    Form->Exit1->setShortcuts({Form->Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    // Text fields take Ctrl+X for Cut, which would leave an edited window open without a word.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool TCorvessa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        if (windowHandle()->isExposed() && !FrameCentred) {
            windowHandle()->removeEventFilter(this);
            CentreFrame();
        }
        return false;
    }
    if (TakeRomDrop(event))
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (Form->Exit1->shortcuts().contains(QKeySequence(key->keyCombination()))) {
            // Not taken by the control, so the menu's shortcut runs.
            event->ignore();
            return true;
        }
    }
    if (TextFieldTakesKey(watched, event, *Undo1, *Redo1) || ListTakesFirstDown(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TCorvessa::RunHandler(const std::function<void()>& body) {
    // The box is shown after the exception is gone, so that even running out of memory
    // leaves room to report it.
    QString message;
    try {
        body();
        return;
    } catch (const corvessa::CoreError& error) {
        message = error.message();
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    ShowError(message);
}

void TCorvessa::ShowError(const QString& message) {
    QMessageBox::critical(this, QStringLiteral("Corvessa"), message, QMessageBox::Ok);
}
