#include "Accounts.h"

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

void TAccounts::Failed(const std::string& name, const std::string& address) {
    const auto now = Clock::now();
    for (auto* map : {&failures_, &addressFailures_}) {
        const bool byName = map == &failures_;
        TFailures& f = (*map)[byName ? name : address];
        Decay(f, now);
        ++f.count;
        f.last = now;
        const int free = byName ? kFreeFailures : kFreeAddressFailures;
        if (f.count >= free) {
            const int doublings = std::min(f.count - free, 6);
            std::fprintf(
                stderr,
                "lurax-service: logins %s %s paused for %lld s after %d failed attempts (address %s, name %s)\n",
                byName ? "of the name" : "from the address", byName ? Printable(name).c_str() : address.c_str(),
                static_cast<long long>(
                    std::min<std::chrono::seconds>(std::chrono::seconds(1LL << doublings), kMaxPause).count()),
                f.count, address.c_str(), Printable(name).c_str());
        }
    }
    // Names tried once and never again must not pile up.
    if (failures_.size() > 100000) failures_.clear();
    if (addressFailures_.size() > 100000) addressFailures_.clear();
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
            std::fprintf(stderr,
                         "lurax-service: new accounts from the address %s refused for a while (too many at once)\n",
                         address.c_str());
        s.told = true;
        return false;
    }
    s.told = false;
    s.tokens -= 1;
    return true;
}

bool TAccounts::Matches(const TAccount& account, const std::string& upperToken) {
    const std::string hash = HashToken(upperToken, account.salt);
    return account.hash.size() == hash.size() && CRYPTO_memcmp(hash.data(), account.hash.data(), hash.size()) == 0;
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
        if (Throttled(failures_, name, kFreeFailures) || Throttled(addressFailures_, address, kFreeAddressFailures))
            return {-3, "Zbyt wiele nieudanych prob logowania - sprobuj za chwile", {}};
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
        const std::string hash = HashToken(upperToken, salt);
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
            if (Find(name, account) && Matches(account, upperToken))
                return {static_cast<int>(account.id), "OK", Ascii(name)};
            return {-2, "Konto o tej nazwie juz istnieje", {}};
        }
        return {static_cast<int>(id), "OK", Ascii(name)};
    }
    const bool matches = Matches(account, upperToken);
    std::lock_guard lock(mutex_);
    if (!matches) {
        Failed(name, address);
        return {-2, newAccount ? "Konto o tej nazwie juz istnieje" : "Nieprawidlowe haslo", {}};
    }
    failures_.erase(name);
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
