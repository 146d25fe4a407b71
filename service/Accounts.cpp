#include "Accounts.h"

#include "Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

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

// The key of a name at an address (names never hold a line break).
std::string At(const std::string& name, const std::string& address) { return name + "\n" + address; }

// What the client may show: ASCII only (the cipher's alphabet).
std::string Ascii(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    return out;
}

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

void TAccounts::Decay(TFailures& f, Clock::time_point now) const {
    if (f.count <= 0 || now <= f.last) return;
    const auto periods = (now - f.last) / decay_;
    if (periods <= 0) return;
    f.count = periods >= f.count ? 0 : f.count - static_cast<int>(periods);
    f.last += periods * decay_;
}

bool TAccounts::Throttled(std::map<std::string, TFailures>& failures, const std::string& key, int free) {
    const auto it = failures.find(key);
    if (it == failures.end()) return false;
    const auto now = Clock::now();
    TFailures& f = it->second;
    const auto last = f.last;
    Decay(f, now);
    if (f.count < free) return false;
    const int doublings = std::min(f.count - free, 6);
    const auto pause = std::min<std::chrono::seconds>(std::chrono::seconds(1LL << doublings), kMaxPause);
    return now - last < pause;
}

bool TAccounts::Paused(const std::string& name, const std::string& address) {
    if (Throttled(failures_, At(name, address), kFreeFailures)) return true;
    // A name that signed in from this address before is not held up by what others did.
    if (known_.count(At(name, address))) return false;
    if (Throttled(addressFailures_, address, kFreeAddressFailures)) return true;
    // The name's pause from all addresses holds only at the addresses the name failed at: a
    // guesser going round addresses gets one try at each new one, and the owner signing in
    // at an address new to him is not kept out by what the guesser did elsewhere.
    const auto pair = failures_.find(At(name, address));
    if (pair == failures_.end()) return false;
    Decay(pair->second, Clock::now());
    return pair->second.count > 0 && Throttled(nameFailures_, name, kFreeNameFailures);
}

void TAccounts::Failed(const std::string& name, const std::string& address) {
    const auto now = Clock::now();
    struct TCount {
        std::map<std::string, TFailures>* map;
        std::string key;
        int free;
        const char* what;
    };
    const TCount counts[] = {{&failures_, At(name, address), kFreeFailures, "of the name at the address"},
                             {&addressFailures_, address, kFreeAddressFailures, "from the address"},
                             {&nameFailures_, name, kFreeNameFailures, "of the name at the addresses it failed at"}};
    for (const TCount& c : counts) {
        TFailures& f = (*c.map)[c.key];
        Decay(f, now);
        ++f.count;
        f.last = now;
        if (f.count < c.free) continue;
        const int doublings = std::min(f.count - c.free, 6);
        LogEvent("login",
                 std::string("logins ") + c.what + " paused for " +
                     std::to_string(
                         std::min<std::chrono::seconds>(std::chrono::seconds(1LL << doublings), kMaxPause).count()) +
                     " s after " + std::to_string(f.count) + " failed attempts (address " + address + ", name " +
                     Printable(name) + ")");
    }
    // Names tried once and never again must not pile up.
    for (auto* map : {&failures_, &addressFailures_, &nameFailures_})
        if (map->size() > 100000) map->clear();
}

void TAccounts::Known(const std::string& name, const std::string& address) {
    if (known_.size() > 100000) known_.clear();
    known_[At(name, address)] = Clock::now();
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
                               const std::string& address) {
    if (!ValidToken(token)) return {-3, "Nieprawidlowe dane logowania", {}};
    std::string upperToken = token;
    for (char& c : upperToken) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    {
        std::lock_guard lock(mutex_);
        if (Paused(name, address)) return {-3, "Zbyt wiele nieudanych prob logowania - sprobuj za chwile", {}};
    }
    TAccount account;
    if (!Find(name, account)) {
        if (!newAccount) {
            std::lock_guard lock(mutex_);
            Failed(name, address);
            return {-1, "Nieznany uzytkownik", {}};
        }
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
            if (!Find(name, account) || !MatchesInTurn(account, upperToken))
                return {-2, "Konto o tej nazwie juz istnieje", {}};
            id = account.id;
        }
        std::lock_guard lock(mutex_);
        Known(name, address);
        return {static_cast<int>(id), "OK", Ascii(name)};
    }
    {
        // Checked before the slow hash: a flood of right passwords costs a map look-up each.
        std::lock_guard lock(mutex_);
        if (!LoginAllowed(account.id)) return {-3, "Zbyt wiele logowan na to konto - sprobuj za chwile", {}};
    }
    const bool matches = MatchesInTurn(account, upperToken);
    std::lock_guard lock(mutex_);
    if (!matches) {
        Failed(name, address);
        return {-2, newAccount ? "Konto o tej nazwie juz istnieje" : "Nieprawidlowe haslo", {}};
    }
    failures_.erase(At(name, address));
    Known(name, address);
    return {static_cast<int>(account.id), "OK", Ascii(name)};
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
