// The pixel ranges of the fields of every row kind, and the header columns derived from
// them (or, after the user dragged a header column, the fields derived from the header).
#include "estimate/KosztWymiary.h"

#include "estimate/KosztorysOkno.h"

#include <algorithm>

namespace lurax {

namespace {

bool JedenZWariantow(int wariant, std::initializer_list<int> lista) {
    return std::find(lista.begin(), lista.end(), wariant) != lista.end();
}

// `Na` gives an empty range, the form in which a hidden column is kept: the hit test skips it
// because R is not above L, while its x still anchors the neighbouring columns.
TZakres Przed(int prawa, int szer) { return {prawa - szer, prawa}; }
TZakres Po(int lewa, int szer) { return {lewa, lewa + szer}; }
TZakres Na(int x) { return {x, x}; }

}  // namespace

// Works inwards from the right edge (value, indicator, quantity, unit) and leaves the name what
// remains up to `koniec`. Variants without a value column get an empty value range at fW.
void TKosztWymiary::LiczGrupe(TUkladGrupy& u, bool naglowek) {
    const int g = Odstep(), h = WysokoscLinii();
    if (naglowek) {
        u.Regula = 0;
        u.TekstY = 5;
    } else {
        u.Regula = fKompaktowy ? 0 : 2;
        u.TekstY = u.Regula + 3;
        u.GlifY = h / 2 + u.Regula + 3;
        u.IkonaY = u.GlifY - 8;
        u.DrzewoX = 6;
        u.Ikona = {2, 17};
        u.Symbol = Po(40, fPomiar.SymbolGrupy * kZnak + g);
        u.Nazwa.L = u.Symbol.R + g;
    }
    const bool zWartoscia = JedenZWariantow(fWariant, {5, 6, 7, 9, 10, 11, 12});
    const int vl = zWartoscia ? fW - fPomiar.Wartosc * kZnak : fW;
    u.Wartosc = {vl, fW};
    // `b` is the right edge of the quantity. With fW 1000, a value 70 wide and g 6: vl is 930, the
    // indicator takes 840 to 924, b is 834 and the quantity takes 750 to 834. Where the indicator
    // collapses, all three edges fall back to vl.
    int il = vl - g - 84, ir = vl - g, b = il - g;
    if (fOkno.Rozliczanie() || JedenZWariantow(fWariant, {0, 1, 2, 3, 4, 8, 9})) il = ir = b = vl;
    u.Wskaznik = {il, ir};
    u.Ilosc = {b - 84, b};
    u.Jedn = Przed(u.Ilosc.L - g, KolumnaJednostki());
    int koniec = u.Jedn.L - g;
    if (fOkno.Rozliczanie()) {
        u.Ilosc = u.Jedn = Na(b);
        koniec = b - g;
    }
    // Tested after `Rozliczanie()` and overriding it: the name then runs up to b itself, without
    // the gap.
    if (fKompaktowy || fWariant == 9) {
        u.Ilosc = u.Jedn = Na(b);
        koniec = b;
    }
    if (naglowek) {
        u.Etykieta = {5, 87};
        u.Symbol = {87, 169};
        u.Nazwa = {169, koniec - 7};
    } else {
        u.Nazwa.R = koniec;
    }
}

// The left side is built from left to right, each column starting after the previous one.
// `LiczPrawaPozycji` has to run last: it reads `Symbol.L` for the description and, in the compact
// layout, collapses ranges set here.
void TKosztWymiary::LiczPozycje() {
    TUkladPozycji& u = Pozycja;
    const int g = Odstep(), hg = PolOdstepu();
    u.Regula = fKompaktowy ? -1 : 1;
    u.TekstY = u.Regula + 3;
    u.GlifY = u.Regula + 4 + 7;
    u.IkonaY = u.GlifY - 8;
    u.DrzewoX = fPomiar.GlebokoscGrup * WciecieGrupy() + 6;
    u.GlifX = u.DrzewoX + 9;
    u.Ikona = {u.GlifX - 7, u.GlifX + 8};
    int lewa;
    if (fKompaktowy) {
        u.PrzelSkladnikowX = u.PrzelOpisuX = u.GlifX;
        u.PrzelSkladnikow = u.PrzelOpisu = Na(u.GlifX);
        lewa = u.GlifX + 18 + hg;
    } else {
        u.PrzelSkladnikowX = u.GlifX + 9 + (fWaski ? 0 : hg);
        u.PrzelOpisuX = u.PrzelSkladnikowX + 9;
        u.PrzelSkladnikow = {u.PrzelSkladnikowX - 4, u.PrzelSkladnikowX + 4};
        u.PrzelOpisu = {u.PrzelOpisuX - 4, u.PrzelOpisuX + 4};
        lewa = u.PrzelOpisuX + 9;
    }
    // As wide as the longest number the estimate holds (renumbering with a step runs into five
    // digits and more), never narrower than the wide layout's four characters.
    const int numer = fPomiar.NumerPozycji * kZnak;
    u.Numer = Po(lewa, fKompaktowy ? numer : std::max(numer, 28));
    u.Typ = fKompaktowy ? Na(u.Numer.R) : Po(u.Numer.R + g, KolumnaTypu());
    int symbol = fPomiar.SymbolPozycji * kZnak;
    if (fWaski) symbol = std::min(symbol, 112);
    u.Symbol = Po(u.Typ.R + g, symbol);
    u.Specyfikacja = Po(u.Symbol.R + g, fWaski ? 0 : fPomiar.Specyfikacja * kZnak);
    // An empty specification must not cost a second gap: with g 6 and the symbol ending at 200 the
    // name starts at 206, while a specification 70 wide puts it at 282.
    u.Nazwa.L = u.Specyfikacja.Szer() > 0 ? u.Specyfikacja.R + g : u.Specyfikacja.L;
    LiczPrawaPozycji();
}

// The right-anchored columns of position rows and of the total rows below them.
void TKosztWymiary::LiczPrawaPozycji() {
    TUkladPozycji& u = Pozycja;
    const int g = Odstep();
    u.Wartosc = fWariant > 3 ? TZakres{fW - fPomiar.Wartosc * kZnak, fW} : Na(fW);
    // In variants 6 and 7 the three values step to the right, each 105 wide and 79 further than
    // the one before, so neighbours overlap by 26; `PoleSumy` picks the range that belongs to the
    // row kind. The price below is placed from `WartoscR`, so this must be set first.
    Suma.WartoscR = JedenZWariantow(fWariant, {6, 7}) ? TZakres{fW - 263, fW - 158} : u.Wartosc;
    Suma.WartoscM = JedenZWariantow(fWariant, {6, 7}) ? TZakres{fW - 184, fW - 79} : u.Wartosc;
    Suma.WartoscS = JedenZWariantow(fWariant, {6, 7}) ? TZakres{fW - 105, fW} : u.Wartosc;
    const int cena = fPomiar.CenaJedn * kZnak;
    if (JedenZWariantow(fWariant, {9, 11})) u.CenaJedn = Przed(fW - 2 * g, cena);
    else if (JedenZWariantow(fWariant, {6, 7})) u.CenaJedn = Przed(Suma.WartoscR.L - g, cena);
    else if (fWariant > 3) u.CenaJedn = Przed(u.Wartosc.L - g, cena);
    else u.CenaJedn = Na(u.Wartosc.L);
    // The right edge for the quantities. Outside variants 11 and 12 it is fW, so they can lie over
    // the price and value; `PolePozycji` tries them first, and a point in both yields the
    // quantity.
    const int r = fWariant == 11 ? u.Wartosc.L - g : fWariant == 12 ? u.CenaJedn.L - g : fW;
    int koniecIlosci = r;
    if (fOkresy) {
        u.IloscOkresu = Przed(r, fPomiar.IloscOkresu * kZnak);
        u.IloscPoprzednia = Przed(u.IloscOkresu.L - g, fPomiar.IloscPoprzednia * kZnak);
        koniecIlosci = u.IloscPoprzednia.L - g;
    } else {
        u.IloscOkresu = u.IloscPoprzednia = Na(r);
    }
    u.Ilosc = Przed(koniecIlosci, fPomiar.Ilosc * kZnak);
    u.Jedn = Przed(u.Ilosc.L - g, KolumnaJednostki());
    u.Nazwa.R = u.Jedn.L - 2 * g;
    if (fWariant == 9) {
        u.Ilosc = u.Jedn = Na(u.Wartosc.L);
        u.Nazwa.R = u.Wartosc.L - 2 * g;
    }
    if (fKompaktowy) {
        u.Specyfikacja = u.Nazwa = u.Jedn = u.Ilosc = u.IloscPoprzednia = u.IloscOkresu = Na(fW);
        u.CenaJedn = u.Wartosc = Na(fW);
    }
    // Has to follow the variant 9 and compact branches, because both move `Jedn.R`.
    u.Opis = {u.Symbol.L, u.Jedn.R};
}

// `LiczSumy` places the coefficient zone from `Srodek.Nazwa.L`, so `LiczSrodek` must run before
// it. All three read `Pozycja`, whose ranges have to be complete by then.
void TKosztWymiary::LiczZalezne() {
    LiczSrodek();
    LiczSumy();
    LiczSkladnik();
}

void TKosztWymiary::LiczSumy() {
    TUkladSumy& u = Suma;
    const int g = Odstep(), hg = PolOdstepu();
    u.TekstY = 1;
    u.CenaJedn = Pozycja.CenaJedn;
    u.Wartosc = Pozycja.Wartosc;
    u.Etykieta = Przed(u.CenaJedn.L - g, 12);
    u.StrefaEtykiety = u.Etykieta;
    u.Razem = {u.Etykieta.R - 250, u.Etykieta.R - 205};
    const int strefa = Srodek.Nazwa.L + 20;
    u.EtykietaWsp = Po(strefa + hg, 30);
    u.Wsp = Po(u.EtykietaWsp.R + g, 8 * kZnak);
    u.StrefaWsp = {strefa, u.Wsp.R + hg};
    u.PierwszaLiniaY = 1;
    u.Regula1 = 1;
    u.Regula2 = 2;
}

void TKosztWymiary::LiczSkladnik() {
    TUkladSkladnika& u = Skladnik;
    const int g = Odstep();
    u.TekstY = 2;
    const int nr = Pozycja.Numer.R;
    u.Numer = {nr - 7, nr + 14};
    u.Nazwa.L = u.Numer.R + g;
    u.Wartosc = Przed(Pozycja.Ilosc.R, fPomiar.WartoscLinii * kZnak);
    u.MnoznikJedn = Przed(u.Wartosc.L - g, fPomiar.MnoznikJedn * kZnak);
    u.Mnoznik = Przed(u.MnoznikJedn.L - g, fPomiar.Mnoznik * kZnak);
    // The formula takes three fifths of the space between the name's start and its own right edge:
    // from 100 to 600 it gets 300 to 600, and with g 6 the name ends at 294. It shares its right
    // edge with `Mnoznik`, so the two overlap and the hit test has to order them.
    u.Wzor.R = u.MnoznikJedn.L - g;
    u.Wzor.L = u.Wzor.R - (u.Wzor.R - u.Nazwa.L) * 3 / 5;
    u.Nazwa.R = u.Wzor.L - g;
    if (fKompaktowy) u.Numer = u.Nazwa = u.Wzor = u.Mnoznik = u.MnoznikJedn = u.Wartosc = Na(fW);
}

void TKosztWymiary::LiczSrodek() {
    TUkladSrodka& u = Srodek;
    const int g = Odstep();
    u.TekstY = 1;
    u.Rodzaj = Po(Pozycja.Numer.L, KolumnaTypu());
    u.Symbol = Po(u.Rodzaj.R + g, KolumnaSymboluSrodka());
    u.Nazwa.L = u.Symbol.R + g;
    const TZakres& cj = Pozycja.CenaJedn;
    if (fPrzedmiar) u.V = std::min(760, cj.R);
    else if (JedenZWariantow(fWariant, {7, 12})) u.V = cj.L - g;
    else if (fWariant == 0) u.V = fW;
    else u.V = cj.R;
    if (!fPrzedmiar) {
        u.Wartosc = Przed(u.V, (fTypJedn0 ? 11 : 13) * kZnak);
        u.Cena = Przed(u.Wartosc.L - g, 9 * kZnak);
        u.Ilosc = Przed(u.Cena.L - g, (fTypJedn0 ? 8 : 10) * kZnak);
    } else {
        u.Wartosc = u.Cena = Na(u.V);
        u.Ilosc = Przed(u.V, (fTypJedn0 ? 8 : 10) * kZnak);
    }
    u.Jedn = Przed(u.Ilosc.L - g, KolumnaJednostki());
    u.Nazwa.R = u.Jedn.L - g;
    // The one-off equipment row: the label width may go below zero on a narrow grid, as the
    // rows then simply overlap.
    const int l = std::min(80, (u.V - Pozycja.Numer.L - 266) / 5) - g;
    // The 266 is the fixed part of the five fields, four times 56 plus 42. With V 760, numbers
    // starting at 50 and g 6: 444 / 5 gives 88, cut to 80, so l is 74; the first four fields are
    // 130 wide and the last spans 644 to 760.
    u.KjsEtykieta = l;
    u.Kjs[0] = Po(Pozycja.Numer.L, l + 56);
    for (int i = 1; i < 4; ++i) u.Kjs[i] = Po(u.Kjs[i - 1].R + g, l + 56);
    u.Kjs[4] = Przed(u.V, l + 42);
}

// ---- header columns

void TKosztWymiary::UstawKolumny() {
    const int hg = PolOdstepu();
    const TUkladGrupy& gr = Grupa;
    int* k1 = fKolumny1;
    // A width is the distance between the starts of neighbouring fields, with each boundary half a
    // gap before its field. The group symbol starts at 40, hence this value; `TStarty` adds the
    // half gap back. `Grupa` and `Pozycja` must be laid out beforehand.
    k1[0] = 40 - hg;
    k1[1] = gr.Nazwa.L - gr.Symbol.L;
    k1[2] = gr.Jedn.L - gr.Nazwa.L;
    k1[3] = gr.Ilosc.L - gr.Jedn.L;
    k1[4] = gr.Wskaznik.L - gr.Ilosc.L;
    k1[5] = gr.Wartosc.L - gr.Wskaznik.L;
    k1[6] = fW - gr.Wartosc.L;
    DopelnijKolumny(k1, kKolumn1);

    const TUkladPozycji& p = Pozycja;
    int* k2 = fKolumny2;
    k2[0] = p.Numer.L - hg;
    k2[1] = p.Typ.L - p.Numer.L;
    k2[2] = p.Symbol.L - p.Typ.L;
    k2[3] = p.Specyfikacja.L - p.Symbol.L;
    k2[4] = p.Nazwa.L - p.Specyfikacja.L;
    k2[5] = p.Jedn.L - p.Nazwa.L;
    k2[6] = p.Ilosc.L - p.Jedn.L;
    // What columns 7 to 9 hold depends on the variant. For 3, 11 and 12 `PolaZKolumn2` reads the
    // same slots back, so the two switches have to change together.
    switch (fWariant) {
        case 9: k2[7] = 0, k2[8] = 0, k2[9] = fW - p.Wartosc.L; break;
        case 11: k2[7] = p.Wartosc.L - p.Ilosc.L, k2[8] = 0, k2[9] = fW - p.Wartosc.L; break;
        case 12: k2[7] = p.CenaJedn.L - p.Ilosc.L, k2[8] = p.Wartosc.L - p.CenaJedn.L, k2[9] = fW - p.Wartosc.L; break;
        case 3:
            k2[7] = p.IloscPoprzednia.L - p.Ilosc.L, k2[8] = p.IloscOkresu.L - p.IloscPoprzednia.L;
            k2[9] = fW - p.IloscOkresu.L;
            break;
        default: k2[7] = fW - p.Ilosc.L, k2[8] = 0, k2[9] = 0; break;
    }
    DopelnijKolumny(k2, kKolumn2);
}

// Trailing empty columns are dropped and the last one left takes the rest, so that the
// header spans the rows exactly.
void TKosztWymiary::DopelnijKolumny(int* szer, int n) {
    // With fW 1000, a half gap of 3 and widths 37, 100, 863, 0, 0 the last used column is 2 and
    // becomes 1002 - 137 = 865. Zeros between used columns stay; if all are zero, column 0 takes
    // everything.
    int ostatnia = n - 1;
    while (ostatnia > 0 && szer[ostatnia] == 0) --ostatnia;
    int suma = 0;
    for (int i = 0; i < ostatnia; ++i) suma += szer[i];
    szer[ostatnia] = fW + PolOdstepu() - 1 - suma;
}

void TKosztWymiary::ZmienKolumne1(int i, int szerokosc) {
    if (i < 0 || i >= kKolumn1) return;
    // The name column gives way so that the total stays the same: widening column 3 from 50 to 70
    // takes 20 from it. The old width is needed here, so the assignment comes after.
    if (i != 2) fKolumny1[2] -= szerokosc - fKolumny1[i];
    fKolumny1[i] = szerokosc;
    fWlasneSzerokosci = true;
    PolaZKolumn1();
}

void TKosztWymiary::ZmienKolumne2(int i, int szerokosc) {
    if (i < 0 || i >= kKolumn2) return;
    // Here the name is column 5. `PolaZKolumn2` also lays out the resource, total and component
    // rows again, as they hang on `Pozycja`.
    if (i != 5) fKolumny2[5] -= szerokosc - fKolumny2[i];
    fKolumny2[i] = szerokosc;
    fWlasneSzerokosci = true;
    PolaZKolumn2();
}

namespace {

// Field i of the header columns: from its column's start (a half gap in) to a gap before
// the next column's start.
struct TStarty {
    int s[TKosztWymiary::kKolumn2 + 1] = {};
    // `n` must not exceed kKolumn2, which sizes the array. With a half gap of 3, g 6 and widths 37
    // and 100 the starts are 3, 40 and 140, and field 1 is 40 to 134.
    TStarty(const int* szer, int n, int hg) {
        s[0] = hg;
        for (int i = 0; i < n; ++i) s[i + 1] = s[i] + szer[i];
    }
    TZakres Pole(int i, int g) const { return {s[i], s[i + 1] - g}; }
};

}  // namespace

void TKosztWymiary::PolaZKolumn1() {
    const int g = Odstep();
    const TStarty st(fKolumny1, kKolumn1, PolOdstepu());
    for (TUkladGrupy* u : {&Grupa, &Naglowek}) {
        if (u == &Grupa) u->Symbol = st.Pole(1, g);
        // The header row keeps its own symbol range and name start, which are fixed in
        // `LiczGrupe`; the columns to the right are shared with the groups.
        u->Nazwa = {u == &Grupa ? st.s[2] : u->Nazwa.L, st.s[3] - 2 * g};
        u->Jedn = st.Pole(3, g);
        u->Ilosc = st.Pole(4, g);
        u->Wskaznik = st.Pole(5, g);
        u->Wartosc = {st.s[6], fW};
    }
}

void TKosztWymiary::PolaZKolumn2() {
    const int g = Odstep();
    const TStarty st(fKolumny2, kKolumn2, PolOdstepu());
    TUkladPozycji& u = Pozycja;
    u.Numer = st.Pole(1, g);
    u.Typ = st.Pole(2, g);
    u.Symbol = st.Pole(3, g);
    u.Specyfikacja = st.Pole(4, g);
    u.Nazwa = {st.s[5], st.s[6] - 2 * g};
    u.Jedn = st.Pole(6, g);
    u.Ilosc = st.Pole(7, g);
    switch (fWariant) {
        case 11: u.Wartosc = {st.s[8], fW}; break;
        case 12:
            u.CenaJedn = st.Pole(8, g);
            u.Wartosc = {st.s[9], fW};
            break;
        case 3:
            u.IloscPoprzednia = st.Pole(8, g);
            u.IloscOkresu = {st.s[9], fW};
            break;
        default: u.Ilosc.R = fW; break;
    }
    // The description needs the new symbol and unit, and the dependent rows need the whole of
    // `Pozycja`, so both steps stay at the end.
    u.Opis = {u.Symbol.L, u.Jedn.R};
    LiczZalezne();
}

}  // namespace lurax
