// The window under larger desktop fonts: the whole form grows with the font, and the text of
// every control fits it. The form is read from Main.ui, so every control it holds is covered.
#include "corvessa.h"
#include "find_species_dialog.h"
#include "rod_fixture.h"
#include "species/species_table.h"
#include "window_driver.h"

#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <numeric>

using namespace corvessa;

namespace {

constexpr int FormFontPixels = 11; // the chance labels, the lists and the rate captions
constexpr quint8 FixtureMap = 23;  // land, water and a Super Rod list of four
constexpr quint8 EmptyMap = 40;    // no table: "No Wild Pokémon Data Found"

// One control of Main.ui with the place the form gives it.
struct FormPlace {
    QString Name;
    QString Kind;
    QRect Place;
};

QList<FormPlace> ReadForm() {
    QFile file(QStringLiteral(CORVESSA_FORM));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the form");
    QList<FormPlace> places;
    QXmlStreamReader xml(&file);
    QStringList elements;
    QList<FormPlace> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString element = xml.name().toString();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (element == "widget")
                open.append({attributes.value("name").toString(),
                             attributes.value("class").toString(), QRect()});
            if (element == "rect" && elements.size() >= 2 && elements.last() == "property" &&
                elements[elements.size() - 2] == "widget") {
                int value[4] = {};
                const char* fields[4] = {"x", "y", "width", "height"};
                while (xml.readNextStartElement()) {
                    for (int i = 0; i < 4; ++i) {
                        if (xml.name() == QLatin1String(fields[i]))
                            value[i] = xml.readElementText().toInt();
                    }
                }
                open.last().Place = QRect(value[0], value[1], value[2], value[3]);
                continue; // readNextStartElement has read the rect's end
            }
            elements << element;
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("widget")) {
                if (open.last().Place.isValid() && open.last().Kind != "QMainWindow")
                    places << open.last();
                open.removeLast();
            }
            elements.removeLast();
        }
    }
    if (xml.hasError() || places.isEmpty())
        qFatal("cannot parse the form");
    return places;
}

// The start-up font's height over that of its face at 9 points and 96 DPI.
double Factor() {
    const QFont font = QApplication::font();
    QFont design(font);
    design.setPixelSize(12);
    return double(QFontMetrics(font).height()) / QFontMetrics(design).height();
}

QRect Scaled(const QRect& form, double factor) {
    const auto scale = [factor](int value) { return qRound(value * factor); };
    return QRect(
        QPoint(scale(form.left()), scale(form.top())),
        QPoint(scale(form.left() + form.width()) - 1, scale(form.top() + form.height()) - 1));
}

// The room a control's parent gives it: below the caption of a group box.
QRect Room(const QWidget* parent) {
    return qobject_cast<const QGroupBox*>(parent) ? parent->contentsRect() : parent->rect();
}

// Inside its parent and below a group box's caption; the form lets the rate caption touch
// its group's frame.
bool Inside(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent->rect().contains(widget->geometry()) && widget->y() >= Room(parent).top();
}

// The desktop's font for the whole of a test; the window reads it at start-up.
auto DesktopFont(int points) {
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont(desktop.family(), points));
    return qScopeGuard([desktop] { QApplication::setFont(desktop); });
}

void AddFontRows() {
    QTest::addColumn<int>("points");
    for (int points : {9, 11, 12, 16})
        QTest::addRow("%d points", points) << points;
}

// The widest species names in font, one for each slot, all at level 100.
std::vector<EncounterSlot> WidestSlots(const QFont& font) {
    std::vector<int> species(SpeciesCount - 1);
    std::iota(species.begin(), species.end(), 1); // not Missingno
    const QFontMetrics metrics(font);
    std::sort(species.begin(), species.end(), [&metrics](int a, int b) {
        return metrics.horizontalAdvance(SpeciesNames[a]) >
               metrics.horizontalAdvance(SpeciesNames[b]);
    });
    std::vector<EncounterSlot> widest;
    for (int slot = 0; slot < MaxSlots; ++slot)
        widest.push_back({100, SpeciesIds[species[slot]]});
    return widest;
}

