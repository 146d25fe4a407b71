#include "Utf8Case.h"

namespace lurax::service {
namespace {

// ---- Case mapping of the letters of the client's code page (Latin-1 and Latin Extended-A).
char32_t UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    return c;
}

char32_t LowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
}

// Maps every code point of well-formed UTF-8; other bytes pass unchanged.
template <class F>
std::string MapUtf8(const std::string& text, F map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(map(c));
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            const char32_t cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            const char32_t m = map(cp);
            if (m < 0x80) {
                out += static_cast<char>(m);
            } else {
                out += static_cast<char>(0xC0 | (m >> 6));
                out += static_cast<char>(0x80 | (m & 0x3F));
            }
            i += 2;
            continue;
        }
        out += text[i++];  // three- and four-byte letters are outside the code page: unchanged
    }
    return out;
}

}  // namespace

std::string Utf8Upper(const std::string& text) { return MapUtf8(text, UpperOf); }
std::string Utf8Lower(const std::string& text) { return MapUtf8(text, LowerOf); }

}  // namespace lurax::service
