// How many requests of one kind a session or an account has in hand at once (catalogue
// statements, opens of estimates): past the cap a request is refused at once, to be repeated
// in a moment, so that one user's many connections cannot take the memory and the workers of
// all. A turn is held by a shared handle, as long as what it guards lives (an answer is
// held until it was sent).
// Any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lurax::service {

class TTurns {
public:
    TTurns(int perSession, int perAccount) : perSession_(perSession), perAccount_(perAccount) {}

    // A turn of the session and the account; empty when either has its cap in hand.
    std::shared_ptr<void> Take(const std::string& session, std::int64_t account) {
        std::lock_guard lock(mutex_);
        int& s = sessions_[session];
        int& a = accounts_[account];
        if (s >= perSession_ || a >= perAccount_) {
            if (s == 0) sessions_.erase(session);
            if (a == 0) accounts_.erase(account);
            return nullptr;
        }
        ++s;
        ++a;
        return std::shared_ptr<void>(this, [this, session, account](void*) { Give(session, account); });
    }

private:
    void Give(const std::string& session, std::int64_t account) {
        std::lock_guard lock(mutex_);
        if (--sessions_[session] <= 0) sessions_.erase(session);
        if (--accounts_[account] <= 0) accounts_.erase(account);
    }

    int perSession_;
    int perAccount_;
    std::mutex mutex_;
    std::map<std::string, int> sessions_;
    std::map<std::int64_t, int> accounts_;
};

}  // namespace lurax::service
