/*
 * Builds the Randomize dialog, reads its fields into a seed and RandomizeSettings, and draws a run
 * when OK is pressed. accept hands its body to the Runner, which shows any CoreError thrown from
 * it. The body reads the seed, then the settings, which are also checked against each other, then
 * calls the Draw function. Only when all of these succeed does it store the run and close the
 * dialog. Messages that name command-line options go through InDialogWords, so they name the
 * dialog's own labels instead.
 */
#include "randomize_dialog.h"

#include "core_error.h"
#include "seed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSpinBox>
#include <utility>

namespace {

// Gives the widget an object name and returns the same pointer, so each member can be made, named
// and stored in one initialiser expression.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Every widget gets this dialog as its parent, so Qt deletes them with it; each object name
// matches its member's name.
RandomizeDialog::RandomizeDialog(Runner run, Draw draw, QWidget* parent)
    : QDialog(parent), Run(std::move(run)), DrawRun(std::move(draw)),
      Mode1(Named(new QComboBox(this), "Mode1")),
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
      SameStage1(Named(new QCheckBox(tr("Same evolution sta&ge"), this), "SameStage1")),
      EvolveByLevel1(Named(
          new QCheckBox(tr("Evolve b&y level (each slot at the stage its level allows)"), this),
          "EvolveByLevel1")),
      ItemEvolutionLevel1(Named(new QSpinBox(this), "ItemEvolutionLevel1")),
      Levels1(Named(new QSpinBox(this), "Levels1")),
      Land1(Named(new QCheckBox(tr("L&and"), this), "Land1")),
      Water1(Named(new QCheckBox(tr("&Water"), this), "Water1")),
      Rods1(Named(new QCheckBox(tr("&Rods"), this), "Rods1")),
      Ban1(Named(new QLineEdit(this), "Ban1")), Seed1(Named(new QLineEdit(this), "Seed1")) {
    setWindowTitle(tr("Randomize"));
    // Each item carries its RandomizeMode as int data, and ReadSettings turns currentData back
    // into the mode, so the order of the items only sets the order they are shown in.
    Mode1->addItem(tr("Area: each table keeps its shape"), int(corvessa::RandomizeMode::Area));
    Mode1->addItem(tr("Slots: every slot on its own"), int(corvessa::RandomizeMode::Slots));
    Mode1->addItem(tr("Global: one mapping for the whole game"),
                   int(corvessa::RandomizeMode::Global));
    ItemEvolutionLevel1->setRange(1, 100);
    ItemEvolutionLevel1->setValue(corvessa::DefaultItemEvolutionLevel);
    ItemEvolutionLevel1->setPrefix(tr("level "));
    // Disabled because Evolve by level starts unticked; the toggled connection below keeps the two
    // in step. ReadSettings reads this value only when that box is ticked.
    ItemEvolutionLevel1->setEnabled(false);
    connect(EvolveByLevel1, &QCheckBox::toggled, ItemEvolutionLevel1, &QWidget::setEnabled);
    Levels1->setRange(0, 100);
    Levels1->setSuffix(QStringLiteral(" %"));
    // All three kinds of table start ticked; CheckTogether refuses a run with none of them ticked.
    Land1->setChecked(true);
    Water1->setChecked(true);
    Rods1->setChecked(true);
    Ban1->setPlaceholderText(tr("Species names, separated by commas"));
    // The starting seed is a random quint64 written in decimal, so the user can read it off and
    // type it in again to repeat a run.
    Seed1->setText(QString::number(QRandomGenerator::system()->generate64()));
    AddToolTips();

    // A layout made with the dialog as parent becomes the dialog's layout; rows appear in the
    // order they are added.
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Mode:"), Mode1);
    form->addRow(SimilarStrength1);
    form->addRow(NoLegendaries1);
    form->addRow(TypeThemes1);
    form->addRow(CatchEmAll1);
    form->addRow(SameStage1);
    form->addRow(EvolveByLevel1);
    form->addRow(tr("Stone and trade evolutions &from:"), ItemEvolutionLevel1);
    form->addRow(tr("Change le&vels by up to:"), Levels1);
    form->addRow(tr("Tables:"), Land1);
    // An empty label lines Water and Rods up under the "Tables:" row.
    form->addRow(QString(), Water1);
    form->addRow(QString(), Rods1);
    form->addRow(tr("&Ban:"), Ban1);
    form->addRow(tr("S&eed:"), Seed1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // OK goes to the overridden accept, which leaves the dialog open when reading or drawing
    // fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void RandomizeDialog::AddToolTips() {
    Mode1->setToolTip(
        tr("Area: the different species of each table become different new ones, so a table "
           "keeps its shape.\nSlots: every slot draws its own species.\nGlobal: one species "
           "becomes one other everywhere in the game."));
    SimilarStrength1->setToolTip(
        tr("Each new species has a base stat total within 10% of the one it replaces."));
    NoLegendaries1->setToolTip(tr("Never draws Articuno, Zapdos, Moltres, Mewtwo or Mew."));
    TypeThemes1->setToolTip(tr("Each table draws all its species from one type."));
    CatchEmAll1->setToolTip(tr("Every species that may be drawn appears at least once, in a "
                               "table a player can reach."));
    SameStage1->setToolTip(
        tr("Each new species is at the old one's evolution stage: as many steps from its basic "
           "form, and final or not alike. Uses the image's evolution table."));
    EvolveByLevel1->setToolTip(
        tr("After the draw, each slot's species evolves or devolves along its line to the stage "
           "its level allows, so early routes hold no evolved species. Uses the image's "
           "evolution table; the seed picks Eevee's branch."));
    ItemEvolutionLevel1->setToolTip(
        tr("With Evolve by level: the level from which a stone or trade evolution counts as "
           "taken. 30 is about where the games' trainers begin to use such evolutions."));
    Levels1->setToolTip(tr("Changes each level by up to this share of it, up or down; at 0% "
                           "the levels stay."));
    Land1->setToolTip(tr("Draws new species for the land tables: grass, caves and buildings."));
    Water1->setToolTip(tr("Draws new species for the water tables, met while surfing."));
    Rods1->setToolTip(tr("Draws new species for the Old, Good and Super Rod."));
    Ban1->setToolTip(tr("Never draws these species: names or Pokédex numbers, separated by "
                        "commas."));
    Seed1->setToolTip(tr("The number every draw comes from: the same seed and settings give "
                         "the same result on the same image."));
}

void RandomizeDialog::accept() {
    // Every throw in this body happens before ChosenSeed, ChosenSettings and QDialog::accept run,
    // so a failed read or draw leaves the stored run as it was and the dialog open. Drawn is
    // assigned only when DrawRun returns.
    Run([this] {
        const quint64 seed = ReadSeed();
        const corvessa::RandomizeSettings settings = ReadSettings();
        try {
            Drawn = DrawRun(seed, settings);
        } catch (const corvessa::CoreError& error) {
            // The randomizer names command-line options, so its message is rewritten into the
            // dialog's words before the Runner shows it.
            throw corvessa::CoreError(InDialogWords(error.message()));
        }
        // Set only after a successful draw, so Seed(), Settings() and Result() always describe the
        // same run.
        ChosenSeed = seed;
        ChosenSettings = settings;
        QDialog::accept();
    });
}

quint64 RandomizeDialog::ReadSeed() const {
    try {
        return corvessa::ParseSeed(Seed1->text());
    } catch (const corvessa::CoreError&) {
        // ParseSeed's own message is replaced by one that names the field and quotes the trimmed
        // text the user typed.
        throw corvessa::CoreError(tr("The seed must be a whole number from 0 to "
                                     "18446744073709551615, not \"%1\".")
                                      .arg(Seed1->text().trimmed()));
    }
}

corvessa::RandomizeSettings RandomizeDialog::ReadSettings() const {
    corvessa::RandomizeSettings settings;
    settings.Mode = corvessa::RandomizeMode(Mode1->currentData().toInt());
    settings.SimilarStrength = SimilarStrength1->isChecked();
    settings.NoLegendaries = NoLegendaries1->isChecked();
    settings.TypeThemes = TypeThemes1->isChecked();
    settings.CatchEmAll = CatchEmAll1->isChecked();
    settings.SameStage = SameStage1->isChecked();
    settings.EvolveByLevel = EvolveByLevel1->isChecked();
    // When Evolve by level is unticked, ItemEvolutionLevel keeps the value RandomizeSettings
    // starts with, whatever the spin box shows.
    if (settings.EvolveByLevel)
        settings.ItemEvolutionLevel = ItemEvolutionLevel1->value();
    settings.LevelPercent = Levels1->value();
    settings.Land = Land1->isChecked();
    settings.Water = Water1->isChecked();
    settings.Rods = Rods1->isChecked();
    // SkipEmptyParts drops the empty parts between adjacent commas, and the trimmed check drops
    // parts made only of spaces: "Mew, , 25" gives "Mew" and "25". Names is whatever
    // TakeSpeciesNames gave, or a default-made table when it was never called.
    for (const QString& part : Ban1->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        try {
            // The first name that does not parse stops the read, and its error quotes that trimmed
            // name.
            settings.Ban(corvessa::ParseSpecies(name, Names));
        } catch (const corvessa::CoreError&) {
            throw corvessa::CoreError(tr("No Pokémon is named \"%1\". Ban takes names or "
                                         "Pokédex numbers, separated by commas.")
                                          .arg(name));
        }
    }
    // Comes after every field has been read, so an error in a single field is reported before any
    // clash between fields.
    CheckTogether(settings);
    return settings;
}

void RandomizeDialog::CheckTogether(const corvessa::RandomizeSettings& settings) const {
    const bool global = settings.Mode == corvessa::RandomizeMode::Global;
    // The dialog's own checks of options that cannot be combined come first, so each of these
    // clashes gets a message that tells the user which box to untick.
    if (global && settings.CatchEmAll)
        throw corvessa::CoreError(
            tr("Catch 'em all cannot go with the Global mode: fewer species appear in the wild "
               "than exist, and Global changes each one into one other. Choose the Area or "
               "Slots mode, or untick Catch 'em all."));
    if (global && settings.TypeThemes)
        throw corvessa::CoreError(
            tr("Type themes cannot go with the Global mode: one mapping for the whole game "
               "cannot give each table a type of its own. Choose the Area or Slots mode, or "
               "untick Type themes."));
    if (!settings.Land && !settings.Water && !settings.Rods)
        throw corvessa::CoreError(
            tr("Tick at least one kind of table to randomize: Land, Water or Rods."));
    // Whatever the command line would refuse as well, in its words made the dialog's.
    try {
        // Settings::Check speaks in command-line options, so its message is rewritten like the
        // draw's.
        settings.Check();
    } catch (const corvessa::CoreError& error) {
        throw corvessa::CoreError(InDialogWords(error.message()));
    }
}

// Replaces every occurrence of each option, entry by entry, with the dialog's label, then
// capitalises the first character. For example, "--mode global needs ..." becomes "the Global mode
// needs ..." and then "The Global mode needs ...".
QString InDialogWords(const QString& message) {
    static const std::pair<const char*, const char*> words[] = {
        {"--catch-em-all", "Catch 'em all"},
        {"--type-themes", "Type themes"},
        {"--similar-strength", "Similar strength"},
        {"--no-legendaries", "No legendaries"},
        {"--mode global", "the Global mode"},
        {"--mode area", "the Area mode"},
        {"--mode slots", "the Slots mode"},
        {"--levels", "Change levels"},
        {"--same-stage", "Same evolution stage"},
        {"--evolve-by-level", "Evolve by level"},
        {"--item-evolution-level", "Stone and trade evolutions from"},
        {"--ban", "Ban"},
    };
    QString text = message;
    for (const auto& [option, label] : words)
        text.replace(QLatin1String(option), QString::fromUtf8(label));
    // An empty message stays empty; indexing its first character would be out of range.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
