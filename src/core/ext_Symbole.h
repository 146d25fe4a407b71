// Estimate and norm symbols as the user sees and types them.
//
// An estimate symbol has 8 characters in three parts whose lengths come from the settings
// (`SymbKos1`, `SymbKos2`, the third takes the rest); it is shown with a "-" after the
// first and after the second part. A norm symbol has 13 characters, KAT(4) ROZ(2) TAB(2)
// KOL(2) WAR1(1) WAR2(1) PLUS(1); it is shown as 17 with a "-" after KAT, ROZ, TAB and KOL,
// and kept as a key in the order KAT ROZ TAB WAR1 KOL WAR2 PLUS. Positions are 1-based.
//
// Main thread, or any thread once start-up has set the symbol lengths (they are read from
// ProgramState.h on every call).
#pragma once

#include <string>
#include <string_view>

namespace lurax {

// True for exactly 8 characters, each a digit, or a letter (either case) within the first
// part or at position 8.
bool SymbKosPoprawny(std::string_view text);
// The edit mask of an estimate symbol, ">aaa-99-99a" with the default part lengths.
std::string SymbKosMaska();
std::string MaskaSymbolu();  // the same
// What a symbol field says when a letter is typed at one of its digit places (cp1250).
std::string OdmowaCyfrySymbolu();
// "ABC12345" -> "ABC-12-345" (each dash only when the text reaches past that part).
std::string SymbKosZKreskami(std::string_view text);
// Deletes the character after the first part, then the one after the second part.
std::string SymbKosBezKresek(std::string_view text);

// Dashes inserted at 11, 9, 7 and 5 (each when the text is long enough), so that a
// 13-character symbol gets them at 5, 8, 11 and 14.
std::string SymbNormyZKreskami(std::string_view text);
// Deletes the characters at 5, 7, 9 and 11, one after the other.
std::string SymbNormyBezKresek(std::string_view text);
// A search pattern: a 15-character text gets "." appended; a longer one with a blank at 12
// and none at 15 gets "." at 12, 13 and 16.
std::string SymbNormyKropki(std::string_view text);
// The key order of a symbol without dashes: KATARRTTKKw -> KATARRTTwKK.
std::string SymbNormyNaKlucz(std::string_view text);
// True when the key of the (dashed) symbol begins with the right-trimmed key of the
// (dashed) pattern.
bool SymbNormyPasuje(std::string_view symbol, std::string_view pattern);

}  // namespace lurax
