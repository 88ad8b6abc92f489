#pragma once

#include "rom_builder.h"

#include <QByteArray>
#include <QString>
#include <QTest>

// Until the lock file names the process as its holder, as a command writes it once it holds
// the lock.
inline bool WaitForHolder(const QString& lockName, qint64 pid) {
    const QByteArray holder = QByteArray::number(pid) + '\n';
    for (int tries = 0; tries < 400; ++tries) {
        if (ReadFileBytes(lockName).startsWith(holder))
            return true;
        QTest::qWait(25);
    }
    return false;
}