void OpenWidestFixture(TCorvessa& window, const QTemporaryDir& folder) {
    const std::vector<EncounterSlot> widest =
        WidestSlots(Control<QListWidget>(window, "LandSpeciesList")->font());
    RomBuilder rom('Y', rods::YellowSize);
    rods::PutYellowRods(rom);
    rom.Pointer(FixtureMap, 0xE400, PointerTable::YellowOffset)
        .Block(0xE400, 25, widest)
        .Block(0xE415, 25, widest);
    rom.Pointer(EmptyMap, 0xD100, PointerTable::YellowOffset).Block(0xD100, 0).Block(0xD101, 0);
    const QString path = WriteRom(folder, rom);
    window.OpenRomFile(path);
    QCOMPARE(window.Document().RomFileName(), path);
    // The rate moves are edits; the test leaves them unsaved.
    window.AnswerSaveChangesWith([] { return QMessageBox::No; });
}

QString Why(const QWidget* widget, const QString& text) {
    return widget->objectName() + QLatin1String(": \"") + text + QLatin1Char('"');
}

// Text in a text field: inside its frame, past the field's own margins.
bool FitsField(const QWidget* control, const QRect& field, const QString& text) {
    const QFontMetrics metrics = control->fontMetrics();
    return metrics.horizontalAdvance(text) + 4 <= field.width() &&
           metrics.height() <= field.height();
}

void CheckLabel(const QLabel* label) {
    if (label->text().isEmpty())
        return;
    const QRect inside = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label->fontMetrics().boundingRect(inside, flags, label->text());
    QVERIFY2(needed.width() <= inside.width() && needed.height() <= inside.height(),
             qPrintable(Why(label, label->text())));
}

void CheckButton(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect inside =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    QVERIFY2(needed.width() <= inside.width() && needed.height() <= inside.height(),
             qPrintable(Why(button, button->text())));
}

QRect ComboField(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                          QStyle::SC_ComboBoxEditField, combo);
}

QRect SpinField(const QSpinBox* spin) {
    return spin->findChild<QLineEdit*>()->geometry();
}

QString SpinText(const QSpinBox* spin, int value) {
    return spin->prefix() + spin->locale().toString(value) + spin->suffix();
}

// The texts of each drop-down and level field that do not fit it at the design font, where
// the form's geometry is fixed: some map names are wider than the map drop-down, and "100"
// than the level field. Every other text must fit at every font.
using TooWide = QHash<QString, QSet<QString>>;

// Of the controls shown: those on a hidden page have no places of their own yet.
void AddTooWide(const TCorvessa& window, TooWide& misfits) {
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count() && combo->isVisibleTo(&window); ++i) {
            if (!FitsField(combo, ComboField(combo), combo->itemText(i)))
                misfits[combo->objectName()] << combo->itemText(i);
        }
    }
    for (const QSpinBox* spin : window.findChildren<QSpinBox*>()) {
        for (int value = 0; value <= 255 && spin->isVisibleTo(&window); ++value) {
            if (!FitsField(spin, SpinField(spin), SpinText(spin, value)))
                misfits[spin->objectName()] << SpinText(spin, value);
        }
    }
}

void CheckField(const QWidget* control, const QRect& field, const QString& text,
                const TooWide& designMisfits) {
    QVERIFY2(FitsField(control, field, text) ||
                 designMisfits.value(control->objectName()).contains(text),
             qPrintable(Why(control, text)));
    QVERIFY2(control->fontMetrics().height() <= field.height(), qPrintable(Why(control, text)));
}

void CheckComboBox(const QComboBox* combo, const TooWide& designMisfits) {
    for (int i = 0; i < combo->count() && !QTest::currentTestFailed(); ++i)
        CheckField(combo, ComboField(combo), combo->itemText(i), designMisfits);
}

