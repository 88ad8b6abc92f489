#include "rom_document.h"

#include "core_error.h"
#include "edit_steps.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace {

using Table = RomDocument::Table;

// A block's 21 bytes, or a Super Rod list's level and species pairs.
QByteArray BytesOf(const corvessa::MapState& map, Table table) {
    if (table == Table::Fishing) {
        QByteArray bytes;
        for (int i = 0; i < map.FishingData.Count; ++i)
            bytes.append(char(map.FishingData.Slots[i].Level))
                .append(char(map.FishingData.Slots[i].Species));
        return bytes;
    }
    const corvessa::EncounterBlock& block = table == Table::Land ? map.LandData : map.WaterData;
    return QByteArray(reinterpret_cast<const char*>(block.Bytes.data()),
                      qsizetype(block.Bytes.size()));
}

void PutBytes(corvessa::MapState& map, Table table, const QByteArray& bytes) {
    if (table == Table::Fishing) {
        for (int i = 0; i < map.FishingData.Count && 2 * i + 1 < bytes.size(); ++i)
            map.FishingData.Slots[i] = {quint8(bytes[2 * i]), quint8(bytes[2 * i + 1])};
        return;
    }
    corvessa::EncounterBlock& block = table == Table::Land ? map.LandData : map.WaterData;
    std::copy_n(bytes.constData(), std::min(qsizetype(block.Bytes.size()), bytes.size()),
                block.Bytes.begin());
}

} // namespace

QString TableName(RomDocument::Table table) {
    switch (table) {
    case Table::Land:
        return QStringLiteral("land");
    case Table::Water:
        return QStringLiteral("water");
    case Table::OldRod:
        return QStringLiteral("Old Rod");
    case Table::GoodRod:
        return QStringLiteral("Good Rod");
    case Table::Fishing:
        break;
    }
    return QStringLiteral("fishing");
}

RomDocument::RomDocument(QObject* parent) : QObject(parent) {}

RomDocument::~RomDocument() = default;

void RomDocument::Load(const QString& fileName, const QString& symbolFile) {
    ReadRomFile(fileName, symbolFile);
    ImageRods.ReadRodTables(Image);
    FileName = fileName;
    History.clear();
    ShownAt = 0;
    emit Loaded();
}

bool RomDocument::Save(const std::function<bool()>& mayOverwrite) {
    // Bytes of tables never found are not the user's to write.
    if (!Image.Layout().Usable())
        throw corvessa::CoreError(Image.Layout().Refusal);
    // The fishing list lies apart from the blocks: a map without them still commits it.
    Map.SaveWithFishing(Image);
    if (!WriteRomFile(mayOverwrite))
        return false;
    History.setClean();
    ShownAt = History.index();
    return true;
}

bool RomDocument::SaveAs(const QString& fileName, const std::function<bool()>& mayOverwrite) {
    if (corvessa::RomFile::IsSameFile(fileName, FileName))
        return Save(mayOverwrite);
    Map.SaveWithFishing(Image);
    WriteRomFileAs(fileName);
    FileName = fileName;
    History.setClean();
    ShownAt = History.index();
    emit FileNameChanged();
    return true;
}

void RomDocument::ShowMap(quint8 map, ShownSteps steps) {
    if (IsModified()) {
        if (steps == ShownSteps::Commit)
            Map.SaveWithFishing(Image);
        else
            DropShownMapSteps();
    }
    Shown = map;
    ReadShownMap();
}

void RomDocument::ReadShownMap() {
    // The tables hold what the image holds: no step of the history is theirs alone.
    ShownAt = History.index();
    ImageRods.ReadRodTables(Image);
    if (Shown < 0)
        return;
    Map.ReadMapBlocks(Image, quint8(Shown), ImageRods);
    emit MapShown();
}

void RomDocument::ReplaceSlot(Table table, int slot, corvessa::EncounterSlot value) {
    if (table == Table::OldRod || table == Table::GoodRod) {
        ReplaceRodEntry(table, slot, value);
        return;
    }
    corvessa::MapState edited = Map;
    if (table == Table::Fishing)
        edited.FishingData.Slots[size_t(slot)] = value;
    else
        (table == Table::Land ? edited.LandData : edited.WaterData).SetSlot(slot, value);
    const QString text = QStringLiteral("Replace %1 %2 slot %3")
                             .arg(Image.MapName(Shown).trimmed(), TableName(table))
                             .arg(slot);
    PushTableEdit(text, table, edited, slot, 0);
}

void RomDocument::MoveRate(Table table, quint8 rate, int drag) {
    corvessa::MapState edited = Map;
    (table == Table::Land ? edited.LandData : edited.WaterData).SetRate(rate);
    const QString text =
        QStringLiteral("Rate %1 %2").arg(Image.MapName(Shown).trimmed(), TableName(table));
    PushTableEdit(text, table, edited, -1, drag);
}

void RomDocument::PushTableEdit(const QString& text, Table table, const corvessa::MapState& edited,
                                int slot, int drag) {
    QByteArray before = TableBytes(table);
    QByteArray after = BytesOf(edited, table);
    // A step that changes no byte is no step: nothing to undo, nothing to save.
    if (after == before)
        return;
    History.push(
        new TableEdit(*this, text, Shown, table, std::move(before), std::move(after), slot, drag));
}

void RomDocument::ReplaceRodEntry(Table table, int slot, corvessa::EncounterSlot value) {
    if (!ImageRods.Present() || slot < 0 ||
        slot >= (table == Table::OldRod ? 1 : corvessa::GoodRodSlots))
        return;
    const corvessa::EncounterSlot before =
        table == Table::OldRod ? ImageRods.OldRod : ImageRods.GoodRod[size_t(slot)];
    if (before == value)
        return;
    // No map change may drop it, so it is committed at once, after the shown map's steps.
    if (IsModified())
        Map.SaveWithFishing(Image);
    History.push(new RodEdit(*this,
                             QStringLiteral("Replace %1 slot %2").arg(TableName(table)).arg(slot),
                             table, slot, before, value));
    ShownAt = History.index();
}

