#include "corvessa.h"

#include "core_error.h"
#include "drop_downs.h"
#include "ui_Main.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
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

// The form gives a group box's children their places in the client area under its caption.
void MoveIntoClientAreas(QWidget* clientArea) {
    for (QGroupBox* box : clientArea->findChildren<QGroupBox*>()) {
        const QPoint offset = box->contentsRect().topLeft();
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + offset);
    }
}

// Labels fit their text, except the two rate captions; the slot chances use a small font.
void SizeLabels(const Ui::TCorvessa& form) {
    static const QRegularExpression chanceLabel(QStringLiteral("^[LWF]ER"));
    for (QLabel* label : form.ClientArea->findChildren<QLabel*>()) {
        if (chanceLabel.match(label->objectName()).hasMatch()) {
            QFont font = label->font();
            font.setPixelSize(11);
            label->setFont(font);
        }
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

QFileDialog* MakeOpenRomDialog(QWidget* window) {
    auto* dialog = new QFileDialog(window);
    dialog->setObjectName(QStringLiteral("OpenRomDialog1"));
    // Qt takes the patterns from the last parentheses, split at spaces, and hides them.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilter(QStringLiteral("Gameboy Roms (*.gb,*.gbc) (*.gb *.gbc)"));
    return dialog;
}

} // namespace

TCorvessa::TCorvessa(QWidget* parent)
    : QMainWindow(parent), Form(BuildForm(this)), Land(LandControls(*Form), LandTable),
      Water(WaterControls(*Form), WaterTable), Fishing(FishingControls(*Form), FishingTable) {
    FillMapDropDown(Form->MapCombo1);
    FillSpeciesDropDown(Form->LandPkmnCombo1);
    FillSpeciesDropDown(Form->WaterPkmnCombo1);
    FillSpeciesDropDown(Form->FishingPkmnCombo1);
    MoveIntoClientAreas(Form->ClientArea);
    SizeCaptions(*Form);
    BindEvents();

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
}

TCorvessa::~TCorvessa() = default;

QFileDialog* TCorvessa::OpenRomDialog() {
    if (!OpenRomDialog1)
        OpenRomDialog1 = MakeOpenRomDialog(this);
    return OpenRomDialog1;
}

void TCorvessa::BindEvents() {
    connect(Form->MapCombo1, &QComboBox::activated, this, &TCorvessa::MapCombo1Change);
    connect(Form->LandPkmnBox1, &QListWidget::itemSelectionChanged, this,
            &TCorvessa::LandPkmnBox1Click);
    connect(Form->LandLvlBox1, &QListWidget::itemSelectionChanged, this,
            &TCorvessa::LandLvlBox1Click);
    connect(Form->LandRateTrack1, &QSlider::valueChanged, this, &TCorvessa::LandRateTrack1Change);
    connect(Form->LandReplaceBtn1, &QPushButton::clicked, this, &TCorvessa::LandReplaceBtn1Click);
    connect(Form->WaterPkmnBox1, &QListWidget::itemSelectionChanged, this,
            &TCorvessa::WaterPkmnBox1Click);
    connect(Form->WaterLvlBox1, &QListWidget::itemSelectionChanged, this,
            &TCorvessa::WaterLvlBox1Click);
    connect(Form->WaterRateTrack1, &QSlider::valueChanged, this, &TCorvessa::WaterRateTrack1Change);
    connect(Form->WaterReplaceBtn1, &QPushButton::clicked, this, &TCorvessa::WaterReplaceBtn1Click);
    connect(Form->FishingPkmnBox1, &QListWidget::itemSelectionChanged, this,
            &TCorvessa::FishingPkmnBox1Click);
    connect(Form->FishingLvlBox1, &QListWidget::itemSelectionChanged, this,
            &TCorvessa::FishingLvlBox1Click);
    connect(Form->FishingReplaceBtn1, &QPushButton::clicked, this,
            &TCorvessa::FishingReplaceBtn1Click);
    connect(Form->Open1, &QAction::triggered, this, &TCorvessa::Open1Click);
    connect(Form->Save1, &QAction::triggered, this, &TCorvessa::Save1Click);
    connect(Form->Exit1, &QAction::triggered, this, &TCorvessa::Exit1Click);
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

QMessageBox::StandardButton TCorvessa::AskSaveChanges() {
    // Esc and the box's close button answer Cancel.
    return QMessageBox::question(this, QStringLiteral("Corvessa"), QStringLiteral("Save changes?"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Yes);
}
