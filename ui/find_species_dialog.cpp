/*
 * A dialog that finds the tables holding a species and lets the user pick one of them. A change to
 * the editable species drop-down runs ShowPlaces through the Runner. ShowPlaces asks
 * corvessa::FindSpeciesPlaces for the places, keeps them in Places and adds one list row for each,
 * so row k of Places1 always stands for Places[k]. Activating a row stores its index in ChosenRow
 * and accepts the dialog. Chosen reads that index back after exec returns, and FoundText writes
 * the count line shown above the list.
 */
#include "find_species_dialog.h"

#include "drop_downs.h"
#include "form_scale.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Image is kept as a reference and searched again on each change of species, so the image must
// outlive the dialog.
FindSpeciesDialog::FindSpeciesDialog(const corvessa::RomImage& image, corvessa::NameChoice names,
                                     Runner run, QWidget* parent)
    : QDialog(parent), Image(image), Run(std::move(run)), Species1(new QComboBox(this)),
      Found1(new QLabel(this)), Places1(new QListWidget(this)) {
    setWindowTitle(tr("Find Species"));
    Species1->setObjectName(QStringLiteral("Species1"));
    Found1->setObjectName(QStringLiteral("Found1"));
    Places1->setObjectName(QStringLiteral("Places1"));
    Species1->setEditable(true);
    FillSpeciesDropDown(Species1);
    NameSpecies(Species1, image.NameTable(), names);

    auto* speciesLabel = new QLabel(tr("&Species:"), this);
    speciesLabel->setBuddy(Species1);
    auto* speciesRow = new QHBoxLayout;
    speciesRow->addWidget(speciesLabel);
    speciesRow->addWidget(Species1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Enter in the species field or on a row is no Close.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(speciesRow);
    layout->addWidget(Found1);
    layout->addWidget(Places1, 1);
    layout->addWidget(buttons);
    // A table that many maps share makes a long row: it wraps rather than scrolls.
    Places1->setWordWrap(true);
    Places1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Places1->setResizeMode(QListView::Adjust);
    Places1->setSpacing(1);
    // The same room for rows at any desktop font.
    const FormScale scale = FormScale::ForFont(font());
    resize(scale.Length(600), scale.Length(320));

    // The selected index follows the text before these run.
    connect(Species1, &QComboBox::editTextChanged, this, [this] { Run([this] { ShowPlaces(); }); });
    connect(Species1, &QComboBox::currentIndexChanged, this,
            [this] { Run([this] { ShowPlaces(); }); });
    connect(Places1, &QListWidget::activated, this, [this](const QModelIndex& index) {
        // The body reads index through a reference, so Run must call it before this handler
        // returns.
        Run([this, &index] { RowActivated(index.row()); });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Empty until a row has been activated, since ChosenRow starts at -1 and only RowActivated sets
// it.
std::optional<corvessa::SpeciesPlace> FindSpeciesDialog::Chosen() const {
    if (ChosenRow < 0)
        return std::nullopt;
    return Places[ChosenRow];
}

void FindSpeciesDialog::ShowSpecies(int species) {
    ::ShowSpecies(Species1, species);
    Species1->lineEdit()->selectAll(); // a name typed at once replaces it
}

void FindSpeciesDialog::ShowPlaces() {
    // Text that names no species reads as -1, which clears the list and the count. Both connected
    // signals can fire for one change, so a species that is already shown returns early, keeping
    // the list and its current row rather than rebuilding them twice.
    const int species = ::ShownSpecies(Species1).value_or(-1);
    if (species == ShownSpecies)
        return;
    ShownSpecies = species;
    Places1->clear();
    Places.clear();
    if (species < 0) {
        Found1->clear();
        return;
    }
    // Places is replaced before any row is added, which keeps row k paired with Places[k] for
    // RowActivated and Chosen.
    Places = corvessa::FindSpeciesPlaces(Image, species);
    for (const corvessa::SpeciesPlace& place : Places) {
        auto* row = new QListWidgetItem(corvessa::PlaceText(place), Places1);
        // A place that is on no map still gets a row, with a tooltip sending the user to the
        // Fishing tab.
        if (!place.OnAMap())
            row->setToolTip(tr("The same on every map; the Fishing tab shows it"));
    }
    Found1->setText(FoundText(int(Places.size())));
    // The first row is made current, so Enter or a double-click can act at once without the list
    // needing focus first.
    if (!Places.empty())
        Places1->setCurrentRow(0);
}

void FindSpeciesDialog::RowActivated(int row) {
    // An invalid model index gives row -1, and a row past the end of Places is refused as well, so
    // ChosenRow only ever holds a valid index into Places.
    if (row < 0 || row >= int(Places.size()))
        return;
    ChosenRow = row;
    accept();
}

// Singular and plural get separate strings so that each can be translated on its own. For example,
// 0 gives "No table found", 1 gives "1 table found" and 3 gives "3 tables found".
QString FoundText(int tables) {
    if (tables == 0)
        return FindSpeciesDialog::tr("No table found");
    if (tables == 1)
        return FindSpeciesDialog::tr("1 table found");
    return FindSpeciesDialog::tr("%1 tables found").arg(tables);
}
