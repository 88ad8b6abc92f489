#include "layout/symbol_file.h"

#include "core_error.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace corvessa {

namespace {

constexpr int BankSize = 0x4000;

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
    if (!bank || at >= line.size() || line[at] != ':')
        return std::nullopt;
    ++at;
    const std::optional<int> address = HexField(line, at, 4, 4);
    if (!address || at >= line.size() || !Blank(line[at]))
        return std::nullopt;
    while (at < line.size() && Blank(line[at]))
        ++at;
    const qsizetype start = at;
    while (at < line.size() && LabelChar(line[at]))
        ++at;
    if (at == start || (at < line.size() && !Blank(line[at]) && line[at] != ';'))
        return std::nullopt;
    const std::optional<qint32> offset = RomOffsetFor(*bank, *address);
    if (!offset)
        return std::nullopt;
    return Entry{*offset, line.sliced(start, at - start)};
}

} // namespace

std::optional<qint32> RomOffsetFor(int bank, int address) {
    if (bank < 0 || address < 0)
        return std::nullopt;
    if (bank == 0)
        return address < BankSize ? std::optional<qint32>(address) : std::nullopt;
    if (address < BankSize || address >= 2 * BankSize)
        return std::nullopt;
    return qint32(bank) * BankSize + address - BankSize;
}

SymbolFile SymbolFile::Parse(const QByteArray& text) {
    SymbolFile file;
    // Shared, not copied: the labels are views of these bytes.
    file.Text = text;
    const qsizetype lines = file.Text.count('\n') + 1;
    file.Labels.reserve(size_t(lines));
    file.ByOffset.reserve(size_t(lines));
    file.Names.reserve(lines);
    QByteArrayView rest(file.Text);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        const std::optional<Entry> entry = ParseLine(line);
        if (!entry)
            continue;
        const qint32 index = qint32(file.Labels.size());
        // The first line of a label counts: a later one adds no key.
        const qsizetype known = file.Names.size();
        qint32& named = file.Names[entry->Label];
        if (file.Names.size() == known)
            continue;
        named = index;
        file.Labels.push_back({entry->Offset, entry->Label});
        file.ByOffset.push_back(index);
    }
    // A build's file lists its labels by bank and address already.
    const auto byOffset = [&file](qint32 a, qint32 b) {
        const qint32 x = file.Labels[size_t(a)].Offset;
        const qint32 y = file.Labels[size_t(b)].Offset;
        return x != y ? x < y : a < b;
    };
    if (!std::is_sorted(file.ByOffset.begin(), file.ByOffset.end(), byOffset))
        std::sort(file.ByOffset.begin(), file.ByOffset.end(), byOffset);
    return file;
}

SymbolFile SymbolFile::Read(const QString& fileName) {
    const QString unable = QStringLiteral("Unable to open file \"%1\"").arg(fileName);
    if (fileName.isEmpty() || QFileInfo(fileName).isDir())
        throw CoreError(unable, fileName, QStringLiteral("not a file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CoreError(unable, fileName, file.errorString());
    const QByteArray text = file.read(MaxSymbolFileLength + 1);
    if (text.size() > MaxSymbolFileLength)
        throw CoreError(QStringLiteral("The symbol file is longer than 16 MiB, more than any "
                                       "build writes"),
                        fileName);
    return Parse(text);
}

std::optional<qint32> SymbolFile::Offset(const QString& label) const {
    // No label holds a character outside Latin-1, or the '?' that such a one becomes.
    const QByteArray name = label.toLatin1();
    const auto it = Names.constFind(QByteArrayView(name));
    return it == Names.constEnd() ? std::nullopt
                                  : std::optional<qint32>(Labels[size_t(*it)].Offset);
}

QStringList SymbolFile::LabelsAt(qint32 offset) const {
    const auto first = std::partition_point(ByOffset.begin(), ByOffset.end(), [&](qint32 i) {
        return Labels[size_t(i)].Offset < offset;
    });
    QStringList labels;
    for (auto it = first; it != ByOffset.end() && Labels[size_t(*it)].Offset == offset; ++it)
        labels.append(QString::fromLatin1(Labels[size_t(*it)].Name));
    return labels;
}

QString SymbolFileBeside(const QString& romFile) {
    const QFileInfo info(romFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = romFile.left(romFile.size() - name.size());
    return folder + base + QStringLiteral(".sym");
}

} // namespace corvessa
