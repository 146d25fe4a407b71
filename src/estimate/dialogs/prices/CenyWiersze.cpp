// The row lists, their sorting and the rows of the resource prices window.
#include "estimate/dialogs/prices/CenyWiersze.h"

#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <algorithm>

namespace lurax {

// Collects an estimate's prices into lists, sorts them and lays them out as the rows of the grid.
// WypelnijListy gathers pointers to price variants by kind and to items with their own works
// price, Sortuj reorders the variant lists in place, and BudujWiersze turns them into bands with
// headings and sums. Sorting is ascending; a descending view comes from BudujWiersze walking the
// lists backwards, so the caller must pass it the direction that Sortuj sets and rebuild the rows
// after a sort.
std::string KwotaLimitu(Extended x) {
    ZaokraglijZnaczace(x);
    return NumStr0(x);
}

namespace {

int IndeksRodzaju(std::uint8_t typ) {
    switch (typ & 0x7F) {
        case kTypRobocizna: return 0;
        case kTypMaterial: return 1;
        case kTypSprzet: return 2;
        default: return -1;
    }
}

template <typename Ceny>
void DodajWarianty(const Ceny& ceny, std::vector<TSrCena*>& lista) {
    for (int j = 1; j <= ceny.GetCount(); ++j) lista.push_back(ceny.GetItem(j));
}

}  // namespace

TListyCen WypelnijListy(TWermat2& kosztorys, bool stronaT) {
    TListyCen listy;
    TSrodki& srodki = kosztorys.Srodki();
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        TSrodek* s = srodki.Srodek(i);
        const int r = IndeksRodzaju(s->Typ());
        // Other kinds give -1 and would index outside the three lists; one-off equipment costs
        // (JestKjs) are left out too.
        if (r < 0 || s->JestKjs()) continue;
        if (stronaT) DodajWarianty(s->CenyT(), listy.Srodki[r]);
        else DodajWarianty(s->CenyI(), listy.Srodki[r]);
    }
    TPozycjeRO& pozycje = kosztorys.getPozycje();
    for (int i = 1; i <= pozycje.GetCount(); ++i) {
        auto* p = static_cast<TPozycja*>(pozycje.PozycjaBaza(i));
        if (p->getCena().Wlasna()) listy.CenyRobot.push_back(p);
    }
    return listy;
}

namespace {

const char* const kPasma[4] = {"R", "M", "S", "C"};
const char* const kSumy[4] = {"SR", "SM", "SS", "CR"};

struct TBudowa {
    TWiersze wynik;
    int rodzaj = -1;
    // Closes the previous band with its sum row before opening the new one, so equipment straight
    // after labour gives SR and then S. A kind that never comes gets no rows.
    void Rodzaj(int nowy) {
        if (nowy == rodzaj) return;
        if (rodzaj >= 0) wynik.Wiersze.push_back({kSumy[rodzaj]});
        wynik.Wiersze.push_back({kPasma[nowy]});
        rodzaj = nowy;
    }
};

template <typename T, typename F>
void Przejdz(const std::vector<T*>& lista, bool odwrotnie, F f) {
    if (odwrotnie)
        for (auto it = lista.rbegin(); it != lista.rend(); ++it) f(*it);
    else
        for (T* x : lista) f(x);
}

}  // namespace

