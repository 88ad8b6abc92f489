/*
 * Parses an RGBDS symbol file into a compact index of its ROM labels and answers lookups by name
 * and by offset. Parse splits the text into lines and keeps each line ParseLine accepts as an
 * offset plus a slice of the shared text. It then builds the open-addressing table in Slots,
 * dropping repeated names, and builds the ByOffset order only when offsets are out of order.
 * Offset probes Slots through SlotOf, and LabelsAt binary-searches Labels or ByOffset. Read bounds
 * the file's size before Parse sees it.
 */
#include "layout/symbol_file.h"

#include "core_error.h"
#include "layout/banks.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <algorithm>

namespace corvessa {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads 1 to maxDigits hex digits at line[at...]; the value, or none.
std::optional<int> HexField(QByteArrayView line, qsizetype& at, int minDigits, int maxDigits) {
    int value = 0;
    int digits = 0;
    // Stops at the first non-digit or after maxDigits digits: "03:4eeb" read from 0 with up to 4
    // digits gives 3 and leaves at on the ':'.
    while (at < line.size() && digits < maxDigits && HexDigit(line[at]) >= 0) {
        value = value * 16 + HexDigit(line[at]);
        ++at;
        ++digits;
    }
    if (digits < minDigits)
        return std::nullopt;
    return value;
}

bool LabelChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '@' || c == '#' || c == '$';
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

struct Entry {
    qint32 Offset;
    QByteArrayView Label;
};

// "BB:AAAA Label", optionally followed by blanks and a comment; anything else is none.
std::optional<Entry> ParseLine(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() && Blank(line[at]))
        ++at;
    const std::optional<int> bank = HexField(line, at, 1, 4);
    // The bank takes 1 to 4 digits and must be followed directly by ':'.
    if (!bank || at >= line.size() || line[at] != ':')
        return std::nullopt;
    ++at;
    // The address takes exactly four digits and needs a blank after it, so "03:4eeb" must be
    // followed by whitespace before the label.
    const std::optional<int> address = HexField(line, at, 4, 4);
    if (!address || at >= line.size() || !Blank(line[at]))
        return std::nullopt;
    while (at < line.size() && Blank(line[at]))
        ++at;
    const qsizetype start = at;
    while (at < line.size() && LabelChar(line[at]))
        ++at;
    // An empty label, or one followed by anything but a blank or ';', drops the line: "03:4eeb
    // Foo!" gives none.
    if (at == start || (at < line.size() && !Blank(line[at]) && line[at] != ';'))
        return std::nullopt;
    // A bank:address that RomOffsetFor gives no file offset for drops the line.
    const std::optional<qint32> offset = RomOffsetFor(*bank, *address);
    if (!offset)
        return std::nullopt;
    return Entry{*offset, line.sliced(start, at - start)};
}

} // namespace

SymbolFile SymbolFile::Parse(const QByteArray& text) {
    SymbolFile file;
    // Shared, not copied: the labels are pieces of these bytes.
    file.Text = text;
    const QByteArrayView all(file.Text);
    // A line is some 25 bytes: room for them all is reserved, and only what is used touched.
    file.Labels.reserve(size_t(all.size() / 12 + 1));
    QByteArrayView rest = all;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        // A last line without a newline is still parsed; a trailing newline leaves rest empty and
        // ends the loop.
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (const std::optional<Entry> entry = ParseLine(line))
            file.Labels.push_back({entry->Offset, qint32(entry->Label.data() - all.data()),
                                   qint32(entry->Label.size())});
    }
    // At most three quarters full.
    size_t size = 16;
    // Doubles from 16 until 4 × labels ≤ 3 × size: 100 labels give 256 slots. The size stays a
    // power of two for SlotOf's mask, and some slots always stay empty so its probe ends.
    while (size * 3 < file.Labels.size() * 4)
        size *= 2;
    file.Slots.assign(size, 0);
    // The first line of a label counts: later ones are dropped, and the rest close up.
    size_t kept = 0;
    for (size_t i = 0; i < file.Labels.size(); ++i) {
        // Slots only point at positions below kept, and kept never passes i, so the compaction
        // below never overwrites a name that SlotOf still compares against.
        const size_t slot = file.SlotOf(file.NameOf(file.Labels[i]));
        if (file.Slots[slot] != 0)
            continue;
        file.Labels[kept] = file.Labels[i];
        // Index + 1, so that 0 can mean an empty slot.
        file.Slots[slot] = qint32(++kept);
    }
    file.Labels.resize(kept);
    const auto byOffset = [&file](qint32 a, qint32 b) {
        const qint32 x = file.Labels[size_t(a)].Offset;
        const qint32 y = file.Labels[size_t(b)].Offset;
        // Ties go by index, so labels at one offset keep the file's order although std::sort is
        // not stable.
        return x != y ? x < y : a < b;
    };
    const auto offsetOrder = [](const Label& a, const Label& b) { return a.Offset < b.Offset; };
    if (!std::is_sorted(file.Labels.begin(), file.Labels.end(), offsetOrder)) {
        file.ByOffset.resize(kept);
        for (size_t i = 0; i < kept; ++i)
            file.ByOffset[i] = qint32(i);
        std::sort(file.ByOffset.begin(), file.ByOffset.end(), byOffset);
    }
    return file;
}

