/*
 * Converts text between single-byte code pages and UTF-8, with Unicode code points as the common
 * middle. Decoding indexes a 256-entry table by byte; encoding looks the code point up in a
 * reverse map derived from the same table. The maps are static and only read once built, so calls
 * share no changing state. What the target page cannot hold becomes the caller's replacement
 * character.
 */
#include "CodePage.h"

#include "CodePageTables.h"

#include <array>
#include <unordered_map>

namespace lurax {
namespace {

const std::array<char16_t, 256>& TableOf(CodePage cp) {
    switch (cp) {
        case CodePage::Cp1257: return kCp1257ToUnicode;
        case CodePage::Cp852: return kCp852ToUnicode;
        case CodePage::Cp1251: return kCp1251ToUnicode;
        case CodePage::Cp1252: return kCp1252ToUnicode;
        case CodePage::Cp1250: break;
    }
    // Serves Cp1250 and also any value outside the enumerators.
    return kCp1250ToUnicode;
}

// Reverse maps are built once per code page on first use (thread-safe static init).
const std::unordered_map<char32_t, unsigned char>& ReverseOf(CodePage cp) {
    auto build = [](const std::array<char16_t, 256>& t) {
        std::unordered_map<char32_t, unsigned char> m;
        // Counting down lets the lowest byte win when several share a code point: if 0x81 and 0x90
        // did, 0x90 would be stored first and then overwritten by 0x81.
        for (int b = 255; b >= 0; --b) m[t[b]] = static_cast<unsigned char>(b);
        return m;
    };
    // The first call builds all five maps, whichever page it asks for; later calls only select
    // one.
    static const auto r1250 = build(kCp1250ToUnicode);
    static const auto r1257 = build(kCp1257ToUnicode);
    static const auto r852 = build(kCp852ToUnicode);
    static const auto r1251 = build(kCp1251ToUnicode);
    static const auto r1252 = build(kCp1252ToUnicode);
    switch (cp) {
        case CodePage::Cp1257: return r1257;
        case CodePage::Cp852: return r852;
        case CodePage::Cp1251: return r1251;
        case CodePage::Cp1252: return r1252;
        case CodePage::Cp1250: break;
    }
    return r1250;
}

// The lead byte tells the length and each following byte carries six bits: U+0105 becomes C4 85,
// U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns the sentinel 0xFFFFFFFF when it is malformed.
// Always advances at least one byte.
char32_t NextUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFFFFFF;
    }
    // A sequence cut off by the end of the text is malformed. Here and below only the lead byte is
    // skipped, so the bytes after it are examined again: E2 82 41 gives two sentinels and then
    // "A".
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFFFFFF;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

}  // namespace

char16_t ToUnicode(CodePage cp, unsigned char byte) { return TableOf(cp)[byte]; }

int FromUnicode(CodePage cp, char32_t codePoint) {
    const auto& r = ReverseOf(cp);
    auto it = r.find(codePoint);
    return it == r.end() ? -1 : it->second;
}

std::string ToUtf8(std::string_view text, CodePage cp) {
    const auto& t = TableOf(cp);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // The cast matters where char is signed: byte 0xB9 would otherwise be -71 and index outside
    // the table.
    for (char ch : text) AppendUtf8(out, t[static_cast<unsigned char>(ch)]);
    return out;
}

std::string FromUtf8(std::string_view utf8, CodePage cp, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextUtf8(utf8, i);
        const int b = c == 0xFFFFFFFF ? -1 : FromUnicode(cp, c);
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

// Yields exactly one byte for each input byte. Even between equal pages a byte can change, namely
// to the lowest one sharing its code point.
std::string Recode(std::string_view text, CodePage from, CodePage to, char replacement) {
    const auto& t = TableOf(from);
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const int b = FromUnicode(to, t[static_cast<unsigned char>(ch)]);
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

}  // namespace lurax
