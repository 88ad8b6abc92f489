/*
 * Decides whether a symbol file matches the image by comparing the offsets its labels give with
 * the tables the image's code search settled on. Comparison checks one label at a time and keeps
 * only the first disagreement as the note's text; OtherBuildNote runs the checks in a fixed order,
 * so that order decides which mismatch the note names.
 */
#include "layout/build_symbols.h"

#include "layout/banks.h"
#include "layout/code_search.h"
#include "layout/symbol_file.h"
#include "maps/map_code.h"
#include "text/byte_text.h"

namespace corvessa {

namespace {

// ItemUseOldRod: call, jp c, then `ld bc`'s operand, the species byte the code finds.
constexpr qint32 OldRodFromLabel = 7;

// At least two hex digits, uppercased: bank 14 gives "$0E".
QString BankText(int bank) {
    return QStringLiteral("$%1").arg(bank, 2, 16, QLatin1Char('0')).toUpper();
}

struct Comparison {
    const SymbolFile& Symbols;
    const QString& Name;
    // Empty until the first disagreement; later ones never replace it.
    std::optional<QString> Found;

    std::optional<qint32> Label(const char* label) const {
        return Symbols.Offset(QLatin1String(label));
    }

    void Disagree(const QString& what) {
        if (!Found)
            Found = QStringLiteral("%1 is not from this build: it puts %2").arg(Name, what);
    }

    // The code's table lies skip bytes past the label.
    void Offset(const char* label, std::optional<qint32> at, const CodeFind& code,
                qint32 skip = 0) {
        // A label the file lacks, or a table the code did not settle on, gives no evidence either
        // way.
        if (!at || !code.Offset || *at + skip == *code.Offset)
            return;
        // The code's offset is shown less skip, as the label it implies: a species byte read at
        // 0x1234 with skip 7 is shown as 0x122D.
        Disagree(QStringLiteral("%1 at %2, the code reads %3")
                     .arg(QLatin1String(label), OffsetText(*at), OffsetText(*code.Offset - skip)));
    }

    // The bank the wild table's pointers lead into: the loader's, where the file names one in
    // a switchable bank, as the tables are read with it.
    void WildBank(const CodeTables& code) {
        const std::optional<qint32> loader = Label("LoadWildData");
        // A loader label in bank 0 is not compared, since its offset then says nothing about the
        // switchable bank the pointers are read in.
        if (!code.Wild.Offset || !loader || *loader < BankSize || BankOf(*loader) == code.WildBank)
            return;
        Disagree(QStringLiteral("LoadWildData in bank %1, the code's lies in bank %2")
                     .arg(BankText(BankOf(*loader)), BankText(code.WildBank)));
    }
};

} // namespace

std::optional<QString> OtherBuildNote(const SymbolFile& symbols, const QString& name,
                                      const CodeTables& code, const MapCode& maps) {
    Comparison compare{symbols, name, std::nullopt};
    compare.Offset("WildDataPointers", compare.Label("WildDataPointers"), code.Wild);
    compare.WildBank(code);
    // The code finds the Old Rod's species operand, which lies OldRodFromLabel bytes past the
    // routine's label.
    compare.Offset("ItemUseOldRod", compare.Label("ItemUseOldRod"), code.OldRod, OldRodFromLabel);
    compare.Offset("GoodRodMons", compare.Label("GoodRodMons"), code.GoodRod);
    // The label of the form the code reads, where the file has one; else the other form's.
    const bool records = code.SuperRodForm == SuperRodLayout::Records;
    const char* superRod = records ? "SuperRodFishingSlots" : "SuperRodData";
    // If the file lacks the label of the form the code reads, the other form's label is compared
    // instead, and it disagrees unless its offset equals the code's.
    if (!compare.Label(superRod))
        superRod = records ? "SuperRodData" : "SuperRodFishingSlots";
    compare.Offset(superRod, compare.Label(superRod), code.SuperRod);
    compare.Offset("BaseStats", compare.Label("BaseStats"), code.BaseStats);
    compare.Offset("MewBaseStats", compare.Label("MewBaseStats"), code.MewStats);
    compare.Offset("EvosMovesPointerTable", compare.Label("EvosMovesPointerTable"),
                   code.Evolutions);
    compare.Offset("MonsterNames", compare.Label("MonsterNames"), code.Names);
    compare.Offset("WildMonEncounterSlotChances", compare.Label("WildMonEncounterSlotChances"),
                   code.SlotChances);
    compare.Offset("PokedexOrder", compare.Label("PokedexOrder"), code.DexOrder);
    compare.Offset("ExternalMapEntries", compare.Label("ExternalMapEntries"),
                   code.ExternalMapEntries);
    compare.Offset("InternalMapEntries", compare.Label("InternalMapEntries"),
                   code.InternalMapEntries);
    compare.Offset("MapHeaderPointers", compare.Label("MapHeaderPointers"), maps.Headers);
    compare.Offset("MapHeaderBanks", compare.Label("MapHeaderBanks"), maps.Banks);
    compare.Offset("Tilesets", compare.Label("Tilesets"), maps.Tilesets);
    return compare.Found;
}

std::optional<QString> OtherBuildNote(const QByteArray& image, const SymbolFile& symbols,
                                      const QString& name) {
    // Searches the image's code and its map code anew on every call.
    return OtherBuildNote(symbols, name, SearchCode(image), SearchMapCode(image));
}

} // namespace corvessa
