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

// Each row beside its chance label: as many as the image's tables have slots.
SheetControls LandControls(const Ui::TCorvessa& form) {
    return {form.TableTabs,
            form.LandTab,
            form.LandSpeciesList,
            form.LandLevelList,
            form.LandSpeciesCombo,
            form.LandLevelSpin,
            form.LandRateSlider,
            form.LandRatePercent,
            form.LandReplaceButton,
            form.LandOffsetValue,
            {form.LandChance1, form.LandChance2, form.LandChance3, form.LandChance4,
             form.LandChance5, form.LandChance6, form.LandChance7, form.LandChance8,
             form.LandChance9, form.LandChance10}};
}

SheetControls WaterControls(const Ui::TCorvessa& form) {
    return {form.TableTabs,
            form.WaterTab,
            form.WaterSpeciesList,
            form.WaterLevelList,
            form.WaterSpeciesCombo,
            form.WaterLevelSpin,
            form.WaterRateSlider,
            form.WaterRatePercent,
            form.WaterReplaceButton,
            form.WaterOffsetValue,
            {form.WaterChance1, form.WaterChance2, form.WaterChance3, form.WaterChance4,
             form.WaterChance5, form.WaterChance6, form.WaterChance7, form.WaterChance8,
             form.WaterChance9, form.WaterChance10}};
}

SheetControls FishingControls(const Ui::TCorvessa& form) {
    return {form.TableTabs,
            form.FishingTab,
            form.FishingSpeciesList,
            form.FishingLevelList,
            form.FishingSpeciesCombo,
            form.FishingLevelSpin,
            nullptr,
            nullptr,
            form.FishingReplaceButton,
            form.FishingOffsetValue,
            {form.FishingChance1, form.FishingChance2, form.FishingChance3, form.FishingChance4}};
}

// The Old and Good Rod's lists edit with the Super Rod list's editors.
SheetControls EveryMapRodControls(const Ui::TCorvessa& form, QListWidget* pkmnBox,
                                  QListWidget* lvlBox, const QList<QLabel*>& chances) {
    return {form.TableTabs,
            form.FishingTab,
            pkmnBox,
            lvlBox,
            form.FishingSpeciesCombo,
            form.FishingLevelSpin,
            nullptr,
            nullptr,
            form.FishingReplaceButton,
            nullptr,
            chances};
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
    static const QRegularExpression chanceLabel(
        QStringLiteral("^(Land|Water|Fishing|GoodRod|OldRod)Chance"));
    QList<QWidget*> fixed{form.LandSpeciesList,    form.LandLevelList,      form.WaterSpeciesList,
                          form.WaterLevelList,     form.FishingSpeciesList, form.FishingLevelList,
                          form.GoodRodSpeciesList, form.GoodRodLevelList,   form.OldRodSpeciesList,
                          form.OldRodLevelList,    form.LandRatePercent,    form.WaterRatePercent};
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
        if (label != form.LandRatePercent && label != form.WaterRatePercent &&
            label != form.FishingSharedLabel)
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
    const int gameWidth = form.GameCaption->width();
    const int offsetWidth = form.LandOffsetCaption->width();
    SizeLabels(form);
    KeepGap(form.GameCaption, form.GameNameLabel, gameWidth);
    KeepGap(form.LandOffsetCaption, form.LandOffsetValue, offsetWidth);
    KeepGap(form.WaterOffsetCaption, form.WaterOffsetValue, offsetWidth);
    KeepGap(form.FishingOffsetCaption, form.FishingOffsetValue, offsetWidth);
}

} // namespace

