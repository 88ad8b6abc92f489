/*
 * Holds a ROM's bytes and keeps Game in step with them. Loading a file or setting data runs
 * DetectGame, which prefers a matched release and otherwise reads the title letter. ReadAt and
 * WriteAt give bounded byte access, and WriteAt grows the image when a write runs past its end.
 * Writing a file goes through the atomic save.
 */
#include "rom_image.h"

#include "core_error.h"
#include "save_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <new>

namespace corvessa {

namespace {

QString UnableToOpen(const QString& fileName) {
    return QStringLiteral("Unable to open file \"%1\"").arg(fileName);
}

QByteArray ReadWholeFile(const QString& fileName) {
    // QFile opens a directory for reading on some platforms; it is no ROM.
    if (fileName.isEmpty() || QFileInfo(fileName).isDir())
        throw CoreError(UnableToOpen(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CoreError(UnableToOpen(fileName));
    const qint64 size = file.size();
    // Anything larger is refused because ReadAt and WriteAt address the bytes with qint32 offsets.
    if (size > std::numeric_limits<qint32>::max())
        throw CoreError(QStringLiteral("Out of memory"));
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        throw CoreError(QStringLiteral("Out of memory"));
    }
    qint64 done = 0;
    // A read may return fewer bytes than asked, so the loop runs until size bytes are in. A count
    // of zero or less before then, as when the file shrinks during the read, is an error.
    while (done < size) {
        const qint64 got = file.read(bytes.data() + done, size - done);
        if (got <= 0)
            throw CoreError(QStringLiteral("Stream read error"));
        done += got;
    }
    return bytes;
}

} // namespace

QString GameForTitleLetter(quint8 letter) {
    switch (letter) {
    case 0x42:
        return QStringLiteral("Blue");
    case 0x52:
        return QStringLiteral("Red");
    case 0x59:
        return QStringLiteral("Yellow");
    default:
        return QString();
    }
}

void RomImage::LoadRomFile(const QString& fileName) {
    QByteArray bytes = ReadWholeFile(fileName);
    Bytes.swap(bytes);
    DetectGame();
}

void RomImage::WriteRomFile(const QString& fileName) const {
    SaveFileAtomically(fileName, Bytes);
}

void RomImage::SetData(const QByteArray& bytes) {
    Bytes = bytes;
    DetectGame();
}

void RomImage::DetectGame() {
    Detected = MatchRelease(Bytes);
    if (Detected) {
        Game = Detected->Game;
        return;
    }
    // An image without a title letter, or with one we do not know, keeps the game we had.
    quint8 letter = 0;
    // An image too short to reach TitleLetterOffset gives no letter and keeps the current Game.
    if (ReadAt(TitleLetterOffset, 1, &letter) != 1)
        return;
    const QString game = GameForTitleLetter(letter);
    if (!game.isEmpty())
        Game = game;
}

qint32 RomImage::ReadAt(qint32 offset, qint32 count, quint8* dest) const {
    if (offset < 0 || offset >= Length() || count <= 0)
        return 0;
    // Copies at most what remains: a 10-byte image read at offset 8 with count 5 gives 2 bytes.
    const qint32 n = std::min(count, Length() - offset);
    std::copy_n(Bytes.constData() + offset, n, reinterpret_cast<char*>(dest));
    return n;
}

void RomImage::WriteAt(qint32 offset, qint32 count, const quint8* source) {
    if (count <= 0 || offset < 0)
        return;
    // The end is summed in 64 bits so offset plus count cannot wrap. For example, writing 5 bytes
    // at offset 8 into a 10-byte image grows it to 13.
    const qint64 end = qint64(offset) + count;
    if (end > Length())
        Bytes.resize(qsizetype(end));
    std::copy_n(reinterpret_cast<const char*>(source), count, Bytes.data() + offset);
}

} // namespace corvessa
