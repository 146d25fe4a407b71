#include "exchange/xls/SafeFile.h"

#include "core/Exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

std::string Reason(int err) { return std::strerror(err); }

}  // namespace

TSafeFile::TSafeFile(std::string target) : target_(std::move(target)) {
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw EFCreateError("Cannot create file \"" + target_ + "\". " + Reason(EISDIR));
    // The temporary name lives in the target's folder so the final rename never crosses a
    // file system.
    std::string pattern = target_ + ".XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) throw EFCreateError("Cannot create file \"" + target_ + "\". " + Reason(errno));
    // mkstemp makes the file private; the workbook gets the old file's mode or the usual one.
    ::fchmod(fd_, exists ? (st.st_mode & 07777) : 0644);
    temp_ = std::move(pattern);
}

TSafeFile::~TSafeFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void TSafeFile::Write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EWriteError("Stream write error: " + Reason(n < 0 ? errno : ENOSPC));
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void TSafeFile::Commit() {
    if (::fsync(fd_) != 0) throw EWriteError("Stream write error: " + Reason(errno));
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) throw EWriteError("Stream write error: " + Reason(errno));
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw EFCreateError("Cannot create file \"" + target_ + "\". " + Reason(errno));
    temp_.clear();
}

}  // namespace lurax
