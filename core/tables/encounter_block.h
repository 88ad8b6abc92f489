#pragma once

#include <QtGlobal>
#include <array>

namespace corvessa {

// The most slots a land or water table holds: the cartridges' ten. A hack may hold fewer.
constexpr int MaxSlots = 10;
constexpr int MaxBlockSize = 1 + 2 * MaxSlots;

// How many slots the image's land and water tables hold, and how often the battle code picks
// each, out of 256: the cartridges' unless the image's code says otherwise.
struct WildSlots {
    int Count = MaxSlots;
    std::array<int, MaxSlots> Chances = {51, 51, 39, 25, 25, 25, 13, 13, 11, 3};

    // A table's bytes: its rate, then a level and a species a slot.
    int BlockSize() const { return 1 + 2 * Count; }
    friend bool operator==(const WildSlots&, const WildSlots&) = default;
};

struct EncounterSlot {
    quint8 Level = 0;
    quint8 Species = 0;
    friend bool operator==(const EncounterSlot&, const EncounterSlot&) = default;
};

// One encounter table: a rate byte (0 means absent), then Slots level/species pairs.
struct EncounterBlock {
    std::array<quint8, MaxBlockSize> Bytes{};
    int Slots = MaxSlots;

    quint8 Rate() const { return Bytes[0]; }
    void SetRate(quint8 rate) { Bytes[0] = rate; }
    bool Present() const { return Bytes[0] != 0; }
    int Size() const { return 1 + 2 * Slots; }

    // Where slot i's level and species lie, counted from the rate byte.
    static constexpr qint32 LevelByte(int i) { return 1 + 2 * i; }
    static constexpr qint32 SpeciesByte(int i) { return 2 + 2 * i; }

    EncounterSlot Slot(int i) const { return {Bytes[LevelByte(i)], Bytes[SpeciesByte(i)]}; }
    void SetSlot(int i, EncounterSlot slot) {
        Bytes[LevelByte(i)] = slot.Level;
        Bytes[SpeciesByte(i)] = slot.Species;
    }

    friend bool operator==(const EncounterBlock&, const EncounterBlock&) = default;
};

} // namespace corvessa
