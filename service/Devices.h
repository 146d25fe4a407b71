// Known devices: a token the program gets at a sign-in with the right password and sends
// with its later sign-ins of that name. A sign-in that carries a token valid for its name is
// not held up by pauses a guesser earned at the address or for the name (it has its own).
// Only the token's SHA-256 digest is stored (in the lasting database, shared by every process
// of one store), never the token; it is never logged. An account keeps its most recently used
// tokens only. Any thread.
#pragma once

#include "Db.h"

#include <cstdint>
#include <string>

namespace lurax::service {

class TDevices {
public:
    explicit TDevices(TDb& db) : db_(db) {}

    // True when the token is one the account was given.
    bool Valid(const std::string& token, std::int64_t user);
    // The same, noting its use (the account keeps its most recently used tokens).
    bool Used(const std::string& token, std::int64_t user);
    // A new token for the account (32 hexadecimal digits); the account's oldest go past the cap.
    std::string Issue(std::int64_t user);
    // A token of the form the service gives out (letters and digits, 16 to 64).
    static bool WellFormed(const std::string& token);

    static constexpr int kPerAccount = 20;

private:
    TDb& db_;
};

// The SHA-256 digest of bytes, raw.
std::string Sha256(const std::string& bytes);

}  // namespace lurax::service
