// One open file of a table (data or memo): positioned reads and writes that either complete
// or raise, the file's size, and the open-file-description locks that let several copies of
// the program share a table. Also the case-insensitive resolution of table file names.
// Data goes through the program's file layer (core/Classes.h) current at opening, so tests
// can fail a write or a flush the way a full or broken disk does.
// A DbfFile belongs to the thread that uses its table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lurax {
class FileIo;
}

namespace lurax::dbase {

class DbfFile {
public:
    DbfFile() = default;
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;
    DbfFile(DbfFile&& other) noexcept;
    DbfFile& operator=(DbfFile&& other) noexcept;
    ~DbfFile();

    // Opens an existing file; NotFound when it is missing.
    static DbfFile Open(const std::filesystem::path& path, bool writable);
    // Creates a new file; AlreadyExists when the name is taken.
    static DbfFile CreateNew(const std::filesystem::path& path);

    bool IsOpen() const { return fd_ >= 0; }
    bool Writable() const { return writable_; }
    const std::filesystem::path& Path() const { return path_; }
    std::string Name() const { return path_.string(); }
    void Close();

    std::uint64_t Size() const;
    // Reads exactly `size` bytes at `offset`; a short read is a damaged file.
    void ReadAt(std::uint64_t offset, void* data, std::size_t size) const;
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    void Truncate(std::uint64_t size);
    void Sync();

    // Open-file-description locks on one byte. Try* return false on a conflict;
    // Wait* retry for kLockWaitMs and then raise Locked.
    bool TryLock(std::int64_t offset, bool exclusive);
    void WaitLock(std::int64_t offset, bool exclusive);
    void Unlock(std::int64_t offset);

    // Renames the open file's name (the open description and its locks stay).
    void Rename(const std::filesystem::path& to);
    // Gives the open file the name `to` only when that name is free (AlreadyExists
    // otherwise), then drops the old name.
    void LinkAs(const std::filesystem::path& to);

private:
    int fd_ = -1;
    FileIo* io_ = nullptr;
    bool writable_ = false;
    std::filesystem::path path_;
};

// Holds a short write lock for a scope.
class ScopedLock {
public:
    ScopedLock(DbfFile& file, std::int64_t offset) : file_(file), offset_(offset) { file_.WaitLock(offset_, true); }
    ~ScopedLock() { file_.Unlock(offset_); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    DbfFile& file_;
    std::int64_t offset_;
};

// The existing file whose name equals `path`'s file name without regard to case (tables
// copied from other systems keep upper-case names), or `path` itself when none exists.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path);

// `path` with its extension replaced by `ext`, resolved like ResolveCaseInsensitive; a new
// name takes the case of the stem (an upper-case stem gets an upper-case extension).
std::filesystem::path CompanionFile(const std::filesystem::path& path, const std::string& ext);

}  // namespace lurax::dbase
