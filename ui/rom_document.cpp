#include "rom_document.h"

#include "core_error.h"
#include "edit_steps.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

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

corvessa::TableKind KindOf(Table table) {
    switch (table) {
    case Table::Land:
        return corvessa::TableKind::Land;
    case Table::Water:
        return corvessa::TableKind::Water;
    case Table::OldRod:
        return corvessa::TableKind::OldRod;
    case Table::GoodRod:
        return corvessa::TableKind::GoodRod;
    case Table::Fishing:
        break;
    }
    return corvessa::TableKind::SuperRod;
}

bool IsEveryMapRod(Table table) {
    return table == Table::OldRod || table == Table::GoodRod;
}

// Every byte at which after differs from before; a byte past before's end has none before.
std::vector<corvessa::ByteChange> Differences(const QByteArray& before, const QByteArray& after) {
    std::vector<corvessa::ByteChange> changes;
    for (qint32 i = 0; i < qint32(after.size()); ++i) {
        if (i < before.size() && before[i] == after[i])
            continue;
        changes.push_back({i, i < before.size() ? std::optional(quint8(before[i])) : std::nullopt,
                           quint8(after[i])});
    }
    return changes;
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
    emit Loaded();
}

bool RomDocument::Save(const std::function<bool()>& mayOverwrite) {
    // Bytes of tables never found are not the user's to write.
    if (!Image.Layout().Usable())
        throw corvessa::CoreError(Image.Layout().Refusal);
    if (!WriteRomFile(mayOverwrite))
        return false;
    History.setClean();
    SettleSteps();
    return true;
}

bool RomDocument::SaveAs(const QString& fileName, const std::function<bool()>& mayOverwrite) {
    if (corvessa::RomFile::IsSameFile(fileName, FileName))
        return Save(mayOverwrite);
    WriteRomFileAs(fileName);
    FileName = fileName;
    History.setClean();
    SettleSteps();
    emit FileNameChanged();
    return true;
}

void RomDocument::ShowMap(quint8 map, ShownSteps steps) {
    if (steps == ShownSteps::Drop)
        DropShownMapSteps();
    SettleSteps();
    Shown = map;
    ReadShownMap();
}

void RomDocument::ReadTables() {
    ImageRods.ReadRodTables(Image);
    if (Shown >= 0)
        Map.ReadMapBlocks(Image, quint8(Shown), ImageRods);
}

void RomDocument::ReadShownMap() {
    ReadTables();
    if (Shown >= 0)
        emit MapShown();
}

void RomDocument::ReplaceSlot(Table table, int slot, corvessa::EncounterSlot value) {
    corvessa::EncounterEdit edit{KindOf(table), -1, slot, value, 0};
    if (IsEveryMapRod(table)) {
        // Without rod tables there is no entry to edit.
        if (!ImageRods.Present() || slot < 0 ||
            slot >= (table == Table::OldRod ? 1 : corvessa::GoodRodSlots))
            return;
        PushEdit(QStringLiteral("Replace %1 entry %2").arg(TableName(table)).arg(slot + 1), table,
                 edit, 0);
        return;
    }
    if (Shown < 0)
        return;
    edit.Map = Shown;
    // People count from 1; a rod's list holds entries.
    const QString text =
        QStringLiteral("Replace %1 %2 %3 %4")
            .arg(Image.MapName(Shown).trimmed(), TableName(table),
                 corvessa::IsRod(KindOf(table)) ? QStringLiteral("entry") : QStringLiteral("slot"))
            .arg(slot + 1);
    PushEdit(text, table, edit, 0);
}

void RomDocument::MoveRate(Table table, quint8 rate, int drag) {
    if (Shown < 0)
        return;
    const corvessa::EncounterEdit edit{KindOf(table), Shown, -1, {}, rate};
    const QString text =
        QStringLiteral("Rate %1 %2").arg(Image.MapName(Shown).trimmed(), TableName(table));
    PushEdit(text, table, edit, drag);
}

void RomDocument::PushEdit(const QString& text, Table table, const corvessa::EncounterEdit& edit,
                           int drag) {
    corvessa::EditOutcome outcome = corvessa::EditTables(Image, std::span(&edit, 1));
    // A refused edit wrote nothing: no step, and the window says why.
    if (!outcome.Written())
        throw corvessa::CoreError(outcome.Errors.join(QLatin1Char('\n')));
    // A step that changes no byte is no step: nothing to undo, nothing to save.
    if (outcome.Bytes.empty())
        return;
    History.push(
        new EditStep(*this, text, edit.Map, table, edit.Slot, drag, std::move(outcome.Bytes)));
    // No map owns an Old or Good Rod entry, so no map change may drop its step, nor the
    // steps it builds on.
    if (edit.Map < 0)
        SettleSteps();
}

