/*
 * Turns the single-byte texts of printouts into Unicode and then into UTF-8. Four 256-entry
 * tables, one per supported encoding, are built once; TablicaZnakow picks one by character set
 * number and DekodujTekst looks up each byte in it. Utf16NaUtf8 is a separate second step that
 * needs no character set, so callers chain the two when they want UTF-8.
 */
#include "print/Znaki.h"

#include "core/ext_Kody.h"
#include "platform/CodePage.h"

namespace lurax {
namespace {

// The Unicode replacement character, standing for bytes the code page leaves undefined.
constexpr char16_t kBrak = 0xFFFD;

// Bytes 0x80 to 0x9F, the range where cp1252 differs from Latin-1; the index is the byte minus
// 0x80, so 0x80 gives U+20AC.
constexpr char16_t kCp1252Gora[32] = {0x20AC, kBrak,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kBrak,  0x017D, kBrak,
                                      kBrak,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kBrak,  0x017E, 0x0178};

// Bytes 0x80 to 0xBF; the letters from 0xC0 up are consecutive in Unicode and are computed in
// Cp1251 instead.
constexpr char16_t kCp1251Gora[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, kBrak,  0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

std::array<char16_t, 256> Cp1250() {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = ToUnicode(CodePage::Cp1250, static_cast<unsigned char>(b));
    return t;
}

std::array<char16_t, 256> Wewnetrzny() {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const std::string w = ZKoduWewn(std::string(1, static_cast<char>(b)));
        // ZKoduWewn gives the cp1250 form of the byte; when it returns nothing, the byte itself is
        // taken as cp1250.
        const auto cp = static_cast<unsigned char>(w.empty() ? b : w[0]);
        t[b] = ToUnicode(CodePage::Cp1250, cp);
        for (const auto& x : kZnakiDodatkoweKoduWewn)
            if (x.Cp1250 == cp) t[b] = x.Unicode;  // as the screen shows them
    }
    return t;
}

std::array<char16_t, 256> Cp1252() {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(b);
    for (int b = 0x80; b < 0xA0; ++b) t[b] = kCp1252Gora[b - 0x80];
    return t;
}

std::array<char16_t, 256> Cp1251() {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 0x80; ++b) t[b] = static_cast<char16_t>(b);
    for (int b = 0x80; b < 0xC0; ++b) t[b] = kCp1251Gora[b - 0x80];
    // 0xC0 gives U+0410 and 0xFF gives U+044F.
    for (int b = 0xC0; b < 256; ++b) t[b] = static_cast<char16_t>(0x0410 + (b - 0xC0));
    return t;
}

}  // namespace

const std::array<char16_t, 256>& TablicaZnakow(int charset) {
    // All four tables are built at the first call, whichever set is asked for. Initialisation of a
    // local static is thread-safe, and the returned reference stays valid until the program ends.
    static const std::array<char16_t, 256> cp1250 = Cp1250(), wewn = Wewnetrzny(), cp1252 = Cp1252(), cp1251 = Cp1251();
    switch (charset) {
        case 186: return wewn;
        case 0: return cp1252;
        case 204: return cp1251;
        default: return cp1250;
    }
}

std::u16string DekodujTekst(std::string_view tekst, int charset) {
    const auto& t = TablicaZnakow(charset);
    std::u16string u(tekst.size(), u'\0');
    // One byte gives one UTF-16 unit, so positions match between the two texts. Without the cast a
    // signed char above 127 would give an index far outside the table.
    for (std::size_t i = 0; i < tekst.size(); ++i) u[i] = t[static_cast<unsigned char>(tekst[i])];
    return u;
}

std::string Utf16NaUtf8(std::u16string_view tekst) {
    std::string s;
    s.reserve(tekst.size());
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char32_t c = tekst[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < tekst.size() && tekst[i + 1] >= 0xDC00 && tekst[i + 1] < 0xE000) {
            // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = U+1F600, written as F0 9F 98 80.
            const char32_t p = 0x10000 + ((c - 0xD800) << 10) + (tekst[++i] - 0xDC00);
            s += static_cast<char>(0xF0 | (p >> 18));
            s += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (p & 0x3F));
        } else if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+0105 becomes C4 85.
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // U+20AC becomes E2 82 AC.
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

}  // namespace lurax
