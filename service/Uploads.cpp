/*
 * Keeps the running byte counts behind upload admission, in two pools chosen by whether a hold has
 * a user: one for signed-in users, one for everyone else. Reserve tests the declared length but
 * books nothing; Grow tests again and books the bytes as they arrive; the hold's destructor calls
 * Release, which returns what was booked. One mutex guards both pools, the remembered sessions and
 * the process count, so Fits and Add expect their caller to hold it.
 */
#include "Uploads.h"

#include <algorithm>
#include <filesystem>

namespace lurax::service {
namespace {

// Sessions remembered at most; past it the memory starts again (a forgotten session's large
// bodies wait in memory until its next check).
constexpr std::size_t kMaxRemembered = 100000;

// Looks up with find, since operator[] would leave a zero entry for each address merely asked
// about.
std::uint64_t At(const std::map<std::string, std::uint64_t>& counts, const std::string& key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

std::uint64_t At(const std::map<std::int64_t, std::uint64_t>& counts, std::int64_t key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

// Erases an entry that reaches zero, so the maps hold only keys with bytes outstanding.
template <class Map, class Key>
void Take(Map& counts, const Key& key, std::uint64_t bytes) {
    const auto it = counts.find(key);
    if (it == counts.end()) return;
    // The counts are unsigned: taking 150 from 100 must stop at 0, not wrap to a huge number that
    // would refuse everything after it.
    it->second -= std::min(it->second, bytes);
    if (it->second == 0) counts.erase(it);
}

}  // namespace

void TUploads::SignedIn(const std::string& session, std::int64_t user) {
    std::lock_guard lock(mutex_);
    if (signedIn_.size() >= kMaxRemembered) signedIn_.clear();
    signedIn_[session] = user;
}

void TUploads::Ended(const std::string& session) {
    std::lock_guard lock(mutex_);
    signedIn_.erase(session);
}

std::int64_t TUploads::UserOf(const std::string& session) {
    if (session.empty()) return 0;
    std::lock_guard lock(mutex_);
    const auto it = signedIn_.find(session);
    return it == signedIn_.end() ? 0 : it->second;
}

bool TUploads::Fits(const TUploadHold& hold, std::uint64_t more, std::string& why) {
    // Both tests matter: a body that declares little but sends more than the limit falls through
    // to the shares, and one that declares much faces them from its first byte.
    if (hold.declared_ <= limits_.alwaysTaken && hold.held_ + more <= limits_.alwaysTaken) return true;
    if (hold.user_ <= 0) {
        // One address may take a quarter of what all such bodies share.
        const std::uint64_t share = limits_.unchecked / 4;
        if (At(memory_.perAddress, hold.address_) + more > share) {
            why = "the address's bodies of sessions not known to be signed in would pass " + std::to_string(share) +
                  " bytes in memory";
            return false;
        }
        if (memory_.all + more > limits_.unchecked) {
            why = "large bodies of sessions not known to be signed in would pass " + std::to_string(limits_.unchecked) +
                  " bytes in memory";
            return false;
        }
        return true;
    }
    if (At(files_.perAccount, hold.user_) + more > limits_.perAccount) {
        why = "the account's bodies waiting on disk would pass " + std::to_string(limits_.perAccount) + " bytes";
        return false;
    }
    // The accounts of one address (made there in numbers) take at most half of the folder.
    const std::uint64_t cap = CapLocked();
    // With a 1 GB cap and 128 MB per account this is 512 MB. Split among eight processes the cap
    // is 128 MB and its half 64 MB, so the maximum lifts the share back to one account's full 128
    // MB.
    const std::uint64_t addressShare = std::max(cap / 2, limits_.perAccount);
    if (At(files_.perAddress, hold.address_) + more > addressShare) {
        why = "the address's bodies waiting on disk would pass " + std::to_string(addressShare) + " bytes";
        return false;
    }
    if (files_.all + more <= cap) return true;
    // An account that holds nothing beside this body may use the reserve: the accounts that
    // filled the folder do not stop everyone else.
    const bool alone = At(files_.perAccount, hold.user_) == hold.held_;
    // A hold that once went past the cap keeps its right to the reserve, even if its account
    // starts a second body meanwhile. With a 1 GB cap the pool may reach 1152 MB this way.
    if ((hold.reserve_ || alone) && files_.all + more <= cap + cap / 8) return true;
    why = "the temporary folder's cap of " + std::to_string(limits_.folderCap) + " bytes would be passed" +
          (sharing_ > 1 ? " (" + std::to_string(cap) + " of them this process's, one of " + std::to_string(sharing_) +
                              " sharing the folder)"
                        : std::string());
    return false;
}

void TUploads::Add(TUploadHold& hold, std::uint64_t bytes) {
    TPool& pool = hold.user_ > 0 ? files_ : memory_;
    // Must run before the pool grows, or the new bytes would be counted twice.
    if (hold.user_ > 0 && pool.all + bytes > CapLocked()) hold.reserve_ = true;
    pool.all += bytes;
    pool.perAddress[hold.address_] += bytes;
    if (hold.user_ > 0) pool.perAccount[hold.user_] += bytes;
    hold.held_ += bytes;
}

std::shared_ptr<TUploadHold> TUploads::Reserve(std::int64_t user, const std::string& address, std::uint64_t declared,
                                               std::string& why) {
    auto hold = std::make_shared<TUploadHold>(*this, user, address, declared);
    // Asked before the lock is taken, so the callback never runs under the mutex. At least 1,
    // because CapLocked divides by it.
    const int processes = processes_ ? std::max(1, processes_()) : 1;
    std::lock_guard lock(mutex_);
    sharing_ = processes;
    if (!Fits(*hold, declared, why)) return nullptr;
    return hold;
}

// Test and booking share one lock, so two bodies cannot both claim the last free bytes. On refusal
// nothing is added, and what the hold already has stays booked until it goes.
bool TUploads::Grow(TUploadHold& hold, std::uint64_t bytes, std::string& why) {
    std::lock_guard lock(mutex_);
    if (!Fits(hold, bytes, why)) return false;
    Add(hold, bytes);
    return true;
}

// Runs from the hold's destructor and locks a non-recursive mutex, so a hold with bytes must not
// be destroyed while that mutex is held. The TUploads object must outlive its holds.
void TUploads::Release(TUploadHold& hold) {
    if (hold.held_ == 0) return;
    std::lock_guard lock(mutex_);
    TPool& pool = hold.user_ > 0 ? files_ : memory_;
    pool.all -= std::min(pool.all, hold.held_);
    Take(pool.perAddress, hold.address_, hold.held_);
    if (hold.user_ > 0) Take(pool.perAccount, hold.user_, hold.held_);
    hold.held_ = 0;
}

std::uint64_t TUploads::InFiles() {
    std::lock_guard lock(mutex_);
    return files_.all;
}

std::uint64_t TUploads::InMemory() {
    std::lock_guard lock(mutex_);
    return memory_.all;
}

bool PrepareTempFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the temporary folder " + folder + ": " + ec.message();
        return false;
    }
    // Bodies wait in unnamed files, which a crash cannot leave behind: nothing to clear.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    return true;
}

}  // namespace lurax::service
