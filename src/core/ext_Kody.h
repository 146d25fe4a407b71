// Letter codes of the program's texts: the internal letter code of stored estimate and
// printout texts, the Mazovia code page of DOS-era texts, the OEM code page, and case
// mapping and comparison of cp1250 texts by Polish rules.
//
// The internal letter code keeps the 18 Polish letters at their cp1257 positions and moves
// the three cp1250 characters that held those positions ("Ý" a ligature "fi", "ř" and "Ů"
// the superscripts two and three) to 0xB8, 0xB2 and 0xB3, so the conversion can be undone.
// Every other byte passes unchanged.
//
// Any thread may call these routines: they keep no state (the tables are constant).
#pragma once

#include <string>
#include <string_view>

namespace lurax {

// Every character of the text found in `from` becomes the character at the same position
// (of its first occurrence) in `to`; characters beyond the end of `to` stay.
std::string ZamienZnaki(std::string_view text, std::string_view from, std::string_view to);

std::string NaKodWewn(std::string_view text);   // cp1250 -> internal letter code
std::string NaKodWewn2(std::string_view text);  // the same
std::string ZKoduWewn(std::string_view text);   // internal letter code -> cp1250
std::string ZKoduWewn2(std::string_view text);  // the same
// The internal code's three extra characters (the ligature "fi", "²" and "³") come out of
// `ZKoduWewn` as the cp1250 bytes of "Ý", "ř" and "Ů"; whatever draws the text shows them as
// what they stand for.
struct TZnakDodatkowyKoduWewn {
    unsigned char Cp1250;
    char16_t Unicode;
};
inline constexpr TZnakDodatkowyKoduWewn kZnakiDodatkoweKoduWewn[] = {{0xDD, 0xFB01}, {0xF8, 0x00B2}, {0xD9, 0x00B3}};

// As `ZKoduWewn`, for export files: the superscripts become "2" and "3", the ligature "fi".
std::string ZKoduWewnEksport(std::string_view text);

// Mazovia to cp1250: the 18 Polish letters, and 0xED, 0xFD, 0xD9 to "Ý", "ř", "Ů".
std::string MazoviaNaWin(std::string_view text);

// cp1250 to the OEM code page of a Polish system (cp852); characters it lacks become "?".
std::string TekstNaOem(std::string_view text);

// ---- Case by the rules of cp1250 text ("ą" <-> "Ą", "ś" <-> "Ś", "é" <-> "É"...).
char AnsiUpCase(char ch);  // 0 stays 0
char AnsiLowCase(char ch);
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
// Case-insensitive comparison in Polish alphabetical order (a < ą < b ... z < ź < ż);
// characters that are not letters sort before letters, by their byte. Negative, zero or
// positive as a is before, equal to or after b.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// The case-sensitive form: the same order, and of two texts differing only in case the one
// with the lower-case letter at the first difference comes first ("m" < "M" < "ma").
int AnsiCompareStr(std::string_view a, std::string_view b);

}  // namespace lurax
