#include "drop_downs.h"

#include "maps/map_table.h"
#include "rom/rom_image.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QWindow>

namespace {

// The names a species drop-down looks a typed name up in, held by the drop-down.
class SpeciesLookup : public QObject {
  public:
    explicit SpeciesLookup(QComboBox* combo) : QObject(combo) {
        setObjectName(QStringLiteral("SpeciesLookup"));
    }

    corvessa::SpeciesNameTable Names;
    QStandardItemModel* Offered = nullptr; // what the completer offers for a typed beginning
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
                ShowSpecies(Combo, species);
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
    const int index = species ? *species - 1 : -1;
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

// What a row of the completion list is matched by; it shows its name.
constexpr int TypedRole = Qt::UserRole;

// Katakana as hiragana, so that a name is offered for a beginning in either script.
QString Hiragana(QString text) {
    for (QChar& c : text) {
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    }
    return text;
}

// The completer offers each species by the name shown, by its kana in the other script, and
// by its other name (English or the image's), each shown as itself.
void OfferNames(QStandardItemModel* offered, const corvessa::SpeciesNameTable& names,
                corvessa::NameChoice choice) {
    offered->clear();
    const corvessa::NameChoice other = choice == corvessa::NameChoice::English
                                           ? corvessa::NameChoice::Image
                                           : corvessa::NameChoice::English;
    const auto offer = [offered](const QString& shown, const QString& typed) {
        auto* row = new QStandardItem(shown);
        row->setData(typed, TypedRole);
        offered->appendRow(row);
    };
    for (int species = 1; species <= names.Species().Count(); ++species) {
        const QString shown = names.Name(species, choice);
        const QString second = names.Name(species, other);
        offer(shown, shown);
        if (Hiragana(shown) != shown)
            offer(shown, Hiragana(shown));
        if (second.compare(shown, Qt::CaseInsensitive) != 0) {
            offer(second, second);
            if (Hiragana(second) != second)
                offer(second, Hiragana(second));
        }
    }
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
    auto* lookup = new SpeciesLookup(combo);
    QStringList names;
    for (int species = 1; species <= lookup->Names.Species().Count(); ++species)
        names << lookup->Names.Name(species);
    combo->addItems(names);
    combo->setInsertPolicy(QComboBox::NoInsert);
    lookup->Offered = new QStandardItemModel(lookup);
    OfferNames(lookup->Offered, lookup->Names, corvessa::NameChoice::Image);
    auto* completer = new QCompleter(lookup->Offered, combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionRole(TypedRole);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    combo->setCompleter(completer);
    // The combo looks a clicked completion up by its shown text, which an English name or a
    // kana spelling is not among its items: the name picks its species.
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), combo,
                     [combo](const QString& text) {
                         if (const std::optional<int> species = TypedSpecies(combo, text))
                             ShowSpecies(combo, species);
                     });
    new PassOnClosingClick(completer->popup());
    new TakeCompletionOnEnter(combo, completer);
    combo->setCurrentIndex(-1);
    QObject::connect(combo, &QComboBox::editTextChanged, combo,
                     [combo](const QString& text) { FollowText(combo, text); });
}

void NameSpecies(QComboBox* combo, const corvessa::SpeciesNameTable& names,
                 corvessa::NameChoice choice) {
    SpeciesLookup* lookup = LookupOf(combo);
    lookup->Names = names;
    OfferNames(lookup->Offered, names, choice);
    const int count = names.Species().Count();
    if (combo->count() != count) {
        // Another image's species: the items are its own, and none is picked.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(-1);
        while (combo->count() > count)
            combo->removeItem(combo->count() - 1);
        while (combo->count() < count)
            combo->addItem(QString());
    }
    // The shown item's new name replaces its text; a name half typed stays as typed.
    for (int species = 1; species <= count; ++species)
        combo->setItemText(species - 1, names.Name(species, choice));
}

std::optional<int> TypedSpecies(const QComboBox* combo, const QString& text) {
    const SpeciesLookup* lookup = LookupOf(combo);
    return lookup ? lookup->Names.Find(text) : std::nullopt;
}

std::optional<int> ShownSpecies(const QComboBox* combo) {
    const int item = combo->currentIndex();
    return item >= 0 ? std::optional<int>(item + 1) : std::nullopt;
}

void ShowSpecies(QComboBox* combo, std::optional<int> species) {
    combo->setCurrentIndex(species ? *species - 1 : -1);
}

const corvessa::SpeciesNameTable& SpeciesNamesOf(const QComboBox* combo) {
    return LookupOf(combo)->Names;
}

QString SpeciesItemText(const QComboBox* combo, int species) {
    return combo->itemText(species - 1);
}
