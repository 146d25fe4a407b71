/*
 * Recodes, changes case of and compares single-byte texts through 256-entry tables indexed by the
 * byte value. MapOf builds the recoding tables from two parallel character lists, UpperMap and
 * LowerMap build the case tables, and Apply runs a text through any of them. The comparison
 * functions use a separate weight table, which is derived from the upper-case table and kAlfabet.
 * The fixed tables are computed at compile time, each after the ones it depends on.
 */
#include "ext_Kody.h"

#include "CpLiteral.h"
#include "platform/CodePage.h"
#include "platform/CodePageTables.h"

#include <array>

namespace lurax {
namespace {

using ByteMap = std::array<unsigned char, 256>;

constexpr ByteMap Identity() {
    ByteMap m{};
    for (int b = 0; b < 256; ++b) m[b] = static_cast<unsigned char>(b);
    return m;
}

// Maps every byte of `from` to the byte at the same position of `to`; the first
// occurrence of a byte in `from` wins.
constexpr ByteMap MapOf(std::string_view from, std::string_view to) {
    // Starting from the identity leaves bytes outside `from` unchanged, as well as those whose
    // position lies beyond the end of `to`.
    ByteMap m = Identity();
    std::array<bool, 256> seen{};
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        const auto b = static_cast<unsigned char>(from[i]);
        if (seen[b]) continue;
        seen[b] = true;
        m[b] = static_cast<unsigned char>(to[i]);
    }
    return m;
}

std::string Apply(const ByteMap& m, std::string_view text) {
    std::string out(text.size(), '\0');
    // The cast to unsigned char matters where char is signed: a byte from 0x80 up would otherwise
    // give a negative index.
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(m[static_cast<unsigned char>(text[i])]);
    return out;
}

// Reverse lookup: the first byte that the table maps to c, or -1 when the code page lacks that
// character.
constexpr int ByteOf(const std::array<char16_t, 256>& table, char16_t c) {
    for (int b = 0; b < 256; ++b)
        if (table[b] == c) return b;
    return -1;
}

// ---- The internal letter code.

constexpr std::string_view kPolskie = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_cpv;
constexpr std::string_view kWewnSpecjalne = "\xB8\xB2\xB3";  // "Ý" "ř" "Ů" moved here
constexpr std::string_view kCp1250Specjalne = "ÝřŮ"_cpv;

// The 21 characters as the internal letter code writes them.
constexpr std::array<char, 21> KodWewnZnaki() {
    std::array<char, 21> out{};
    for (size_t i = 0; i < kPolskie.size(); ++i) {
        // Each letter travels through Unicode from one code page to the other: "ą" is 0xB9 in
        // cp1250, U+0105 in Unicode and 0xE0 in cp1257.
        const char16_t u = kCp1250ToUnicode[static_cast<unsigned char>(kPolskie[i])];
        out[i] = static_cast<char>(ByteOf(kCp1257ToUnicode, u));
    }
    for (size_t i = 0; i < 3; ++i) out[18 + i] = kWewnSpecjalne[i];
    return out;
}

constexpr std::array<char, 21> kWewn = KodWewnZnaki();
// The order must match KodWewnZnaki position by position, because MapOf pairs the two lists by
// index: 18 letters, then the three special characters.
constexpr std::array<char, 21> Cp1250Znaki() {
    std::array<char, 21> out{};
    for (size_t i = 0; i < 18; ++i) out[i] = kPolskie[i];
    for (size_t i = 0; i < 3; ++i) out[18 + i] = kCp1250Specjalne[i];
    return out;
}
constexpr std::array<char, 21> kCp1250 = Cp1250Znaki();
constexpr std::string_view kWewnView{kWewn.data(), kWewn.size()};
constexpr std::string_view kCp1250View{kCp1250.data(), kCp1250.size()};

// Both directions come from the same pair of lists. "Ł" (0xA3) goes to 0xD9, the cp1250 byte of
// "Ů", and "Ů" itself goes to 0xB3, so the two stay distinct.
constexpr ByteMap kNaKodWewn = MapOf(kCp1250View, kWewnView);
constexpr ByteMap kZKoduWewn = MapOf(kWewnView, kCp1250View);

// ---- Mazovia.

constexpr std::string_view kMazovia =
    "\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1\xED\xFD\xD9";
// kMazovia must list its bytes in the order of kCp1250View, lower-case letters first.
constexpr ByteMap kMazoviaNaWin = MapOf(kMazovia, kCp1250View);

// ---- Case. Code points of Latin-1 and Latin Extended-A, the letters cp1250 can hold.

constexpr char16_t UpperOf(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 32;
    // 0xF7 is the division sign, which sits among the lower-case letters and has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // The upper case of U+00FF lies outside Latin-1, so the fixed distance of 32 does not apply.
    if (c == 0xFF) return 0x178;
    // Latin Extended-A stores case pairs side by side, but the parity of the lower-case letter
    // changes between ranges: "ą" is odd (0x105 to 0x104), "ł" is even (0x142 to 0x141). The gaps
    // between the ranges hold characters that must not be paired this way.
    const bool oddLower = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((oddLower && c % 2 == 1) || (evenLower && c % 2 == 0)) return c - 1;
    return c;
}

constexpr ByteMap UpperMap() {
    ByteMap m = Identity();
    for (int b = 0; b < 256; ++b) {
        // The case rule works on Unicode, so the byte is converted there and back. If cp1250 has
        // no byte for the upper-case letter, the byte keeps its identity entry.
        const int up = ByteOf(kCp1250ToUnicode, UpperOf(kCp1250ToUnicode[b]));
        if (up >= 0) m[b] = static_cast<unsigned char>(up);
    }
    return m;
}

// Inverts the upper-case table: each byte that changes there becomes the lower case of its result,
// so the two tables cannot disagree.
constexpr ByteMap LowerMap(const ByteMap& upper) {
    ByteMap m = Identity();
    for (int b = 0; b < 256; ++b)
        if (upper[b] != b) m[upper[b]] = static_cast<unsigned char>(b);
    return m;
}

constexpr ByteMap kUpper = UpperMap();
constexpr ByteMap kLower = LowerMap(kUpper);

// Upper-case letters in sorting order: variants of a letter follow it, the Polish letter
// comes after the foreign variants (Polish treats "ą" as a letter of its own).
constexpr std::string_view kAlfabet = "AÁÂĂÄĄBCÇČĆDĎĐEÉËĚĘFGHIÍÎJKLĹĽŁMNŇŃOÔŐÖÓPQRŔŘSŞŠŚßTŤŢUÚŮŰÜVWXYÝZŽŹŻ"_cpv;

// A sort weight per byte: letters above every other byte, both cases alike.
constexpr std::array<int, 256> Weights() {
    std::array<int, 256> w{};
    for (int b = 0; b < 256; ++b) {
        // A byte that is not a letter weighs its own value, at most 255. Letters start at 256 plus
        // their position in kAlfabet: "A" and "a" both weigh 256, "ą" weighs 261 and "b" 262.
        w[b] = b;
        const auto up = static_cast<char>(kUpper[b]);
        for (size_t i = 0; i < kAlfabet.size(); ++i)
            if (kAlfabet[i] == up) w[b] = 256 + static_cast<int>(i);
    }
    return w;
}

constexpr std::array<int, 256> kWeights = Weights();

}  // namespace

