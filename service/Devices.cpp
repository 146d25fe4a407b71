/*
 * Issues device tokens, checks them against rows of the dev table, and refreshes or prunes those
 * rows. Queries carry the token's digest, computed anew from the token on each call. Used relies
 * on Valid, which relies on WellFormed, so a malformed token is turned away before any hashing or
 * query.
 */
#include "Devices.h"

#include "Sessions.h"

#include <openssl/evp.h>

#include <cctype>
#include <stdexcept>

namespace lurax::service {

std::string Sha256(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("no SHA-256 digest");
    // The digest is 32 raw bytes and may contain zeros, so its length is passed explicitly.
    return std::string(reinterpret_cast<const char*>(md), n);
}

bool TDevices::WellFormed(const std::string& token) {
    if (token.size() < 16 || token.size() > 64) return false;
    // Unsigned, because isalnum is undefined for negative char values.
    for (unsigned char c : token)
        if (!std::isalnum(c)) return false;
    return true;
}

bool TDevices::Valid(const std::string& token, std::int64_t user) {
    if (!WellFormed(token) || user <= 0) return false;
    const std::string digest = Sha256(token);
    bool valid = false;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            valid = tx.One("SELECT 1 FROM dev WHERE hash = $1 AND uid = $2", {digest, user}, row);
        },
        false);
    return valid;
}

bool TDevices::Used(const std::string& token, std::int64_t user) {
    if (!Valid(token, user)) return false;
    db_.Transact([&](TDbTx& tx) {
        tx.Exec("UPDATE dev SET used = $1 WHERE hash = $2", {TSessions::NowMs(), Sha256(token)});
    });
    return true;
}

std::string TDevices::Issue(std::int64_t user) {
    const std::string token = RandomHex(16);
    db_.Transact([&](TDbTx& tx) {
        tx.Exec("INSERT INTO dev(hash, uid, used) VALUES($1, $2, $3)", {Sha256(token), user, TSessions::NowMs()});
        // Runs after the insert, so the new row counts towards the cap: with 20 rows already
        // there, the 21st pushes out the one with the smallest used.
        tx.Exec(
            "DELETE FROM dev WHERE uid = $1 AND hash NOT IN"
            " (SELECT hash FROM dev WHERE uid = $1 ORDER BY used DESC LIMIT $2)",
            {user, kPerAccount});
    });
    return token;
}

}  // namespace lurax::service
