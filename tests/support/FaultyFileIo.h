// File layers that fail the way real disks do, for the tests that prove a save never loses
// the old file: install one with `ScopedFileIo` around the operation. Any thread that the
// test owns.
#pragma once

#include "core/Classes.h"

#include <cerrno>
#include <fcntl.h>
#include <string>

namespace lurax::test {

// Every write fails as on a full disk, optionally only after `allowed` bytes went through.
class FullDiskIo : public PosixFileIo {
public:
    explicit FullDiskIo(std::int64_t allowed = 0) : allowed_(allowed) {}
    std::int64_t Write(int fd, const void* buffer, std::int64_t count) override {
        return Take(count) ? PosixFileIo::Write(fd, buffer, count) : -1;
    }
    std::int64_t WriteAt(int fd, const void* buffer, std::int64_t count, std::int64_t offset) override {
        return Take(count) ? PosixFileIo::WriteAt(fd, buffer, count, offset) : -1;
    }

private:
    bool Take(std::int64_t count) {
        if (count > allowed_) {
            errno = ENOSPC;
            return false;
        }
        allowed_ -= count;
        return true;
    }
    std::int64_t allowed_;
};

// Writes succeed, but flushing to the disk fails (a device error at fsync).
class FailingSyncIo : public PosixFileIo {
public:
    int Sync(int) override {
        errno = EIO;
        return -1;
    }
};

// Opening a file whose name contains `part` for writing fails as on a read-only medium.
class ReadOnlyIo : public PosixFileIo {
public:
    explicit ReadOnlyIo(std::string part) : part_(std::move(part)) {}
    int Open(const std::string& path, int flags, int mode) override {
        if ((flags & (O_WRONLY | O_RDWR)) && path.find(part_) != std::string::npos) {
            errno = EROFS;
            return -1;
        }
        return PosixFileIo::Open(path, flags, mode);
    }

private:
    std::string part_;
};

}  // namespace lurax::test
