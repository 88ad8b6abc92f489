/*
 * Writes the JSON dump through JsonText, one key at a time, with the keys of each object in sorted
 * order by hand. WriteDump reads the image's tables once, writes the top-level keys and calls
 * WriteMap for each listed map. WriteMap writes the map's tables, its picture and its super rod.
 * The three entry points share WriteDump: one gathers all the bytes, one sends each piece to a
 * QTextStream as it is made, and one parses the bytes back into a QJsonDocument.
 */
#include "dump_json.h"

#include "cli_text.h"
#include "core_error.h"
#include "json_text.h"
#include "maps/map_picture.h"
#include "maps/map_table.h"
#include "rod_report.h"
#include "rom/rom_image.h"
#include "slot_json.h"
#include "tables/image_tables.h"

namespace corvessa {

namespace {

// Each object's keys in sorted order, as QJsonObject keeps them.

void WriteTable(JsonText& json, const EncounterBlock& block, qint32 offset, const WildSlots& shape,
                const SpeciesJson& names) {
    // "chances" is written only for a present table; an absent one still gets its offset, rate and
    // an empty "slots" array.
    json.Object();
    if (block.Present()) {
        json.Key("chances").Array();
        for (const SpeciesChance& entry : SpeciesChances(block, shape))
            WriteChance(json, names, entry);
        json.End();
    }
    // Keys are written in alphabetical order: chances, offset, present, rate, slots.
    json.Key("offset")
        .Int(offset)
        .Key("present")
        .Bool(block.Present())
        .Key("rate")
        .Int(block.Rate())
        .Key("slots")
        .Array();
    if (block.Present()) {
        for (int i = 0; i < block.Slots; ++i)
            WriteSlot(json, names, block.Slot(i));
    }
    // The first End closes the "slots" array and the second closes the table's object.
    json.End().End();
}

void WriteRelease(JsonText& json, const Release* release) {
    // When no release was detected, the key holds null.
    if (!release) {
        json.Null();
        return;
    }
    json.Object()
        .Key("language")
        .String(QString(release->Language))
        .Key("name")
        .String(QString(release->Name))
        .Key("region")
        .String(QString(release->Region))
        .Key("version")
        .String(VersionText(*release))
        .End();
}

void WritePlace(JsonText& json, QByteArrayView key, const TablePlace& place) {
    json.Key(key);
    // A table that was not found keeps its key, with null as the value.
    if (!place.Found()) {
        json.Null();
        return;
    }
    json.Object()
        .Key("offset")
        .Int(*place.Offset)
        .Key("source")
        .String(SourceName(place.Source))
        .End();
}

// Where each table was found, and how: "symbols", "code" or "release".
void WriteLayout(JsonText& json, const ImageLayout& layout) {
    json.Object();
    WritePlace(json, "baseStats", layout.BaseStats);
    WritePlace(json, "evolutions", layout.Evolutions);
    WritePlace(json, "goodRod", layout.GoodRod);
    WritePlace(json, "mewBaseStats", layout.MewStats);
    // "notes" is written between "mewBaseStats" and "oldRod" to keep the keys in sorted order.
    json.Key("notes").Array();
    for (const QString& note : layout.Notes)
        json.String(note);
    json.End();
    WritePlace(json, "oldRod", layout.OldRod);
    WritePlace(json, "slotChances", layout.SlotChances);
    WritePlace(json, "speciesNames", layout.Names);
    WritePlace(json, "superRod", layout.SuperRod);
    json.Key("symbolFile");
    if (layout.SymbolName.isEmpty())
        json.Null();
    else
        json.String(layout.SymbolName);
    WritePlace(json, "wildTable", layout.WildTable);
    json.End();
}

// The map's size in blocks, its tileset and its squares where encounters start; or why it
// cannot be drawn. The counts are null where the image's code does not say.
void WritePicture(JsonText& json, const RomImage& image, int map) {
    MapPicture picture;
    // A map that DrawMap cannot draw gets an object with its "problem" instead, so the rest of the
    // dump is still written; exceptions that are not CoreError pass through.
    try {
        picture = DrawMap(image, map, false);
    } catch (const CoreError& error) {
        json.Object().Key("problem").String(error.message()).End();
        return;
    }
    // No squares means the image's code gave no squares; the counts are then null while the size
    // and tileset are still written.
    const bool known = !picture.Squares.empty();
    const auto count = [&](std::initializer_list<SquareKind> kinds) {
        int n = 0;
        for (SquareKind kind : kinds)
            n += picture.Count(kind);
        if (known)
            json.Int(n);
        else
            json.Null();
    };
    json.Object().Key("grassSquares");
    // Squares where encounters can start anywhere count as grass squares.
    count({SquareKind::Grass, SquareKind::Anywhere});
    json.Key("height").Int(picture.HeightBlocks).Key("shoreSquares");
    count({SquareKind::Shore});
    json.Key("tileset").Int(picture.Tileset).Key("waterSquares");
    count({SquareKind::Water});
    json.Key("width").Int(picture.WidthBlocks).End();
}

void WriteMap(JsonText& json, const RomImage& image, const ImageTables& tables, int map,
              const SpeciesJson& names) {
    // A map from the table's end on has no tables, so only its number, its name and "pastTableEnd"
    // are written.
    if (map >= tables.EndMap) {
        json.Object()
            .Key("map")
            .Int(map)
            .Key("name")
            .String(image.MapName(map))
            .Key("pastTableEnd")
            .Bool(true)
            .End();
        return;
    }
    const MapState& state = tables.Maps[size_t(map)];
    json.Object().Key("land");
    WriteTable(json, state.LandData, state.MapOffset(), tables.Slots, names);
    json.Key("map")
        .Int(map)
        .Key("name")
        .String(image.MapName(map))
        .Key("offset")
        .Int(state.MapOffset())
        .Key("picture");
    WritePicture(json, image, map);
    json.Key("pointer")
        .Int(state.PointerBytes[0] | state.PointerBytes[1] << 8)
        .Key("sharedWith")
        .Array();
    for (int other : tables.SharedWith(map))
        json.Int(other);
    json.End().Key("superRod");
    WriteSuperRod(json, tables.Rods, map, names);
    json.Key("water");
    WriteTable(json, state.WaterData, state.WaterOffset, tables.Slots, names);
    json.End();
}

void WriteDump(JsonText& json, const RomImage& image, std::optional<quint8> onlyMap,
               NameChoice choice) {
    const ImageTables tables = ReadImageTables(image);
    const SpeciesJson names(image.NameTable().Shown(choice));
    json.Object().Key("game").String(image.GameName()).Key("goodRod");
    WriteGoodRod(json, tables.Rods, names);
    json.Key("layout");
    WriteLayout(json, image.Layout());
    // "mapCount" is the table's end map, while the list runs to ListedMaps(); listed maps from the
    // end on appear as pastTableEnd entries.
    json.Key("mapCount").Int(tables.EndMap).Key("maps").Array();
    for (int m = 0; m < image.ListedMaps(); ++m) {
        // A map number outside the listed range leaves "maps" as an empty array.
        if (!onlyMap || *onlyMap == m)
            WriteMap(json, image, tables, m, names);
    }
    json.End().Key("oldRod");
    WriteOldRod(json, tables.Rods, names);
    json.Key("release");
    WriteRelease(json, image.DetectedRelease());
    // How often each slot of a land or water table is picked, out of 256, in slot order.
    json.Key("slotChances").Array();
    for (int i = 0; i < tables.Slots.Count; ++i)
        json.Int(tables.Slots.Chances[size_t(i)]);
    json.End().Key("slotCount").Int(tables.Slots.Count);
    json.End();
}

} // namespace

QByteArray DumpJsonText(const RomImage& image, std::optional<quint8> onlyMap, NameChoice choice) {
    JsonText json;
    WriteDump(json, image, onlyMap, choice);
    return json.Finish();
}

void WriteDumpJson(QTextStream& out, const RomImage& image, std::optional<quint8> onlyMap,
                   NameChoice choice) {
    // Each piece goes to out as soon as it is made, so the whole dump is not held as one string
    // first.
    JsonText json([&out](QByteArrayView piece) { WriteUtf8(out, piece); });
    WriteDump(json, image, onlyMap, choice);
    // Finish is still called so the document is ended; its result is not used here.
    json.Finish();
}

QJsonDocument DumpJson(const RomImage& image, std::optional<quint8> onlyMap, NameChoice choice) {
    // A text that fails to parse gives a null QJsonDocument.
    return QJsonDocument::fromJson(DumpJsonText(image, onlyMap, choice));
}

} // namespace corvessa
