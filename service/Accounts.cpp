#include "Accounts.h"

#include "Devices.h"
#include "Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace lurax::service {
namespace {

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random source");
    return bytes;
}

// A name for the log: printable ASCII, other bytes as "?".
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 64)) out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    return out;
}

// What the client may show: ASCII only (the cipher's alphabet).
std::string Ascii(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    return out;
}

// Keys of the counts: a name at an address, a name at a device, an address (wrong passwords
// of existing names, unknown names), a name from all addresses (names never hold a line break).
std::string PairKey(const std::string& name, const std::string& address) { return "p\n" + name + "\n" + address; }
std::string DeviceKey(const std::string& name, const std::string& device) {
    return "d\n" + name + "\n" + Sha256(device).substr(0, 16);
}
std::string AddressKey(const std::string& address, bool exists) { return (exists ? "a\n" : "u\n") + address; }
std::string NameKey(const std::string& name) { return "n\n" + name; }

}  // namespace

std::string HashToken(const std::string& token, const std::string& salt) {
    std::string hash(32, '\0');
    if (EVP_PBE_scrypt(token.data(), token.size(), reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                       1u << 14, 8, 1, 64u << 20, reinterpret_cast<unsigned char*>(hash.data()), hash.size()) != 1)
        throw std::runtime_error("scrypt failed");
    return hash;
}

bool TAccounts::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == ':') return false;
    return true;
}

bool TAccounts::ValidToken(const std::string& token) {
    if (token.size() != 32) return false;
    for (char c : token)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool TAccounts::Paused(const std::string& name, const std::string& address, bool exists) {
    if (counts_.Paused(PairKey(name, address), kFreeFailures, kMaxPause)) return true;
    // A name that signed in from this address before is not held up by what others did.
    if (counts_.Known(PairKey(name, address))) return false;
    // Wrong passwords of existing names pause the address for every name new to it; unknown
    // names tried there pause only other unknown names, never a colleague's first sign-in.
    if (counts_.Paused(AddressKey(address, true), kFreeAddressFailures, kMaxPause)) return true;
    if (!exists && counts_.Paused(AddressKey(address, false), kFreeAddressFailures, kMaxPause)) return true;
    // The name's pause from all addresses holds only at the addresses the name failed at: a
    // guesser going round addresses gets one try at each new one, and the owner signing in
    // at an address new to him is not kept out by what the guesser did elsewhere.
    return counts_.Count(PairKey(name, address)) > 0 && counts_.Paused(NameKey(name), kFreeNameFailures, kMaxPause);
}

void TAccounts::Failed(const std::string& name, const std::string& address, bool exists, const std::string& device) {
    struct TCount {
        std::string key;
        int free;
        const char* what;
    };
    std::vector<TCount> counts;
    if (!device.empty()) {
        counts.push_back({DeviceKey(name, device), kFreeFailures, "of the name on a known device"});
    } else {
        counts.push_back({PairKey(name, address), kFreeFailures, "of the name at the address"});
        counts.push_back({AddressKey(address, exists), kFreeAddressFailures,
                          exists ? "from the address" : "of unknown names from the address"});
        counts.push_back({NameKey(name), kFreeNameFailures, "of the name at the addresses it failed at"});
    }
    for (const TCount& c : counts) {
        const int count = counts_.Fail(c.key);
        if (count < c.free) continue;
        LogEvent("login", std::string("logins ") + c.what + " paused for " +
                              std::to_string(TLoginCounts::PauseAfter(count, c.free, kMaxPause).count()) + " s after " +
                              std::to_string(count) + " failed attempts (address " + address + ", name " +
                              Printable(name) + ")");
    }
}

bool TAccounts::LoginAllowed(std::int64_t id) {
    const auto now = Clock::now();
    if (logins_.size() > 100000) logins_.clear();
    auto [it, fresh] = logins_.try_emplace(id);
    TSignups& s = it->second;
    if (fresh) {
        s.tokens = kLoginBurst;
        s.last = now;
    }
    s.tokens = std::min<double>(kLoginBurst, s.tokens + std::chrono::duration<double>(now - s.last) / kLoginPeriod);
    s.last = now;
    if (s.tokens < 1) {
        if (!s.told)
            LogEvent("login",
                     "sign-ins of the account " + std::to_string(id) + " refused for a while (too many at once)");
        s.told = true;
        return false;
    }
    s.told = false;
    s.tokens -= 1;
    return true;
}

bool TAccounts::MatchesInTurn(const TAccount& account, const std::string& upperToken) {
    const std::string hash = HashInTurn(upperToken, account.salt);
    return account.hash.size() == hash.size() && CRYPTO_memcmp(hash.data(), account.hash.data(), hash.size()) == 0;
}

std::string TAccounts::HashInTurn(const std::string& token, const std::string& salt) {
    {
        std::unique_lock lock(hashMutex_);
        hashTurn_.wait(lock, [&] { return hashing_ < kHashesAtOnce; });
        ++hashing_;
    }
    struct TDone {
        TAccounts* self;
        ~TDone() {
            std::lock_guard lock(self->hashMutex_);
            --self->hashing_;
            self->hashTurn_.notify_one();
        }
    } done{this};
    return HashToken(token, salt);
}

bool TAccounts::SignupAllowed(const std::string& address) {
    const auto now = Clock::now();
    if (signups_.size() > 100000) signups_.clear();
    auto [it, fresh] = signups_.try_emplace(address);
    TSignups& s = it->second;
    if (fresh) s.last = now;
    const double earned = std::chrono::duration<double>(now - s.last) / kSignupPeriod;
    s.tokens = std::min<double>(kSignupBurst, s.tokens + earned);
    s.last = now;
    if (s.tokens < 1) {
        if (!s.told)
            LogEvent("login", "new accounts from the address " + address + " refused for a while (too many at once)");
        s.told = true;
        return false;
    }
    s.told = false;
    s.tokens -= 1;
    return true;
}

bool TAccounts::Find(const std::string& name, TAccount& account) {
    bool found = false;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            found = tx.One("SELECT id, salt, hash FROM acc WHERE name = $1", {name}, row);
            if (!found) return;
            account.id = row[0].Int();
            account.salt = row[1].Bytes();
            account.hash = row[2].Bytes();
        },
        false);
    return found;
}

