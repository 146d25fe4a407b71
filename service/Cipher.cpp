/*
 * Text becomes blank-separated decimal numbers in Base64, and back, each number being a block
 * raised to the key's private exponent by PowMod. The bounds this arithmetic needs are checked in
 * ParseCipherKey alone; the two message functions take the key as it is.
 */
#include "Cipher.h"
#include "platform/Digest.h"

#include <vector>

namespace lurax::service {
namespace {

constexpr int kMarker = 1;
constexpr int kOffset = 32;
// Caps a message at 3003 characters, three a block, and so the number of exponentiations one
// message can cost.
constexpr std::size_t kMaxBlocks = 1001;

// Squares the base once per exponent bit and multiplies it in where the bit is 1: exponent 5
// (binary 101) takes base^1 and base^4. A modulus of at most 2^32 keeps each product within 64
// bits.
std::uint64_t PowMod(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus) {
    std::uint64_t result = 1 % modulus;
    base %= modulus;
    while (exponent) {
        if (exponent & 1) result = result * base % modulus;
        base = base * base % modulus;
        exponent >>= 1;
    }
    return result;
}

bool ParseNumber(std::string_view text, std::uint64_t& value) {
    // Nineteen digits stay below 2^64, so the sum cannot wrap.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

}  // namespace

bool ParseCipherKey(const std::string& text, TCipherKey& key) {
    const auto a = text.find(':');
    const auto b = a == std::string::npos ? a : text.find(':', a + 1);
    if (b == std::string::npos) return false;
    TCipherKey k;
    if (!ParseNumber(std::string_view(text).substr(0, a), k.modulus) ||
        !ParseNumber(std::string_view(text).substr(a + 1, b - a - 1), k.publicExponent) ||
        !ParseNumber(std::string_view(text).substr(b + 1), k.privateExponent))
        return false;
    // Every block number must stay below the modulus, and products below 2^64.
    if (k.modulus <= 19999991 || k.modulus > (std::uint64_t{1} << 32)) return false;
    // 19999991 is the largest block, three codes of 99 between the markers. The key is assigned
    // only after all three survive the round trip.
    for (std::uint64_t probe : {1001u, 1234561u, 19999991u})
        if (PowMod(PowMod(probe, k.publicExponent, k.modulus), k.privateExponent, k.modulus) != probe) return false;
    key = k;
    return true;
}

std::string EncipherAnswer(const TCipherKey& key, const std::string& text) {
    std::string numbers;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        std::uint64_t block = kMarker;
        for (std::size_t j = i; j < i + 3 && j < text.size(); ++j) {
            int code = static_cast<unsigned char>(text[j]) - kOffset;
            if (code < 0 || code > 99) code = '?' - kOffset;
            // "AB" has codes 33 and 34: 1, 133, 13334, then 133341 with the closing marker.
            block = block * 100 + static_cast<std::uint64_t>(code);
        }
        block = block * 10 + kMarker;
        if (!numbers.empty()) numbers += ' ';
        numbers += std::to_string(PowMod(block, key.privateExponent, key.modulus));
    }
    return Base64Encode(numbers);
}

bool DecipherMessage(const TCipherKey& key, const std::string& cipherText, std::string& text) {
    std::string numbers;
    if (!Base64Decode(cipherText, numbers) || numbers.empty()) return false;
    std::string digits;
    std::size_t blocks = 0, start = 0;
    while (start <= numbers.size()) {
        const auto blank = numbers.find(' ', start);
        const std::string_view piece =
            std::string_view(numbers).substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        std::uint64_t n = 0;
        // A doubled or trailing blank gives an empty piece, which ParseNumber refuses.
        if (++blocks > kMaxBlocks || !ParseNumber(piece, n) || n >= key.modulus) return false;
        // The leading marker keeps zeros that to_string would drop: a single space is 1001.
        const std::string t = std::to_string(PowMod(n, key.privateExponent, key.modulus));
        // A block of one to three characters: marker, 2, 4 or 6 digits, marker.
        if (t.size() < 4 || t.size() > 8 || t.size() % 2 != 0 || t.front() != '0' + kMarker ||
            t.back() != '0' + kMarker)
            return false;
        digits += t.substr(1, t.size() - 2);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    // Reached only when every block was well formed, so a refused message leaves the caller's text
    // alone.
    text.clear();
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        text += static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0') + kOffset);
    return true;
}

}  // namespace lurax::service
