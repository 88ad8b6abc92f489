/*
 * For each banned Pokédex number, counts the slots of undrawn tables that still hold it, grouped
 * by table kind, and writes one sentence with those counts. A banned species found in no slot gets
 * no line.
 */
#include "ban_notes.h"

#include "species/species_names.h"
#include "species/species_table.h"

#include <map>

namespace corvessa {

QStringList BannedStaying(const std::vector<WildTable>& undrawn, const std::vector<int>& banned,
                          const SpeciesNameTable& names) {
    QStringList notes;
    for (const int dex : banned) {
        std::map<int, int> slotsByKind; // by TableKind, in its order
        int total = 0;
        for (const WildTable& table : undrawn) {
            for (int i = 0; i < table.Slots; ++i) {
                // A slot counts when names.IndexOf maps its species to dex.
                if (names.IndexOf(table.Block.Slot(i).Species) == dex) {
                    ++slotsByKind[int(table.Kind)];
                    ++total;
                }
            }
        }
        if (total == 0)
            continue;
        QStringList counts;
        for (const auto& [kind, count] : slotsByKind)
            counts << QStringLiteral("%1 %2").arg(count).arg(KindName(TableKind(kind)));
        // total > 0 means counts has at least one entry. One kind reads "6 Super Rod", two read
        // "30 water and 6 Super Rod", and three put a comma between the first two.
        const QString last = counts.takeLast();
        const QString where =
            counts.isEmpty() ? last
                             : counts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        notes << QStringLiteral("%1 stays in %2 %3")
                     .arg(names.Name(dex), where,
                          total == 1 ? QStringLiteral("slot") : QStringLiteral("slots"));
    }
    return notes;
}

} // namespace corvessa
