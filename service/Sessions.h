// Sessions of the service: unguessable identifiers (160 random bits as 40 hexadecimal
// digits) that expire after a time without requests. `reConnect` replaces an identifier.
// A login binds a user to a session in two passes: the first leaves a challenge that only
// this session may answer, once, within a short time. Sessions live in the volatile
// database: in memory beside an SQLite store, in PostgreSQL when several service processes
// share the users (a session made by one process is valid in every other). Times are wall
// clock milliseconds, which all processes share. Expired sessions are dropped by `Sweep`,
// which the service runs periodically (a new session never walks the others).
// Any thread.
#pragma once

#include "Db.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace lurax::service {

enum class TSessionCheck { Valid, Missing, Unknown };

class TSessions {
public:
    // `maxAnonymous`: sessions without a signed-in user that one address may hold; past it
    // the address's oldest such session makes room. `anonTtl`: how long such a session lives.
    TSessions(TDb& db, std::chrono::seconds ttl, int maxAnonymous,
              std::chrono::seconds anonTtl = std::chrono::minutes(5));

    // A new session of a client address; empty only when it cannot be made.
    std::string Create(const std::string& address);
    // Checks an identifier and, when valid, restarts its expiry; the signed-in user (0 for
    // nobody) goes to `user`.
    TSessionCheck Touch(const std::string& id, std::int64_t* user = nullptr);
    // Ends the old identifier (if any) and issues a new one.
    std::string Renew(const std::string& oldId, const std::string& address);
    void Remove(const std::string& id);
    // True while the identifier is valid (without restarting its expiry).
    bool Alive(const std::string& id);
    void ExpireAll();
    std::size_t Count();
    // Drops the expired sessions; the locks they held go with them.
    void Sweep();

    // The signed-in user of a session (0 = nobody or no such session).
    std::int64_t UserOf(const std::string& id);
    // The signed-in user of a live session (0 = nobody, no such session or an expired one),
    // without restarting its expiry.
    std::int64_t LiveUserOf(const std::string& id);
    // Leaves a challenge for the second login pass of the session (replacing an older one).
    void SetChallenge(const std::string& id, std::int64_t userId, const std::string& name,
                      const std::string& challenge);
    // Consumes the challenge: true, with the user bound to the session, when the session
    // holds this challenge for this name and it has not expired. A repeated second pass (a
    // retry after a lost answer) with the challenge just used is accepted again.
    bool Confirm(const std::string& id, const std::string& challenge, const std::string& name, std::int64_t& userId);

    // The oldest last use that still counts as alive.
    std::int64_t AliveSince() const;
    static std::int64_t NowMs();

    static constexpr std::chrono::seconds kChallengeTtl{60};

private:
    // Ends a session inside a transaction, keeping the per-address count.
    void Drop(TDbTx& tx, const std::string& id);

    TDb& db_;
    std::chrono::seconds ttl_;
    std::chrono::seconds anonTtl_;
    int maxAnonymous_;
};

// Random bytes from the system's generator, as upper-case hexadecimal digits.
std::string RandomHex(std::size_t bytes);

}  // namespace lurax::service
