#pragma once

#include "cartridge_fixture.h"
#include "evolution_fixture.h"

// Evolution lines as the cartridges hold them, for the species the tests need: three-stage
// lines by level, stones, trades and Eevee's branch.
namespace lines_fixture {

using evo::ByItem;
using evo::ByLevel;
using evo::ByTrade;

constexpr quint8 MoonStone = 0x0A;
constexpr quint8 FireStone = 0x20;
constexpr quint8 ThunderStone = 0x21;
constexpr quint8 WaterStone = 0x22;
constexpr quint8 LeafStone = 0x2F;

inline const evo::Lines& GameLines() {
    static const evo::Lines lines = {
        {1, {ByLevel(16, 2)}},            // Bulbasaur
        {2, {ByLevel(32, 3)}},            // Ivysaur
        {10, {ByLevel(7, 11)}},           // Caterpie
        {11, {ByLevel(10, 12)}},          // Metapod
        {16, {ByLevel(18, 17)}},          // Pidgey
        {17, {ByLevel(36, 18)}},          // Pidgeotto
        {19, {ByLevel(20, 20)}},          // Rattata
        {25, {ByItem(ThunderStone, 26)}}, // Pikachu
        {32, {ByLevel(16, 33)}},          // Nidoran M
        {33, {ByItem(MoonStone, 34)}},    // Nidorino
        {41, {ByLevel(22, 42)}},          // Zubat
        {43, {ByLevel(21, 44)}},          // Oddish
        {44, {ByItem(LeafStone, 45)}},    // Gloom
        {66, {ByLevel(28, 67)}},          // Machop
        {67, {ByTrade(68)}},              // Machoke
        {72, {ByLevel(30, 73)}},          // Tentacool
        {74, {ByLevel(25, 75)}},          // Geodude
        {75, {ByTrade(76)}},              // Graveler
        {129, {ByLevel(20, 130)}},        // Magikarp
        {133, {ByItem(WaterStone, 134), ByItem(ThunderStone, 135), ByItem(FireStone, 136)}},
        {147, {ByLevel(30, 148)}}, // Dratini
        {148, {ByLevel(55, 149)}}, // Dragonair
    };
    return lines;
}

// The bytes with the evolution table of lines written at the Red and Blue cartridges' offset.
inline QByteArray WithLines(QByteArray bytes, const evo::Lines& lines = GameLines()) {
    evo::WriteEvolutions(bytes, evo::RedBlueTable, lines);
    return bytes;
}

inline corvessa::RomImage ImageOf(const QByteArray& bytes) {
    corvessa::RomImage image;
    image.SetData(bytes);
    return image;
}

// The cartridge fixture, with rods when asked, and the lines' evolution table.
inline corvessa::RomImage CartridgeWithLines(bool withRods = false,
                                             const evo::Lines& lines = GameLines()) {
    return ImageOf(WithLines(cartridge_fixture::MakeCartridge('R', withRods).Rom.Data(), lines));
}

} // namespace lines_fixture
