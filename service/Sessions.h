// Sessions of the service: unguessable identifiers (160 random bits as 40 hexadecimal
// digits) that expire after a time without requests. `reConnect` replaces an identifier.
// A login binds a user to a session in two passes: the first leaves a challenge that only
// this session may answer, once, within a short time.
// All operations are guarded: the service's handler threads share one store.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace lurax::service {

enum class TSessionCheck { Valid, Missing, Unknown };

class TSessions {
public:
    explicit TSessions(std::chrono::seconds ttl) : ttl_(ttl) {}

    std::string Create();
    // Checks an identifier and, when valid, restarts its expiry.
    TSessionCheck Touch(const std::string& id);
    // Ends the old identifier (if any) and issues a new one.
    std::string Renew(const std::string& oldId);
    void Remove(const std::string& id);
    // True while the identifier is valid (without restarting its expiry).
    bool Alive(const std::string& id);
    void ExpireAll();
    std::size_t Count();

    // The signed-in user of a session (0 = nobody or no such session).
    std::int64_t UserOf(const std::string& id);
    // Leaves a challenge for the second login pass of the session (replacing an older one).
    void SetChallenge(const std::string& id, std::int64_t userId, const std::string& name,
                      const std::string& challenge);
    // Consumes the challenge: true, with the user bound to the session, when the session
    // holds this challenge for this name and it has not expired. A repeated second pass (a
    // retry after a lost answer) with the challenge just used is accepted again.
    bool Confirm(const std::string& id, const std::string& challenge, const std::string& name,
                 std::int64_t& userId);

    static constexpr std::chrono::seconds kChallengeTtl{60};

private:
    using Clock = std::chrono::steady_clock;
    struct TSession {
        Clock::time_point lastUse;
        std::int64_t userId = 0;  // 0 = nobody signed in
        std::string userName;
        std::string challenge;
        std::int64_t challengeUser = 0;
        std::string challengeName;
        Clock::time_point challengeEnd;
        std::string usedChallenge;
    };
    void DropExpired(Clock::time_point now);

    std::chrono::seconds ttl_;
    std::mutex mutex_;
    std::map<std::string, TSession> sessions_;
};

// Random bytes from the system's generator, as upper-case hexadecimal digits.
std::string RandomHex(std::size_t bytes);

}  // namespace lurax::service
