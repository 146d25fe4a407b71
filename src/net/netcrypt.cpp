/*
 * Encrypts and decrypts short texts under a key text and keeps the process-wide public key
 * setting. In mode 1 Encrypt packs characters into decimal blocks, passes each through ModPow and
 * joins the results with blanks inside Base64; Decrypt undoes the packing after its own ModPow
 * pass with the numbers of its own key. The key stays stored as text, so each mode 1 call splits
 * it again through KeyNumbers, whose range check keeps the ModPow products within 64 bits. Any
 * mode other than 0 and 1 is plain Base64.
 */
#include "net/netcrypt.h"

#include "core/Exceptions.h"

#include <cctype>
#include <mutex>
#include <vector>

namespace lurax {
namespace {

// Empty pieces are kept, so "a;;b;" gives "a", "", "b" and "". The result has at least one piece
// even for an empty text, which lets KeyModulus take piece 0 unchecked.
std::vector<std::string> SplitAllSemicolons(const std::string& text) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        const auto pos = text.find(';', start);
        pieces.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) return pieces;
        start = pos + 1;
    }
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A decimal number of at most 19 digits; false for anything else.
bool ParseNumber(const std::string& text, std::uint64_t& value) {
    // Nineteen nines still fit in 64 unsigned bits, so the loop below cannot overflow; twenty
    // digits could.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

std::int64_t ParseSigned(const std::string& text) {
    std::uint64_t value = 0;
    if (!text.empty() && text[0] == '-') {
        if (!ParseNumber(text.substr(1), value)) throw EConvertError("'" + text + "' is not a valid integer value");
        return -static_cast<std::int64_t>(value);
    }
    if (!ParseNumber(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return static_cast<std::int64_t>(value);
}

std::string DecodeKey(const std::string& keyText, const char* message) {
    try {
        return Base64DecodeChecked(keyText);
    } catch (const Exception&) {
        throw Exception(message);
    }
}

struct TKeySetting {
    std::mutex mutex;
    std::string key = kNetDefaultPublicKey;
};
TKeySetting& KeySetting() {
    static auto* setting = new TKeySetting;  // never destroyed: late threads may read it
    return *setting;
}

// Checked modulus and exponent of a key.
void KeyNumbers(const std::string& key, std::uint64_t& modulus, std::uint64_t& exponent) {
    const std::int64_t m = KeyModulus(key);
    const std::int64_t e = KeyExponent(key);
    // The upper bound keeps remainders below 2^32, so the product of two fits in 64 bits. The
    // lower bounds rule out a division by zero and a zero or negative exponent, which the unsigned
    // cast would turn into a huge one.
    if (m < 2 || m > (std::int64_t{1} << 32) || e < 1) throw Exception("Wrong public key");
    modulus = static_cast<std::uint64_t>(m);
    exponent = static_cast<std::uint64_t>(e);
}

}  // namespace

void SetNetPublicKey(const std::string& keyText) {
    std::lock_guard lock(KeySetting().mutex);
    KeySetting().key = keyText;
}

std::string GetNetPublicKey() {
    std::lock_guard lock(KeySetting().mutex);
    return KeySetting().key;
}

std::string Base64DecodeChecked(std::string_view text) {
    std::string out;
    if (!Base64Decode(text, out)) throw Exception("Invalid base64 charset");
    return out;
}

std::uint64_t ModPow(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus) {
    // Square and multiply: x runs through the repeated squares of the base, and the result takes
    // those whose exponent bit is set. For 3 to the power 5 modulo 7, x goes 3, 2, 4 and the
    // result 3, 3, 12 % 7 = 5. The remainder here makes modulus 1 give 0 even for exponent 0.
    std::uint64_t result = 1 % modulus;
    std::uint64_t x = base % modulus;
    while (exponent > 0) {
        if (exponent & 1) result = result * x % modulus;  // both below 2^32: no overflow
        x = x * x % modulus;
        exponent >>= 1;
    }
    return result;
}

std::string ModPowText(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus) {
    return std::to_string(ModPow(base, exponent, modulus));
}

std::int64_t KeyModulus(const std::string& keyText) {
    const std::string plain = DecodeKey(keyText, "Wrong modulo key encryption");
    if (plain.empty()) return 0;
    return ParseSigned(SplitAllSemicolons(plain)[0]);
}

std::int64_t KeyExponent(const std::string& keyText) {
    const std::string plain = DecodeKey(keyText, "Wrong public key encryption");
    const auto pieces = SplitAllSemicolons(plain);
    if (pieces.size() < 2) throw Exception("Wrong public key");
    // The second piece holds the sum of modulus and exponent: "3233;3250" gives 3250 - 3233 = 17.
    return ParseSigned(pieces[1]) - KeyModulus(keyText);
}

void TNetCrypt::SetKey(const std::string& keyText) {
    const std::string plain = DecodeKey(keyText, "Wrong public key encryption");
    const auto pieces = SplitAllSemicolons(plain);
    // The size test comes first because the later operands index pieces 2 and 3. The digest covers
    // the first three pieces joined by semicolons again, and key_ is assigned only after all tests
    // pass, so a refused key leaves the former one in place.
    if (pieces.size() < 4 || pieces[2] != "pu" ||
        MD5Hex(pieces[0] + ";" + pieces[1] + ";" + pieces[2]) != Upper(pieces[3]))
        throw Exception("Wrong public key");
    key_ = keyText;
}

std::string TNetCrypt::Encrypt(const std::string& text) const {
    if (Mode == 0) return Base64Encode(Base64Encode(text));
    if (Mode != 1) return Base64Encode(text);
    std::uint64_t modulus = 0, exponent = 0;
    KeyNumbers(key_, modulus, exponent);
    std::string numbers;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        // "Abc" has the codes 33, 66 and 67, so the block grows 1, 133, 13366, 1336667 and closes
        // as 13366671. The opening marker preserves leading zeros: a lone blank becomes 1001. A
        // last group of one or two characters gives a shorter block. The largest block is
        // 19999991, and a modulus not above the block would lose its value in the remainder.
        std::uint64_t block = kNetCryptMarker;
        for (std::size_t j = i; j < i + 3 && j < text.size(); ++j) {
            const int code = static_cast<unsigned char>(text[j]) - kNetCryptOffset;
            // Each character must fill exactly two digits, so only byte values 32 to 131 are
            // accepted; a line break, for instance, raises.
            if (code < 0 || code > 99) throw Exception("Wrong character for the cipher");
            block = block * 100 + static_cast<std::uint64_t>(code);
        }
        block = block * 10 + kNetCryptMarker;
        if (!numbers.empty()) numbers += ' ';
        numbers += ModPowText(block, exponent, modulus);
    }
    return Base64Encode(numbers);
}

// Bad cipher text gives an empty result, but in mode 1 an unusable key still raises from
// KeyNumbers.
std::string TNetCrypt::Decrypt(const std::string& cipherText) const {
    std::string plain;
    try {
        plain = Base64DecodeChecked(cipherText);
    } catch (const Exception&) {
        return {};
    }
    if (Mode == 0) {
        try {
            return Base64DecodeChecked(plain);
        } catch (const Exception&) {
            return {};
        }
    }
    if (Mode != 1) return plain;
    std::uint64_t modulus = 0, exponent = 0;
    KeyNumbers(key_, modulus, exponent);
    std::string digits;
    std::size_t blocks = 0;
    std::string::size_type start = 0;
    while (start <= plain.size()) {
        const auto blank = plain.find(' ', start);
        const std::string piece = plain.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (piece.empty()) break;  // the first empty piece ends the list
        if (++blocks > kNetCryptMaxBlocks) return {};
        std::uint64_t n = 0;
        if (!ParseNumber(piece, n)) return {};
        const std::string t = ModPowText(n, exponent, modulus);
        // Cuts off the opening and closing marker digits, so 13366671 adds 336667. A result of one
        // or two digits carries no character and adds nothing.
        if (t.size() > 2) digits += t.substr(1, t.size() - 2);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    std::string text;
    // Pairs are read across the joined blocks, 33 66 67 giving "Abc" again; an odd last digit is
    // dropped.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        text += static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0') + kNetCryptOffset);
    return text;
}

}  // namespace lurax
