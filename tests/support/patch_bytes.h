#pragma once

#include "crc32.h"

#include <QByteArray>
#include <initializer_list>

// Bytes for hand-built patches and the images they apply to.
namespace patch_bytes {

inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

// No two neighbours alike, so that only the bytes a test sets form runs.
inline QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + (i >> 8)) % 251);
    return bytes;
}

inline QByteArray With(QByteArray bytes, qsizetype at, const QByteArray& put) {
    bytes.replace(at, put.size(), put);
    return bytes;
}

inline void PutLittleEndian(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
}

// A BPS number: 7 bits a byte, the high bit on the last, 1 taken off after each other byte.
inline QByteArray Number(quint64 value) {
    QByteArray out;
    for (;;) {
        const char low = char(value & 0x7F);
        value >>= 7;
        if (value == 0)
            return out.append(char(0x80 | low));
        out.append(low);
        --value;
    }
}

// A BPS body with its three CRCs: the given source and target CRCs, and its own.
inline QByteArray Sealed(QByteArray body, quint32 sourceCrc, quint32 targetCrc) {
    PutLittleEndian(body, sourceCrc);
    PutLittleEndian(body, targetCrc);
    PutLittleEndian(body, corvessa::Crc32(body));
    return body;
}

} // namespace patch_bytes
