#pragma once

#include "randomize_settings.h"
#include "randomizer.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// Edit > Randomize...: the options of the command line's randomize, and the seed, which
// starts out random and is shown so that a run can be repeated. OK draws the run; any error,
// in the fields or in the draw, shows in the window's words and leaves the dialog open with
// every setting as it was.
class RandomizeDialog : public QDialog {
    Q_OBJECT
  public:
    using Runner = std::function<void(const std::function<void()>&)>;
    // Draws a run of the image; throws CoreError when the image cannot meet the settings.
    using Draw =
        std::function<corvessa::RandomizeResult(quint64, const corvessa::RandomizeSettings&)>;

    // run runs each of its handlers' bodies, showing their errors.
    RandomizeDialog(Runner run, Draw draw, QWidget* parent = nullptr);

    // After OK: the seed and the settings of the run, and what it drew.
    quint64 Seed() const { return ChosenSeed; }
    const corvessa::RandomizeSettings& Settings() const { return ChosenSettings; }
    const corvessa::RandomizeResult& Result() const { return *Drawn; }
    // Ban then takes the image's names as well as the English ones.
    void TakeSpeciesNames(const corvessa::SpeciesNameTable& names) { Names = names; }

    void accept() override;

  private:
    // Each throws CoreError in the window's words for a field that holds no valid value.
    quint64 ReadSeed() const;
    corvessa::RandomizeSettings ReadSettings() const;
    void CheckTogether(const corvessa::RandomizeSettings& settings) const;
    void AddToolTips();

    Runner Run;
    Draw DrawRun;
    QComboBox* Mode1;
    QCheckBox* SimilarStrength1;
    QCheckBox* NoLegendaries1;
    QCheckBox* TypeThemes1;
    QCheckBox* CatchEmAll1;
    QCheckBox* SameStage1;
    QCheckBox* EvolveByLevel1;
    QSpinBox* ItemEvolutionLevel1;
    QSpinBox* Levels1;
    QCheckBox* Land1;
    QCheckBox* Water1;
    QCheckBox* Rods1;
    QLineEdit* Ban1;
    QLineEdit* Seed1;
    quint64 ChosenSeed = 0;
    corvessa::RandomizeSettings ChosenSettings;
    std::optional<corvessa::RandomizeResult> Drawn;
    corvessa::SpeciesNameTable Names;
};

// A message of the randomizer, which names the command line's options, in the dialog's words:
// "--catch-em-all cannot place ..." becomes "Catch 'em all cannot place ...".
QString InDialogWords(const QString& message);
