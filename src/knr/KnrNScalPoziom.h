// The level rules of the composite elements window without any window: the two forms of an
// element symbol (the 17-character one users see and type, the 13-character key the tables
// keep), the level a symbol and item numbers allow, the prefix of the list row to select,
// the check of a new excavation symbol and the numbering of items.
// Any thread (pure functions).
#pragma once

#include <string>

namespace lurax {

// Levels of the window (browse modes of the composite catalogue).
enum : int {
    kNScKatalogi = 10000,
    kNScRozdzialy = 10001,
    kNScTablice = 10002,
    kNScElementyTablicy = 10004,
    kNScElement = 30000,
    kNScPoz1 = 30001,
    kNScPoz2 = 30002,
    kNScPoz3 = 30003
};

// "A001-01-01-01-00+" -> "A00101010010+" (trimmed on the right).
std::string KluczNScal(const std::string& symbol);
// The reverse: a key (or a reference without dashes in key order) as 17 characters.
std::string SymbolNScal(const std::string& klucz);
// A norm reference as stored in SYMB (display order without dashes) as 17 characters.
std::string SymbolOdwolania(const std::string& symb);

// What `UstawPoziom` makes of a requested level: the level lowered to what the symbol and
// numbers give, the rebuilt symbol (17 characters), the prefix of the list row to select
// and the numbers kept.
struct TPoziomNScal {
    int Poziom = kNScKatalogi;
    std::string Symbol;
    std::string Prefiks;
    std::string LP1, LP2, LP3;
};
TPoziomNScal KorygujPoziom(int poziom, const std::string& symbol, const std::string& lp1, const std::string& lp2,
                           const std::string& lp3, bool wykopy);
// The level one step up (the excavation mode never goes above the chapters of "A300").
int PoziomWyzej(int poziom, bool wykopy);
// The level one step down from a list level.
int PoziomNizej(int poziom);
// The item number of a level (1..3 for 30001..30003), empty for others.
inline bool PoziomListy(int poziom) { return poziom < kNScElement; }

// The fault of a new excavation symbol (17 characters), empty when it is valid:
// "ROZ: 00/10/20", "TAB: 01..08", "WAR1: 0/1", "WAR2: 0..3" or "KOL".
std::string BladSymboluWykopu(const std::string& symbol);
bool JestWykopem(const std::string& symbol);  // catalogue "A300"

// The number after an item number: the same letter and the next three digits ("A" for an
// empty number).
std::string NastepnyNumer(const std::string& lp);
// A typed number normalised to a letter and three digits; false for 0 or no digits.
bool NormalizujNumer(const std::string& tekst, std::string& wynik);

}  // namespace lurax
