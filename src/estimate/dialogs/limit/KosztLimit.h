// What the limit window decides without widgets: the limit print options it borrows from the
// estimate and gives back, the caption, the sort column the header and F6 choose, the row
// heights and cell texts of the grid, the search. The estimate's limit list is built here
// from the choices the window's controls hold.
// Main thread only, like the estimate model.
#pragma once

#include "core/Types.h"
#include "engine/UchwytKosztorysu.h"
#include "engine/Wermat2_Limit.h"

#include <cstdint>
#include <string>

namespace lurax {

class TParamWydruku;
class TWermat2;

// The limit's print options: 40 labour, 41 materials, 42 equipment, 44 prices and values,
// 45 per group, and parameter 6, the decimals of the quantity.
struct TOpcjeLimitu {
    bool R = false, M = false, S = false, Wartosci = false, Grupy = false;
    std::int32_t Dokl = 0;

    static TOpcjeLimitu Czytaj(const TParamWydruku& p);
    void Zapisz(TParamWydruku& p) const;
    bool operator==(const TOpcjeLimitu&) const = default;
};

// Grid columns.
enum : int {
    kKolSymbol = 0,
    kKolNazwa = 1,
    kKolJm = 2,
    kKolIlosc = 3,
    kKolCena = 4,
    kKolWartosc = 5,
    kKolumnLimitu = 6
};

class TKosztLimitStan {
public:
    // The estimate shown, reached afresh at each use (an undo may put another object in its
    // place); the options are remembered at once so that every close can give them back.
    explicit TKosztLimitStan(TUchwytKosztorysu k);

    TWermat2& Kosztorys() const { return *fKosztorys; }
    const TWermatLimit& Limit() const { return fLimit; }
    TWermatLimit& Limit() { return fLimit; }
    const TOpcjeLimitu& Zapamietane() const { return fZapamietane; }

    // "Limit" for a bill of quantities, "Limit Zbiorczy" for a collective estimate, else
    // "Limit Kosztorysu".
    std::string Tytul() const;
    // The controls' first state: values only when option 44 is on outside a bill of quantities.
    TOpcjeLimitu PoczatkoweWybory() const;
    bool Przedmiar() const;
    // Both mode buttons are off for a collective estimate opened without values.
    bool TrybyZablokowane() const;

    // Writes the choices into the estimate's print parameters and builds the list.
    void Buduj(const TOpcjeLimitu& wybory);
    // No labour, materials or equipment at all.
    bool BrakSrodkow() const { return !fLimit.JestR && !fLimit.JestM && !fLimit.JestS; }
    // Puts the six remembered settings back.
    void Przywroc() const;

    // The sort order of a grid column (-1: the column does not sort); in quantity mode the
    // price and value columns sort by symbol.
    static int PorzadekKolumny(int kol, bool ilosciowy);
    // The column a click on `kol` marks in the header.
    static int KolumnaSortu(int kol, bool ilosciowy);
    // F6: 0 -> 1 -> 3 -> 4 -> 5 -> 0, from 3 back to 0 in quantity mode.
    static int NastepnaKolumna(int kol, bool ilosciowy);

    static int WysokoscWiersza(std::uint8_t rodzaj, bool ilosciowy);
    static bool Wybieralny(const TLimitWiersz& w) { return w.RodzajWiersza == TLimitWiersz::kSrodek; }
    // The text of a cell (cp1250; names in the estimate's internal code as stored).
    static std::string Tekst(const TLimitWiersz& w, int kol, int dokl);
    // The band's title of a kind.
    static std::string TytulTypu(std::uint8_t typ);

    // The grid row (0-based) the search moves to: -1 when nothing was found, the current
    // row when the hit cannot be selected. The text is typed in cp1250.
    int Szukaj(const std::string& tekst, int biezacy) const;

private:
    TUchwytKosztorysu fKosztorys;
    TOpcjeLimitu fZapamietane;
    TWermatLimit fLimit;
};

}  // namespace lurax
