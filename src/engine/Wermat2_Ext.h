// Small shared definitions of the estimate model: its two exception classes, the names of
// estimate kinds, calculation printout types and printout elements, the letters and
// markers of item and resource kinds, the texts of component base sets, the texts of
// quantities and unit prices by unit type, the normalisation and classification of
// resource symbols, the severity of validation problems and the not-in-catalogue marker.
// No state: any thread may call these.
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lurax {

// Every error of the estimate model.
LURAX_EXCEPTION(EWermatError, Exception);
// Every error of reading an estimate container.
LURAX_EXCEPTION(EWermatReadError, EReadError);

// Item and resource kinds (the low 7 bits of a kind byte).
enum : std::uint8_t {
    kTypNorma = 0,
    kTypRobocizna = 1,
    kTypMaterial = 2,
    kTypSprzet = 4,
    kTypScalona = 5,
    kTypWykop = 6,
};

// Component set bits ("od czego"); 63 is the whole total.
using TOdCzego = std::uint8_t;
enum : TOdCzego {
    kOdR = 1,
    kOdM = 2,
    kOdKz = 4,
    kOdS = 8,
    kOdKo = 16,
    kOdZ = 32,
    kOdCalosci = 63,
};

// The character with code 1 that opens a symbol or name not found in its catalogue.
inline constexpr char kZnacznikBraku = '\x01';

// Names of estimate kinds 0..4 and calculation printout types 0..2; any other value
// leaves the text as it was.
void NazwaTypuKosztorysu(int typ, std::string& tekst);
void NazwaTypuKalkulacji(int typ, std::string& tekst);

// Kind letter (low 7 bits): 0 blank, 1 "R", 2 "M", 4 "S", 5 "A", 6 "W", else character 0.
char ZnakTypu(std::uint8_t typ);
// Kind of a letter; for other letters the symbol decides ("A300..." excavation, "A..."
// composite, otherwise a norm).
std::uint8_t TypZeZnaku(char znak);
std::uint8_t TypZeZnakuISymbolu(char znak, std::string_view symbol);
// Auxiliary materials as a percentage of labour (1) "%R" or of materials (2) "%M".
void OpisTypuMaterPom(int typ, std::string& tekst);

// Purchase-cost mode marker of a price variant: 1 "@", 2 "%", 3 "#", 4 "$", else blank.
char ZnakWM(int tryb);
int WMZeZnaku(char znak);
char ZnakMatInw(bool matInw);
char ZnakZamrozona(bool zamrozona);

// "od R+S" style text of a component set; "od całości" for 63; empty for an empty set.
void OpisOdCzego(TOdCzego zbior, bool wielkie, std::string& tekst);
std::string OpisOdCzego(TOdCzego zbior, bool wielkie);
TOdCzego OdCzegoZLiczby(long long liczba);
TOdCzego OdCzegoZFlag(bool r, bool m, bool kz, bool s, bool ko, bool z);

// Name of printout element 1..11 (the second column in bill-of-quantities mode);
// empty for any other number.
void NazwaElementuWydruku(int n, bool przedmiar, std::string& tekst);
std::string NazwaElementuWydruku(int n, bool przedmiar);

// A quantity with 3 (unit type 0) or 5 (unit type 1) decimals; a unit price with 2 or 4.
// Any other unit type leaves the text.
void TekstIlosciJM(int typJM, std::string& tekst, Extended x);
void TekstCenyJM(int typJM, std::string& tekst, Extended x);

// Brings a resource or item symbol to its stored form; true when it is complete.
bool NormalizujSymbol(int typ, std::string& symbol);
// Whether a material or equipment symbol has no catalogue index.
bool SymbolBezIndeksu(int typ, std::string_view symbol, bool scisle);
// Equipment whose symbol begins with "48".
bool JestSymbolemRusztowania(int typ, std::string_view symbol);

// Severity 1..4 of a validation problem code.
int KategoriaBledu(int kod);

bool BrakWZbiorze(std::string_view tekst);
std::string UsunZnacznikBraku(std::string_view tekst);

}  // namespace lurax
