#include "Sessions.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace lurax::service {

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random source");
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : buffer) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

void TSessions::DropExpired(Clock::time_point now) {
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = now - it->second.lastUse > ttl_ ? sessions_.erase(it) : std::next(it);
}

std::string TSessions::Create() {
    std::string id = RandomHex(20);
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    DropExpired(now);
    TSession session;
    session.lastUse = now;
    sessions_[id] = session;
    return id;
}

TSessionCheck TSessions::Touch(const std::string& id) {
    if (id.empty()) return TSessionCheck::Missing;
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    const auto it = sessions_.find(id);
    if (it == sessions_.end() || now - it->second.lastUse > ttl_) {
        if (it != sessions_.end()) sessions_.erase(it);
        return TSessionCheck::Unknown;
    }
    it->second.lastUse = now;
    return TSessionCheck::Valid;
}

std::string TSessions::Renew(const std::string& oldId) {
    Remove(oldId);
    return Create();
}

void TSessions::Remove(const std::string& id) {
    std::lock_guard lock(mutex_);
    sessions_.erase(id);
}

bool TSessions::Alive(const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(id);
    return it != sessions_.end() && Clock::now() - it->second.lastUse <= ttl_;
}

void TSessions::ExpireAll() {
    std::lock_guard lock(mutex_);
    sessions_.clear();
}

std::size_t TSessions::Count() {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

std::int64_t TSessions::UserOf(const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(id);
    return it == sessions_.end() ? 0 : it->second.userId;
}

void TSessions::SetChallenge(const std::string& id, std::int64_t userId, const std::string& name,
                             const std::string& challenge) {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    it->second.challenge = challenge;
    it->second.challengeUser = userId;
    it->second.challengeName = name;
    it->second.challengeEnd = Clock::now() + kChallengeTtl;
}

bool TSessions::Confirm(const std::string& id, const std::string& challenge, const std::string& name,
                        std::int64_t& userId) {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(id);
    if (it == sessions_.end() || challenge.empty()) return false;
    TSession& s = it->second;
    if (s.challenge.empty()) {
        if (s.userId != 0 && s.usedChallenge == challenge && s.userName == name) {
            userId = s.userId;
            return true;
        }
        return false;
    }
    const bool match = s.challenge == challenge && s.challengeName == name && Clock::now() <= s.challengeEnd;
    const std::string used = s.challenge;
    s.challenge.clear();  // single use, matched or not
    if (!match) return false;
    s.userId = s.challengeUser;
    s.userName = s.challengeName;
    s.usedChallenge = used;
    userId = s.userId;
    return true;
}

}  // namespace lurax::service
