#pragma once

#include <QtGlobal>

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

} // namespace corvessa
