// A file the user keeps, written under a temporary name in the target's own folder and renamed
// over the target only by `Commit`: a failure at any step leaves an existing file as it was.
// Both spreadsheet writers save through it. Threads: one object belongs to one thread.
#pragma once

#include <cstddef>
#include <string>

namespace lurax {

class TSafeFile {
public:
    // Creates the temporary file next to `target` (a UTF-8 path). Raises EFCreateError when
    // the folder cannot take it or the target is a folder.
    explicit TSafeFile(std::string target);
    // Removes the temporary file unless committed.
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Raises EWriteError on a short write (a full disk).
    void Write(const void* data, std::size_t size);
    // Flushes and renames over the target; raises EFCreateError when the target cannot be
    // replaced.
    void Commit();

    const std::string& Target() const { return target_; }

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace lurax
