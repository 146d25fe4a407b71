#include "platform/TempSlots.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::platform {

namespace {

void SetFailed(std::string* failedPath, const std::string& path) {
    if (failedPath) *failedPath = path;
}

// Removes a folder tree without following links (remove_all removes a link, never its
// target); files made read-only by a user stay removable because the folder is ours.
bool RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    struct stat st {};
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

std::string SlotFolderName(int n) { return "LURTMP" + std::to_string(n); }
std::string SlotLockName(int n) { return SlotFolderName(n) + ".lock"; }

TempSlot::~TempSlot() { Release(); }

// Locks the slot's lock file. A copy that gives its slot up unlinks the file while it still
// holds the lock, so after locking we check that the path still names the file we hold;
// if not, the lock is worthless and we try again on the new file.
bool TempSlot::LockSlot(const std::string& lockPath) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return false;
        }
        struct stat held {
        }, named{};
        if (fstat(fd, &held) == 0 && lstat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino && S_ISREG(held.st_mode)) {
            lockFd_ = fd;
            lockPath_ = lockPath;
            return true;
        }
        close(fd);
    }
    return false;
}

SlotError TempSlot::Take(const std::string& base, std::string* failedPath) {
    Release();
    for (int n = 0; n < kLiczbaSlotow; ++n) {
        if (!LockSlot(base + SlotLockName(n))) continue;
        const std::string folder = base + SlotFolderName(n);
        if (!RemoveTree(folder)) {  // a stale folder that will not go: try the next slot
            Unlock();
            continue;
        }
        const SlotError e = MakeFolder(base, n, failedPath);
        if (e != SlotError::None) {
            RemoveTree(folder);
            Unlock();
            return e;
        }
        return SlotError::None;
    }
    return SlotError::TooMany;
}

SlotError TempSlot::MakeFolder(const std::string& base, int n, std::string* failedPath) {
    const std::string folder = base + SlotFolderName(n) + "/";
    if (mkdir(folder.c_str(), 0700) != 0) {
        SetFailed(failedPath, folder);
        return SlotError::Folder;
    }
    const std::string data = folder + "KAL1/";
    if (mkdir(data.c_str(), 0700) != 0) {
        SetFailed(failedPath, data);
        return SlotError::DataFolder;
    }
    const std::string lockTmp = folder + "lock.tmp";
    lockTmpFd_ = open(lockTmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockTmpFd_ < 0) {
        SetFailed(failedPath, lockTmp);
        return SlotError::LockFile;
    }
    number_ = n;
    folder_ = folder;
    return SlotError::None;
}

void TempSlot::Unlock() {
    if (lockFd_ < 0) return;
    unlink(lockPath_.c_str());  // while still locked: see LockSlot
    close(lockFd_);
    lockFd_ = -1;
    lockPath_.clear();
}

void TempSlot::Release() {
    if (lockTmpFd_ >= 0) {
        close(lockTmpFd_);
        lockTmpFd_ = -1;
    }
    if (!folder_.empty()) RemoveTree(folder_);
    folder_.clear();
    number_ = -1;
    Unlock();
}

}  // namespace lurax::platform
