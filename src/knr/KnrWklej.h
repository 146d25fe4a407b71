// The rows a new norm or composite element gets from objects marked in an estimate, before
// the user confirms them: resource uses merged into one input per kind and symbol (norm
// mode), or groups and items laid out by level with their quantities per unit of the new
// entry (composite mode). Every row is compared with the catalogues: a symbol the catalogues
// lack, names and units that differ from theirs and units that could not be converted are
// kept with the row for the window to show. The window `TKnrWklej` only shows these rows.
// Texts of names are in the internal letter code (as the estimate keeps them).
// Main (GUI) thread only, like the estimate model it reads.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TGrupa;
class TPozSrodek;
class TPozycja;
class TWermat2;
class TWermatObj;

// The catalogues rows are compared with. Names come in code page 1250.
class IZbioryWklejania {
public:
    virtual ~IZbioryWklejania() = default;
    // A norm, composite element or excavation by its display symbol: name and long name.
    virtual bool Norma(const std::string& symbol, std::string& nazwa, std::string& nazwaDluga) = 0;
    // A material by index: name, the name joined from its classification lines, unit.
    virtual bool Material(const std::string& indeks, std::string& nazwa, std::string& nazwaLaczona,
                          std::string& jm) = 0;
    virtual bool Sprzet(const std::string& indeks, std::string& nazwa) = 0;
};

// The answer of a look-up, names in the internal letter code.
struct TWynikZbiorow {
    bool Znaleziony = false;
    std::string Nazwa, Nazwa2, Jm;
};

// One row of the list. The difference lists are sorted and hold each text once.
struct TWierszWklejania {
    std::string Typ;  // norm mode: the kind letter; composite: dashes + kind letter
    std::string Symbol;
    bool BrakWZbiorach = false;
    std::string Znacznik;  // "M" for an own group or item
    std::string Nazwa;
    std::vector<std::string> InneNazwy;
    std::string Jm;                   // unit code
    std::vector<std::string> InneJm;  // unit names (internal letter code)
    Extended Ilosc = 0;
    bool JmNiezgodna = false;
    // The level (composite mode): the length of the kind text.
    int Poziom() const { return static_cast<int>(Typ.size()); }
};

// The texts of catalogue misses and of the note heading of estimate-side values (the wording
// is ours), in the internal letter code.
std::string TekstBrakuMaterialu();
std::string TekstBrakuSprzetu();
std::string NaglowekKosztorysu();

class TKnrWklejDane {
public:
    enum : int { kNorma = 0, kElement = 1 };

    explicit TKnrWklejDane(IZbioryWklejania& zbiory) : zbiory_(zbiory) {}

    // The new entry's symbol and the mode; the window's caption.
    void UstawTryb(int tryb, const std::string& symbol);
    int Tryb() const { return tryb_; }
    const std::string& Symbol() const { return symbol_; }
    std::string Tytul() const;

    // Norm mode: a resource use becomes or joins an input row; an auxiliary-materials line
    // adds nothing; any other object raises Exception naming its class.
    void DodajWiersz(TWermatObj* obiekt);
    // Composite mode: a group or an item at level 1 with its content below.
    void DodajPozycje(TWermatObj* obiekt);
    // Composite mode: the content of one group or of one item at level 1.
    void DodajZawartosc(TWermatObj* obiekt);

    // Catalogue look-up by kind letter ("N", "A", "W", "M", "R", "S").
    TWynikZbiorow SzukajWZbiorach(char rodzaj, const std::string& symbol);

    // The new entry's name (internal letter code, at most 59 characters) and unit code,
    // filled from the first object's parent while the name is empty.
    std::string Nazwa;
    std::string Jm;

    const std::vector<TWierszWklejania>& Wiersze() const { return wiersze_; }
    bool SaRoznice() const;
    // The quantity as the list shows it (3 decimals for norms, 5 for elements).
    std::string TekstIlosci(const TWierszWklejania& w) const;

    // The rows one by one, from the first, until false.
    bool NastepnyWierszNormy(char& rodzaj, std::string& symbol, std::string& jm, Extended& ilosc);
    bool NastepnyWierszElementu(int& poziom, char& rodzaj, std::string& symbol, std::string& znacznik,
                                std::string& nazwa, std::string& jm, Extended& ilosc);
    void OdPoczatku() { kursor_ = 0; }

private:
    void Dodaj(const char* metoda, TWermatObj* obiekt, bool zawartosc);
    void DodajSrodek(const TPozSrodek& u);
    void DodajGrupe(TGrupa& g, int poziom, Extended odniesienieNadrz);
    void DodajPozycjeElementu(TPozycja& p, int poziom, Extended odniesienie);
    void ZawartoscGrupy(TGrupa& g, int poziom);
    void Domyslne(const std::string& nazwa, const std::string& jm);
    void DomyslneGrupy(TGrupa* nadrzedna, TWermat2& k);
    void DomyslnePozycji(TPozycja& p);
    Extended IloscZWiersza(const TWierszWklejania& w) const;

    IZbioryWklejania& zbiory_;
    int tryb_ = kNorma;
    std::string symbol_;
    std::vector<TWierszWklejania> wiersze_;
    std::size_t kursor_ = 0;
};

// What a norm is made of: the marked uses themselves (kind 5), or the uses of the marked
// items (kind 4), in order.
std::vector<TWermatObj*> SrodkiDoNormy(std::uint8_t rodzaj, const std::vector<void*>& zaznaczone);

// The reference quantities a group row is divided by; raise ESafeException naming the group,
// the item or the estimate when the unit or the quantity is missing.
Extended OdniesienieGrupy(TGrupa& g);
Extended OdniesienieKosztorysu(TWermat2& k);
Extended OdniesieniePozycji(TPozycja& p);

}  // namespace lurax
