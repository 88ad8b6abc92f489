#pragma once

#include "tables/encounter_block.h"
#include "tables/rod_tables.h"

#include <QString>

// What one sheet shows of the shown map: a table's slots, and its rate where it has one.
// The document's steps change the table; the sheet only reads it.
class SheetTable {
  public:
    virtual ~SheetTable() = default;
    virtual bool Present() const = 0;
    virtual int Count() const = 0;
    virtual corvessa::EncounterSlot Slot(int i) const = 0;
    virtual quint8 Rate() const { return 0; }
    // The caption beside row i; empty where the form's own fixed caption stands.
    virtual QString ChanceText(int) const { return {}; }
};

// A land or water block: the image's slots and a rate, each slot beside its chance.
class BlockTable : public SheetTable {
  public:
    BlockTable(const corvessa::EncounterBlock& block, const corvessa::WildSlots& shape)
        : Block(block), Shape(shape) {}
    bool Present() const override { return Block.Present(); }
    int Count() const override { return Block.Slots; }
    corvessa::EncounterSlot Slot(int i) const override { return Block.Slot(i); }
    quint8 Rate() const override { return Block.Rate(); }
    QString ChanceText(int i) const override {
        return QString::number(qRound(100.0 * Shape.Chances[size_t(i)] / 256)) + QLatin1Char('%');
    }

  private:
    const corvessa::EncounterBlock& Block;
    const corvessa::WildSlots& Shape;
};

// A Super Rod list: one to four entries, each with its own chance, and no rate.
class RodListTable : public SheetTable {
  public:
    explicit RodListTable(const corvessa::RodList& list) : List(list) {}
    bool Present() const override { return List.Present(); }
    int Count() const override { return List.Count; }
    corvessa::EncounterSlot Slot(int i) const override { return List.Slots[i]; }
    QString ChanceText(int i) const override {
        return QString::number(qRound(100.0 * List.Chance(i) / List.OutOf())) + QLatin1Char('%');
    }

  private:
    const corvessa::RodList& List;
};

// The Old Rod's one entry or the Good Rod's two, the same on every map; none where the image
// has no rod tables. The form shows no chance beside them.
class EveryMapRodTable : public SheetTable {
  public:
    EveryMapRodTable(const corvessa::RodTables& rods, bool good) : Rods(rods), Good(good) {}
    bool Present() const override { return Rods.Present(); }
    int Count() const override { return Good ? corvessa::GoodRodSlots : 1; }
    corvessa::EncounterSlot Slot(int i) const override {
        return Good ? Rods.GoodRod[size_t(i)] : Rods.OldRod;
    }

  private:
    const corvessa::RodTables& Rods;
    bool Good;
};
