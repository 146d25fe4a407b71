// The cipher of the login messages: a text is cut into blocks of three characters, each
// block becomes a decimal number raised to the key's exponent modulo the key's modulus,
// and the numbers travel as Base64 text. The key is small by design (the numbers must fit
// the service's 32-bit arithmetic), so this hides nothing: the secrecy of the login rests
// on TLS. Arithmetic is exact (64-bit products of 32-bit numbers).
// Threads: a TNetCrypt belongs to one thread; the free functions keep no state and the
// public-key setting is guarded, so any thread may call them.
#pragma once

#include "platform/Digest.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lurax {

// The built-in public key of the service: Base64 of "modulus;modulus+exponent;pu;MD5".
inline constexpr const char* kNetDefaultPublicKey =
    "NzIzNjkwMTM7NzI0MzQ1NTA7cHU7NzU2NDc2NjU0MzAzQkVFQjVGM0MwNTcxOTM2MjY1OEY=";

// The public key text the login uses (a setting; the built-in key until changed).
void SetNetPublicKey(const std::string& keyText);
std::string GetNetPublicKey();

// The digit that opens and closes every block number, and the code that maps to "00".
inline constexpr int kNetCryptMarker = 1;
inline constexpr int kNetCryptOffset = 32;
// The most blocks one cipher text may hold.
inline constexpr std::size_t kNetCryptMaxBlocks = 1001;

class TNetCrypt {
public:
    // 0: Base64 twice; 1: the exponentiation cipher; 2: Base64 once.
    std::uint8_t Mode = 0;

    // Checks and keeps the key text: "Wrong public key encryption" when it is not Base64,
    // "Wrong public key" when the marker or the digest does not match.
    void SetKey(const std::string& keyText);
    const std::string& Key() const { return key_; }

    std::string Encrypt(const std::string& text) const;
    // Empty when the cipher text is not Base64 or holds something other than numbers.
    std::string Decrypt(const std::string& cipherText) const;

private:
    std::string key_;
};

// Parts of a key text: the modulus ("Wrong modulo key encryption" when it is not Base64;
// 0 for an empty key) and the exponent (second piece minus the modulus).
std::int64_t KeyModulus(const std::string& keyText);
std::int64_t KeyExponent(const std::string& keyText);

// b to the power e modulo m, in decimal. m must lie in 1 .. 2^32.
std::string ModPowText(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus);
std::uint64_t ModPow(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus);

// Base64 decoding that raises Exception "Invalid base64 charset" on a character outside
// the alphabet and "=" (Base64Encode and MD5Hex come from platform/Digest.h).
std::string Base64DecodeChecked(std::string_view text);

}  // namespace lurax
