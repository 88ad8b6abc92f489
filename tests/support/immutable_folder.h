#pragma once

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// While alive, no file can be created in or removed from the folder, even by root, while the
// files in it can still be written: the immutable attribute, where the file system has it.
class ImmutableFolder {
  public:
    explicit ImmutableFolder(const QString& folder)
        : Fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY)) {
        int flags = 0;
        if (Fd < 0 || ::ioctl(Fd, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        flags |= FS_IMMUTABLE_FL;
        IsSet = ::ioctl(Fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder() {
        int flags = 0;
        if (IsSet && ::ioctl(Fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(Fd, FS_IOC_SETFLAGS, &flags);
        }
        if (Fd >= 0)
            ::close(Fd);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool Set() const { return IsSet; }

  private:
    int Fd = -1;
    bool IsSet = false;
};
