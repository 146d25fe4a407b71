// Polish literals in cp1250. Source files are UTF-8; a literal written "Błąd"_cp becomes
// the cp1250 bytes of the text at compile time (a character cp1250 lacks is a compile error).
//   "Błąd"_cp   -> std::string
//   "Błąd"_cpv  -> std::string_view of static storage
// Any thread may use them.
#pragma once

#include "platform/CodePageTables.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lurax {
namespace cp_detail {

template <size_t N>
struct Utf8Text {
    char chars[N]{};
    consteval Utf8Text(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) chars[i] = s[i];
    }
    constexpr size_t size() const { return N - 1; }  // without the terminator
};

consteval char ByteFor(char32_t c) {
    for (int b = 0; b < 256; ++b)
        if (kCp1250ToUnicode[b] == c) return static_cast<char>(b);
    throw "character not in cp1250";  // reached only at compile time: the build fails
}

template <Utf8Text S>
consteval size_t Cp1250Length() {
    size_t n = 0;
    for (size_t i = 0; i < S.size(); ++n) {
        const auto b = static_cast<unsigned char>(S.chars[i]);
        i += b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    }
    return n;
}

template <Utf8Text S>
consteval std::array<char, Cp1250Length<S>() + 1> ToCp1250() {
    std::array<char, Cp1250Length<S>() + 1> out{};
    size_t o = 0;
    for (size_t i = 0; i < S.size();) {
        const auto b0 = static_cast<unsigned char>(S.chars[i]);
        int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : 3;
        char32_t c = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(S.chars[i + k]) & 0x3F);
        i += extra + 1;
        out[o++] = ByteFor(c);
    }
    return out;
}

template <Utf8Text S>
struct Cp1250Holder {
    static constexpr auto bytes = ToCp1250<S>();
};

}  // namespace cp_detail

template <cp_detail::Utf8Text S>
constexpr std::string_view operator""_cpv() {
    return {cp_detail::Cp1250Holder<S>::bytes.data(), cp_detail::Cp1250Holder<S>::bytes.size() - 1};
}

template <cp_detail::Utf8Text S>
std::string operator""_cp() {
    return std::string(operator""_cpv<S>());
}

}  // namespace lurax
