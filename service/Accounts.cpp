#include "Accounts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

namespace lurax::service {
namespace {

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random source");
    return bytes;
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

bool TAccounts::Throttled(const std::map<std::string, TFailures>& failures, const std::string& key,
                          int free) const {
    const auto it = failures.find(key);
    if (it == failures.end() || it->second.count < free) return false;
    const int doublings = std::min(it->second.count - free, 6);
    const auto pause = std::min<std::chrono::seconds>(std::chrono::seconds(1LL << doublings), kMaxPause);
    return Clock::now() - it->second.last < pause;
}

void TAccounts::Failed(const std::string& name, const std::string& address) {
    for (auto* map : {&failures_, &addressFailures_}) {
        TFailures& f = (*map)[map == &failures_ ? name : address];
        ++f.count;
        f.last = Clock::now();
    }
    // Names tried once and never again must not pile up.
    if (failures_.size() > 100000) failures_.clear();
    if (addressFailures_.size() > 100000) addressFailures_.clear();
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
        if (!inserted) return {-2, "Konto o tej nazwie juz istnieje", {}};
        return {static_cast<int>(id), "OK", Ascii(name)};
    }
    const std::string hash = HashToken(upperToken, account.salt);
    std::lock_guard lock(mutex_);
    if (account.hash.size() != hash.size() || CRYPTO_memcmp(hash.data(), account.hash.data(), hash.size()) != 0) {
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
