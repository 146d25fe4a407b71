// Decoding of printout texts: texts stay single bytes in the document and are decoded when
// drawn, by the character set of the style that draws them. Any thread (constant tables).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lurax {

// The Unicode character of every byte in a character set: 186 (Baltic) through the
// program's internal letter code, 238 and 1 as cp1250, 0 as cp1252, 204 as cp1251; any other
// set as cp1250.
const std::array<char16_t, 256>& TablicaZnakow(int charset);

std::u16string DekodujTekst(std::string_view tekst, int charset);
std::string Utf16NaUtf8(std::u16string_view tekst);

}  // namespace lurax
