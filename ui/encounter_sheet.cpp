#include "encounter_sheet.h"

#include "core_error.h"
#include "drop_downs.h"
#include "species/species_set.h"
#include "tables/encounter_table.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace {

// Ten rows fit the lists, each beside its chance label.
constexpr int RowHeight = 13;

// Row i spans the form's rows i scaled, edge by edge: scaled rows drift no row off its label.
QListWidgetItem* Row(const FormScale& scale, int row, const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setSizeHint(
        QSize(0, scale.Length(RowHeight * (row + 1)) - scale.Length(RowHeight * row)));
    return item;
}

void ClearList(QListWidget* list) {
    if (list->count() > 0)
        list->clear();
}

// The hex digits of an offset as OffsetText writes it ("$1A2B3"), or 0 for another text.
int HexDigits(const QString& text) {
    if (text.size() < 2 || text[0] != QLatin1Char('$'))
        return 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!text[i].isDigit() && (text[i] < QLatin1Char('A') || text[i] > QLatin1Char('F')))
            return 0;
    }
    return int(text.size() - 1);
}

// The width that label needs for any offset of digits hex digits: "$" and its widest digit.
int WidestOffsetWidth(const QLabel& label, int digits) {
    const QFontMetrics metrics = label.fontMetrics();
    QChar widest = QLatin1Char('0');
    for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest))
            widest = digit;
    }
    const QString text = QLatin1Char('$') + QString(digits, widest);
    // Bearings can reach a pixel past the advance on either side.
    return metrics.boundingRect(text).width() + 2 + 2 * (label.margin() + label.frameWidth());
}

// "#255" for a code that names no species; code 0 says so.
QString CodeText(quint8 code) {
    if (code == 0)
        return QStringLiteral("code 0 (no species)");
    return QLatin1Char('#') + QString::number(code);
}

// The code a species field names: a species by either of its names, or a code as CodeText
// shows it, so that a slot whose code names no species keeps it when only its level changes.
std::optional<quint8> NamedCode(const QComboBox* combo, const QString& text) {
    if (const std::optional<int> species = TypedSpecies(combo, text))
        return SpeciesNamesOf(combo).Species().Code(*species);
    if (text == CodeText(0))
        return quint8(0);
    bool isNumber = false;
    const uint code = text.mid(1).toUInt(&isNumber);
    if (text.startsWith(QLatin1Char('#')) && isNumber && code <= 0xFF && text == CodeText(code))
        return quint8(code);
    return std::nullopt;
}

// The levels a user may type; a level read from the image above them shows as itself.
constexpr int HighestLevel = 100;

} // namespace

QString RateText(int rate) {
    return corvessa::ChancePercent(rate, 256);
}

QString RateToolTip(int rate) {
    return QStringLiteral("Rate %1 of 256").arg(rate);
}

EncounterSheet::EncounterSheet(const SheetControls& controls, const SheetTable& table,
                               const FormScale& scale)
    : Controls(controls), Table(table), Scale(scale) {}

void EncounterSheet::Reset() {
    // What is already empty is left alone: clearing it again resets the views' models, and
    // that on every map switch, five sheets over.
    ClearList(Controls.PkmnBox);
    ClearList(Controls.LvlBox);
    if (Controls.PkmnCombo->currentIndex() != -1 || !Controls.PkmnCombo->currentText().isEmpty())
        Controls.PkmnCombo->setCurrentIndex(-1);
    // Setting the same maximum again lays out and repaints the editor and the group around it:
    // on every map switch.
    if (Controls.LvlEdit->maximum() != HighestLevel)
        Controls.LvlEdit->setMaximum(HighestLevel);
    Controls.LvlEdit->clear();
    // The chance captions keep their visibility: FillLists sets it, and hiding and showing them
    // again repainted the whole page on every map switch.
}

void EncounterSheet::ShowTab(bool shown) {
    // Setting a tab's visibility lays out and repaints the whole page control, even when it
    // does not change: on every map switch, that was five times the cost of the rest.
    const int tab = Controls.Pages->indexOf(Controls.Sheet);
    if (Controls.Pages->isTabVisible(tab) != shown)
        Controls.Pages->setTabVisible(tab, shown);
}

void EncounterSheet::Activate() {
    Controls.Pages->setCurrentWidget(Controls.Sheet);
}

void EncounterSheet::SetEditing(bool enabled) {
    Controls.PkmnBox->setEnabled(enabled);
    Controls.LvlBox->setEnabled(enabled);
    Controls.PkmnCombo->setEnabled(enabled);
    Controls.LvlEdit->setEnabled(enabled);
    if (Controls.RateTrack)
        Controls.RateTrack->setEnabled(enabled);
    Editing = enabled;
}

