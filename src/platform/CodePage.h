// Conversions between the single-byte code pages of the program's texts and UTF-8.
// Texts live in memory as single bytes (cp1250, or another code page at the edges);
// UTF-8 appears only where the program meets the outside (file names, wire, logs).
// Any thread may call these routines: they keep no state.
#pragma once

#include <string>
#include <string_view>

namespace lurax {

// Cp1251 and Cp1252 appear only in rich texts from outside (their fonts' character sets).
enum class CodePage { Cp1250, Cp1257, Cp852, Cp1251, Cp1252 };

// The Unicode code point of one byte of the code page.
char16_t ToUnicode(CodePage cp, unsigned char byte);

// The byte of the code page for a code point, or -1 when the code page has none.
int FromUnicode(CodePage cp, char32_t codePoint);

// Whole texts. Characters that the target code page lacks become `replacement`;
// malformed UTF-8 bytes do too.
std::string ToUtf8(std::string_view text, CodePage cp = CodePage::Cp1250);
std::string FromUtf8(std::string_view utf8, CodePage cp = CodePage::Cp1250, char replacement = '?');

// Byte-to-byte recoding between two code pages.
std::string Recode(std::string_view text, CodePage from, CodePage to, char replacement = '?');

}  // namespace lurax
