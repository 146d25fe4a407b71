// Sessions of the service: unguessable identifiers (160 random bits as 40 hexadecimal
// digits) that expire after a time without requests. `reConnect` replaces an identifier.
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
    void ExpireAll();
    std::size_t Count();

private:
    using Clock = std::chrono::steady_clock;
    struct TSession {
        Clock::time_point lastUse;
        std::int64_t userId = 0;  // 0 = nobody signed in
    };
    void DropExpired(Clock::time_point now);

    std::chrono::seconds ttl_;
    std::mutex mutex_;
    std::map<std::string, TSession> sessions_;
};

// Random bytes from the system's generator, as upper-case hexadecimal digits.
std::string RandomHex(std::size_t bytes);

}  // namespace lurax::service
