/*
 * Gives each map number a display name from one of three sources: labels in a symbol file, the
 * image's Town Map names, or the program's own MapName, falling back to "Map N" where a name could
 * belong to another map. The fixed label tables hold the cartridge's own numbering, and
 * NamesFromSymbols uses them to tell whether a symbol file still puts a map's header under its
 * cartridge number. LayoutMapNames picks the source for the numbers the table holds, and
 * AllMapNames pads that list to MapCount. MapNameFromLabel turns labels into words for maps the
 * program does not name.
 */
#include "maps/map_labels.h"

#include "layout/image_layout.h"
#include "layout/release.h"
#include "layout/symbol_file.h"
#include "maps/map_table.h"
#include "maps/town_map_names.h"
#include "rom/rom_image.h"

#include <array>
#include <optional>

namespace corvessa {

namespace {

// These map counts size RedLabels and YellowLabels, and serve as release counts where the header
// names no release.
constexpr int RedMaps = 248;
constexpr int YellowMaps = 249;
// The one index whose label YellowLabels replaces.
constexpr int YellowOnlyLabel = 0x3F;
// NamesFromSymbols keeps a number whose MapName is this string unless the symbol file puts an _h
// label at its header.
constexpr const char* BadMapName = "** Bad Map **"; // Yellow renamed the house of Cerulean's trade

// data/maps/map_header_pointers.asm of Red; unused numbers repeat the label they point at.
constexpr std::array<const char*, RedMaps> RedLabels = {
    "PalletTown_h",
    "ViridianCity_h",
    "PewterCity_h",
    "CeruleanCity_h",
    "LavenderTown_h",
    "VermilionCity_h",
    "CeladonCity_h",
    "FuchsiaCity_h",
    "CinnabarIsland_h",
    "IndigoPlateau_h",
    "SaffronCity_h",
    "SaffronCity_h",
    "Route1_h",
    "Route2_h",
    "Route3_h",
    "Route4_h",
    "Route5_h",
    "Route6_h",
    "Route7_h",
    "Route8_h",
    "Route9_h",
    "Route10_h",
    "Route11_h",
    "Route12_h",
    "Route13_h",
    "Route14_h",
    "Route15_h",
    "Route16_h",
    "Route17_h",
    "Route18_h",
    "Route19_h",
    "Route20_h",
    "Route21_h",
    "Route22_h",
    "Route23_h",
    "Route24_h",
    "Route25_h",
    "RedsHouse1F_h",
    "RedsHouse2F_h",
    "BluesHouse_h",
    "OaksLab_h",
    "ViridianPokecenter_h",
    "ViridianMart_h",
    "ViridianSchoolHouse_h",
    "ViridianNicknameHouse_h",
    "ViridianGym_h",
    "DiglettsCaveRoute2_h",
    "ViridianForestNorthGate_h",
    "Route2TradeHouse_h",
    "Route2Gate_h",
    "ViridianForestSouthGate_h",
    "ViridianForest_h",
    "Museum1F_h",
    "Museum2F_h",
    "PewterGym_h",
    "PewterNidoranHouse_h",
    "PewterMart_h",
    "PewterSpeechHouse_h",
    "PewterPokecenter_h",
    "MtMoon1F_h",
    "MtMoonB1F_h",
    "MtMoonB2F_h",
    "CeruleanTrashedHouse_h",
    "CeruleanTradeHouse_h",
    "CeruleanPokecenter_h",
    "CeruleanGym_h",
    "BikeShop_h",
    "CeruleanMart_h",
    "MtMoonPokecenter_h",
    "CeruleanTrashedHouse_h",
    "Route5Gate_h",
    "UndergroundPathRoute5_h",
    "Daycare_h",
    "Route6Gate_h",
    "UndergroundPathRoute6_h",
    "UndergroundPathRoute6_h",
    "Route7Gate_h",
    "UndergroundPathRoute7_h",
    "UndergroundPathRoute7Copy_h",
    "Route8Gate_h",
    "UndergroundPathRoute8_h",
    "RockTunnelPokecenter_h",
    "RockTunnel1F_h",
    "PowerPlant_h",
    "Route11Gate1F_h",
    "DiglettsCaveRoute11_h",
    "Route11Gate2F_h",
    "Route12Gate1F_h",
    "BillsHouse_h",
    "VermilionPokecenter_h",
    "PokemonFanClub_h",
    "VermilionMart_h",
    "VermilionGym_h",
    "VermilionPidgeyHouse_h",
    "VermilionDock_h",
    "SSAnne1F_h",
    "SSAnne2F_h",
    "SSAnne3F_h",
    "SSAnneB1F_h",
    "SSAnneBow_h",
    "SSAnneKitchen_h",
    "SSAnneCaptainsRoom_h",
    "SSAnne1FRooms_h",
    "SSAnne2FRooms_h",
    "SSAnneB1FRooms_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "VictoryRoad1F_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "LancesRoom_h",
    "HallOfFame_h",
    "UndergroundPathNorthSouth_h",
    "ChampionsRoom_h",
    "UndergroundPathWestEast_h",
    "CeladonMart1F_h",
    "CeladonMart2F_h",
    "CeladonMart3F_h",
    "CeladonMart4F_h",
    "CeladonMartRoof_h",
    "CeladonMartElevator_h",
    "CeladonMansion1F_h",
    "CeladonMansion2F_h",
    "CeladonMansion3F_h",
    "CeladonMansionRoof_h",
    "CeladonMansionRoofHouse_h",
    "CeladonPokecenter_h",
    "CeladonGym_h",
    "GameCorner_h",
    "CeladonMart5F_h",
    "GameCornerPrizeRoom_h",
    "CeladonDiner_h",
    "CeladonChiefHouse_h",
    "CeladonHotel_h",
    "LavenderPokecenter_h",
    "PokemonTower1F_h",
    "PokemonTower2F_h",
    "PokemonTower3F_h",
    "PokemonTower4F_h",
    "PokemonTower5F_h",
    "PokemonTower6F_h",
    "PokemonTower7F_h",
    "MrFujisHouse_h",
    "LavenderMart_h",
    "LavenderCuboneHouse_h",
    "FuchsiaMart_h",
    "FuchsiaBillsGrandpasHouse_h",
    "FuchsiaPokecenter_h",
    "WardensHouse_h",
    "SafariZoneGate_h",
    "FuchsiaGym_h",
    "FuchsiaMeetingRoom_h",
    "SeafoamIslandsB1F_h",
    "SeafoamIslandsB2F_h",
    "SeafoamIslandsB3F_h",
    "SeafoamIslandsB4F_h",
    "VermilionOldRodHouse_h",
    "FuchsiaGoodRodHouse_h",
    "PokemonMansion1F_h",
    "CinnabarGym_h",
    "CinnabarLab_h",
    "CinnabarLabTradeRoom_h",
    "CinnabarLabMetronomeRoom_h",
    "CinnabarLabFossilRoom_h",
    "CinnabarPokecenter_h",
    "CinnabarMart_h",
    "CinnabarMart_h",
    "IndigoPlateauLobby_h",
    "CopycatsHouse1F_h",
    "CopycatsHouse2F_h",
    "FightingDojo_h",
    "SaffronGym_h",
    "SaffronPidgeyHouse_h",
    "SaffronMart_h",
    "SilphCo1F_h",
    "SaffronPokecenter_h",
    "MrPsychicsHouse_h",
    "Route15Gate1F_h",
    "Route15Gate2F_h",
    "Route16Gate1F_h",
    "Route16Gate2F_h",
    "Route16FlyHouse_h",
    "Route12SuperRodHouse_h",
    "Route18Gate1F_h",
    "Route18Gate2F_h",
    "SeafoamIslands1F_h",
    "Route22Gate_h",
    "VictoryRoad2F_h",
    "Route12Gate2F_h",
    "VermilionTradeHouse_h",
    "DiglettsCave_h",
    "VictoryRoad3F_h",
    "RocketHideoutB1F_h",
    "RocketHideoutB2F_h",
    "RocketHideoutB3F_h",
    "RocketHideoutB4F_h",
    "RocketHideoutElevator_h",
    "RocketHideoutElevator_h",
    "RocketHideoutElevator_h",
    "RocketHideoutElevator_h",
    "SilphCo2F_h",
    "SilphCo3F_h",
    "SilphCo4F_h",
    "SilphCo5F_h",
    "SilphCo6F_h",
    "SilphCo7F_h",
    "SilphCo8F_h",
    "PokemonMansion2F_h",
    "PokemonMansion3F_h",
    "PokemonMansionB1F_h",
    "SafariZoneEast_h",
    "SafariZoneNorth_h",
    "SafariZoneWest_h",
    "SafariZoneCenter_h",
    "SafariZoneCenterRestHouse_h",
    "SafariZoneSecretHouse_h",
    "SafariZoneWestRestHouse_h",
    "SafariZoneEastRestHouse_h",
    "SafariZoneNorthRestHouse_h",
    "CeruleanCave2F_h",
    "CeruleanCaveB1F_h",
    "CeruleanCave1F_h",
    "NameRatersHouse_h",
    "CeruleanBadgeHouse_h",
    "Route16Gate1F_h",
    "RockTunnelB1F_h",
    "SilphCo9F_h",
    "SilphCo10F_h",
    "SilphCo11F_h",
    "SilphCoElevator_h",
    "SilphCo2F_h",
    "SilphCo2F_h",
    "TradeCenter_h",
    "Colosseum_h",
    "SilphCo2F_h",
    "SilphCo2F_h",
    "SilphCo2F_h",
    "SilphCo2F_h",
    "LoreleisRoom_h",
    "BrunosRoom_h",
    "AgathasRoom_h",
};

// Built at compile time from RedLabels: the 248 entries are copied, index 63 gets its own label,
// and index 248, past Red's end, is added, giving 249.
constexpr std::array<const char*, YellowMaps> YellowLabels = [] {
    std::array<const char*, YellowMaps> labels{};
    for (int i = 0; i < RedMaps; ++i)
        labels[i] = RedLabels[i];
    labels[YellowOnlyLabel] = "CeruleanMelaniesHouse_h";
    labels[RedMaps] = "SummerBeachHouse_h";
    return labels;
}();

// The name used where no other source names a map: 250 gives "Map 250".
QString NumberedMap(int map) {
    return QStringLiteral("Map %1").arg(map);
}

// These tests are ASCII-only, so MapNameFromLabel splits at no other character.
bool IsUpper(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool IsLower(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The label that names a map header among those at one address: the disassembly's own
// where it is one of them, else the first "_h" label, else the first that is not local.
QString HeaderLabel(const QStringList& labels) {
    // The first label ending in _h wins, else the first without a '.', else an empty string; the
    // order within labels decides among several.
    for (const QString& label : labels) {
        if (label.endsWith(QLatin1String("_h")))
            return label;
    }
    // Labels holding '.' are treated as local and skipped.
    for (const QString& label : labels) {
        if (!label.contains(QLatin1Char('.')))
            return label;
    }
    return QString();
}

// Returns none when the symbols lack either table label, so the caller falls back to other
// sources; otherwise it gives one name for each of mapCount maps, read through the image's tables
// at the symbols' offsets.
std::optional<std::vector<QString>> NamesFromSymbols(const QByteArray& image, int mapCount,
                                                     const SymbolFile& symbols,
                                                     std::span<const char* const> cartridge) {
    const std::optional<qint32> pointers = symbols.Offset(QStringLiteral("MapHeaderPointers"));
    const std::optional<qint32> banks = symbols.Offset(QStringLiteral("MapHeaderBanks"));
    if (!pointers || !banks)
        return std::nullopt;
    std::vector<QString> names;
    for (int map = 0; map < mapCount; ++map) {
        // qint64 keeps offset plus 2 × map from overflowing before the bounds test; an entry past
        // the image's end leaves both header and labels empty.
        const qint64 pointerAt = qint64(*pointers) + 2 * map;
        const qint64 bankAt = qint64(*banks) + map;
        std::optional<qint32> header;
        // The pointer is assembled low byte first, and RomOffsetFor turns bank and pointer into
        // the offset whose labels are looked up.
        if (pointerAt + 2 <= image.size() && bankAt < image.size())
            header = RomOffsetFor(quint8(image[bankAt]),
                                  quint8(image[pointerAt]) | quint8(image[pointerAt + 1]) << 8);
        const QStringList labels = header ? symbols.LabelsAt(*header) : QStringList();
        // The header still carries the cartridge's label for this very number, so the program's
        // own name fits it.
        if (map < int(cartridge.size()) && labels.contains(QLatin1String(cartridge[map]))) {
            names.push_back(MapName(map));
            continue;
        }
        const QString label = HeaderLabel(labels);
        // The cartridge's unused numbers lead to no header of their own; they keep their
        // name unless a header of the hack's lies there.
        if (map < int(cartridge.size()) && MapName(map) == QLatin1String(BadMapName) &&
            !label.endsWith(QLatin1String("_h"))) {
            names.push_back(MapName(map));
            continue;
        }
        // A label of no words ("_h") names no map.
        const QString name = MapNameFromLabel(label);
        // For example, a label "MyNewCave_h" at map 250 gives "My New Cave", while an empty label
        // (no labels, or only local ones) gives "Map 250".
        names.push_back(name.isEmpty() ? NumberedMap(map) : name);
    }
    return names;
}

} // namespace

// Both arrays are static, so the span stays valid for the program's life; its size is 248 or 249.
std::span<const char* const> CartridgeMapLabels(bool yellow) {
    if (yellow)
        return YellowLabels;
    return RedLabels;
}

// Splits where a capital follows a lower-case letter, a capital followed by a lower-case letter
// comes after a capital or a digit, or a digit follows a lower-case letter; underscores become a
// single space. For "SSAnne1F_h", the second S is not split because A follows it, A splits before
// "nne", 1 splits after e, and F has no lower-case letter after it: "SS Anne 1F".
QString MapNameFromLabel(const QString& label) {
    QString name = label;
    if (name.endsWith(QLatin1String("_h")))
        name.chop(2);
    QString words;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == QLatin1Char('_')) {
            // No space is added at the start or twice in a row, so "_Route__2" gives "Route 2".
            if (!words.isEmpty() && !words.endsWith(QLatin1Char(' ')))
                words += QLatin1Char(' ');
            continue;
        }
        if (i > 0 && !words.isEmpty() && !words.endsWith(QLatin1Char(' '))) {
            const QChar prev = name[i - 1];
            const bool nextLower = i + 1 < name.size() && IsLower(name[i + 1]);
            const bool split =
                (IsUpper(c) && IsLower(prev)) || (IsUpper(c) && IsUpper(prev) && nextLower) ||
                (IsDigit(c) && IsLower(prev)) || (IsUpper(c) && IsDigit(prev) && nextLower);
            if (split)
                words += QLatin1Char(' ');
        }
        words += c;
    }
    // trimmed drops the space a trailing underscore leaves: "Route_" gives "Route".
    return words.trimmed();
}

// Where the header names a release, its WildEndMap is the count; otherwise it is 249 only for the
// exact name "Yellow", and 248 for any other name.
int ReleaseMapCount(const ImageLayout& layout, const QString& gameName) {
    if (layout.HeaderRelease)
        return layout.HeaderRelease->WildEndMap;
    return gameName == QLatin1String("Yellow") ? YellowMaps : RedMaps;
}

std::vector<QString> LayoutMapNames(const QByteArray& image, const ImageLayout& layout,
                                    const SymbolFile* symbols, const QString& gameName) {
    // This chooses the cartridge table that NamesFromSymbols compares against; the header's
    // release wins over gameName.
    const bool yellow = layout.HeaderRelease ? layout.HeaderRelease->Game == QLatin1String("Yellow")
                                             : gameName == QLatin1String("Yellow");
    if (symbols) {
        // Symbols are tried first; a symbol file without both table labels falls through to the
        // other sources.
        if (std::optional<std::vector<QString>> names =
                NamesFromSymbols(image, layout.MapCount, *symbols, CartridgeMapLabels(yellow)))
            return *names;
    }
    const int releaseMaps = ReleaseMapCount(layout, gameName);
    // A table that ends elsewhere than its release's was renumbered: its own Town Map names it.
    if (layout.MapCount != releaseMaps) {
        // An empty Town Map list falls through to the numbered names below.
        if (std::vector<QString> names = TownMapNames(image, layout); !names.empty())
            return names;
    }
    std::vector<QString> names;
    for (int map = 0; map < layout.MapCount; ++map) {
        // With 248 release maps and no Town Map names, a 250-map table names maps 0–247 and
        // numbers 248 and 249, while a 240-map table numbers all 240.
        const bool own = layout.MapCount >= releaseMaps && map < releaseMaps;
        names.push_back(own ? MapName(map) : NumberedMap(map));
    }
    return names;
}

std::vector<QString> AllMapNames(const QByteArray& image, const ImageLayout& layout,
                                 const SymbolFile* symbols, const QString& gameName) {
    std::vector<QString> names;
    // An unusable layout gives no names here, so every number comes from the padding below.
    if (layout.Usable())
        names = LayoutMapNames(image, layout, symbols, gameName);
    // Past the end no map has tables; a renumbered table's later names would mislead.
    const bool own =
        !layout.Usable() || names.empty() || names.back() == MapName(int(names.size()) - 1);
    // Padding keeps the program's names only where the list's last name is the program's name for
    // that number; a list already MapCount long or longer is returned as it is.
    for (int map = int(names.size()); map < MapCount; ++map)
        names.push_back(own ? MapName(map) : NumberedMap(map));
    return names;
}

QString MapLabel(const RomImage& image, int map) {
    return QStringLiteral("%1 \"%2\"").arg(map).arg(image.MapName(map));
}

} // namespace corvessa
