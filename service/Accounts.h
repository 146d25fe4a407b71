// Accounts of the service, kept in the lasting database. The login token (MD5 of name and
// password, a password equivalent) is never stored: only a salted scrypt hash of it. Failed
// logins are slowed per name and per client address: after a few failures further attempts
// are refused for a growing, capped time (the counts are this process's own).
// All operations are guarded; hashing runs outside the lock and outside transactions.
#pragma once

#include "Db.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace lurax::service {

struct TLoginOutcome {
    int code = 0;           // > 0 the user's id; -1 unknown, -2 wrong password or name taken, -3 refused
    std::string message;    // plain ASCII (the cipher carries nothing else)
    std::string displayName;
};

class TAccounts {
public:
    explicit TAccounts(TDb& db) : db_(db) {}
    // Checks the first login pass; with the new-account flag an unknown name is created,
    // and a known one logs in when the token matches (a re-login replays the creation).
    TLoginOutcome Login(const std::string& name, const std::string& token, bool newAccount,
                        const std::string& address = {});
    std::size_t Count();

    // A name that may be given to a new account: 1..64 bytes, no ":" or control characters.
    static bool ValidName(const std::string& name);
    // 32 hexadecimal digits.
    static bool ValidToken(const std::string& token);

    // Failures allowed before the pause, and the pause's cap.
    static constexpr int kFreeFailures = 3;
    static constexpr std::chrono::seconds kMaxPause{60};
    // An address gets more failures before its pause: many users may share it.
    static constexpr int kFreeAddressFailures = 20;

private:
    using Clock = std::chrono::steady_clock;
    struct TAccount {
        std::int64_t id = 0;
        std::string salt;
        std::string hash;
    };
    struct TFailures {
        int count = 0;
        Clock::time_point last;
    };
    bool Throttled(const std::map<std::string, TFailures>& failures, const std::string& key, int free) const;
    void Failed(const std::string& name, const std::string& address);
    bool Find(const std::string& name, TAccount& account);

    TDb& db_;
    std::mutex mutex_;
    std::map<std::string, TFailures> failures_;
    std::map<std::string, TFailures> addressFailures_;
};

// The salted slow hash of a token (scrypt, N = 2^14, r = 8, p = 1, 32 bytes).
std::string HashToken(const std::string& token, const std::string& salt);

}  // namespace lurax::service
