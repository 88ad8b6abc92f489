// libFuzzer target: the input is a changes file, as `apply` reads it, applied to a cartridge
// laid out as Red's with tables on a few maps, water, a shared block and the rods. It is
// refused with a ChangeError, or it changes only bytes of the tables, says each one it
// changes, and applied again changes nothing. The duplicate-key scanner finds none in what
// QJsonDocument writes back, and finds the one key that is given twice in it.
#include "apply_changes.h"
#include "cli_error.h"
#include "json_reading.h"
#include "rod_fixture.h"
#include "tables/image_tables.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace corvessa;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Route 1 with land and water, Route 2 with land only, Route 3 with water only, Route 4
// sharing Route 1's block, and the rods of the US cartridge.
const RomImage& Cartridge() {
    static const RomImage image = [] {
        RomBuilder rom('R', 0x10000);
        rods::PutRedBlueRods(rom);
        constexpr qint32 data = 0xD0DF;
        rom.Pointer(12, data).Block(data, 25, FullSlots()).Block(data + 21, 5, FullSlots());
        rom.Pointer(13, data + 42).Block(data + 42, 15, FullSlots());
        rom.Pointer(14, data + 63).Block(data + 64, 3, {{20, 0x25}, {25, 0x08}});
        rom.Pointer(15, data);
        return rom.Image();
    }();
    return image;
}

// Every byte an apply may write: the land and water tables and every rod entry.
std::vector<bool> TableBytes(const RomImage& image) {
    const ImageTables tables = ReadImageTables(image);
    std::vector<bool> mask(size_t(image.Length()), false);
    for (const EncounterTable& table : tables.Tables) {
        if (!IsRod(table.Kind)) {
            std::fill_n(mask.begin() + table.Offset, MaxBlockSize, true);
            continue;
        }
        for (int i = 0; i < table.Slots; ++i) {
            mask[size_t(table.LevelAt[size_t(i)])] = true;
            mask[size_t(table.SpeciesAt[size_t(i)])] = true;
        }
    }
    return mask;
}

void CheckApplied(const RomImage& image, const QByteArray& text, ApplyOptions options) {
    static const std::vector<bool> tables = TableBytes(Cartridge());
    AppliedChanges applied;
    try {
        applied = ApplyChanges(image, text, options);
    } catch (const ChangeError&) {
        return; // refused: nothing was written
    }
    Check(applied.Image.Length() == image.Length(), "an apply changed the image's length");
    qsizetype said = 0;
    for (const ByteChange& change : applied.Bytes) {
        Check(change.Offset >= 0 && change.Offset < image.Length(), "a change past the image");
        Check(tables[size_t(change.Offset)], "a change outside every table");
        Check(change.Before == quint8(image.Data()[change.Offset]), "a change's old byte");
        Check(change.After == quint8(applied.Image.Data()[change.Offset]), "a change's new byte");
        Check(change.Before != change.After, "a change that changes nothing");
        ++said;
    }
    qsizetype differing = 0;
    for (qsizetype i = 0; i < image.Length(); ++i)
        differing += image.Data()[i] != applied.Image.Data()[i];
    Check(differing == said, "a byte changed that no change names");
    try {
        Check(ApplyChanges(applied.Image, text, options).Bytes.empty(),
              "changes applied twice change more");
    } catch (const ChangeError&) {
        Check(false, "changes applied once are refused the second time");
    }
}

// The key scanner: nothing in Qt's own text, and the first key of the top object when it is
// written twice there.
void CheckDuplicateKeys(const QByteArray& text) {
    (void)DuplicateKeys(text); // whatever the text, it only stops
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isNull())
        return;
    const QByteArray compact = document.toJson(QJsonDocument::Compact);
    Check(DuplicateKeys(compact).isEmpty(), "a duplicate key in compact JSON");
    Check(DuplicateKeys(document.toJson(QJsonDocument::Indented)).isEmpty(),
          "a duplicate key in indented JSON");
    if (!document.isObject() || document.object().isEmpty())
        return;
    // {"k":v,... becomes {"k":v,"k":v,...: the member is its text up to the first comma or
    // brace at depth 1, found by Qt's own writing of it alone.
    const QJsonObject object = document.object();
    const QString key = object.begin().key();
    const QByteArray single =
        QJsonDocument(QJsonObject{{key, object.begin().value()}}).toJson(QJsonDocument::Compact);
    const QByteArray member = single.mid(1, single.size() - 2);
    Check(compact.startsWith('{' + member), "Qt writes its first key first");
    const QByteArray doubled = '{' + member + ',' + compact.mid(1);
    const QStringList found = DuplicateKeys(doubled);
    Check(found.size() == 1 &&
              found.front() == QStringLiteral("the key \"%1\" is given more than once").arg(key),
          "a key given twice not found");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckDuplicateKeys(text);
    // Forced or not, by the input's first byte: both must keep to the tables.
    CheckApplied(Cartridge(), text, ApplyOptions{size > 0 && (data[0] & 1)});
    return 0;
}