TLoginOutcome TAccounts::Login(const std::string& name, const std::string& token, bool newAccount,
                               const std::string& address, const std::string& device) {
    if (!ValidToken(token)) return {-3, "Nieprawidlowe dane logowania", {}};
    std::string upperToken = token;
    for (char& c : upperToken) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TAccount account;
    const bool exists = Find(name, account);
    // A known device of the account answers for its own failures only.
    const std::string trusted = exists && devices_.Valid(device, account.id) ? device : std::string();
    const bool paused = trusted.empty() ? Paused(name, address, exists)
                                        : counts_.Paused(DeviceKey(name, trusted), kFreeFailures, kMaxPause);
    if (paused) return {-3, "Zbyt wiele nieudanych prob logowania - sprobuj za chwile", {}};
    if (!exists) {
        if (!newAccount) {
            Failed(name, address, false, {});
            return {-1, "Nieznany uzytkownik", {}};
        }
        return Create(name, upperToken, address);
    }
    {
        // Checked before the slow hash: a flood of right passwords costs a map look-up each.
        std::lock_guard lock(mutex_);
        if (!LoginAllowed(account.id)) return {-3, "Zbyt wiele logowan na to konto - sprobuj za chwile", {}};
    }
    if (!MatchesInTurn(account, upperToken)) {
        Failed(name, address, true, trusted);
        return {-2, newAccount ? "Konto o tej nazwie juz istnieje" : "Nieprawidlowe haslo", {}};
    }
    counts_.Forget(trusted.empty() ? PairKey(name, address) : DeviceKey(name, trusted));
    counts_.MarkKnown(PairKey(name, address));
    return {static_cast<int>(account.id), "OK", Ascii(name), !trusted.empty()};
}

TLoginOutcome TAccounts::Create(const std::string& name, const std::string& upperToken, const std::string& address) {
    if (!ValidName(name)) return {-1, "Niedozwolona nazwa uzytkownika", {}};
    {
        std::lock_guard lock(mutex_);
        if (!SignupAllowed(address)) return {-3, "Zbyt wiele nowych kont z tego adresu - sprobuj pozniej", {}};
    }
    const std::string salt = RandomBytes(16);
    const std::string hash = HashInTurn(upperToken, salt);
    bool inserted = false;
    std::int64_t id = 0;
    db_.Transact([&](TDbTx& tx) {
        TDbRow row;
        inserted = false;
        if (tx.One("SELECT id FROM acc WHERE name = $1", {name}, row)) return;  // created meanwhile
        tx.One("INSERT INTO acc(name, salt, hash) VALUES($1, $2, $3) RETURNING id", {name, salt, hash}, row);
        id = row[0].Int();
        inserted = true;
    });
    // Made meanwhile: by the same sign-up repeated after a time-out when the password
    // matches (a login then), else by someone else.
    if (!inserted) {
        TAccount account;
        if (!Find(name, account) || !MatchesInTurn(account, upperToken))
            return {-2, "Konto o tej nazwie juz istnieje", {}};
        id = account.id;
    }
    counts_.MarkKnown(PairKey(name, address));
    return {static_cast<int>(id), "OK", Ascii(name)};
}

std::size_t TAccounts::Count() {
    std::size_t count = 0;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            tx.One("SELECT COUNT(*) FROM acc", {}, row);
            count = static_cast<std::size_t>(row[0].Int());
        },
        false);
    return count;
}

}  // namespace lurax::service
