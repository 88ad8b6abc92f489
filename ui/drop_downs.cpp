#include "drop_downs.h"

#include "maps/map_table.h"
#include "rom/rom_image.h"
#include "species/species_table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWindow>

namespace {

// The names a species drop-down looks a typed name up in, held by the drop-down.
class SpeciesLookup : public QObject {
  public:
    explicit SpeciesLookup(QComboBox* combo) : QObject(combo) {
        setObjectName(QStringLiteral("SpeciesLookup"));
    }

    corvessa::SpeciesNameTable Names;
};

SpeciesLookup* LookupOf(const QComboBox* combo) {
    return dynamic_cast<SpeciesLookup*>(
        combo->findChild<QObject*>(QStringLiteral("SpeciesLookup"), Qt::FindDirectChildrenOnly));
}

// A click outside the completion list closes it, and under X11 Qt then drops the click: the
// first click on Replace did nothing but close the list. This passes the click on to the
// window under it, as Qt does itself on other platforms.
class PassOnClosingClick : public QObject {
  public:
    explicit PassOnClosingClick(QWidget* list) : QObject(list) {
        list->setAttribute(Qt::WA_NoMouseReplay); // Qt's own replay would make it two
        list->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* list = static_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (list->rect().contains(list->mapFromGlobal(global)))
            return false;
        list->hide();
        const QWidget* under = QApplication::widgetAt(global);
        QWindow* window = under ? under->window()->windowHandle() : nullptr;
        if (window) {
            // Sent at once, so that it comes before the release that is already on its way.
            const QPointF local = window->mapFromGlobal(press->globalPosition());
            QMouseEvent replay(QEvent::MouseButtonPress, local, local, press->globalPosition(),
                               press->button(), press->buttons(), press->modifiers(),
                               press->pointingDevice());
            QCoreApplication::sendEvent(window, &replay);
        }
        return true;
    }
};

// Qt's completer takes only a highlighted name at Enter, and the field sees Enter before it
// does: a name half typed stayed as typed. This takes the highlighted name, or else the first
// one offered unless the text already names a species, then passes Enter on to the field, so
// that what Enter does there runs with the whole name.
class TakeCompletionOnEnter : public QObject {
  public:
    TakeCompletionOnEnter(QComboBox* combo, QCompleter* completer)
        : QObject(completer->popup()), Combo(combo), Completer(completer) {
        completer->popup()->installEventFilter(this); // before the completer's own filter
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        QAbstractItemView* list = Completer->popup();
        QModelIndex chosen = list->currentIndex();
        if (!chosen.isValid() && !TypedSpecies(Combo, Combo->currentText()))
            chosen = Completer->completionModel()->index(0, 0);
        list->hide();
        if (chosen.isValid()) {
            const std::optional<int> species =
                TypedSpecies(Combo, chosen.data(Completer->completionRole()).toString());
            if (species)
                Combo->setCurrentIndex(*species);
        }
        QKeyEvent enter(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(Combo, &enter);
        return true;
    }

  private:
    QComboBox* Combo;
    QCompleter* Completer;
};

void FollowText(QComboBox* combo, const QString& text) {
    const std::optional<int> species = TypedSpecies(combo, text);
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

void NameMaps(QComboBox* combo, const corvessa::RomImage& image) {
    const QSignalBlocker quiet(combo);
    // Item k is map k: only the image's own maps, where it holds fewer than its release.
    const int listed = image.ListedMaps();
    while (combo->count() > listed)
        combo->removeItem(combo->count() - 1);
    while (combo->count() < listed)
        combo->addItem(QString());
    for (int map = 0; map < combo->count(); ++map)
        combo->setItemText(map, image.MapName(map));
}

void FillSpeciesDropDown(QComboBox* combo) {
    const auto* lookup = new SpeciesLookup(combo);
    QStringList names;
    for (int species = 0; species < corvessa::SpeciesCount; ++species)
        names << lookup->Names.Name(species);
    combo->addItems(names);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    combo->setCompleter(completer);
    new PassOnClosingClick(completer->popup());
    new TakeCompletionOnEnter(combo, completer);
    combo->setCurrentIndex(-1);
    QObject::connect(combo, &QComboBox::editTextChanged, combo,
                     [combo](const QString& text) { FollowText(combo, text); });
}

void NameSpecies(QComboBox* combo, const corvessa::SpeciesNameTable& names,
                 corvessa::NameChoice choice) {
    LookupOf(combo)->Names = names;
    // The shown item's new name replaces its text; a name half typed stays as typed.
    for (int species = 0; species < combo->count(); ++species)
        combo->setItemText(species, names.Name(species, choice));
}

std::optional<int> TypedSpecies(const QComboBox* combo, const QString& text) {
    const SpeciesLookup* lookup = LookupOf(combo);
    return lookup ? lookup->Names.Find(text) : corvessa::FindSpeciesByName(text);
}
