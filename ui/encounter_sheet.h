#pragma once

#include "form_scale.h"
#include "sheet_table.h"

#include <QFont>
#include <QList>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

// The widgets of one sheet: land, water or fishing. A sheet without a rate has no slider and
// no rate caption; one whose chances change with its table names its chance captions.
struct SheetControls {
    QTabWidget* Pages;
    QWidget* Sheet;
    QListWidget* PkmnBox;
    QListWidget* LvlBox;
    QComboBox* PkmnCombo;
    QSpinBox* LvlEdit;
    QSlider* RateTrack;
    QLabel* Percent;
    QPushButton* ReplaceBtn;
    QLabel* Offset; // none for a list that shows no offset
    QList<QLabel*> Chances = {};
};

// One encounter sheet: shows one table of the shown map, and what the user types for it.
// Row i of both lists is slot i.
class EncounterSheet {
  public:
    // The rows grow with the rest of the form, by scale.
    EncounterSheet(const SheetControls& controls, const SheetTable& table, const FormScale& scale);

    // Empty lists, no species, no level.
    void Reset();
    void ShowTab(bool shown);
    void Activate();
    // The editing controls, always in the same order; five, or four without a slider. Replace
    // follows MayReplace.
    void SetEditing(bool enabled);
    // The sheet edits its table and a row is picked: Replace has a slot to edit.
    bool MayReplace() const { return Editing && SelectedSlot() >= 0; }
    void ShowOffset(const QString& text);
    // Sets the slider from code: it emits valueChanged when the position differs.
    void ShowRate();
    // Ten rows in each list, one per slot; a code without a species shows as "#255". The
    // row picked stays picked.
    void FillLists();

    // A pick in either list selects the same row in the other and fills the editors with
    // the slot's values.
    void PkmnRowPicked();
    void LvlRowPicked();
    // Selects slot's row in both lists and fills the editors, as a click on the row does.
    void PickSlot(int slot);
    // The shown species and level, for the selected row's slot; none when there is no row
    // or no text. Throws when the text names no species.
    std::optional<corvessa::EncounterSlot> Replacement() const;
    // The species index of the selected row's slot; none without a row or a species.
    std::optional<int> SelectedSpecies() const;
    // The slider's position, as a rate.
    quint8 RatePosition() const;
    // Shows the table's rate after a step changed it.
    void ShowEditedRate();
    // The selected row, which is its slot, or -1.
    int SelectedSlot() const { return SelectedRow(Controls.PkmnBox); }
    // No row of either list selected, as code and not the user's pick.
    void ClearSelection();

    const SheetControls Controls;

  private:
    // The selected row, which is its slot, or -1.
    static int SelectedRow(const QListWidget* list);
    static void SelectRow(QListWidget* list, int row);

    const SheetTable& Table;
    const FormScale Scale;
    bool Editing = false;
    // The offset caption's width, wide enough for any hex offset of OffsetDigits in OffsetFont.
    QFont OffsetFont;
    int OffsetDigits = 0;
    int OffsetWidth = 0;
};

// "9.8%" for a rate of 25: the chance of an encounter at each step, out of 256.
QString RateText(int rate);
// "Rate 25 of 256": the rate byte itself.
QString RateToolTip(int rate);
