// Accounts of the service, kept in the lasting database. The login token (MD5 of name and
// password, a password equivalent) is never stored: only a salted scrypt hash of it. Failed
// logins are slowed: after a few failures further attempts are refused for a growing, capped
// time. A pause holds only where the failures came from, so that nobody can lock another
// out: a name's pause holds at the address that failed (the owner elsewhere signs in); the
// pause of a whole address (guessing through names) spares a name that has signed in from
// that address before, and when only unknown names failed there, every existing name (a
// colleague's first sign-in behind the same gateway); the pause of a name tried from many
// addresses holds only at the addresses where it failed. A sign-in that carries a known
// device's token for its name passes all of these: its failures count for that device alone,
// so a guesser at the owner's own address never keeps the owner out. The counts forgive: one
// failure is forgotten for each decay period without another, so occasional mistakes never
// add up to a lock-out. The counts and the names known at an address live in the volatile
// tables, which the processes of one PostgreSQL store share. Sign-ins with the right password
// are limited per account too (a burst, then a steady rate), and the slow hashes run a few at
// a time, each taking tens of megabytes. New accounts are limited per address (a burst, then
// a steady rate), checked before any hashing; these two rates are this process's own. Each
// pause that begins is written to the operator's log with the name and the address.
// All operations are guarded; hashing runs outside the lock and outside transactions.
#pragma once

#include "Db.h"
#include "Devices.h"
#include "LoginCounts.h"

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
    bool knownDevice = false;  // the sign-in carried a token valid for the account
};

class TAccounts {
public:
    // `decay`: the period after which one failure is forgotten.
    // `volatileDb`: where the failures are counted (the sessions' database).
    TAccounts(TDb& db, TDb& volatileDb, std::chrono::seconds decay = kFailureDecay)
        : db_(db), counts_(volatileDb, decay), devices_(db) {}
    // Checks the first login pass; with the new-account flag an unknown name is created,
    // and a known one logs in when the token matches (a re-login replays the creation).
    // `device`: the known device's token the client sent (empty: none).
    TLoginOutcome Login(const std::string& name, const std::string& token, bool newAccount,
                        const std::string& address = {}, const std::string& device = {});
    TDevices& Devices() { return devices_; }
    // Drops failure counts that decayed and names not seen at their address for long.
    void Sweep() { counts_.Sweep(); }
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
    struct TSignups {
        double tokens = kSignupBurst;
        Clock::time_point last;
        bool told = false;  // the refusals of this streak were logged
    };
    // Whether a login of the name from the address waits; `exists`: the name is an account's.
    bool Paused(const std::string& name, const std::string& address, bool exists);
    // Counts a failure of the name at the address (or, `device` given, at that device alone).
    void Failed(const std::string& name, const std::string& address, bool exists, const std::string& device);
    // Takes one sign-in from the account's allowance; false when it is spent.
    bool LoginAllowed(std::int64_t id);
    // A check of a token against an account, and a token's hash: a few at a time.
    bool MatchesInTurn(const TAccount& account, const std::string& upperToken);
    std::string HashInTurn(const std::string& token, const std::string& salt);
    // Takes one new account from the address's allowance; false when it is spent.
    bool SignupAllowed(const std::string& address);
    bool Find(const std::string& name, TAccount& account);
    // A new account for an unknown name (the token upper-cased).
    TLoginOutcome Create(const std::string& name, const std::string& upperToken, const std::string& address);

    TDb& db_;
    TLoginCounts counts_;
    TDevices devices_;
    std::mutex mutex_;
    std::map<std::string, TSignups> signups_;
    std::map<std::int64_t, TSignups> logins_;  // of an account
    std::mutex hashMutex_;
    std::condition_variable hashTurn_;
    int hashing_ = 0;
};

// The salted slow hash of a token (scrypt, N = 2^14, r = 8, p = 1, 32 bytes).
std::string HashToken(const std::string& token, const std::string& salt);

}  // namespace lurax::service
