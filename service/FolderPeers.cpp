/*
 * Counts the live processes sharing a folder by testing file locks. The constructor creates and
 * locks a file, and fd_ holds that lock until the destructor. The system releases a lock when its
 * process ends, even by a crash, so Scan can tell a leftover file from a live one. Count reuses
 * the last result for a second, under the mutex.
 */
#include "FolderPeers.h"

#include "Sessions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace lurax::service {
namespace {

constexpr const char* kPrefix = ".process-";

}  // namespace

TFolderPeers::TFolderPeers(std::string folder) : folder_(std::move(folder)) {
    // Locked before it takes its counted name: another process never sees the file unlocked
    // and takes it for a dead one's.
    const std::string name = kPrefix + RandomHex(8);
    // Becomes ".new-process-...", which lacks the prefix Scan looks for.
    const std::string partial = folder_ + "/.new-" + name.substr(1);
    fd_ = open(partial.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    std::error_code ec;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        close(fd_);
        fd_ = -1;
        std::filesystem::remove(partial, ec);
        return;
    }
    // The lock belongs to the open file, not its name, so it survives the rename.
    std::filesystem::rename(partial, folder_ + "/" + name, ec);
    if (!ec) own_ = name;
    Scan();
}

TFolderPeers::~TFolderPeers() {
    std::error_code ec;
    if (!own_.empty()) std::filesystem::remove(folder_ + "/" + own_, ec);
    if (fd_ >= 0) close(fd_);
}

int TFolderPeers::Scan() {
    // Starts at 1 for this process, whose own file is skipped below.
    int count = 1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0 || name == own_) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Shared, so two processes probing the same leftover file do not mistake each other for
        // its owner.
        if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
            std::error_code gone;
            std::filesystem::remove(entry.path(), gone);  // its process ended
        } else if (errno == EWOULDBLOCK) {
            ++count;
        }
        close(fd);
    }
    return count;
}

int TFolderPeers::Count() {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now - counted_ >= std::chrono::seconds(1)) {
        count_ = Scan();
        counted_ = now;
    }
    return count_;
}

}  // namespace lurax::service