void CheckSpinBox(const QSpinBox* spin, const TooWide& designMisfits) {
    for (int value = spin->minimum(); value <= spin->maximum() && !QTest::currentTestFailed();
         ++value)
        CheckField(spin, SpinField(spin), SpinText(spin, value), designMisfits);
}

void CheckList(const QListWidget* list) {
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        const QRect place = list->visualItemRect(list->item(row));
        QVERIFY2(list->viewport()->rect().contains(place), qPrintable(Why(list, text)));
        const QFontMetrics metrics = list->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(text) + 2 * margin <= place.width() &&
                     metrics.height() <= place.height(),
                 qPrintable(Why(list, text)));
    }
}

void CheckGroupBox(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    QVERIFY2(box->rect().contains(caption), qPrintable(Why(box, box->title())));
}

void CheckTabs(const QTabBar* tabs) {
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->isTabVisible(tab))
            QVERIFY2(tabs->rect().contains(tabs->tabRect(tab)),
                     qPrintable(Why(tabs, tabs->tabText(tab))));
    }
}

// Shows each sheet of the shown map in turn, and runs visit on it.
void ForEachSheet(const TCorvessa& window, const std::function<void(QWidget*)>& visit) {
    auto* pages = Control<QTabWidget>(window, "TableTabs");
    for (int page = 0; page < pages->count() && !QTest::currentTestFailed(); ++page) {
        if (!pages->isTabVisible(page))
            continue;
        pages->setCurrentIndex(page);
        visit(pages->currentWidget());
    }
}

// Every control the window shows: inside the room its parent gives it, its text inside it.
enum class Controls { All, Labels };

void CheckShownControls(const TCorvessa& window, const TooWide& designMisfits,
                        Controls which = Controls::All) {
    for (QWidget* widget : window.centralWidget()->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) ||
            (which == Controls::Labels && !qobject_cast<QLabel*>(widget)))
            continue;
        if (!widget->objectName().isEmpty() && !widget->parentWidget()->layout())
            QVERIFY2(Inside(widget), qPrintable(widget->objectName()));
        if (auto* label = qobject_cast<QLabel*>(widget))
            CheckLabel(label);
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            CheckButton(button);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            CheckComboBox(combo, designMisfits);
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            CheckSpinBox(spin, designMisfits);
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            CheckList(list);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            CheckGroupBox(box);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            CheckTabs(tabs);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

class TestWindowScale : public QObject {
    Q_OBJECT
  private slots:
    void designFontKeepsTheFormSize();
    void formGrowsWithTheFont_data() { AddFontRows(); }
    void formGrowsWithTheFont();
    void initTestCase();
    void findDialogGrowsWithTheFont_data() { AddFontRows(); }
    void findDialogGrowsWithTheFont();
    void textFitsItsControl_data() { AddFontRows(); }
    void textFitsItsControl();
    void rowsStayBesideTheirChances_data() { AddFontRows(); }
    void rowsStayBesideTheirChances();

  private:
    TooWide DesignMisfits;
};

void TestWindowScale::initTestCase() {
    const auto font = DesktopFont(9);
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir folder;
    OpenWidestFixture(window, folder);
    PickMap(window, FixtureMap);
    AddTooWide(window, DesignMisfits);
    ForEachSheet(window, [&](QWidget*) { AddTooWide(window, DesignMisfits); });
}

void TestWindowScale::designFontKeepsTheFormSize() {
    const auto font = DesktopFont(9);
    QCOMPARE(Factor(), 1.0);
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.centralWidget()->size(), QSize(417, 353));
    QCOMPARE(window.size(), QSize(417, window.menuBar()->height() + 353));
}

