// The rules of price-level symbols: two letters for the kind (RO, NA, CR, MA, SP, SJ), two
// digits of the year, the quarter and a source (or, for works price lists, variant) letter.
// The kind, the predicates the choosers and the engine filter levels with, the default name
// of a level, the sort key of the level lists and the rounding of prices to three digits.
// Pure functions: any thread may call them.
#pragma once

#include "core/Types.h"

#include <array>
#include <string>
#include <string_view>

namespace lurax {

// Kinds in the order of their numbers.
enum : int { kPozRO = 0, kPozNA = 1, kPozCR = 2, kPozMA = 3, kPozSP = 4, kPozSJ = 5 };
// Their two letters, which begin the symbols and the file names of their levels.
inline constexpr std::array<const char*, 6> kLiteryPozCen = {"RO", "NA", "CR", "MA", "SP", "SJ"};

// The kind number (0..5) of a symbol; any other pair of letters raises Exception
// "RodzajPozCen - Nieprawidłowy symbol (%s)" with the two letters in upper case.
int RodzajPozCen(std::string_view symbol);
// The name a new level of the symbol gets ("Ceny materiałów II kw 2005 MRRiB"); a symbol
// shorter than 6 characters or a CR symbol of an unknown variant raises Exception
// "DomyslnaNazwaPozCen - Nieprawidłowy symbol (%s)".
std::string DomyslnaNazwaPozCen(std::string_view symbol);

// An empty level ("0000" after the kind, or an empty works list) and an own-price list
// ("MA000W", "SP000W"). The estimate engine keeps these two for itself; they are declared
// here again so that the catalogues use the one definition.
bool PustyPoziomCen(std::string_view symbol);
bool CennikWlasny(std::string_view symbol);

// Positions 3-4 digits and position 5 a quarter "1" to "4".
bool SymbolZOkresem(std::string_view symbol);
// Exactly 6 characters, the 6th being `zrodlo`.
bool SymbolZeZrodlem(std::string_view symbol, char zrodlo);
// Material prices that include purchase costs ("MZ", or a dated MA list of source "M").
bool CennikZKZ(std::string_view symbol);
bool CennikMinisterialny(std::string_view symbol);
bool CennikScalony(std::string_view symbol);
bool CennikTS(std::string_view symbol);
bool CennikZrodlaR(std::string_view symbol);

// The sort key of the four characters after the kind: special symbols first, then 199x, then
// the others.
std::string KluczSortowaniaPozCen(std::string_view kod);
// A price rounded to about three significant digits (0.01 below 10 ... 100 from 10000 on;
// negative values to 0.01).
Extended ZaokraglijDoTrzechCyfr(Extended x);

}  // namespace lurax
