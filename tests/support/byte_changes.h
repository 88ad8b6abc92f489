#pragma once

#include "tables/table_edits.h"

#include <QByteArray>
#include <vector>

// bytes with each change's After put in, grown where a change lies past their end.
inline QByteArray WithChanges(QByteArray bytes, const std::vector<corvessa::ByteChange>& changes) {
    for (const corvessa::ByteChange& change : changes) {
        if (change.Offset >= bytes.size())
            bytes.resize(change.Offset + 1);
        bytes[change.Offset] = char(change.After);
    }
    return bytes;
}
