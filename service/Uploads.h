// Where large request bodies wait before their requests are served, decided from the headers
// before any byte of the body is read. A body of a session known to be signed in waits in a
// file of the service's own temporary folder, counted against its account's share and the
// folder's cap; any other large body stays in memory, within a cap that all of them share,
// and never reaches the disk (its session is checked once it came, as before). Reservations
// are made from the declared length and given back when the request ends.
// The sessions known to be signed in are the ones this process saw pass a check; one that
// ended is forgotten, and one the check no longer passes is refused when its body came.
// Any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lurax::service {

struct TUploadLimits {
    std::uint64_t perAccount = 128u << 20;  // bytes of one account's bodies waiting in files
    std::uint64_t folderCap = 1u << 30;     // bytes of all bodies waiting in files
    std::uint64_t unchecked = 64u << 20;    // bytes of large bodies of sessions not known, in memory
};

class TUploads {
public:
    explicit TUploads(TUploadLimits limits) : limits_(limits) {}

    // A session that passed a check with a signed-in user, and one that ended.
    void SignedIn(const std::string& session, std::int64_t user);
    void Ended(const std::string& session);
    // The user of a session known to be signed in; 0 when not known.
    std::int64_t UserOf(const std::string& session);

    // A reservation for a body of the length: in a file for the user (> 0), else in memory.
    // Empty when the share or the cap cannot take it; `why` then says which.
    std::shared_ptr<void> Reserve(std::int64_t user, std::uint64_t length, std::string& why);

    // Bytes reserved now in files and in memory.
    std::uint64_t InFiles();
    std::uint64_t InMemory();

private:
    void Release(std::int64_t user, std::uint64_t length);

    TUploadLimits limits_;
    std::mutex mutex_;
    std::map<std::string, std::int64_t> signedIn_;
    std::map<std::int64_t, std::uint64_t> perAccount_;
    std::uint64_t inFiles_ = 0;
    std::uint64_t inMemory_ = 0;
};

// The service's own temporary folder, made if missing, owner-only. False with a message when
// it cannot be made.
bool PrepareTempFolder(const std::string& folder, std::string& error);

}  // namespace lurax::service
