// The rules of the works price list, the rate windows and the block price levels that need
// no window: the level of a typed symbol, the text of the symbol column, which works level a
// price column may take, the state of the two price columns, the price text in the shown
// unit, the base set read back from its text, and the computed entries of block levels.
// Pure values: any thread may call them; the settings belong to the main thread.
#pragma once

#include "core/Types.h"
#include "engine/Wermat2_Ext.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lurax {

// Levels of the works price list (the norm-name data set's level modes).
enum : int { kCRKatalogi = 10000, kCRRozdzialy = 10001, kCRTablice = 10003, kCRNormy = 10005 };
// The two price columns.
enum : int { kKolumnaZwykla = 0, kKolumnaScalona = 1 };

// The level of a typed or shown symbol: dashes become blanks and trailing blanks go; 7 or 8
// characters a chapter, 16 or 17 with no digit at 16 a table, 15 (or 16/17 with a digit at
// 16) a norm, anything else a catalogue.
int RodzajSymbolu(const std::string& symbol);

// The parts of a names record as stored (fixed widths, blanks kept).
struct TCzesciNormy {
    std::string Kat, Roz, Tab, War1, Kol, War2, Plus;
};
// The symbol column's text of a record, the parts in their fixed widths.
std::string TekstSymboluCR(const TCzesciNormy& s);

// A works level symbol a column may take: "CR", three digits or capitals, and "T" or "I"
// for the ordinary column, "S" for the composite one.
bool PoziomCRPoprawny(const std::string& symbol, int kolumna);

// The levels of the two price columns: the ordinary column reads an offer ("T") or investor
// ("I") level, the composite one an "S" level. An empty symbol is a switched-off column.
class TKolumnyCR {
public:
    // "KOSZT" changes nothing; "BRAK" or a symbol the column cannot take switches the column
    // off; otherwise the column takes the level. True when a level of the column changed.
    bool UstawPoziom(int kolumna, const std::string& symbol);
    std::string Poziom(int kolumna) const { return kolumna == kKolumnaScalona ? scalona_ : zwykla_; }
    // The level symbol, or "BRAK" for a switched-off column.
    std::string Podpis(int kolumna) const;
    // Whether the ordinary column reads an investor level (its price is WARTI).
    bool Inwestorska() const { return inwestorska_; }

private:
    std::string zwykla_, scalona_;
    bool inwestorska_ = false;
};

// Whether a row of the symbol (shown or key form) gets a price in the column: a norm of the
// column's kind (composite: first character "A") outside the catalogues without prices
// (sorted 4-character codes).
bool CenaWKolumnie(const std::string& symbol, int kolumna, const std::vector<std::string>& katalogiBezCen);
// Whether the record's catalogue is excluded from the column: of the other kind of works, or
// without prices. Any record of the catalogue counts, headings too.
bool KatalogWykluczony(const std::string& symbol, int kolumna, const std::vector<std::string>& katalogiBezCen);
// The catalogue code of a symbol, padded to 4 characters.
std::string KodKatalogu(const std::string& symbol);

// The price text of a norm shown in `jmPokazana` while the norm's unit is `jmNormy`: the
// stored text when the units agree, else the price converted (per base unit) with two
// decimals; a failed conversion keeps the stored text with "?" appended.
std::string CenaWJednostce(const std::string& tekst, Extended cena, const std::string& jmNormy,
                           const std::string& jmPokazana);

// The number of a base text: the bits of the capital letters R 1, M 2, T 4, S 8, K 16
// found anywhere in it (each once).
long long OdCzegoZTekstu(const std::string& tekst);
// The text of a base set of the overheads window restricted to `maska` ("od R+S").
std::string TekstOdCzego(long long liczba, int maska);

// A labour-rate group and an overhead group as the block levels read them.
struct TGrupaRO {
    Extended SZ_A = 0, SZ_B = 0, SZ_C = 0, SZG_01 = 0;
};
struct TGrupaNA {
    Extended GC_T = 0, GC_KO = 0, GC_Z = 0;
    long long OD_K = 0, OD_Z = 0;
};
// The labour rate of a group: (SZ_A + 1) x SZG_01 x (SZ_B + 1) x (SZ_C + 1).
Extended StawkaGrupy(const TGrupaRO& g);

// The computed entry of one block level.
struct TWpisBloku {
    std::string Klucz;  // TYP then POZ, at most 3 characters
    Extended Stawka = 0, Kz = 0, Ko = 0, Z = 0;
    TOdCzego OdKo = 0, OdZ = 0;
};
// Computes an entry: a missing labour group gives the rate 0, a missing overhead group
// zeroes the three percentages and both bases; investor levels ("I") have the fixed bases
// R+S for Ko and R+M+S+Ko for Z.
void LiczWpisBloku(TWpisBloku& w, char typ, const std::optional<TGrupaRO>& ro, const std::optional<TGrupaNA>& na);

// The settings of section "UstawieniaCenniki" the works windows read and write; they point at
// the program's settings once the shell installs them, before that at values of their own.
struct TUstawieniaRobot {
    std::string* PozCenCR2;   // last level of the ordinary column
    std::string* PozCenCR2s;  // last level of the composite column
    std::string* PozCenRO;
    std::string* PozCenNA;
};
TUstawieniaRobot& UstawieniaRobot();
void ResetUstawienRobot();

// The computed entries of the shown family, one per key.
class TBufor {
public:
    // The entry of a key, a zeroed new one when there is none.
    TWpisBloku& Wpis(const std::string& klucz);
    const TWpisBloku* Znajdz(const std::string& klucz) const;
    void Wyczysc() { wpisy_.clear(); }
    int Count() const { return static_cast<int>(wpisy_.size()); }

private:
    std::map<std::string, TWpisBloku> wpisy_;
};

}  // namespace lurax
