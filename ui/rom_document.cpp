#include "rom_document.h"

#include "core_error.h"
#include "edit_steps.h"

#include <algorithm>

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
    case Table::Fishing:
        break;
    }
    return QStringLiteral("fishing");
}

RomDocument::RomDocument(QObject* parent) : QObject(parent) {}

RomDocument::~RomDocument() = default;

void RomDocument::Load(const QString& fileName, const QString& symbolFile) {
    ReadRomFile(fileName, symbolFile);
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
    if (Shown < 0)
        return;
    Map.ReadMapBlocks(Image, quint8(Shown));
    emit MapShown();
}

void RomDocument::ReplaceSlot(Table table, int slot, corvessa::EncounterSlot value) {
    corvessa::MapState edited = Map;
    if (table == Table::Fishing)
        edited.FishingData.Slots[size_t(slot)] = value;
    else
        (table == Table::Land ? edited.LandData : edited.WaterData).SetSlot(slot, value);
    const QString text = QStringLiteral("Replace %1 %2 slot %3")
                             .arg(Image.MapName(Shown).trimmed(), TableName(table))
                             .arg(slot);
    PushTableEdit(text, table, edited, true, 0);
}

void RomDocument::MoveRate(Table table, quint8 rate, int drag) {
    corvessa::MapState edited = Map;
    (table == Table::Land ? edited.LandData : edited.WaterData).SetRate(rate);
    const QString text =
        QStringLiteral("Rate %1 %2").arg(Image.MapName(Shown).trimmed(), TableName(table));
    PushTableEdit(text, table, edited, false, drag);
}

void RomDocument::PushTableEdit(const QString& text, Table table, const corvessa::MapState& edited,
                                bool changesSlots, int drag) {
    History.push(new TableEdit(*this, text, Shown, table, TableBytes(table), BytesOf(edited, table),
                               changesSlots, drag));
}

void RomDocument::ChangeImage(const QString& text, const corvessa::RomImage& image) {
    History.push(new ImageEdit(*this, text, ImageAsSaved(), image));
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
    const bool ofATable = StepAt(History.index() - 1).Map() >= 0;
    History.undo();
    if (!committed)
        return;
    if (ofATable) {
        Map.SaveWithFishing(Image);
        ShownAt = History.index();
    } else {
        ReadShownMap();
    }
}

void RomDocument::Redo() {
    if (!History.canRedo())
        return;
    // A step over the whole image takes the shown map's steps along, as ChangeImage does.
    const bool wholeImage = StepAt(History.index()).Map() < 0;
    if (wholeImage && IsModified())
        Map.SaveWithFishing(Image);
    History.redo();
    if (wholeImage)
        ReadShownMap();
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
    while (IsModified()) {
        // An obsolete step leaves the history when it is undone, without running again.
        auto* step = const_cast<QUndoCommand*>(History.command(History.index() - 1));
        step->undo();
        step->setObsolete(true);
        History.undo();
    }
    // A failed Save put the edits into the image before it failed to write them.
    if (!ImageHoldsShownMap())
        Map.SaveWithFishing(Image);
}

bool RomDocument::ImageHoldsShownMap() const {
    corvessa::MapState held;
    held.ReadMapBlocks(Image, quint8(Shown));
    return held.LandData == Map.LandData && held.WaterData == Map.WaterData &&
           held.FishingData == Map.FishingData;
}
