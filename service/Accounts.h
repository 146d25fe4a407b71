// Accounts of the service, kept in the lasting database. The login token (MD5 of name and
// password, a password equivalent) is never stored: only a salted scrypt hash of it. Failed
// logins are slowed: after a few failures further attempts are refused for a growing, capped
// time. A pause holds only where the failures came from, so that nobody can lock another
// out: a name's pause holds at the address that failed (the owner elsewhere signs in), and
// the pause of a whole address (guessing through names) spares a name that has signed in
// from that address before, and the pause of a name tried from many addresses holds only at
// the addresses where it failed (a colleague behind
// the same gateway, the owner at the usual desk). The counts forgive: one failure is
// forgotten for each decay period without another, so occasional mistakes never add up to
// a lock-out. Sign-ins with the right password are limited per account too (a burst, then a
// steady rate), and the slow hashes run a few at a time, each taking tens of megabytes.
// New accounts are limited per address (a burst, then a steady rate), checked before any
// hashing. Each pause that begins is written to the operator's log (standard error) with the
// name and the address. The counts are this process's own.
// All operations are guarded; hashing runs outside the lock and outside transactions.
#pragma once

#include "Db.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace lurax::service {

struct TLoginOutcome {
    int code = 0;         // > 0 the user's id; -1 unknown, -2 wrong password or name taken, -3 refused
    std::string message;  // plain ASCII (the cipher carries nothing else)
    std::string displayName;
};

class TAccounts {
public:
    // `decay`: the period after which one failure is forgotten.
    explicit TAccounts(TDb& db, std::chrono::seconds decay = kFailureDecay) : db_(db), decay_(decay) {}
    // Checks the first login pass; with the new-account flag an unknown name is created,
    // and a known one logs in when the token matches (a re-login replays the creation).
    TLoginOutcome Login(const std::string& name, const std::string& token, bool newAccount,
                        const std::string& address = {});
    std::size_t Count();

    // A name that may be given to a new account: 1..64 bytes, no ":" or control characters.
    static bool ValidName(const std::string& name);
    // 32 hexadecimal digits.
    static bool ValidToken(const std::string& token);

    // Failures of a name from one address allowed before the pause, and the pause's cap.
    static constexpr int kFreeFailures = 3;
    // Failures of a name from all addresses before it pauses at the addresses it failed at.
    static constexpr int kFreeNameFailures = 10;
    // Sign-ins of one account: a burst, then one per period.
    static constexpr int kLoginBurst = 20;
    static constexpr std::chrono::milliseconds kLoginPeriod{500};
    // Slow hashes worked out at once (each takes 16 MB for its time).
    static constexpr int kHashesAtOnce = 4;
    static constexpr std::chrono::seconds kMaxPause{60};
    // An address gets more failures before its pause: many users may share it.
    static constexpr int kFreeAddressFailures = 20;
    // One failure is forgotten per period without failures.
    static constexpr std::chrono::seconds kFailureDecay{30};
    // New accounts of one address: a burst, then one per period.
    static constexpr int kSignupBurst = 10;
    static constexpr std::chrono::seconds kSignupPeriod{6};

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
    struct TSignups {
        double tokens = kSignupBurst;
        Clock::time_point last;
        bool told = false;  // the refusals of this streak were logged
    };
    // Forgets the failures the time since the last one has paid for.
    void Decay(TFailures& f, Clock::time_point now) const;
    bool Throttled(std::map<std::string, TFailures>& failures, const std::string& key, int free);
    // Whether a login of the name from the address waits (guarded by the mutex).
    bool Paused(const std::string& name, const std::string& address);
    void Failed(const std::string& name, const std::string& address);
    // The name signed in from the address (guarded by the mutex).
    void Known(const std::string& name, const std::string& address);
    // Takes one sign-in from the account's allowance; false when it is spent.
    bool LoginAllowed(std::int64_t id);
    // A check of a token against an account, and a token's hash: a few at a time.
    bool MatchesInTurn(const TAccount& account, const std::string& upperToken);
    std::string HashInTurn(const std::string& token, const std::string& salt);
    // Takes one new account from the address's allowance; false when it is spent.
    bool SignupAllowed(const std::string& address);
    bool Find(const std::string& name, TAccount& account);

    TDb& db_;
    std::chrono::seconds decay_;
    std::mutex mutex_;
    std::map<std::string, TFailures> failures_;  // of a name at an address
    std::map<std::string, TFailures> addressFailures_;
    std::map<std::string, TFailures> nameFailures_;   // of a name from all addresses
    std::map<std::string, Clock::time_point> known_;  // names signed in from an address, and when
    std::map<std::string, TSignups> signups_;
    std::map<std::int64_t, TSignups> logins_;  // of an account
    std::mutex hashMutex_;
    std::condition_variable hashTurn_;
    int hashing_ = 0;
};

// The salted slow hash of a token (scrypt, N = 2^14, r = 8, p = 1, 32 bytes).
std::string HashToken(const std::string& token, const std::string& salt);

}  // namespace lurax::service
