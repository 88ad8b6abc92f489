#pragma once

#include "rom/rom_image.h"
#include "tables/table_edits.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvessa {

struct ApplyOptions {
    bool Force = false; // apply to an image whose game, pointers or offsets do not fit
};

struct AppliedChanges {
    RomImage Image;                // the image with the changes committed
    std::vector<ByteChange> Bytes; // every byte that differs from the original, by offset
    QStringList Notes;             // each map not listed whose tables change too
};

// Checks the whole changes document against image, then commits the changed maps into a copy.
// Touches no file. Throws ChangeError, naming each map and field at fault.
AppliedChanges ApplyChanges(const RomImage& image, const QJsonDocument& changes,
                            ApplyOptions options = {});
// The same for the document's text; text that is no JSON, or gives a key twice in one object,
// is a ChangeError too.
AppliedChanges ApplyChanges(const RomImage& image, const QByteArray& changesJson,
                            ApplyOptions options = {});

// One line per byte: "$D0E0 36 165", old and new in decimal, "-" for a byte the image lacked.
QString ByteChangesText(const std::vector<ByteChange>& bytes);

} // namespace corvessa
