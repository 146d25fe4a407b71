// Block deletion of own norm catalogue records: the range keys of two dashed symbols, the
// texts of the question and the summary, and the deletion itself on the signed-in user's
// own tables ("NORMA", "NAZNORM2", "OPISYNS", "OPISY", "NORS", "NORSN", "NORSM", "NORSB").
// The maker's catalogue is read-only, so its records are never touched; the older names
// tables "NAZNORM" and "NAZWY" hold no own records and always count 0.
// Main (GUI) thread only (the deletion writes the own store's files).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace lurax {

class TMagazynWlasny;

// The highest character of the key alphabet: an upper key padded with it bounds every key
// that begins with the typed part, variant letters included.
inline constexpr char kNajwyzszyZnakKlucza = '\xFF';

// The 12-character key (catalogue, chapter, table, table variant, column, column variant)
// of a dashed symbol, dots as blanks. Lower: trailing blanks cut. Upper: blanks in places
// 2-12 become `kNajwyzszyZnakKlucza`, then "+" (13 characters).
std::string KluczZakresu(std::string_view symbol, bool gorny);

// The short form of a dashed symbol for the question and its level (1 catalogue, 2
// chapter, 3 table, 4 table variant, 5 norm, 0 other).
std::string SymbolDoPytania(std::string_view symbol);
int PoziomZakresu(std::string_view krotki);

// The check boxes of the window.
struct TOpcjeUsuwania {
    bool bezPlusa = false;  // the maker's records: never allowed here
    bool zPlusem = true;
    bool normy = true, nazwy = true, opisy = false;
    bool nors = false, norsN = false, norsM = false, norsB = false;
    bool JakisZbior() const { return normy || nazwy || opisy || nors || norsN || norsM || norsB; }
};

std::string TekstPytania(const TOpcjeUsuwania& o, std::string_view od, std::string_view do_);

// Deleted records per table, in the summary's order: NORMA, NAZNORM, NAZWY, NOPIS, OPISY,
// NORS, NORSN, NORSM, NORSB.
using TLicznikiUsuwania = std::array<int, 9>;
std::string TekstPodsumowania(const TOpcjeUsuwania& o, const TLicznikiUsuwania& ile);

// Deletes the own records whose 13-character key lies between `dolny` and `gorny` (the
// range keys above) in the checked tables; records of the maker (no "+") only when
// `bezPlusa` is set, which the window never allows. `naTabele` is told each table's name
// before it is cleared. Raises what the tables raise; what went before stays deleted.
TLicznikiUsuwania UsunZakres(TMagazynWlasny& magazyn, const TOpcjeUsuwania& o, const std::string& dolny,
                             const std::string& gorny, const std::function<void(const std::string&)>& naTabele = {});

}  // namespace lurax
