#pragma once

#include "encounter_block.h"
#include "rod_tables.h"

#include <QList>
#include <QString>

// What a sheet edits of its table, as one value: the rate (0 for a table without one) and
// the slots. An edit's step keeps it from before and after.
struct TableContents {
    quint8 Rate = 0;
    QList<corvessa::EncounterSlot> Slots;
    friend bool operator==(const TableContents&, const TableContents&) = default;
};

// What one sheet shows and edits: a table's slots, and its rate where it has one.
class SheetTable {
  public:
    virtual ~SheetTable() = default;
    virtual bool Present() const = 0;
    virtual int Count() const = 0;
    virtual corvessa::EncounterSlot Slot(int i) const = 0;
    virtual void SetSlot(int i, corvessa::EncounterSlot slot) = 0;
    virtual quint8 Rate() const { return 0; }
    virtual void SetRate(quint8) {}
    // The caption beside row i; empty where the form's own fixed caption stands.
    virtual QString ChanceText(int) const { return {}; }

    TableContents Contents() const {
        TableContents contents{Rate(), {}};
        for (int i = 0; i < Count(); ++i)
            contents.Slots.append(Slot(i));
        return contents;
    }
    void SetContents(const TableContents& contents) {
        SetRate(contents.Rate);
        for (int i = 0; i < contents.Slots.size(); ++i)
            SetSlot(i, contents.Slots[i]);
    }
};

// A land or water block: ten slots and a rate, the slots' chances fixed in the form.
class BlockTable : public SheetTable {
  public:
    explicit BlockTable(corvessa::EncounterBlock& block) : Block(block) {}
    bool Present() const override { return Block.Present(); }
    int Count() const override { return corvessa::SlotCount; }
    corvessa::EncounterSlot Slot(int i) const override { return Block.Slot(i); }
    void SetSlot(int i, corvessa::EncounterSlot slot) override { Block.SetSlot(i, slot); }
    quint8 Rate() const override { return Block.Rate(); }
    void SetRate(quint8 rate) override { Block.SetRate(rate); }

  private:
    corvessa::EncounterBlock& Block;
};

// A Super Rod list: one to four entries, each with its own chance, and no rate.
class RodListTable : public SheetTable {
  public:
    explicit RodListTable(corvessa::RodList& list) : List(list) {}
    bool Present() const override { return List.Present(); }
    int Count() const override { return List.Count; }
    corvessa::EncounterSlot Slot(int i) const override { return List.Slots[i]; }
    void SetSlot(int i, corvessa::EncounterSlot slot) override { List.Slots[i] = slot; }
    QString ChanceText(int i) const override {
        return QString::number(qRound(100.0 * List.Chance(i) / List.OutOf())) + QLatin1Char('%');
    }

  private:
    corvessa::RodList& List;
};
