#pragma once

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// While alive, a tmpfs of size bytes is mounted on dir: a disk that really runs out of room.
// Mounting needs root; where it is not allowed, Mounted() is false and Error() says why.
class TmpfsMount {
  public:
    TmpfsMount(const QString& dir, qint64 size) : Dir(dir.toLocal8Bit()) {
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
        if (::mount("corvessa-test", Dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) == 0)
            IsMounted = true;
        else
            Reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TmpfsMount() {
        if (IsMounted)
            ::umount2(Dir.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return IsMounted; }
    QString Error() const { return Reason; }

  private:
    QByteArray Dir;
    bool IsMounted = false;
    QString Reason;
};
