#include "randomize_dialog.h"

#include "seed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSpinBox>

namespace {

template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

RandomizeDialog::RandomizeDialog(QWidget* parent)
    : QDialog(parent), Mode1(Named(new QComboBox(this), "Mode1")),
      SimilarStrength1(
          Named(new QCheckBox(tr("Similar &strength (base stat total within 10%)"), this),
                "SimilarStrength1")),
      NoLegendaries1(Named(new QCheckBox(tr("No &legendaries"), this), "NoLegendaries1")),
      TypeThemes1(
          Named(new QCheckBox(tr("&Type themes (one type per table)"), this), "TypeThemes1")),
      CatchEmAll1(Named(new QCheckBox(tr("&Catch 'em all (every species where a player can "
                                         "reach it)"),
                                      this),
                        "CatchEmAll1")),
      Levels1(Named(new QSpinBox(this), "Levels1")),
      Land1(Named(new QCheckBox(tr("L&and"), this), "Land1")),
      Water1(Named(new QCheckBox(tr("&Water"), this), "Water1")),
      Rods1(Named(new QCheckBox(tr("&Rods"), this), "Rods1")),
      Ban1(Named(new QLineEdit(this), "Ban1")), Seed1(Named(new QLineEdit(this), "Seed1")) {
    setWindowTitle(tr("Randomize"));
    Mode1->addItem(tr("Area: each table keeps its shape"), int(corvessa::RandomizeMode::Area));
    Mode1->addItem(tr("Slots: every slot on its own"), int(corvessa::RandomizeMode::Slots));
    Mode1->addItem(tr("Global: one mapping for the whole game"),
                   int(corvessa::RandomizeMode::Global));
    Levels1->setRange(0, 100);
    Levels1->setSuffix(QStringLiteral(" %"));
    Land1->setChecked(true);
    Water1->setChecked(true);
    Rods1->setChecked(true);
    Ban1->setPlaceholderText(tr("Species names, separated by commas"));
    Seed1->setText(QString::number(QRandomGenerator::system()->generate64()));

    auto* form = new QFormLayout(this);
    form->addRow(tr("&Mode:"), Mode1);
    form->addRow(SimilarStrength1);
    form->addRow(NoLegendaries1);
    form->addRow(TypeThemes1);
    form->addRow(CatchEmAll1);
    form->addRow(tr("Change le&vels by up to:"), Levels1);
    form->addRow(tr("Tables:"), Land1);
    form->addRow(QString(), Water1);
    form->addRow(QString(), Rods1);
    form->addRow(tr("&Ban:"), Ban1);
    form->addRow(tr("S&eed:"), Seed1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

quint64 RandomizeDialog::Seed() const {
    return corvessa::ParseSeed(Seed1->text());
}

corvessa::RandomizeSettings RandomizeDialog::Settings() const {
    corvessa::RandomizeSettings settings;
    settings.Mode = corvessa::RandomizeMode(Mode1->currentData().toInt());
    settings.SimilarStrength = SimilarStrength1->isChecked();
    settings.NoLegendaries = NoLegendaries1->isChecked();
    settings.TypeThemes = TypeThemes1->isChecked();
    settings.CatchEmAll = CatchEmAll1->isChecked();
    settings.LevelPercent = Levels1->value();
    settings.Land = Land1->isChecked();
    settings.Water = Water1->isChecked();
    settings.Rods = Rods1->isChecked();
    for (const QString& name : Ban1->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            settings.Ban(corvessa::ParseSpecies(name.trimmed()));
    }
    settings.Check();
    return settings;
}
