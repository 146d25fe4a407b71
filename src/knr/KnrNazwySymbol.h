// The symbol rules of the norm names window: the text of the symbol column, the level of a
// typed symbol, the form a typed symbol is stored in, and the service chords that switch the
// service level. Any thread: plain values.
#pragma once

#include <optional>
#include <string>

namespace lurax {

// Levels of a typed symbol: catalogue, chapter, table, norm.
enum : int { kNazwyKatalog = 10000, kNazwyRozdzial = 10001, kNazwyTablica = 10003, kNazwyNorma = 10005 };

int PoziomSymbolu(const std::string& symbol);

struct TSymbolNazwy {
    std::string Kat, Roz, Tab, WarT, Kol, WarK, Plus;
};
// The symbol column's text of a record (column 0).
std::string TekstKolumnySymbolu(const TSymbolNazwy& s);

// What the symbol field shows for typing: every "." a blank.
std::string SymbolDoEdycji(std::string value);
// A typed symbol in its stored form, own ("+") below service level 1; none when it cannot be
// a symbol (empty, or a blank second character).
std::optional<std::string> NormalizujSymbolNazwy(const std::string& value, int serviceLevel);

// The service chords: the key chord (Ctrl with a function key) toggles the service level,
// after the prefix chord (Ctrl with a letter) to level 2.
class TChordySerwisowe {
public:
    enum TKlawisz { KluczChord, PrefiksChord, Inny };
    static constexpr const char* kNazwaChordu = "Ctrl+F12";
    // Returns the number of beeps the key gives.
    int Klawisz(TKlawisz key);
    int Poziom() const { return level_; }
    // The label's text, empty when the level is 0.
    std::string Etykieta() const;

private:
    int level_ = 0;
    bool prefix_ = false;
};

}  // namespace lurax
