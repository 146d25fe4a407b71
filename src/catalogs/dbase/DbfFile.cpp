/*
 * Wraps one open file of a table behind a move-only style of ownership, with positioned reads and
 * writes, byte locks and renaming, and finds files whose names differ only in case. Open and
 * CreateNew fill in a DbfFile and remember the file I/O object that opened it, which then serves
 * its reads, writes and closing. Locks, renames and links go straight to the system. Failures are
 * raised as EDbfError; only TryLock reports a lock held elsewhere by its result.
 */
#include "catalogs/dbase/DbfFile.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfSettings.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lurax::dbase {
namespace fs = std::filesystem;

DbfFile::DbfFile(DbfFile&& other) noexcept
    : fd_(other.fd_), io_(other.io_), writable_(other.writable_), path_(std::move(other.path_)) {
    // The moved-from object must give up the descriptor, or both destructors would close it.
    other.fd_ = -1;
}

DbfFile& DbfFile::operator=(DbfFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        io_ = other.io_;
        writable_ = other.writable_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

DbfFile::~DbfFile() { Close(); }

void DbfFile::Close() {
    if (fd_ >= 0) io_->Close(fd_);
    fd_ = -1;
}

DbfFile DbfFile::Open(const fs::path& path, bool writable) {
    DbfFile f;
    f.io_ = &CurrentFileIo();
    f.fd_ = f.io_->Open(path.string(), writable ? O_RDWR : O_RDONLY, 0);
    if (f.fd_ < 0) {
        // errno is saved at once, because building the message may change it.
        const int err = errno;
        if (err == ENOENT) RaiseDbf(DbfErrorKind::NotFound, "Nie znaleziono pliku"_cp, path.string());
        RaiseSystem("Nie można otworzyć pliku"_cp, path.string(), err);
    }
    f.writable_ = writable;
    f.path_ = path;
    return f;
}

DbfFile DbfFile::CreateNew(const fs::path& path) {
    DbfFile f;
    f.io_ = &CurrentFileIo();
    // O_EXCL makes the existence test and the creation one step, so two programs cannot both
    // create the file.
    f.fd_ = f.io_->Open(path.string(), O_RDWR | O_CREAT | O_EXCL, 0666);
    if (f.fd_ < 0) {
        const int err = errno;
        if (err == EEXIST) RaiseDbf(DbfErrorKind::AlreadyExists, "Plik już istnieje"_cp, path.string());
        RaiseSystem("Nie można utworzyć pliku"_cp, path.string(), err);
    }
    f.writable_ = true;
    f.path_ = path;
    return f;
}

std::uint64_t DbfFile::Size() const {
    const int64_t size = io_->FileSize(fd_);
    if (size < 0) RaiseSystem("Błąd odczytu pliku"_cp, Name(), errno);
    return static_cast<std::uint64_t>(size);
}

// Repeats until the whole range is read, since one call may deliver less. If 32 bytes are wanted
// and 20 remain, the first call can give 20 and the next gives 0, which is reported as a damaged
// file.
void DbfFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const int64_t n = io_->ReadAt(fd_, p, static_cast<int64_t>(size), static_cast<int64_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseSystem("Błąd odczytu pliku"_cp, Name(), errno);
        }
        if (n == 0) RaiseDbf(DbfErrorKind::Damaged, "Plik jest krótszy niż podaje nagłówek"_cp, Name());
        p += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

void DbfFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const int64_t n = io_->WriteAt(fd_, p, static_cast<int64_t>(size), static_cast<int64_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseSystem("Błąd zapisu pliku"_cp, Name(), errno);
        }
        p += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

void DbfFile::Truncate(std::uint64_t size) {
    if (io_->Truncate(fd_, static_cast<int64_t>(size)) != 0) RaiseSystem("Błąd zapisu pliku"_cp, Name(), errno);
}

void DbfFile::Sync() {
    if (io_->Sync(fd_) != 0) RaiseSystem("Błąd zapisu pliku"_cp, Name(), errno);
}

// Locks a single byte, which need not lie inside the file. The lock belongs to the open file
// description, so two separate opens conflict even within one process, and closing another
// descriptor of the file does not drop it.
bool DbfFile::TryLock(std::int64_t offset, bool exclusive) {
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    // A read-only descriptor cannot take a write lock; exclusivity then needs a writable one.
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) return false;
    RaiseSystem("Błąd blokady pliku"_cp, Name(), errno);
}

void DbfFile::WaitLock(std::int64_t offset, bool exclusive) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    auto pause = std::chrono::microseconds(200);
    while (!TryLock(offset, exclusive)) {
        if (std::chrono::steady_clock::now() >= deadline)
            RaiseDbf(DbfErrorKind::Locked, "Zbiór jest zablokowany przez innego użytkownika"_cp, Name());
        std::this_thread::sleep_for(pause);
        // The pauses double from 200 microseconds to 12800 and then stay at 20000, so a short lock
        // is picked up quickly and a long one costs few calls.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

void DbfFile::Unlock(std::int64_t offset) {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);  // releasing never fails on a valid descriptor
}

// An existing target is replaced. The descriptor stays open on the same file.
void DbfFile::Rename(const fs::path& to) {
    if (::rename(path_.c_str(), to.c_str()) != 0) RaiseSystem("Nie można zmienić nazwy pliku"_cp, Name(), errno);
    path_ = to;
}

void DbfFile::LinkAs(const fs::path& to) {
    // Unlike rename, link refuses an existing target, so another file of that name is never
    // overwritten.
    if (::link(path_.c_str(), to.c_str()) != 0) {
        const int err = errno;
        if (err == EEXIST) RaiseDbf(DbfErrorKind::AlreadyExists, "Plik już istnieje"_cp, to.string());
        RaiseSystem("Nie można utworzyć pliku"_cp, to.string(), err);
    }
    ::unlink(path_.c_str());
    path_ = to;
}

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

// An exact match wins over one in another case. When nothing matches or the directory cannot be
// read, the path comes back unchanged, so a later open reports the name that was asked for.
fs::path ResolveCaseInsensitive(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string want = path.filename().string();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualNoCase(it->path().filename().string(), want))
            return path.has_parent_path() ? dir / it->path().filename() : it->path().filename();
    }
    return path;
}

fs::path CompanionFile(const fs::path& path, const std::string& ext) {
    const std::string stem = path.stem().string();
    bool upper = false;
    // One lower-case letter settles it: "DANE" takes an upper-case extension, while "Dane" and
    // "123" take a lower-case one. ResolveCaseInsensitive still finds a file spelled otherwise.
    for (unsigned char c : stem) {
        if (std::islower(c)) {
            upper = false;
            break;
        }
        if (std::isupper(c)) upper = true;
    }
    std::string e = ext;
    for (auto& c : e)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    fs::path p = path;
    p.replace_extension(e);
    return ResolveCaseInsensitive(p);
}

}  // namespace lurax::dbase
