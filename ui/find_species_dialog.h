#pragma once

#include "rom/rom_image.h"
#include "tables/species_places.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;

// Edit > Find Species...: every table of the image that holds the species typed or picked,
// one row each. Activating a row closes the dialog with that place chosen.
class FindSpeciesDialog : public QDialog {
    Q_OBJECT
  public:
    using Runner = std::function<void(const std::function<void()>&)>;

    // Searches image, which must outlive the dialog, naming its species as names says; run runs
    // each of its handlers' bodies.
    FindSpeciesDialog(const corvessa::RomImage& image, corvessa::NameChoice names, Runner run,
                      QWidget* parent = nullptr);

    std::optional<corvessa::SpeciesPlace> Chosen() const;
    // Shows the tables of species, index k of the species drop-down, as a pick of it does.
    void ShowSpecies(int species);

  private:
    void ShowPlaces();
    void RowActivated(int row);

    const corvessa::RomImage& Image;
    Runner Run;
    QComboBox* Species1;
    QLabel* Found1;
    QListWidget* Places1;
    int ShownSpecies = -1;
    std::vector<corvessa::SpeciesPlace> Places;
    int ChosenRow = -1;
};

// "No table found", "1 table found", "3 tables found".
QString FoundText(int tables);
