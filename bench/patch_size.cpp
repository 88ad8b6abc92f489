/*
 * Measures how large BPS patches come out, against IPS patches, for three changes to the same
 * image: one edited slot, a seed-1 randomization, and the image doubled in size with zeros. Each
 * figure is in bytes, and only the growth figure is given a goal.
 */
#include "bench_fixture.h"
#include "bps.h"
#include "ips.h"
#include "measures.h"
#include "randomizer.h"
#include "rom/rom_image.h"
#include "species/species_table.h"

using namespace corvessa;

namespace {

// The one-slot edit of the README's worked example: Route 1's land rate to 30 and its slot 1
// to a level 4 Pikachu.
QByteArray OneSlotEdit(const QByteArray& image) {
    // The writes below put the rate at the block's first byte and slot 1's level and species at
    // offsets 3 and 4. The species byte is the image's id from SpeciesIds at index 25, not 25
    // itself.
    const qint32 block = BenchLandTable(12);
    QByteArray edited = image;
    edited[block] = char(30);
    edited[block + 3] = char(4);
    edited[block + 4] = char(SpeciesIds[25]);
    return edited;
}

Figure Sizes(const QString& change, const QByteArray& source, const QByteArray& target) {
    return {QStringLiteral("BPS patch size, %1").arg(change),
            double(CreateBps(source, target).size()),
            "IPS patch of the same change",
            double(CreateIps(source, target).size()),
            "bytes",
            std::nullopt};
}

} // namespace

QList<Figure> PatchSizes(const QByteArray& image) {
    RomImage rom;
    rom.SetData(image);
    // Randomize works on a RomImage, so the bytes are loaded into one first. Only the resulting
    // image's bytes are compared.
    const QByteArray randomized = Randomize(rom, 1, RandomizeSettings()).Image.Data();
    Figure growth = Sizes(QStringLiteral("1 MiB grown by 1 MiB of zeros"), image,
                          image + QByteArray(image.size(), '\0'));
    growth.Goal = 1.0;
    return {Sizes(QStringLiteral("one-slot edit"), image, OneSlotEdit(image)),
            Sizes(QStringLiteral("randomized, seed 1"), image, randomized), growth};
}
