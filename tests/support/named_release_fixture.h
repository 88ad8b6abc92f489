#pragma once

#include "name_fixture.h"
#include "release_fixture.h"

#include <QMetaType>
#include <vector>

// A German, a French and a Japanese image with their own species names, found through their
// GetMonName, and a Route 1 of a Pidgey at level 3, a Rattata at level 4 and Pidgeys at level 5.
namespace named_release {

constexpr int Route1 = 12;
constexpr qint32 Route1Block = 0xD300;
constexpr qint32 NameCode = 0x3000;   // GetMonName, in bank 0
constexpr qint32 NameTable = 0x2C000; // where the code finds the names
constexpr int Pidgey = 16;
constexpr int Rattata = 19;
constexpr int Clefairy = 35;

struct NamedRelease {
    FixtureHeader Header;
    qint32 WildTable = 0;
    int EndMap = 0;
    int Width = 10;
    corvessa::Charset Set = corvessa::Charset::European;
    names::Names Stored;
};

inline QByteArray Fixture(const NamedRelease& release) {
    RomBuilder rom = ReleaseRom(release.Header, release.WildTable, release.EndMap, 0x40000);
    const quint8 pidgey = quint8(names::CodeOf(Pidgey));
    std::vector<corvessa::EncounterSlot> slotList(corvessa::MaxSlots, {5, pidgey});
    slotList[0] = {3, pidgey};
    slotList[1] = {4, quint8(names::CodeOf(Rattata))};
    rom.Pointer(Route1, Route1Block, release.WildTable).Block(Route1Block, 25, slotList);
    QByteArray bytes = rom.Data();
    names::WriteNames(bytes, NameTable, release.Stored, release.Width, release.Set);
    names::PutMonNameCode(bytes, NameCode, NameTable, release.Width,
                          release.Set == corvessa::Charset::Japanese);
    return bytes;
}

inline const NamedRelease German{release_headers::EuropeRed,
                                 0xCEEB,
                                 248,
                                 10,
                                 corvessa::Charset::European,
                                 {{Pidgey, "TAUBSI"}, {Rattata, "RATTFRATZ"}, {Clefairy, "PIEPI"}}};
inline const NamedRelease French{
    release_headers::FrenchYellow,
    0xCB95,
    249,
    10,
    corvessa::Charset::European,
    {{Pidgey, "ROUCOOL"}, {Rattata, "RATTATA"}, {Clefairy, "MéLOFéE"}}};
inline const NamedRelease Japanese{
    release_headers::JapanRed,
    0xCF61,
    248,
    5,
    corvessa::Charset::Japanese,
    {{Pidgey, "ポッポ"}, {Rattata, "コラッタ"}, {Clefairy, "ピッピ"}}};

} // namespace named_release

Q_DECLARE_METATYPE(named_release::NamedRelease)