void RomDocument::ChangeImage(const QString& text, const corvessa::RomImage& image) {
    std::vector<corvessa::ByteChange> bytes = Differences(Image.Data(), image.Data());
    if (bytes.empty()) // no byte changes: no step
        return;
    History.push(new EditStep(*this, text, -1, std::nullopt, -1, 0, std::move(bytes)));
    SettleSteps();
}

EditStep& RomDocument::StepAt(int index) const {
    // Every step pushed is an EditStep.
    return *static_cast<EditStep*>(const_cast<QUndoCommand*>(History.command(index)));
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
    const EditStep& step = StepAt(History.index() - 1);
    History.undo();
    ShowStep(step);
}

void RomDocument::Redo() {
    if (!History.canRedo())
        return;
    EditStep& step = StepAt(History.index());
    History.redo();
    // Redone, a table's step is the shown map's newest edit again; a step of no map keeps
    // every step before it, as when it was made.
    if (step.OfNoMap())
        SettleSteps();
    else
        step.Settle(false);
    ShowStep(step);
}

void RomDocument::ShowStep(const EditStep& step) {
    if (step.OfNoMap() || !step.EditedTable())
        return;
    emit StepShown(*step.EditedTable(), step.EditedSlot());
}

bool RomDocument::IsModified() const {
    // The unsettled steps are the newest ones the image holds.
    return History.index() > 0 && !StepAt(History.index() - 1).Settled();
}

void RomDocument::SettleSteps() {
    for (int i = 0; i < History.count(); ++i)
        StepAt(i).Settle(true);
}

QByteArray RomDocument::TableBytes(Table table) const {
    return BytesOf(Map, table);
}

void RomDocument::PutStep(const EditStep& step, Put put) {
    if (Rebuilding)
        return;
    if (put == Put::Before)
        corvessa::PutBefore(Image, step.Bytes());
    else
        corvessa::PutAfter(Image, step.Bytes());
    ReadTables();
    if (!step.EditedTable()) {
        if (Shown >= 0)
            emit MapShown();
        return;
    }
    const Table table = *step.EditedTable();
    if (IsEveryMapRod(table))
        emit RodChanged(table, step.EditedSlot());
    else if (step.EditedSlot() >= 0)
        emit SlotsChanged(table);
    else
        emit RateChanged(table);
}

void RomDocument::DropShownMapSteps() {
    const int index = History.index();
    int first = index;
    while (first > 0 && !StepAt(first - 1).Settled())
        --first;
    // The steps up to the saved state are in the file: they stay. A saved state that only
    // Redo reaches keeps every step before it.
    const int clean = History.cleanIndex();
    if (clean > first)
        first = std::min(clean, index);
    if (first == index)
        return;
    while (History.index() > first)
        History.undo();
    RemoveSteps(first, index);
}

void RomDocument::RemoveSteps(int first, int end) {
    // A later step that changes a byte the removed ones changed now starts from what the
    // first of them started from: its undo must not bring a removed edit back.
    std::map<qint32, std::optional<quint8>> startedFrom;
    for (int i = first; i < end; ++i) {
        for (const corvessa::ByteChange& change : StepAt(i).Bytes())
            startedFrom.try_emplace(change.Offset, change.Before);
    }
    for (const auto& [offset, before] : startedFrom) {
        for (int i = end; i < History.count(); ++i) {
            if (StepAt(i).StartFrom(offset, before))
                break;
        }
    }
    std::vector<std::unique_ptr<EditStep>> kept;
    for (int i = 0; i < History.count(); ++i) {
        if (i < first || i >= end)
            kept.push_back(StepAt(i).Copy());
    }
    // The saved state never lies among the removed steps.
    int clean = History.cleanIndex();
    if (clean >= end)
        clean -= end - first;
    // QUndoStack takes no step out of its middle: it is built again, in the same order, with
    // the image as it stands.
    Rebuilding = true;
    History.clear();
    for (std::unique_ptr<EditStep>& step : kept)
        History.push(step.release());
    if (clean < 0) {
        History.resetClean();
    } else {
        History.setIndex(clean);
        History.setClean();
    }
    History.setIndex(first);
    Rebuilding = false;
}
