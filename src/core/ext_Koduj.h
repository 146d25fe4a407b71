// Scrambling of remembered passwords as hexadecimal text keyed by the user name. This only
// hides a password from a casual look: it is no protection. The program keeps remembered
// passwords in the desktop's secret store; this form is read and written only where an
// older settings file or a caller needs it. Any thread may call these routines; the default
// key is set by the main thread at start-up.
#pragma once

#include <string>

namespace lurax {

// The default key used for an empty key: a setting ("ParametrySystemu", "KluczKodowania")
// whose default is the program's historical value, 10 capital letters.
inline constexpr const char* kKluczKodowaniaSekcja = "ParametrySystemu";
inline constexpr const char* kKluczKodowaniaKlucz = "KluczKodowania";
inline constexpr const char* kKluczKodowaniaDomyslny = "LURAXKLUCZ";
const std::string& DomyslnyKluczKodowania();
void SetDomyslnyKluczKodowania(std::string key);  // empty: back to the historical value

// Scrambles or unscrambles the text in place (its own inverse).
void KodujXor(std::string& s, std::string key);
// Each byte as two upper-case hexadecimal digits.
std::string TekstNaHex(const std::string& text);
// The bytes of each pair of hexadecimal digits. An odd number of digits ends with a silent
// abort (EAbort); a character that is not a hexadecimal digit raises EConvertError.
std::string HexNaTekst(const std::string& hex);
// Length prefix and text scrambled, as hexadecimal digits, padded with random digits up to
// the minimum length.
std::string ZakodujTekst(const std::string& text, const std::string& key, int minLength);
// The text back; any fault raises Exception "Błąd w zakodowanym tekście !".
std::string OdkodujTekst(const std::string& coded, const std::string& key);

}  // namespace lurax