std::string ZamienZnaki(std::string_view text, std::string_view from, std::string_view to) {
    // Each character is looked up once in a finished table, so replacements do not chain: from
    // "ab" to "ba" swaps the two letters.
    return Apply(MapOf(from, to), text);
}

std::string NaKodWewn(std::string_view text) { return Apply(kNaKodWewn, text); }
std::string NaKodWewn2(std::string_view text) { return NaKodWewn(text); }
std::string ZKoduWewn(std::string_view text) { return Apply(kZKoduWewn, text); }
std::string ZKoduWewn2(std::string_view text) { return ZKoduWewn(text); }

std::string ZKoduWewnEksport(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // These three codes must be caught before the table lookup, which would turn them into
        // "ř", "Ů" and "Ý". The ligature yields two characters, so the result can be longer than
        // the text.
        switch (static_cast<unsigned char>(c)) {
            case 0xB2: out += '2'; break;
            case 0xB3: out += '3'; break;
            case 0xB8: out += "fi"; break;
            default: out += static_cast<char>(kZKoduWewn[static_cast<unsigned char>(c)]);
        }
    }
    return out;
}

std::string MazoviaNaWin(std::string_view text) { return Apply(kMazoviaNaWin, text); }

std::string TekstNaOem(std::string_view text) { return Recode(text, CodePage::Cp1250, CodePage::Cp852, '?'); }

char AnsiUpCase(char ch) { return static_cast<char>(kUpper[static_cast<unsigned char>(ch)]); }
char AnsiLowCase(char ch) { return static_cast<char>(kLower[static_cast<unsigned char>(ch)]); }
std::string AnsiUpperCase(std::string_view text) { return Apply(kUpper, text); }
std::string AnsiLowerCase(std::string_view text) { return Apply(kLower, text); }

// The first differing weight decides, and the lengths count only when one text is a prefix of the
// other: "ma" comes before "mam".
int AnsiCompareText(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int d = kWeights[static_cast<unsigned char>(a[i])] - kWeights[static_cast<unsigned char>(b[i])];
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

int AnsiCompareStr(std::string_view a, std::string_view b) {
    if (const int d = AnsiCompareText(a, b)) return d;
    // Equal weights throughout mean equal lengths, so b[i] stays in range, and any remaining
    // difference is one of case only.
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        return AnsiUpCase(a[i]) != a[i] ? -1 : 1;  // a holds the lower-case letter
    }
    return 0;
}

}  // namespace lurax