void RomDocument::PutRodEntry(Table table, int slot, corvessa::EncounterSlot value) {
    (table == Table::OldRod ? ImageRods.OldRod : ImageRods.GoodRod[size_t(slot)]) = value;
    ImageRods.CommitOldAndGoodRod(Image);
    emit RodChanged(table, slot);
}

bool RomDocument::IsRodStep(int index) const {
    return dynamic_cast<const RodEdit*>(&StepAt(index)) != nullptr;
}

void RomDocument::ChangeImage(const QString& text, const corvessa::RomImage& image) {
    corvessa::RomImage before = ImageAsSaved();
    if (image.Data() == before.Data()) // no byte changes: no step
        return;
    History.push(new ImageEdit(*this, text, std::move(before), image));
    ReadShownMap();
}

const EditStep& RomDocument::StepAt(int index) const {
    // Every step pushed is an EditStep.
    return static_cast<const EditStep&>(*History.command(index));
}

int RomDocument::UndoMap() const {
    return History.canUndo() ? StepAt(History.index() - 1).Map() : -1;
}

int RomDocument::RedoMap() const {
    return History.canRedo() ? StepAt(History.index()).Map() : -1;
}

void RomDocument::Undo() {
    if (!History.canUndo())
        return;
    // A step from before the map was shown is in the image already, and so is its undo.
    const bool committed = !IsModified();
    const EditStep& step = StepAt(History.index() - 1);
    const bool ofATable = step.Map() >= 0;
    const bool ofTheRods = IsRodStep(History.index() - 1);
    History.undo();
    if (committed) {
        if (ofTheRods) {
            ShownAt = History.index(); // the shown map's tables stay as they are
        } else if (ofATable) {
            Map.SaveWithFishing(Image);
            ShownAt = History.index();
        } else {
            ReadShownMap();
        }
    }
    ShowStep(step);
}

void RomDocument::Redo() {
    if (!History.canRedo())
        return;
    // A step over the whole image takes the shown map's steps along, as ChangeImage does.
    const EditStep& step = StepAt(History.index());
    const bool wholeImage = step.Map() < 0;
    const bool ofTheRods = IsRodStep(History.index());
    if (wholeImage && IsModified())
        Map.SaveWithFishing(Image);
    History.redo();
    if (ofTheRods)
        ShownAt = History.index();
    else if (wholeImage)
        ReadShownMap();
    ShowStep(step);
}

void RomDocument::ShowStep(const EditStep& step) {
    if (const auto* edit = dynamic_cast<const TableEdit*>(&step))
        emit StepShown(edit->EditedTable(), edit->EditedSlot());
}

corvessa::RomImage RomDocument::ImageAsSaved() const {
    corvessa::RomImage image = Image;
    if (IsModified())
        Map.SaveWithFishing(image);
    return image;
}

QByteArray RomDocument::TableBytes(Table table) const {
    return BytesOf(Map, table);
}

void RomDocument::PutTable(Table table, const QByteArray& bytes, bool changesSlots) {
    PutBytes(Map, table, bytes);
    if (changesSlots)
        emit SlotsChanged(table);
    else
        emit RateChanged(table);
}

void RomDocument::DropShownMapSteps() {
    const int kept = KeptIndex();
    if (kept < History.index())
        DropRedoStepsBuiltOn(kept);
    while (History.index() > kept) {
        // An obsolete step leaves the history when it is undone, without running again.
        auto* step = const_cast<QUndoCommand*>(History.command(History.index() - 1));
        step->undo();
        step->setObsolete(true);
        History.undo();
    }
    // The steps kept since the last commit go into the image now, as Yes would put them; and a
    // failed Save put the dropped ones into it before it failed to write them.
    if (!ImageHoldsShownMap())
        Map.SaveWithFishing(Image);
}

int RomDocument::KeptIndex() const {
    // The steps up to the saved state are in the file, those up to ShownAt in the image: both
    // stay. A saved state that only Redo reaches keeps every step before it.
    return std::clamp(History.cleanIndex(), ShownAt, History.index());
}

void RomDocument::DropRedoStepsBuiltOn(int kept) {
    // A step holds its table's whole bytes: redone after the dropped steps of the same table, it
    // would bring them back. A Super Rod list serves several maps, a Randomize the whole image.
    QList<Table> dropped;
    for (int i = kept; i < History.index(); ++i) {
        if (const auto* step = dynamic_cast<const TableEdit*>(&StepAt(i)))
            dropped.append(step->EditedTable());
    }
    bool buildsOn = false;
    for (int i = History.index(); i < History.count(); ++i) {
        const auto* later = dynamic_cast<const TableEdit*>(&StepAt(i));
        buildsOn = buildsOn || !later ||
                   (dropped.contains(later->EditedTable()) &&
                    (later->Map() == Shown || later->EditedTable() == Table::Fishing));
    }
    // An obsolete step leaves the history when it is redone, without running.
    while (buildsOn && History.canRedo()) {
        const_cast<QUndoCommand*>(History.command(History.index()))->setObsolete(true);
        History.redo();
    }
}

bool RomDocument::ImageHoldsShownMap() const {
    corvessa::MapState held;
    held.ReadMapBlocks(Image, quint8(Shown));
    return held.LandData == Map.LandData && held.WaterData == Map.WaterData &&
           held.FishingData == Map.FishingData;
}
