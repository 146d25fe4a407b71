// The temporary slots of running copies: folders "LURTMP0" to "LURTMP4" in the private base
// folder (PrivateTemp.h). A slot belongs to the copy that holds an `flock` on the lock file
// "LURTMP<n>.lock" beside its folder, so a running copy's slot is never taken for a stale one
// and a copy that died (even by SIGKILL) frees its slot with its last file descriptor.
// Inside the folder "lock.tmp" is kept open for the whole run, and "KAL1" is the data folder.
// Main thread only (one slot per process).
#pragma once

#include <string>

namespace lurax::platform {

inline constexpr int kLiczbaSlotow = 5;

enum class SlotError {
    None,
    TooMany,     // all five slots are held by running copies
    Folder,      // the slot folder could not be made (or a stale one not removed)
    DataFolder,  // "KAL1" could not be made
    LockFile,    // "lock.tmp" could not be made
};

class TempSlot {
public:
    TempSlot() = default;
    TempSlot(const TempSlot&) = delete;
    TempSlot& operator=(const TempSlot&) = delete;
    ~TempSlot();  // Release()

    // Takes the first free slot under `base` (a private folder ending in '/'). A slot whose
    // lock is free is stale: whatever its folder holds is removed first. On failure
    // `failedPath` names the folder or file that could not be made, and nothing is held.
    SlotError Take(const std::string& base, std::string* failedPath = nullptr);

    bool Held() const { return number_ >= 0; }
    int Number() const { return number_; }
    // The slot folder with a closing '/'; empty while nothing is held.
    const std::string& Folder() const { return folder_; }

    // Closes "lock.tmp", deletes the folder with everything in it and gives the slot up.
    void Release();

private:
    bool LockSlot(const std::string& lockPath);
    SlotError MakeFolder(const std::string& base, int n, std::string* failedPath);
    void Unlock();

    int number_ = -1;
    int lockFd_ = -1;     // the flock'd "LURTMP<n>.lock"
    int lockTmpFd_ = -1;  // "lock.tmp" inside the folder
    std::string lockPath_;
    std::string folder_;
};

// The slot folder and lock file names for a slot number.
std::string SlotFolderName(int n);  // "LURTMP<n>"
std::string SlotLockName(int n);    // "LURTMP<n>.lock"

}  // namespace lurax::platform
