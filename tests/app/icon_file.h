// Reads the directory of a Windows icon file (.ico): the header and one entry per image.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

struct IconDirectory {
    struct Entry {
        int Width = 0; // the stored byte, where 0 stands for 256
        int Height = 0;
        int Colors = 0;
        int Reserved = 0;
        int Planes = 0;
        int BitCount = 0;
        qint64 Bytes = 0;
        qint64 Offset = 0;
    };
    int Reserved = -1;
    int Type = -1;
    QList<Entry> Entries;
};

inline quint16 ReadWord(const QByteArray& bytes, qint64 at) {
    return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

inline quint32 ReadDword(const QByteArray& bytes, qint64 at) {
    return at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

// Stops at the end of the bytes, so a truncated file yields fewer entries than its count says.
inline IconDirectory ReadIconDirectory(const QByteArray& ico) {
    IconDirectory dir;
    if (ico.size() < 6)
        return dir;
    dir.Reserved = ReadWord(ico, 0);
    dir.Type = ReadWord(ico, 2);
    const int count = ReadWord(ico, 4);
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
        const qint64 at = 6 + 16 * i;
        IconDirectory::Entry e;
        e.Width = quint8(ico[at]);
        e.Height = quint8(ico[at + 1]);
        e.Colors = quint8(ico[at + 2]);
        e.Reserved = quint8(ico[at + 3]);
        e.Planes = ReadWord(ico, at + 4);
        e.BitCount = ReadWord(ico, at + 6);
        e.Bytes = ReadDword(ico, at + 8);
        e.Offset = ReadDword(ico, at + 12);
        dir.Entries.append(e);
    }
    return dir;
}

// The bytes of one image as the directory places them (empty when they lie outside the file).
inline QByteArray IconImageBytes(const QByteArray& ico, const IconDirectory::Entry& e) {
    if (e.Offset < 0 || e.Offset + e.Bytes > ico.size())
        return {};
    return ico.mid(e.Offset, e.Bytes);
}
