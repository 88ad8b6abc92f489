#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace corvessa {

// The Pokédex numbers of Articuno, Zapdos, Moltres, Mewtwo and Mew.
constexpr std::array<int, 5> LegendaryDex = {144, 145, 146, 150, 151};
// The most species codes an image's code can compare against: `cp NUM_POKEMON_INDEXES + 1`.
constexpr int MaxSpeciesCodes = 254;
// The codes and species of the cartridges.
constexpr int CartridgeCodeCount = 190;
constexpr int CartridgeSpeciesCount = 151;

// The species an image holds: each one's internal code, by its Pokédex number. A species'
// index is its Pokédex number, 1 to Count(); 0 is none. Codes whose Pokédex number is 0 (the
// Missingno. codes) and code 0 are no species.
class SpeciesSet {
  public:
    // The cartridges' set: 151 species over 190 codes.
    SpeciesSet();
    // The set a Pokédex order table gives, one byte per code from code 1; the reason it is no
    // set where its numbers do not run from 1 up without a gap or a repeat.
    static std::variant<SpeciesSet, QString> FromDexOrder(QByteArrayView dexOrder);

    int Count() const { return int(Codes.size()) - 1; }
    // The codes the image's tables run over, 1 to CodeCount().
    int CodeCount() const { return Codes_; }
    quint8 Code(int index) const { return Codes[size_t(index)]; }
    std::optional<int> IndexOf(quint8 code) const;
    bool Holds(int index) const { return index >= 1 && index <= Count(); }
    bool IsLegendary(int index) const;
    // The set is the cartridges' own.
    bool operator==(const SpeciesSet& other) const {
        return Codes == other.Codes && Codes_ == other.Codes_;
    }

  private:
    std::vector<quint8> Codes;     // by index; entry 0 is none
    std::array<qint16, 256> Index; // by code; -1 for none
    int Codes_ = CartridgeCodeCount;
};

// Why code is written into no slot: code 0 is the glitch "Missingno", the others name no
// species of the image.
QString NoSpeciesMessage(qint64 code);
// A name typed for code 0, "Missingno" or "MissingNo.", and what refuses it.
bool IsMissingnoName(const QString& name);
QString MissingnoMessage(const QString& given);

} // namespace corvessa
