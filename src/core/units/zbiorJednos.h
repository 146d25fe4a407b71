// Units of measure: the fixed table of the 35 units the program knows, identified by
// three-digit codes ("020" piece, "033" kilogram, "149" man-hour), and the operations on
// codes: names, base units, compatibility, conversion of quantities and prices by powers of
// ten, the units a field accepts and the unit of a name read from an exchange file.
// Unit names are in the internal letter code (the exponent marks are the single bytes
// 0xB2 and 0xB3). No state besides the constant table: any thread may call these.
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// The only failure of this unit: a conversion with an unknown or incompatible unit.
LURAX_EXCEPTION(EJednosError, Exception);

// One entry of the unit table.
struct TJednostka {
    std::uint8_t Grupa;    // dimension group: 0 special, 1 count, 2 mass, 3 length,
                           // 4 area, 5 volume, 6 the unit "mp"
    const char* Kod;       // the three-digit code
    const char* Podstawa;  // the code in which this unit's multiples are counted
    const char* Nazwa;     // up to 8 characters, internal letter code
    std::int8_t Potega;    // power of ten relative to the group's reference unit
};

inline constexpr int kLiczbaJednostek = 35;

// Entry 1..35 of the table (no range check beyond an assertion).
const TJednostka& Jednostka(int nr);

// Position 1..35 of the code, -1 when the table has no such code (exact comparison).
int NrJednostki(std::string_view kod);
bool JednostkaNieznana(std::string_view kod);
// The unit's name; "brak" for an unknown code.
std::string NazwaJednostki(std::string_view kod);
// The same name without a copy: it lives as long as the program.
std::string_view NazwaJednostkiWidok(std::string_view kod);
// The unit's base code; the code itself when unknown.
std::string JednostkaPodstawowa(std::string_view kod);

// Whether unit j can be expressed in unit i (positions). Not symmetric: a special unit i
// (group 0) accepts everything, a count unit i accepts the general unit "099".
bool ZgodneJednostki(int i, int j);

// A unit name for messages: the first exponent byte 0xB2 becomes "2", the first 0xB3 "3".
std::string PotegiNaCyfry(std::string_view nazwa);

// Converts a quantity in unit `zJednostki` to unit `naJednostke` (by powers of ten);
// with `odwrotnie` the factor is inverted, which converts a price per unit instead.
// Raises EJednosError for an unknown code or incompatible units.
Extended PrzeliczJednostke(std::string_view zJednostki, std::string_view naJednostke, bool odwrotnie, Extended ilosc);

// Whether a field with the filter accepts the code: "R" labour units, "" any known unit,
// one character: codes beginning with it, otherwise a unit code compatible with the code.
bool JednostkaPasuje(std::string_view filtr, std::string_view kod);

// One line of the choosers' list: "%s - %s" (code, name as stored) and whether the unit is
// a base unit (with filter "R" only "149"; otherwise a unit that is its own base).
struct TPozycjaJednostki {
    std::string Tekst;
    bool Podstawowa = false;
    bool operator==(const TPozycjaJednostki&) const = default;
};

// Replaces the list by the units that fit the filter, sorted by their lines (so by code).
void ListaJednostek(std::vector<TPozycjaJednostki>& lista, std::string_view filtr);

// The code of a unit given by name in an exchange file; empty when no unit matches.
void JednostkaZNazwy(std::string_view nazwa, std::string& kod);
std::string JednostkaZNazwy(std::string_view nazwa);

}  // namespace lurax
