// The rules of the composite elements window's row editor without the window: the columns
// of item rows and input rows, what leaving each field checks and fills in, which fields are
// switched on, and the rows an accepted edit writes (with the copies of content, the
// renumbering of dependent rows and the item's own name).
// Main (GUI) thread only.
#pragma once

#include "knr/KnrNScalKopie.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax {

// Item row columns, and input row columns of a modified norm item.
constexpr int kPozNumer = 0, kPozTyp = 1, kPozSymbol = 2, kPozZnak = 3, kPozNazwa = 4, kPozJm = 5, kPozIlosc = 6,
              kPozWzor = 7, kPozKolumn = 8;
constexpr int kSrTyp = 0, kSrSymbol = 1, kSrNazwa = 2, kSrJm = 3, kSrIlosc = 4, kSrZnak = 5, kSrKolumn = 6;

// The answer to leaving a field.
struct TWyjscieNScal {
    bool Ok = true;
    std::string Blad;     // the balloon's text (a single blank: a beep)
    int Istniejacy = -1;  // the row to go to: the editor closes there
    bool ListaJednostek = false;
    bool ParametryWykopu = false;  // the excavation dialog answers for this symbol first
};

class TEdytorNScal {
public:
    // `wiersze`: the rows of the displayed level; `klucz`: the displayed key (the element and
    // the numbers of the item whose content is shown); `pozycje`: item rows (else inputs).
    TEdytorNScal(IMagazynNScal& m, std::vector<TWierszNS> wiersze, TKluczNS klucz, bool pozycje, bool wykop);

    // Loads the row at `index` (or a new row after it).
    void Zacznij(int index, bool nowy);
    TWyjscieNScal Wyjdz(int kolumna);
    // Whether a "?" field is switched on for the row as it stands.
    bool Wlaczona(int kolumna, bool kolumnaWzoru) const;
    // The field descriptions of the editor.
    std::vector<std::string> Opisy(bool kolumnaWzoru) const;
    // Writes the row and what follows from it; true when the row is now marked "M" and its
    // content was copied (the window enters it).
    bool Akceptuj();

    // Evaluates a formula for the quantity column (excavations give their variables).
    std::function<Extended(const std::string&)> Wzor;

    std::vector<std::string> W;         // the field values as the editor shows them
    std::string StaryTyp, StarySymbol;  // as the row had them when its symbol was last accepted
    bool PoParametrach = false;         // the excavation dialog has answered for the symbol
    bool Nowy() const { return nowy_; }
    bool Pozycje() const { return pozycje_; }
    char Typ() const;
    const TWierszNS* Stary() const {
        return index_ >= 0 && !nowy_ ? &wiersze_[static_cast<std::size_t>(index_)] : nullptr;
    }

private:
    void AkceptujSrodek(const TWierszNS* stary);
    void ZapiszWlasnaNazwe(const TWierszNS& r);
    TWyjscieNScal Numer();
    TWyjscieNScal Rodzaj();
    TWyjscieNScal Symbol();
    TWyjscieNScal SymbolWykopu(const std::string& s);
    TWyjscieNScal SymbolWedlugTypu(const std::string& s, char t);
    TWyjscieNScal Jednostka();
    TWyjscieNScal WzorPola();
    TWyjscieNScal RodzajSrodka();
    TWyjscieNScal SymbolSrodka();
    bool Odwolanie(const std::string& symbol, char typ, std::string& nazwa, std::string& jm, std::string& blad);
    std::string FiltrJednostki() const;
    int LpPoziomu() const { return klucz_.Glebokosc() + 1; }
    std::string NumerWiersza(std::size_t i) const;

    IMagazynNScal& m_;
    TKopieNScal kopie_;
    std::vector<TWierszNS> wiersze_;
    TKluczNS klucz_;
    bool pozycje_, wykop_;
    int index_ = -1;
    bool nowy_ = false;
    std::string jmOdwolania_;
};

}  // namespace lurax

namespace lurax {

// The name an item row shows: its own name, else its reference's.
std::string NazwaPozycji(IMagazynNScal& m, const TWierszNS& w, const std::vector<TWierszNS>& nazwyWlasne);
// A quantity as the editor and the grid show it (decimal comma).
std::string TekstIlosci(Extended x, int miejsca);
// The kind letter of an input's WS ("A" R, "B"/"D"/"E" M, "F" S).
char RodzajWS(const std::string& ws);

}  // namespace lurax
