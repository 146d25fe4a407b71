#include "Accounts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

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

bool TAccounts::Throttled(const std::string& name) {
    const auto it = failures_.find(name);
    if (it == failures_.end() || it->second.count < kFreeFailures) return false;
    const int doublings = std::min(it->second.count - kFreeFailures, 6);
    const auto pause = std::min<std::chrono::seconds>(std::chrono::seconds(1LL << doublings), kMaxPause);
    return Clock::now() - it->second.last < pause;
}

void TAccounts::Failed(const std::string& name) {
    TFailures& f = failures_[name];
    ++f.count;
    f.last = Clock::now();
}

TLoginOutcome TAccounts::Login(const std::string& name, const std::string& token, bool newAccount) {
    if (!ValidToken(token)) return {-3, "Nieprawidlowe dane logowania", {}};
    std::string upperToken = token;
    for (char& c : upperToken) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TAccount account;
    bool known;
    {
        std::lock_guard lock(mutex_);
        if (Throttled(name)) return {-3, "Zbyt wiele nieudanych prob logowania - sprobuj za chwile", {}};
        const auto it = accounts_.find(name);
        known = it != accounts_.end();
        if (known) account = it->second;
    }
    if (!known) {
        if (!newAccount) {
            std::lock_guard lock(mutex_);
            Failed(name);
            return {-1, "Nieznany uzytkownik", {}};
        }
        if (!ValidName(name)) return {-1, "Niedozwolona nazwa uzytkownika", {}};
        TAccount created;
        created.salt = RandomBytes(16);
        created.hash = HashToken(upperToken, created.salt);
        std::lock_guard lock(mutex_);
        auto [it, inserted] = accounts_.emplace(name, created);
        if (!inserted) return {-2, "Konto o tej nazwie juz istnieje", {}};  // created meanwhile
        it->second.id = nextId_++;
        return {static_cast<int>(it->second.id), "OK", Ascii(name)};
    }
    const std::string hash = HashToken(upperToken, account.salt);
    std::lock_guard lock(mutex_);
    if (CRYPTO_memcmp(hash.data(), account.hash.data(), hash.size()) != 0) {
        Failed(name);
        return {-2, newAccount ? "Konto o tej nazwie juz istnieje" : "Nieprawidlowe haslo", {}};
    }
    failures_.erase(name);
    return {static_cast<int>(account.id), "OK", Ascii(name)};
}

std::size_t TAccounts::Count() {
    std::lock_guard lock(mutex_);
    return accounts_.size();
}

}  // namespace lurax::service