TCorvessa::TCorvessa(QWidget* parent)
    : QMainWindow(parent), Form(BuildForm(this)), Scale(FormScale::ForFont(QApplication::font())),
      Land(LandControls(*Form), LandTable, Scale), Water(WaterControls(*Form), WaterTable, Scale),
      Fishing(FishingControls(*Form), FishingTable, Scale),
      GoodRod(EveryMapRodControls(*Form, Form->GoodRodSpeciesList, Form->GoodRodLevelList,
                                  {Form->GoodRodChance1, Form->GoodRodChance2}),
              GoodRodTable, Scale),
      OldRod(EveryMapRodControls(*Form, Form->OldRodSpeciesList, Form->OldRodLevelList,
                                 {Form->OldRodChance1}),
             OldRodTable, Scale) {
    FillMapDropDown(Form->MapCombo);
    FillSpeciesDropDown(Form->LandSpeciesCombo);
    FillSpeciesDropDown(Form->WaterSpeciesCombo);
    FillSpeciesDropDown(Form->FishingSpeciesCombo);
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
    AddMapCommand();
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
    connect(Form->MapCombo, &QComboBox::activated, this, &TCorvessa::MapPicked);
    BindRowPick(Form->LandSpeciesList, &TCorvessa::LandSpeciesRowPicked);
    BindRowPick(Form->LandLevelList, &TCorvessa::LandLevelRowPicked);
    connect(Form->LandRateSlider, &QSlider::valueChanged, this, &TCorvessa::LandRateMoved);
    connect(Form->LandRateSlider, &QSlider::sliderPressed, this, &TCorvessa::RateSliderPressed);
    connect(Form->LandReplaceButton, &QPushButton::clicked, this, &TCorvessa::LandReplaceClicked);
    BindRowPick(Form->WaterSpeciesList, &TCorvessa::WaterSpeciesRowPicked);
    BindRowPick(Form->WaterLevelList, &TCorvessa::WaterLevelRowPicked);
    connect(Form->WaterRateSlider, &QSlider::valueChanged, this, &TCorvessa::WaterRateMoved);
    connect(Form->WaterRateSlider, &QSlider::sliderPressed, this, &TCorvessa::RateSliderPressed);
    connect(Form->WaterReplaceButton, &QPushButton::clicked, this, &TCorvessa::WaterReplaceClicked);
    BindRowPick(Form->FishingSpeciesList, &TCorvessa::FishingSpeciesRowPicked);
    BindRowPick(Form->FishingLevelList, &TCorvessa::FishingLevelRowPicked);
    connect(Form->FishingReplaceButton, &QPushButton::clicked, this,
            &TCorvessa::FishingReplaceClicked);
    BindReplaceKeys(Land, &TCorvessa::LandReplaceClicked);
    BindReplaceKeys(Water, &TCorvessa::WaterReplaceClicked);
    BindReplaceKeys(Fishing, &TCorvessa::FishingReplaceClicked);
    BindRowPick(Form->GoodRodSpeciesList, &TCorvessa::GoodRodSpeciesRowPicked);
    BindRowPick(Form->GoodRodLevelList, &TCorvessa::GoodRodLevelRowPicked);
    BindRowPick(Form->OldRodSpeciesList, &TCorvessa::OldRodSpeciesRowPicked);
    BindRowPick(Form->OldRodLevelList, &TCorvessa::OldRodLevelRowPicked);
    connect(Form->OpenAction, &QAction::triggered, this, &TCorvessa::OpenChosen);
    connect(Form->SaveAction, &QAction::triggered, this, &TCorvessa::SaveChosen);
    connect(Form->SaveAsAction, &QAction::triggered, this, &TCorvessa::SaveAsChosen);
    connect(Form->ReloadAction, &QAction::triggered, this, &TCorvessa::ReloadChosen);
    connect(Form->ExitAction, &QAction::triggered, this, &TCorvessa::ExitChosen);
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
    QMenu* edit = Form->MainMenuBar->findChild<QMenu*>(QStringLiteral("Edit1"));
    if (!edit) {
        edit = new QMenu(tr("&Edit"), Form->MainMenuBar);
        edit->setObjectName(QStringLiteral("Edit1"));
        Form->MainMenuBar->addMenu(edit);
    }
    return edit;
}

void TCorvessa::KeepExitKey() {
    // Ctrl+Q quits as in every desktop program, beside the form's own Ctrl+X.
    Form->ExitAction->setShortcuts(
        {Form->ExitAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q)});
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
        if (Form->ExitAction->shortcuts().contains(QKeySequence(key->keyCombination()))) {
            // Not taken by the control, so the menu's shortcut runs.
            event->ignore();
            return true;
        }
    }
    if (TextFieldTakesKey(watched, event, *UndoAction, *RedoAction) ||
        ListTakesFirstDown(watched, event))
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
