#pragma once

#include <QtGlobal>
#include <initializer_list>

namespace corvessa {

// The file offsets of the labels Corvessa reads, as each release's build lays them out; 0 where
// a release has none, or where the members of a family differ.
struct ReleaseOffsets {
    qint32 WildDataPointers = 0; // one pointer per map, low byte first
    qint32 LoadWildData = 0;
    qint32 WildMonEncounterSlotChances = 0;
    qint32 MonsterNames = 0; // the names in internal species order
    qint32 GetMonName = 0;
    qint32 NamePointers = 0;
    qint32 BaseStats = 0;    // 28-byte entries in Pokédex order
    qint32 MewBaseStats = 0; // Mew's entry where BaseStats holds only 150
    qint32 EvosMovesPointerTable = 0;
    qint32 PokedexOrder = 0;
    qint32 MapHeaderPointers = 0;
    qint32 MapHeaderBanks = 0;
    qint32 Tilesets = 0;
    qint32 ExternalMapEntries = 0;
    qint32 InternalMapEntries = 0;
    qint32 TownMapOrder = 0;
    qint32 ItemUseOldRod = 0;
    qint32 ItemUseGoodRod = 0;
    qint32 GoodRodMons = 0;
    qint32 ItemUseSuperRod = 0;
    qint32 SuperRodData = 0; // Red, Green and Blue's; Yellow keeps its rods elsewhere
};

// One member of ReleaseOffsets with the label it holds, as symbol files name it.
struct OffsetLabel {
    const char* Label;
    qint32 ReleaseOffsets::*Field;
};

// Every member of ReleaseOffsets, in its order.
inline constexpr OffsetLabel OffsetLabels[] = {
    {"WildDataPointers", &ReleaseOffsets::WildDataPointers},
    {"LoadWildData", &ReleaseOffsets::LoadWildData},
    {"WildMonEncounterSlotChances", &ReleaseOffsets::WildMonEncounterSlotChances},
    {"MonsterNames", &ReleaseOffsets::MonsterNames},
    {"GetMonName", &ReleaseOffsets::GetMonName},
    {"NamePointers", &ReleaseOffsets::NamePointers},
    {"BaseStats", &ReleaseOffsets::BaseStats},
    {"MewBaseStats", &ReleaseOffsets::MewBaseStats},
    {"EvosMovesPointerTable", &ReleaseOffsets::EvosMovesPointerTable},
    {"PokedexOrder", &ReleaseOffsets::PokedexOrder},
    {"MapHeaderPointers", &ReleaseOffsets::MapHeaderPointers},
    {"MapHeaderBanks", &ReleaseOffsets::MapHeaderBanks},
    {"Tilesets", &ReleaseOffsets::Tilesets},
    {"ExternalMapEntries", &ReleaseOffsets::ExternalMapEntries},
    {"InternalMapEntries", &ReleaseOffsets::InternalMapEntries},
    {"TownMapOrder", &ReleaseOffsets::TownMapOrder},
    {"ItemUseOldRod", &ReleaseOffsets::ItemUseOldRod},
    {"ItemUseGoodRod", &ReleaseOffsets::ItemUseGoodRod},
    {"GoodRodMons", &ReleaseOffsets::GoodRodMons},
    {"ItemUseSuperRod", &ReleaseOffsets::ItemUseSuperRod},
    {"SuperRodData", &ReleaseOffsets::SuperRodData},
};

// The offsets every one of members shares; 0 where any two differ.
constexpr ReleaseOffsets SharedOffsets(std::initializer_list<ReleaseOffsets> members) {
    ReleaseOffsets shared = *members.begin();
    for (const OffsetLabel& label : OffsetLabels) {
        for (const ReleaseOffsets& member : members) {
            if (member.*label.Field != shared.*label.Field)
                shared.*label.Field = 0;
        }
    }
    return shared;
}

} // namespace corvessa
