// libFuzzer target: the input is a randomizer settings string, as --settings takes it. It is
// refused with a CoreError, or it gives settings that pass their own check and whose text reads
// back as the same settings, and writes the same text again.
#include "core_error.h"
#include "randomize_settings.h"
#include "species/species_set.h"
#include "species/species_table.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace corvessa;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void CheckSettings(const RandomizeSettings& settings) {
    try {
        settings.Check();
    } catch (const CoreError&) {
        Check(false, "settings read that fail their own check");
    }
    Check(settings.LevelPercent >= 0 && settings.LevelPercent <= 100, "levels");
    Check(std::is_sorted(settings.Banned.begin(), settings.Banned.end()) &&
              std::adjacent_find(settings.Banned.begin(), settings.Banned.end()) ==
                  settings.Banned.end(),
          "the bans ascending, without repeats");
    // A hack may number up to MaxSpeciesCodes species, so the bans reach that far.
    for (int dex : settings.Banned)
        Check(dex >= 1 && dex <= MaxSpeciesCodes, "a ban of no species");
    const QString text = settings.Text();
    RandomizeSettings again;
    try {
        again = RandomizeSettings::FromText(text);
    } catch (const CoreError&) {
        Check(false, "the settings' own text refused");
    }
    Check(again == settings, "the settings' text reads back as other settings");
    Check(again.Text() == text, "the settings' text written twice differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        CheckSettings(RandomizeSettings::FromText(text));
    } catch (const CoreError&) {
        // Refused, with a message: what a user who mistyped gets.
    }
    // The species names that ban= takes, alone.
    try {
        const int dex = ParseSpecies(text);
        Check(dex >= 0 && dex < SpeciesCount, "a species out of range");
    } catch (const CoreError&) {
    }
    return 0;
}
