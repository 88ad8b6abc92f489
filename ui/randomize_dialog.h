#pragma once

#include "randomize_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// Edit > Randomize...: the options of the command line's randomize, and the seed, which
// starts out random and is shown so that a run can be repeated.
class RandomizeDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RandomizeDialog(QWidget* parent = nullptr);

    // Throws CoreError for a seed or a species the user typed that is none.
    quint64 Seed() const;
    corvessa::RandomizeSettings Settings() const;

  private:
    QComboBox* Mode1;
    QCheckBox* SimilarStrength1;
    QCheckBox* NoLegendaries1;
    QCheckBox* TypeThemes1;
    QCheckBox* CatchEmAll1;
    QSpinBox* Levels1;
    QCheckBox* Land1;
    QCheckBox* Water1;
    QCheckBox* Rods1;
    QLineEdit* Ban1;
    QLineEdit* Seed1;
};