void TestWindowScale::formGrowsWithTheFont() {
    // Each control of the form at its place scaled; a label that sizes itself keeps its top
    // and is only ever pushed right, by a title that grew wider than the form's.
    QFETCH(int, points);
    const auto font = DesktopFont(points);
    const double factor = Factor();
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.centralWidget()->size(), Scaled(QRect(0, 0, 417, 353), factor).size());
    QCOMPARE(window.size(), QSize(window.centralWidget()->width(),
                                  window.menuBar()->height() + window.centralWidget()->height()));
    const QList<FormPlace> places = ReadForm();
    for (const FormPlace& form : places) {
        const auto* widget = Control<QWidget>(window, qPrintable(form.Name));
        const QWidget* parent = widget->parentWidget();
        const QRect place = Scaled(form.Place, factor).translated(Room(parent).topLeft());
        if (form.Kind == "QLabel") {
            QVERIFY2(widget->y() == place.y() && widget->x() >= place.x(), qPrintable(form.Name));
        } else {
            QVERIFY2(widget->geometry() == place, qPrintable(form.Name));
        }
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->testAttribute(Qt::WA_SetFont) && widget->font().pixelSize() > 0)
            QVERIFY2(widget->font().pixelSize() == int(FormFontPixels * factor + 1e-9),
                     qPrintable(widget->objectName()));
    }
}

void TestWindowScale::findDialogGrowsWithTheFont() {
    QFETCH(int, points);
    const auto font = DesktopFont(points);
    const RomImage image; // no file: the dialog names the English species
    FindSpeciesDialog dialog(image, NameChoice::Image,
                             [](const std::function<void()>& body) { body(); });
    QCOMPARE(dialog.size(), Scaled(QRect(0, 0, 600, 320), Factor()).size());
}

void TestWindowScale::textFitsItsControl() {
    // The widest names of the drop-downs, of the lists and of the level field, the rate
    // caption at every rate, and the captions of the map without data.
    QFETCH(int, points);
    const auto font = DesktopFont(points);
    QTemporaryDir folder;
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CheckShownControls(window, DesignMisfits);
    OpenWidestFixture(window, folder);
    PickMap(window, EmptyMap);
    QVERIFY(Control<QLabel>(window, "NoDataLabel")->isVisible());
    CheckShownControls(window, DesignMisfits);
    PickMap(window, FixtureMap);
    ForEachSheet(window, [&](QWidget* sheet) {
        for (QListWidget* list : sheet->findChildren<QListWidget*>()) {
            if (list->count() > 0)
                list->setCurrentRow(0);
        }
        CheckShownControls(window, DesignMisfits);
        for (QSlider* rate : sheet->findChildren<QSlider*>()) {
            for (int value = rate->minimum(); value <= rate->maximum(); ++value) {
                rate->setValue(value);
                CheckShownControls(window, DesignMisfits, Controls::Labels);
            }
        }
    });
}

void TestWindowScale::rowsStayBesideTheirChances() {
    // Row i of each list, which is slot i, beside chance label i, whatever the font.
    QFETCH(int, points);
    const auto font = DesktopFont(points);
    QTemporaryDir folder;
    TCorvessa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenWidestFixture(window, folder);
    PickMap(window, FixtureMap);
    static const QRegularExpression chanceName(QStringLiteral("^[LWF]ER"));
    ForEachSheet(window, [&](QWidget* sheet) {
        QList<QLabel*> chances;
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (chanceName.match(label->objectName()).hasMatch() && label->isVisibleTo(&window))
                chances << label;
        }
        std::sort(chances.begin(), chances.end(),
                  [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
        for (QListWidget* list : sheet->findChildren<QListWidget*>()) {
            // The slot lists; the sheet's other lists (the Old and Good Rod's among them) stand
            // beside no chance.
            if (!list->objectName().contains(
                    QRegularExpression("^(Land|Water|Fishing)(PkmnBox|LvlBox)1$")))
                continue;
            QCOMPARE(list->count(), chances.size());
            for (int row = 0; row < list->count(); ++row) {
                const QRect place = list->visualItemRect(list->item(row));
                const QPoint centre = chances[row]->mapTo(sheet, chances[row]->rect().center());
                const int beside = list->viewport()->mapFrom(sheet, centre).y();
                QVERIFY2(place.top() <= beside && beside <= place.bottom(),
                         qPrintable(list->objectName() + QString::number(row)));
            }
        }
    });
}

QTEST_MAIN(TestWindowScale)
#include "tst_window_scale.moc"
