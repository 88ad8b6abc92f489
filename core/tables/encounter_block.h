#pragma once

#include <QtGlobal>
#include <array>

namespace corvessa {

constexpr int SlotCount = 10;
constexpr int BlockSize = 1 + 2 * SlotCount;

// How often each slot is picked on the cartridges, out of 256.
constexpr std::array<int, SlotCount> SlotChances = {51, 51, 39, 25, 25, 25, 13, 13, 11, 3};

struct EncounterSlot {
    quint8 Level = 0;
    quint8 Species = 0;
    friend bool operator==(const EncounterSlot&, const EncounterSlot&) = default;
};

// One 21-byte encounter table: a rate byte (0 means absent), then ten level/species pairs.
struct EncounterBlock {
    std::array<quint8, BlockSize> Bytes{};

    quint8 Rate() const { return Bytes[0]; }
    void SetRate(quint8 rate) { Bytes[0] = rate; }
    bool Present() const { return Bytes[0] != 0; }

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
