// What request bodies hold while they come in, decided from the headers before any byte of the
// body is read and counted as the bytes arrive. A large body of a session known to be signed
// in waits in a file of the service's own temporary folder, counted against its account's
// share, its address's share and the folder's cap; any other body stays in memory, within a
// cap that all of them share and an address's share of it, and never reaches the disk (its
// session is checked once it came, as before). A declared length is only looked at to refuse
// at once a body that could not fit now; what counts is what arrived, so a slow client that
// declares much and sends little holds little. A body past a share while it comes is cut off.
// Short bodies (the program's ordinary commands: sign-ins, pings) are counted but never
// refused, so no share filled by others stops them; the connection caps bound them.
// An account that holds nothing else may still use a reserve past the folder's cap (an eighth
// of it), so accounts that fill the folder cannot starve one that comes after them.
// Processes sharing the temporary folder divide its cap between them (each counts its own
// bodies), so that together they never pass it.
// The sessions known to be signed in are the ones this process saw pass a check or looked
// up in the sessions' table (where another process serving the same store signed them in);
// one that ended is forgotten, and one the check no longer passes is refused when its body came.
// Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lurax::service {

struct TUploadLimits {
    std::uint64_t perAccount = 128u << 20;  // bytes of one account's bodies waiting
    std::uint64_t folderCap = 1u << 30;     // bytes of all bodies waiting in files
    std::uint64_t unchecked = 64u << 20;    // bytes of bodies of sessions not known, in memory
    std::uint64_t alwaysTaken = 16u << 10;  // a body this short is never refused
};

// One body's hold on the shares, given back when it goes.
class TUploadHold;

class TUploads {
public:
    explicit TUploads(TUploadLimits limits) : limits_(limits) {}

    // A session that passed a check with a signed-in user, and one that ended.
    void SignedIn(const std::string& session, std::int64_t user);
    void Ended(const std::string& session);
    // The user of a session known to be signed in; 0 when not known.
    std::int64_t UserOf(const std::string& session);

    // A hold for a body of the declared length from the address, of the user (> 0) or of a
    // session not known (0). Empty when the body could not fit now; `why` then says which
    // share or cap it would pass.
    std::shared_ptr<TUploadHold> Reserve(std::int64_t user, const std::string& address, std::uint64_t declared,
                                         std::string& why);
    // Counts bytes that arrived for the hold; false (with `why`) when they pass a share.
    bool Grow(TUploadHold& hold, std::uint64_t bytes, std::string& why);

    // How many processes share the temporary folder (asked at each new body): the folder's cap
    // is divided between them.
    void ShareFolder(std::function<int()> processes) { processes_ = std::move(processes); }

    // Bytes held now by bodies of signed-in users and by the others.
    std::uint64_t InFiles();
    std::uint64_t InMemory();

private:
    friend class TUploadHold;
    struct TPool {
        std::uint64_t all = 0;
        std::map<std::string, std::uint64_t> perAddress;
        std::map<std::int64_t, std::uint64_t> perAccount;
    };
    // Whether `more` bytes fit beside what the hold's pool keeps; `why` says where not. Under
    // the mutex.
    bool Fits(const TUploadHold& hold, std::uint64_t more, std::string& why);
    void Add(TUploadHold& hold, std::uint64_t bytes);
    void Release(TUploadHold& hold);
    std::uint64_t CapLocked() const { return limits_.folderCap / static_cast<std::uint64_t>(sharing_); }

    TUploadLimits limits_;
    std::function<int()> processes_;
    int sharing_ = 1;  // under the mutex
    std::mutex mutex_;
    std::map<std::string, std::int64_t> signedIn_;
    TPool files_;   // bodies of signed-in users (in files when large)
    TPool memory_;  // bodies of sessions not known
};

class TUploadHold {
public:
    TUploadHold(TUploads& owner, std::int64_t user, std::string address, std::uint64_t declared)
        : owner_(owner), user_(user), address_(std::move(address)), declared_(declared) {}
    ~TUploadHold() { owner_.Release(*this); }
    TUploadHold(const TUploadHold&) = delete;
    TUploadHold& operator=(const TUploadHold&) = delete;
    std::uint64_t Held() const { return held_; }

private:
    friend class TUploads;
    TUploads& owner_;
    std::int64_t user_;
    std::string address_;
    std::uint64_t declared_;
    std::uint64_t held_ = 0;
    bool reserve_ = false;  // taken from the reserve past the folder's cap
};

// The service's own temporary folder, made if missing, owner-only. False with a message when
// it cannot be made.
bool PrepareTempFolder(const std::string& folder, std::string& error);

}  // namespace lurax::service
