/*
 * Turns a row kind and a column code into decisions for the grid: the hint text, whether the
 * column is edited directly, which editor field an error code opens, and whether a position lacks
 * content. `PodpowiedzKolumny` dispatches on the row kind to small helpers or lookup tables, where
 * an unlisted column ends as an empty string. The codes are the ones `PoleWiersza` returns, so a
 * change in the hit test has to be matched here. The row's state comes in as plain structs;
 * `BrakTresci` alone reads the model, and its answer is meant for `WynikTresci`. The tables are
 * constant and built on first use.
 */
#include "estimate/KosztorysKolumny.h"

#include "core/CpLiteral.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <map>
#include <utility>

namespace lurax {

namespace {

using TTabela = std::map<int, std::string>;

// Shared by the three resource row kinds; equipment cost and transport rows use the same codes for
// other fields and have their own tables.
const TTabela& KolumnySrodka() {
    static const TTabela t = {{1, "Rodzaj środka"_cp}, {2, "Symbol środka"_cp}, {3, "Nazwa środka"_cp},
                              {4, "Jednostka miary"},  {5, "Ilość środka"_cp},  {6, "Cena środka"_cp},
                              {7, "Wartość środka"_cp}};
    return t;
}

// Labour, materials, equipment, transport: the unit price rows share their texts with the
// position's own calculation rows.
std::string CenaJednostkowa(int rodzaj) {
    switch (rodzaj) {
        case 0: return "Cena jednostkowa robocizny";
        case 1: return "Cena jednostkowa materiałów"_cp;
        case 2: return "Cena jednostkowa sprzętu"_cp;
        default: return "Cena jednostkowa transportu";
    }
}

// Uses `find` because the tables are const and a missing column is normal: it yields an empty
// string, which clears the hint bar.
std::string Szukaj(const TTabela& t, int kolumna) {
    const auto it = t.find(kolumna);
    return it == t.end() ? std::string() : it->second;
}

std::string PodpowiedzPozycji(int kolumna, const TStanKolumny& s) {
    static const TTabela t = {{1, "Numer pozycji"},
                              {2, "Typ pozycji"},
                              {3, "Symbol"},
                              {4, "Numer specyfikacji technicznej"},
                              {5, "Nazwa pozycji"},
                              {6, "Jednostka miary"},
                              {7, "Ilość przedmiarowa pozycji"_cp},
                              {-3, "Wyświetl/ukryj składniki przedmiarowe  (klawisz: F11)"_cp},
                              {-2, "Wyświetl/ukryj opis pozycji  (klawisz: Shift+F6)"_cp}};
    // These columns depend on the row's state and are settled before the table is consulted. Codes
    // 8 and 9 mean period quantities when `OkresyPrzedmiar` is set and price and value otherwise,
    // the same double use as in `PolePozycji`.
    switch (kolumna) {
        case 8:
            return s.OkresyPrzedmiar ? "Ilość obmiarowa narastająco do poprzedniego okresu"_cp
                                     : "Cena jednostkowa pozycji";
        case 9: return s.OkresyPrzedmiar ? "Ilość obmiarowa wykonana w bieżącym okresie"_cp : "Wartość pozycji"_cp;
        case -4:
            return s.Zwinieta ? "Rozwinięcie pozycji  (klawisz: strzałka w prawo)"_cp
                              : "Zwinięcie pozycji  (klawisz: strzałka w lewo)"_cp;
        default: return Szukaj(t, kolumna);
    }
}

std::string PodpowiedzGrupy(TRodzajWiersza rodzaj, int kolumna, const TStanKolumny& s) {
    const bool grupa = rodzaj == rwGrupa;
    switch (kolumna) {
        case 1: return grupa ? "Symbol działu (grupy)"_cp : "Symbol kosztorysu";
        case 2: return grupa ? "Nazwa działu (grupy)"_cp : "Nazwa kosztorysu";
        case 3: return "Jednostka odniesienia";
        case 4: return "Ilość jednostek odniesienia"_cp;
        case 5: return "Wskaźnik na jedn. odniesienia"_cp;
        case 6: return grupa ? "Wartość działu (grupy)"_cp : "Wartość kosztorysu"_cp;
        case -1:
            // Code -1 is the collapse glyph, which the estimate's header row does not have.
            if (!grupa) return {};
            return s.Zwinieta ? "Rozwinięcie grupy  (klawisz: strzałka w prawo)"_cp
                              : "Zwinięcie grupy  (klawisz: strzałka w lewo)"_cp;
        default: return {};
    }
}

// The rows of a position's calculation: labour, materials, equipment with a coefficient
// column, transport and the works price without one.
std::string PodpowiedzKalkulacji(int rodzaj, int kolumna) {
    static const std::string wsp[3] = {"Współczynnik do ilości dla robocizny"_cp,
                                       "Współczynnik do ilości dla materiałów"_cp,
                                       "Współczynnik do ilości dla sprzętu"_cp};
    static const std::string wartosc[4] = {"Wartość robocizny"_cp, "Wartość materiałów"_cp, "Wartość sprzętu"_cp,
                                           "Wartość transportu"_cp};
    // `rodzaj` runs from 0 to 3, but `wsp` has three entries: the `rodzaj < 3` test keeps
    // transport from reading past its end. `wartosc` is indexed without a test, so callers must
    // stay within 0 to 3.
    if (kolumna == -1 && rodzaj < 3) return wsp[rodzaj];
    if (kolumna == 8) return CenaJednostkowa(rodzaj);
    if (kolumna == 9) return wartosc[rodzaj];
    return {};
}

}  // namespace

std::string PodpowiedzKolumny(TRodzajWiersza rodzaj, int kolumna, const TStanKolumny& s) {
    switch (rodzaj) {
        case rwNagKoszt:
        case rwGrupa: return PodpowiedzGrupy(rodzaj, kolumna, s);
        case rwPozycja: return PodpowiedzPozycji(kolumna, s);
        case rwSrodek:
        case rwSrPozRMS:
        case rwMaterPom: return Szukaj(KolumnySrodka(), kolumna);
        case rwSrPozKjs: {
            static const TTabela t = {{1, "Koszty montażu"_cp},
                                      {2, "Koszty załadunku"_cp},
                                      {3, "Koszty transportu (za pierwsze 10 km)"},
                                      {4, "Koszty transportu (za każde 5 km powyżej 10 km)"_cp},
                                      {5, "Odległość transportu w kilometrach"_cp}};
            return Szukaj(t, kolumna);
        }
        case rwSrodekT: {
            // The gaps at 1, 2 and 6 agree with `PoleSrodka`, which does not return these codes
            // for transport rows.
            static const TTabela t = {{3, "Nazwa"}, {4, "Jednostka"}, {5, "Stawka"}, {7, "Wartość"_cp}};
            return Szukaj(t, kolumna);
        }
        case rwSkladnik: {
            static const TTabela t = {{1, "Numer składnika"_cp},
                                      {2, "Nazwa składnika przedmiarowego"_cp},
                                      {3, "Wyliczenie wartości składnika"_cp},
                                      {4, "Mnożnik dający ilość na całą pozycję scaloną"_cp},
                                      {5, "Mnożnik wynikający z różnicy jednostek miary"_cp},
                                      {6, "Wartość składnika"_cp}};
            return Szukaj(t, kolumna);
        }
        case rwPozOpis: return kolumna == 1 ? "Dodatkowy opis pozycji" : std::string();
        case rwPozR: return PodpowiedzKalkulacji(0, kolumna);
        case rwPozM: return PodpowiedzKalkulacji(1, kolumna);
        case rwPozS: return PodpowiedzKalkulacji(2, kolumna);
        case rwPozT: return PodpowiedzKalkulacji(3, kolumna);
        case rwPozCR:
            if (kolumna == 8) return "Cena jednostkowa pozycji";
            return kolumna == 9 ? "Wartość pozycji"_cp : std::string();
        case rwCrR:
        case rwCrM:
        case rwCrS:
        // The subtraction needs `rwCrR`, `rwCrM`, `rwCrS` and `rwCrT` to be consecutive in the
        // enum, in the order labour, materials, equipment, transport: `rwCrS` gives 2, the
        // equipment price.
        case rwCrT: return kolumna == 8 ? CenaJednostkowa(rodzaj - rwCrR) : std::string();
        case rwRazemPozI:
            if (kolumna == 8) return "Wartość jednostkowa pozycji"_cp;
            return kolumna == 9 ? "Wartość końcowa całej pozycji"_cp : std::string();
        default: return {};
    }
}

bool KolumnaEdytowalna(TRodzajWiersza rodzaj, int kolumna, const TStanEdycjiKolumny& s) {
    // A position without a type letter can carry 0 or a space; folding both into a space lets the
    // tests below check one value.
    const char l = s.Litera == 0 ? ' ' : s.Litera;
    switch (rodzaj) {
        case rwNagKoszt: return kolumna == 3 || kolumna == 4;
        case rwGrupa: return kolumna >= 1 && kolumna <= 4;
        case rwPozycja:
            switch (kolumna) {
                case 1:
                case 4:
                case 5:
                case 7: return true;
                // In bill-of-quantities mode code 8 is either nothing or the quantity up to the
                // previous period, and neither is edited here. Code 9 is the reverse case: it
                // opens just for the current period's quantity, while a position's value stays
                // closed.
                case 8: return !s.Przedmiar;
                case 2: return l == ' ' || l == 'A' || l == 'W';
                case 3: return l == 'W';
                case 9: return s.OkresyPrzedmiar;
                default: return false;
            }
        case rwSrodek: return kolumna == 3 || kolumna == 5 || (kolumna == 6 && !s.Przedmiar);
        case rwSrPozRMS: return kolumna == 6 && !s.Przedmiar;
        // The distance in column 5 stays editable in both modes; the four cost columns close in
        // bill-of-quantities mode, as in the hit test.
        case rwSrPozKjs: return kolumna == 5 || (kolumna >= 1 && kolumna <= 4 && !s.Przedmiar);
        case rwMaterPom: return kolumna == 5;
        case rwSkladnik: return kolumna == 2 || kolumna == 3;
        default: return false;
    }
}

// Several codes can lead to one field: 10 and 21 both open field 5, the name, and 18 and 24 both
// open field 3, the symbol. A code outside the table returns 0 and starts no edit.
int PoleBledu(int kod) {
    static const std::map<int, int> pola = {{4, 1}, {5, 2}, {10, 5}, {21, 5}, {12, 7}, {18, 3}, {24, 3}, {22, 6}};
    const auto it = pola.find(kod);
    return it == pola.end() ? 0 : it->second;
}

// What counts as content depends on the type letter: resources for an untyped position, merged
// positions for A and W, a non-zero price for C, a non-zero unit total for M, R and S. Letters not
// listed are taken as complete, so a new type needs its own case to be checked.
bool BrakTresci(const TPozycja& p, int wariant) {
    switch (p.getLiteraTypu()) {
        case ' ':
        case 0: return p.Srodki().GetCount() == 0;
        case 'A':
        case 'W': return p.PozycjeScal().GetCount() == 0;
        // In layout variant 12 a zero price is accepted, so a C position is not reported there.
        case 'C': return wariant != 12 && Rowne(p.getCena().Cena(), 0);
        // The checks build on each other: the count must be tested before item 1 is fetched, and
        // the resource pointer before `JestKjs()` and `Kjs()` are called on it. A zero distance, a
        // missing resource or an empty cost set each mean that content is lacking.
        case 'J': {
            if (p.Srodki().GetCount() == 0) return true;
            const TPozSrodek& u = *p.Srodki().GetItem(1);
            if (u.getOdleglosc() == 0) return true;
            TSrodek* r = u.Srodek();
            return !r || !r->JestKjs() || r->Kjs().Puste();
        }
        case 'M':
        case 'R':
        case 'S': return Rowne(p.WartosciJedn().Ogolem, 0);
        default: return false;
    }
}

// Lacking content outranks expanding: with both flags true the answer is 2, so the position is
// modified first.
int WynikTresci(bool brak, bool rozwijaj) { return brak ? 2 : rozwijaj ? 1 : 0; }

}  // namespace lurax