TWiersze BudujWiersze(const TListyCen& listy, const TRodzajeCen& rodzaje, bool odwrotnie,
                      const std::string& nazwaSrodka, bool pokazKZ) {
    TBudowa b;
    const bool pokaz[3] = {rodzaje.R, rodzaje.M, rodzaje.S};
    for (int r = 0; r < 3; ++r) {
        if (!pokaz[r]) continue;
        Przejdz(listy.Srodki[r], odwrotnie, [&](TSrCena* c) {
            // The band opens before the quantity test, so a kind whose variants all have zero
            // quantity still shows its heading and sum.
            b.Rodzaj(IndeksRodzaju(c->Srodek()->Typ()));
            if (Rowne(c->Ilosc, 0)) return;
            b.wynik.Wiersze.push_back({"", c, nullptr});
            // The first price row is the default; each later row with the wanted name replaces it,
            // so the last such variant wins.
            if (b.wynik.Biezacy < 0 || (!nazwaSrodka.empty() && c->Srodek()->Nazwa() == nazwaSrodka))
                b.wynik.Biezacy = static_cast<int>(b.wynik.Wiersze.size()) - 1;
        });
    }
    if (rodzaje.C) {
        Przejdz(listy.CenyRobot, odwrotnie, [&](TPozycja* p) {
            b.Rodzaj(3);
            b.wynik.Wiersze.push_back({"", nullptr, p});
        });
    }
    auto& w = b.wynik.Wiersze;
    // The last band has no successor to close it, so its sum is added here.
    if (b.rodzaj >= 0) w.push_back({kSumy[b.rodzaj]});
    w.push_back({"KB"});
    if (pokazKZ && rodzaje.M) w.push_back({"KZ"});
    for (const char* kod : {"KP", "ZY", "RZ"}) w.push_back({kod});
    return b.wynik;
}

bool KolumnaSortowana(int kolumna) {
    return kolumna == 0 || kolumna == 1 || kolumna == 5 || kolumna == 6 || kolumna == 7;
}

namespace {

int PorownajLiczby(Extended a, Extended b) {
    if (Rowne(a, b)) return 0;
    return a < b ? -1 : 1;
}

int PorownajTeksty(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The sort key of a variant, taken once: the price and the value are worked out from the
// levels for every call, and a sort asks for them n log n times.
struct TKlucz {
    TSrCena* cena;
    Extended liczba;
    Extended cenaWsp;
};

int Porownaj(const TKlucz& a, const TKlucz& b, int kolumna) {
    const TSrodek& sa = *a.cena->Srodek();
    const TSrodek& sb = *b.cena->Srodek();
    int c = 0;
    switch (kolumna) {
        case 0: c = PorownajTeksty(sa.Symbol(), sb.Symbol()); break;
        case 1: c = PorownajTeksty(sa.Nazwa(), sb.Nazwa()); break;
        default: c = PorownajLiczby(a.liczba, b.liczba); break;
    }
    // Equal keys fall through to name, symbol, unit and price, so variants of one resource that
    // tie end up ordered by price.
    if (c == 0) c = PorownajTeksty(sa.Nazwa(), sb.Nazwa());
    if (c == 0) c = PorownajTeksty(sa.Symbol(), sb.Symbol());
    if (c == 0) c = PorownajTeksty(sa.SJM(), sb.SJM());
    if (c == 0) c = PorownajLiczby(a.cenaWsp, b.cenaWsp);
    return c;
}

void SortujListe(std::vector<TSrCena*>& lista, int kolumna) {
    std::vector<TKlucz> klucze;
    klucze.reserve(lista.size());
    for (TSrCena* c : lista) {
        const Extended cenaWsp = c->getCenaWsp();
        // Text columns 0 and 1 also land in the last branch, but Porownaj does not read the number
        // for them.
        const Extended liczba = kolumna == 5 ? c->Ilosc : (kolumna == 6 ? cenaWsp : c->getWartosc());
        klucze.push_back({c, liczba, cenaWsp});
    }
    std::stable_sort(klucze.begin(), klucze.end(),
                     [kolumna](const TKlucz& a, const TKlucz& b) { return Porownaj(a, b, kolumna) < 0; });
    for (std::size_t i = 0; i < klucze.size(); ++i) lista[i] = klucze[i].cena;
}

}  // namespace

bool Sortuj(TListyCen& listy, TSortowanie& stan, int kolumna) {
    if (!KolumnaSortowana(kolumna)) return false;
    // Choosing the same column again only flips the direction; the lists stay ascending and need
    // no new sort.
    if (kolumna == stan.Kolumna) {
        stan.Odwrotnie = !stan.Odwrotnie;
        return true;
    }
    stan.Kolumna = kolumna;
    // Quantity, price and value (5 to 7) start with the largest first, symbol and name with the
    // lowest first.
    stan.Odwrotnie = kolumna >= 5;
    for (auto& lista : listy.Srodki) SortujListe(lista, kolumna);
    // Works prices compare as equal to everything: their order stays.
    return true;
}

}  // namespace lurax
