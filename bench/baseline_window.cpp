/*
 * Builds a main window with a fixed layout as a baseline for start-up time. One control of each
 * text-bearing kind is stacked down a single column: a label, two combo boxes, a list, a spin box,
 * a slider, a button and tabs. The combo boxes and the list hold the same ten words. A small
 * Column helper hands out each control's place and gives the total height the window is sized to.
 */
#include "baseline_window.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

namespace {

const QStringList Words = {"one", "two",   "three", "four", "five",
                           "six", "seven", "eight", "nine", "ten"};

// Places the controls one under another at fixed places, as the editor's form does.
class Column {
  public:
    // Places each control at x 8 and 400 wide, at the running Top. Top then moves past the control
    // plus a 6-pixel gap. For example the label takes 8..24, so the first combo box starts at 30.
    void Add(QWidget* control, int height) {
        control->setGeometry(8, Top, 400, height);
        Top += height + 6;
    }
    // Returns the bottom of the last control plus its gap, which is the height the form needs.
    int Height() const { return Top; }

  private:
    int Top = 8;
};

} // namespace

BaselineWindow::BaselineWindow() {
    menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open..."));
    auto* form = new QWidget(this);
    Column column;
    column.Add(new QLabel(QStringLiteral("A label"), form), 16);
    auto* dropDown = new QComboBox(form);
    dropDown->addItems(Words);
    column.Add(dropDown, 24);
    auto* editable = new QComboBox(form);
    editable->setEditable(true);
    // NoInsert keeps typed text out of the list, so the combo box keeps its ten items.
    editable->setInsertPolicy(QComboBox::NoInsert);
    editable->addItems(Words);
    editable->setCompleter(new QCompleter(Words, editable));
    column.Add(editable, 24);
    auto* list = new QListWidget(form);
    list->addItems(Words);
    column.Add(list, 134);
    auto* spin = new QSpinBox(form);
    spin->setRange(0, 100);
    column.Add(spin, 24);
    auto* slider = new QSlider(Qt::Horizontal, form);
    slider->setRange(1, 100);
    slider->setTickPosition(QSlider::TicksBelow);
    column.Add(slider, 28);
    column.Add(new QPushButton(QStringLiteral("A button"), form), 26);
    auto* pages = new QTabWidget(form);
    pages->addTab(new QWidget(pages), QStringLiteral("First"));
    pages->addTab(new QWidget(pages), QStringLiteral("Second"));
    column.Add(pages, 60);
    setCentralWidget(form);
    // The width is the column's 400 plus 8 on each side. The eight controls bring Column's height
    // to 392, and the menu bar's height is added so the form fits below it.
    resize(416, column.Height() + menuBar()->sizeHint().height());
}