size_t SymbolFile::SlotOf(QByteArrayView name) const {
    const size_t mask = Slots.size() - 1;
    // Linear probing from the masked hash, wrapping at the end of Slots.
    for (size_t slot = qHash(name) & mask;; slot = (slot + 1) & mask) {
        const qint32 held = Slots[slot];
        if (held == 0 || NameOf(Labels[size_t(held - 1)]) == name)
            return slot;
    }
}

SymbolFile SymbolFile::Read(const QString& fileName) {
    const QString unable = QStringLiteral("Unable to open file \"%1\"").arg(fileName);
    if (fileName.isEmpty() || QFileInfo(fileName).isDir())
        throw CoreError(unable, fileName, QStringLiteral("not a file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CoreError(unable, fileName, file.errorString());
    // Reads one byte past the limit, so exactly 16 MiB passes and anything longer is caught
    // without reading it all.
    const QByteArray text = file.read(MaxSymbolFileLength + 1);
    if (text.size() > MaxSymbolFileLength)
        throw CoreError(QStringLiteral("The symbol file is longer than 16 MiB, more than any "
                                       "build writes"),
                        fileName);
    return Parse(text);
}

std::optional<qint32> SymbolFile::Offset(const QString& label) const {
    // A default SymbolFile has no slots, and SlotOf's mask needs at least one.
    if (Slots.empty())
        return std::nullopt;
    // No label holds a character outside Latin-1, or the '?' that such a one becomes.
    const QByteArray name = label.toLatin1();
    const qint32 held = Slots[SlotOf(name)];
    return held == 0 ? std::nullopt : std::optional<qint32>(Labels[size_t(held - 1)].Offset);
}

QStringList SymbolFile::LabelsAt(qint32 offset) const {
    QStringList labels;
    if (ByOffset.empty()) {
        // Labels is in offset order here, which is when ByOffset was left empty, so this finds the
        // first label at or past offset.
        auto it = std::partition_point(Labels.begin(), Labels.end(),
                                       [&](const Label& l) { return l.Offset < offset; });
        for (; it != Labels.end() && it->Offset == offset; ++it)
            labels.append(QString::fromLatin1(NameOf(*it)));
        return labels;
    }
    auto it = std::partition_point(ByOffset.begin(), ByOffset.end(),
                                   [&](qint32 i) { return Labels[size_t(i)].Offset < offset; });
    for (; it != ByOffset.end() && Labels[size_t(*it)].Offset == offset; ++it)
        labels.append(QString::fromLatin1(NameOf(Labels[size_t(*it)])));
    return labels;
}

QString SymbolFileBeside(const QString& romFile) {
    const QFileInfo info(romFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must be past the first character, so ".hidden" keeps its whole name and gives
    // ".hidden.sym".
    const QString base = dot > 0 ? name.left(dot) : name;
    // Everything before the file name, separator included, as the caller wrote it.
    const QString folder = romFile.left(romFile.size() - name.size());
    return folder + base + QStringLiteral(".sym");
}

} // namespace corvessa
