/*
 * Holds two fixed parallel tables of the cartridge species, both indexed by species index from 0
 * and both sized SpeciesCount. SpeciesNames gives each species its English name in mixed case,
 * with "(F)" and "(M)" for the signs. UsSpelling turns these into the capitalised spelling the
 * cartridges store. Because both arrays have a fixed size, a list with too few initializers still
 * compiles: the missing names become null pointers and the missing codes become zero. A species
 * must therefore be added at the same position in both lists.
 */
#include "species/species_table.h"

namespace corvessa {

// Entry k of SpeciesIds is the code of entry k of SpeciesNames; index 0 is no real species.
const std::array<const char*, SpeciesCount> SpeciesNames = {
    "Missingno",  "Bulbasaur",  "Ivysaur",    "Venusaur",   "Charmander", "Charmeleon",
    "Charizard",  "Squirtle",   "Wartortle",  "Blastoise",  "Caterpie",   "Metapod",
    "Butterfree", "Weedle",     "Kakuna",     "Beedrill",   "Pidgey",     "Pidgeotto",
    "Pidgeot",    "Rattata",    "Raticate",   "Spearow",    "Fearow",     "Ekans",
    "Arbok",      "Pikachu",    "Raichu",     "Sandshrew",  "Sandslash",  "Nidoran(F)",
    "Nidorina",   "Nidoqueen",  "Nidoran(M)", "Nidorino",   "Nidoking",   "Clefairy",
    "Clefable",   "Vulpix",     "Ninetales",  "Jigglypuff", "Wigglytuff", "Zubat",
    "Golbat",     "Oddish",     "Gloom",      "Vileplume",  "Paras",      "Parasect",
    "Venonat",    "Venomoth",   "Diglett",    "Dugtrio",    "Meowth",     "Persian",
    "Psyduck",    "Golduck",    "Mankey",     "Primeape",   "Growlithe",  "Arcanine",
    "Poliwag",    "Poliwhirl",  "Poliwrath",  "Abra",       "Kadabra",    "Alakazam",
    "Machop",     "Machoke",    "Machamp",    "Bellsprout", "Weepinbell", "Victreebel",
    "Tentacool",  "Tentacruel", "Geodude",    "Graveler",   "Golem",      "Ponyta",
    "Rapidash",   "Slowpoke",   "Slowbro",    "Magnemite",  "Magneton",   "Farfetch'd",
    "Doduo",      "Dodrio",     "Seel",       "Dewgong",    "Grimer",     "Muk",
    "Shellder",   "Cloyster",   "Gastly",     "Haunter",    "Gengar",     "Onix",
    "Drowzee",    "Hypno",      "Krabby",     "Kingler",    "Voltorb",    "Electrode",
    "Exeggcute",  "Exeggutor",  "Cubone",     "Marowak",    "Hitmonlee",  "Hitmonchan",
    "Lickitung",  "Koffing",    "Weezing",    "Rhyhorn",    "Rhydon",     "Chansey",
    "Tangela",    "Kangaskhan", "Horsea",     "Seadra",     "Goldeen",    "Seaking",
    "Staryu",     "Starmie",    "Mr. Mime",   "Scyther",    "Jynx",       "Electabuzz",
    "Magmar",     "Pinsir",     "Tauros",     "Magikarp",   "Gyarados",   "Lapras",
    "Ditto",      "Eevee",      "Vaporeon",   "Jolteon",    "Flareon",    "Porygon",
    "Omanyte",    "Omastar",    "Kabuto",     "Kabutops",   "Aerodactyl", "Snorlax",
    "Articuno",   "Zapdos",     "Moltres",    "Dratini",    "Dragonair",  "Dragonite",
    "Mewtwo",     "Mew",
};

// The codes are one byte each and not ordered by index: index 1 has 0x99 and index 2 has 0x09, so
// finding the index for a code takes a search or an inverse table.
const std::array<quint8, SpeciesCount> SpeciesIds = {
    0x00, 0x99, 0x09, 0x9A, 0xB0, 0xB2, 0xB4, 0xB1, 0xB3, 0x1C, 0x7B, 0x7C, 0x7D, 0x70, 0x71, 0x72,
    0x24, 0x96, 0x97, 0xA5, 0xA6, 0x05, 0x23, 0x6C, 0x2D, 0x54, 0x55, 0x60, 0x61, 0x0F, 0xA8, 0x10,
    0x03, 0xA7, 0x07, 0x04, 0x8E, 0x52, 0x53, 0x64, 0x65, 0x6B, 0x82, 0xB9, 0xBA, 0xBB, 0x6D, 0x2E,
    0x41, 0x77, 0x3B, 0x76, 0x4D, 0x90, 0x2F, 0x80, 0x39, 0x75, 0x21, 0x14, 0x47, 0x6E, 0x6F, 0x94,
    0x26, 0x95, 0x6A, 0x29, 0x7E, 0xBC, 0xBD, 0xBE, 0x18, 0x9B, 0xA9, 0x27, 0x31, 0xA3, 0xA4, 0x25,
    0x08, 0xAD, 0x36, 0x40, 0x46, 0x74, 0x3A, 0x78, 0x0D, 0x88, 0x17, 0x8B, 0x19, 0x93, 0x0E, 0x22,
    0x30, 0x81, 0x4E, 0x8A, 0x06, 0x8D, 0x0C, 0x0A, 0x11, 0x91, 0x2B, 0x2C, 0x0B, 0x37, 0x8F, 0x12,
    0x01, 0x28, 0x1E, 0x02, 0x5C, 0x5D, 0x9D, 0x9E, 0x1B, 0x98, 0x2A, 0x1A, 0x48, 0x35, 0x33, 0x1D,
    0x3C, 0x85, 0x16, 0x13, 0x4C, 0x66, 0x69, 0x68, 0x67, 0xAA, 0x62, 0x63, 0x5A, 0x5B, 0xAB, 0x84,
    0x4A, 0x4B, 0x49, 0x58, 0x59, 0x42, 0x83, 0x15,
};
} // namespace corvessa
