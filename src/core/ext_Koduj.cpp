/*
 * Hides text by XOR with a repeating key and writes the result as hexadecimal digits. ZakodujTekst
 * puts a length before the text, then runs KodujXor, TekstNaHex and random padding. OdkodujTekst
 * goes back through HexNaTekst and the same KodujXor, and uses the length to drop the padding. An
 * empty key means g_defaultKey in both directions, so that key must be the same when coding and
 * decoding.
 */
#include "core/ext_Koduj.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include <cstdio>
#include <random>

namespace lurax {

namespace {

constexpr unsigned char kPrzesuniecie = 0x25;  // subtracted from each key byte
std::string g_defaultKey = kKluczKodowaniaDomyslny;

int WartoscHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

char RandomHexDigit() {
    static thread_local std::mt19937 rng{std::random_device{}()};
    return "0123456789ABCDEF"[std::uniform_int_distribution<int>(0, 15)(rng)];
}

}  // namespace

const std::string& DomyslnyKluczKodowania() { return g_defaultKey; }

void SetDomyslnyKluczKodowania(std::string key) {
    // The stored key must stay non-empty: KodujXor doubles the key until it covers the text, and
    // doubling an empty string would never end.
    g_defaultKey = key.empty() ? std::string(kKluczKodowaniaDomyslny) : std::move(key);
}

void KodujXor(std::string& s, std::string key) {
    if (key.empty()) key = g_defaultKey;
    while (key.size() < s.size()) key += key;
    // The key byte less kPrzesuniecie is cut to 8 bits before the XOR. With key byte 'A' (0x41)
    // the mask is 0x1C, so '0' (0x30) becomes 0x2C, and a second pass gives 0x30 again.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>(static_cast<unsigned char>(s[i]) ^
                                 static_cast<unsigned char>(static_cast<unsigned char>(key[i]) - kPrzesuniecie));
}

std::string TekstNaHex(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string HexNaTekst(const std::string& hex) {
    if (hex.size() % 2 != 0) Abort();
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = WartoscHex(hex[i]), lo = WartoscHex(hex[i + 1]);
        if (hi < 0 || lo < 0) throw EConvertError("'$" + hex.substr(i, 2) + "' is not a valid integer value");
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string ZakodujTekst(const std::string& text, const std::string& key, int minLength) {
    if (text.size() > 0xFFFF) throw EConvertError("Text too long to encode");  // 4-digit prefix
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04X", static_cast<unsigned>(text.size()));
    // "OK" becomes "0002OK", which makes 12 digits; with minLength 20, 8 random digits follow.
    std::string s = prefix + text;
    KodujXor(s, key);
    std::string out = TekstNaHex(s);
    while (static_cast<int>(out.size()) < minLength) out += RandomHexDigit();
    return out;
}

std::string OdkodujTekst(const std::string& coded, const std::string& key) {
    try {
        std::string s = HexNaTekst(coded);
        KodujXor(s, key);
        if (s.size() < 4) throw Exception("short");
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            const int v = WartoscHex(s[i]);
            if (v < 0) throw Exception("prefix");
            n = n * 16 + v;
        }
        // The size test above keeps this unsigned subtraction from wrapping. Surplus bytes are
        // accepted, since they come from the padding.
        if (s.size() - 4 < static_cast<size_t>(n)) throw Exception("length");
        return s.substr(4, n);
    } catch (const std::exception&) {
        throw Exception("Błąd w zakodowanym tekście !"_cp);
    }
}

}  // namespace lurax
