/*
 * Small text helpers the command-line output shares: species labels, padding to terminal columns,
 * the game's label, map numbers read from arguments, and UTF-8 bytes written past a text stream's
 * encoder. Each function stands alone and keeps no state between calls.
 */
#include "cli_text.h"

#include "cli_error.h"
#include "layout/pointer_table.h"
#include "maps/map_table.h"
#include "rom/rom_image.h"
#include "species/species_names.h"
#include "species/species_table.h"

#include <QIODevice>
#include <QTextStream>

namespace corvessa {

QString SpeciesLabel(const SpeciesNameTable& names, quint8 code) {
    // IndexOf gives no index for a code without a species, and the label then falls back to the
    // code's number.
    const std::optional<int> index = names.IndexOf(code);
    return index ? names.Name(*index) : QStringLiteral("code %1 (no species)").arg(code);
}

namespace {

// East Asian wide and full-width characters, as terminals draw them.
bool IsWide(char32_t c) {
    // A code point in these ranges takes two terminal columns; 0x303F is cut out of the second
    // range, so it counts as one.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

} // namespace

QString PaddedToColumns(const QString& text, int columns) {
    int used = 0;
    // toUcs4 makes a character outside the BMP count once, not as its two UTF-16 units. For
    // example, three kana padded to 10 columns use 6 and get 4 spaces.
    for (const char32_t c : text.toUcs4())
        used += IsWide(c) ? 2 : 1;
    // Text already as wide as columns, or wider, comes back as it is and is never cut.
    return used >= columns ? text : text + QString(columns - used, u' ');
}

QString GameText(const QString& gameName) {
    return gameName.isEmpty() ? QStringLiteral("not recognised") : gameName;
}

quint8 ParseMapNumber(const QString& text) {
    bool ok = false;
    // With base 10, "012" reads as 12 and "0x1" is refused.
    const int map = text.toInt(&ok, 10);
    if (!ok || map < 0 || map >= MapCount)
        throw UsageError(QStringLiteral("Map number \"%1\" is not between 0 and %2")
                             .arg(text)
                             .arg(MapCount - 1));
    return quint8(map);
}

void WriteUtf8(QTextStream& out, QByteArrayView utf8) {
    QIODevice* device = out.device();
    // A stream with no device, such as one on a string, gets the bytes decoded and appended as
    // text instead.
    if (!device) {
        out << QString::fromUtf8(utf8);
        return;
    }
    // Flushing first sends the text out still holds in its buffer ahead of the raw bytes, so the
    // output keeps its order.
    out.flush();
    // The raw write is skipped once the stream has failed. A short write sets WriteFailed, so a
    // caller that checks out.status() sees it.
    if (out.status() == QTextStream::Ok && device->write(utf8.data(), utf8.size()) != utf8.size())
        out.setStatus(QTextStream::WriteFailed);
}

} // namespace corvessa