void EncounterSheet::ShowOffset(const QString& text) {
    QLabel* label = Controls.Offset;
    if (!label)
        return;
    label->setText(text);
    // Grown to fit, never shrunk: a resize on every map switch relaid and repainted the page.
    // Measuring the text was a fifth of the switch, so a hex offset is sized for its length by
    // the widest digit, once for each length and font.
    const int digits = HexDigits(text);
    if (digits == 0) {
        if (label->sizeHint().width() > label->width())
            label->adjustSize();
        return;
    }
    if (label->font() != OffsetFont || digits > OffsetDigits) {
        OffsetFont = label->font();
        OffsetDigits = digits;
        OffsetWidth = WidestOffsetWidth(*label, digits);
    }
    if (OffsetWidth > label->width())
        label->resize(OffsetWidth, label->height());
}

void EncounterSheet::ShowRate() {
    if (!Controls.RateTrack)
        return;
    Controls.RateTrack->setValue(Table.Rate());
    Controls.RateTrack->setToolTip(RateToolTip(Table.Rate()));
    Controls.Percent->setText(RateText(Table.Rate()));
}

void EncounterSheet::FillLists() {
    // The row picked stays picked, so that a second Replace edits the same slot again.
    const int picked = SelectedSlot();
    ClearList(Controls.PkmnBox);
    ClearList(Controls.LvlBox);
    const int count = Table.Present() ? Table.Count() : 0;
    for (int i = 0; i < Controls.Chances.size(); ++i) {
        QLabel* chance = Controls.Chances[i];
        chance->setVisible(i < count);
        // A caption that stays as the form has it keeps the form's geometry.
        const QString text = i < count ? Table.ChanceText(i) : QString();
        if (chance->text() == text)
            continue;
        chance->setText(text);
        chance->adjustSize();
    }
    // Row i is slot i, beside its own chance label, whatever its code.
    for (int slot = 0; slot < count; ++slot) {
        const corvessa::EncounterSlot shown = Table.Slot(slot);
        const std::optional<int> species =
            SpeciesNamesOf(Controls.PkmnCombo).IndexOf(shown.Species);
        Controls.PkmnBox->addItem(
            Row(Scale, slot,
                species ? SpeciesItemText(Controls.PkmnCombo, *species) : CodeText(shown.Species)));
        Controls.LvlBox->addItem(Row(Scale, slot, QString::number(shown.Level)));
    }
    if (picked >= 0 && picked < count) {
        SelectRow(Controls.PkmnBox, picked);
        SelectRow(Controls.LvlBox, picked);
    }
}

void EncounterSheet::PkmnRowPicked() {
    SelectRow(Controls.LvlBox, SelectedRow(Controls.PkmnBox));
    const int slot = SelectedRow(Controls.PkmnBox);
    if (slot < 0)
        return;
    const corvessa::EncounterSlot picked = Table.Slot(slot);
    const std::optional<int> species = SpeciesNamesOf(Controls.PkmnCombo).IndexOf(picked.Species);
    if (species)
        ShowSpecies(Controls.PkmnCombo, species);
    else
        Controls.PkmnCombo->setEditText(CodeText(picked.Species)); // names no species
    Controls.LvlEdit->setMaximum(std::max(HighestLevel, int(picked.Level)));
    Controls.LvlEdit->setValue(picked.Level);
}

void EncounterSheet::PickSlot(int slot) {
    SelectRow(Controls.PkmnBox, slot);
    PkmnRowPicked();
}

void EncounterSheet::LvlRowPicked() {
    SelectRow(Controls.PkmnBox, SelectedRow(Controls.LvlBox));
    PkmnRowPicked();
}

std::optional<corvessa::EncounterSlot> EncounterSheet::Replacement() const {
    const QString name = Controls.PkmnCombo->currentText();
    if (SelectedSlot() < 0 || name.isEmpty())
        return std::nullopt;
    const std::optional<quint8> code = NamedCode(Controls.PkmnCombo, name);
    if (!code && corvessa::IsMissingnoName(name))
        throw corvessa::CoreError(corvessa::MissingnoMessage(QStringLiteral("\"%1\"").arg(name)));
    if (!code)
        throw corvessa::CoreError(QStringLiteral("No Pok\u00e9mon is named \"%1\"").arg(name));
    return corvessa::EncounterSlot{quint8(Controls.LvlEdit->value()), *code};
}

std::optional<int> EncounterSheet::SelectedSpecies() const {
    const int slot = SelectedSlot();
    if (slot < 0)
        return std::nullopt;
    return SpeciesNamesOf(Controls.PkmnCombo).IndexOf(Table.Slot(slot).Species);
}

quint8 EncounterSheet::RatePosition() const {
    return quint8(Controls.RateTrack->value());
}

void EncounterSheet::ShowEditedRate() {
    if (!Controls.RateTrack)
        return;
    // A position set by code is no move of the user's.
    const QSignalBlocker quiet(Controls.RateTrack);
    ShowRate();
}

void EncounterSheet::ClearSelection() {
    SelectRow(Controls.PkmnBox, -1);
    SelectRow(Controls.LvlBox, -1);
}

int EncounterSheet::SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void EncounterSheet::SelectRow(QListWidget* list, int row) {
    // A selection made by code is no pick of the user's.
    const QSignalBlocker quiet(list);
    if (row < 0)
        list->clearSelection();
    else
        list->setCurrentRow(row);
}
