#include "drop_downs.h"

#include "map_table.h"
#include "species_table.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

void FollowText(QComboBox* combo, const QString& text) {
    const std::optional<int> species = corvessa::FindSpeciesByName(text);
    const int index = species.value_or(-1);
    if (combo->currentIndex() == index)
        return;
    QLineEdit* edit = combo->lineEdit();
    const int cursor = edit->cursorPosition();
    {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index); // shows the item's own spelling, or clears the text
    }
    if (!species) {
        // Keep what the user is typing, and what the completer offers for it.
        edit->setText(text);
        combo->completer()->setCompletionPrefix(text);
    }
    edit->setCursorPosition(cursor);
}

} // namespace

void FillMapDropDown(QComboBox* combo) {
    QStringList names;
    for (int map = 0; map < corvessa::MapCount; ++map)
        names << corvessa::MapName(map);
    combo->addItems(names);
    combo->setCurrentIndex(-1);
}

void FillSpeciesDropDown(QComboBox* combo) {
    QStringList names;
    for (int species = 0; species < corvessa::SpeciesCount; ++species)
        names << corvessa::SpeciesName(species);
    combo->addItems(names);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    combo->setCompleter(completer);
    combo->setCurrentIndex(-1);
    QObject::connect(combo, &QComboBox::editTextChanged, combo,
                     [combo](const QString& text) { FollowText(combo, text); });
}
