#include "encounter_sheet.h"

#include "species_table.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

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

// "#255" for a code that names no species.
QString CodeText(quint8 code) {
    return QLatin1Char('#') + QString::number(code);
}

} // namespace

QString RateText(int rate) {
    return QString::number(rate) + QLatin1Char('%');
}

EncounterSheet::EncounterSheet(const SheetControls& controls, const SheetTable& table,
                               const FormScale& scale)
    : Controls(controls), Table(table), Scale(scale) {}

void EncounterSheet::Reset() {
    Controls.PkmnBox->clear();
    Controls.LvlBox->clear();
    Controls.PkmnCombo->setCurrentIndex(-1);
    Controls.LvlEdit->clear();
    for (QLabel* chance : Controls.Chances)
        chance->hide();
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
    Controls.ReplaceBtn->setEnabled(enabled);
}

void EncounterSheet::ShowOffset(const QString& text) {
    Controls.Offset->setText(text);
    Controls.Offset->adjustSize();
}

void EncounterSheet::ShowRate() {
    if (!Controls.RateTrack)
        return;
    Controls.RateTrack->setValue(Table.Rate());
    Controls.Percent->setText(RateText(Table.Rate()));
}

void EncounterSheet::FillLists() {
    Controls.PkmnBox->clear();
    Controls.LvlBox->clear();
    const int count = Table.Present() ? Table.Count() : 0;
    for (int i = 0; i < Controls.Chances.size(); ++i) {
        Controls.Chances[i]->setVisible(i < count);
        Controls.Chances[i]->setText(i < count ? Table.ChanceText(i) : QString());
        Controls.Chances[i]->adjustSize();
    }
    // Row i is slot i, beside its own chance label, whatever its code.
    for (int slot = 0; slot < count; ++slot) {
        const corvessa::EncounterSlot shown = Table.Slot(slot);
        const std::optional<int> species = corvessa::FindSpeciesIndex(shown.Species);
        Controls.PkmnBox->addItem(
            Row(Scale, slot,
                species ? Controls.PkmnCombo->itemText(*species) : CodeText(shown.Species)));
        Controls.LvlBox->addItem(Row(Scale, slot, QString::number(shown.Level)));
    }
}

void EncounterSheet::PkmnRowPicked() {
    SelectRow(Controls.LvlBox, SelectedRow(Controls.PkmnBox));
    const int slot = SelectedRow(Controls.PkmnBox);
    if (slot < 0)
        return;
    const corvessa::EncounterSlot picked = Table.Slot(slot);
    const std::optional<int> species = corvessa::FindSpeciesIndex(picked.Species);
    if (species)
        Controls.PkmnCombo->setCurrentIndex(*species);
    else
        Controls.PkmnCombo->setEditText(CodeText(picked.Species)); // names no species
    Controls.LvlEdit->setValue(picked.Level);
}

void EncounterSheet::LvlRowPicked() {
    SelectRow(Controls.PkmnBox, SelectedRow(Controls.LvlBox));
    PkmnRowPicked();
}

std::optional<corvessa::EncounterSlot> EncounterSheet::Replacement() const {
    const std::optional<int> species =
        corvessa::FindSpeciesByName(Controls.PkmnCombo->currentText());
    if (SelectedSlot() < 0 || !species)
        return std::nullopt;
    return corvessa::EncounterSlot{quint8(Controls.LvlEdit->value()),
                                   corvessa::SpeciesIds[*species]};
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
