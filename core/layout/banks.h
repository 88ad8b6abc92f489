#pragma once

#include <QtGlobal>
#include <optional>

namespace corvessa {

// The cartridge's ROM is read in banks of 16 KiB: bank 0 at 0000-3FFF always, and one other
// at a time in the window 4000-7FFF.
constexpr qint32 BankSize = 0x4000;

// The bank a file offset lies in.
constexpr int BankOf(qint32 offset) {
    return offset / BankSize;
}

// The file offset a pointer into the window (4000-7FFF) leads to while bank is in it.
constexpr qint32 BankedOffset(int bank, int pointer) {
    return bank * BankSize + pointer - BankSize;
}

// The file offset of bank:address in the image, or none for an address outside its bank's
// window (bank 0: 0000-3FFF, others 4000-7FFF), such as RAM.
constexpr std::optional<qint32> RomOffsetFor(int bank, int address) {
    if (bank < 0 || address < 0)
        return std::nullopt;
    if (bank == 0)
        return address < BankSize ? std::optional<qint32>(address) : std::nullopt;
    if (address < BankSize || address >= 2 * BankSize)
        return std::nullopt;
    return BankedOffset(bank, address);
}

} // namespace corvessa
