#include "Uploads.h"

#include <filesystem>

namespace lurax::service {
namespace {

// Sessions remembered at most; past it the memory starts again (a forgotten session's large
// bodies wait in memory until its next check).
constexpr std::size_t kMaxRemembered = 100000;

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

std::shared_ptr<void> TUploads::Reserve(std::int64_t user, std::uint64_t length, std::string& why) {
    std::lock_guard lock(mutex_);
    if (user > 0) {
        std::uint64_t& own = perAccount_[user];
        if (own + length > limits_.perAccount) {
            why = "the account's bodies waiting on disk would pass " + std::to_string(limits_.perAccount) + " bytes";
            return nullptr;
        }
        if (inFiles_ + length > limits_.folderCap) {
            why = "the temporary folder's cap of " + std::to_string(limits_.folderCap) + " bytes would be passed";
            return nullptr;
        }
        own += length;
        inFiles_ += length;
    } else {
        if (inMemory_ + length > limits_.unchecked) {
            why = "large bodies of sessions not known to be signed in would pass " + std::to_string(limits_.unchecked) +
                  " bytes in memory";
            return nullptr;
        }
        inMemory_ += length;
    }
    // The memory of the object itself carries nothing: its deleter gives the bytes back.
    return std::shared_ptr<void>(this, [this, user, length](void*) { Release(user, length); });
}

void TUploads::Release(std::int64_t user, std::uint64_t length) {
    std::lock_guard lock(mutex_);
    if (user <= 0) {
        inMemory_ -= length;
        return;
    }
    inFiles_ -= length;
    const auto it = perAccount_.find(user);
    if (it == perAccount_.end()) return;
    it->second -= length;
    if (it->second == 0) perAccount_.erase(it);
}

std::uint64_t TUploads::InFiles() {
    std::lock_guard lock(mutex_);
    return inFiles_;
}

std::uint64_t TUploads::InMemory() {
    std::lock_guard lock(mutex_);
    return inMemory_;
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
