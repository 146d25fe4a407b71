// The row layout of the estimate grid (`TKosztWymiary`): the row kinds (`TRodzajWiersza`),
// the measurement of the open estimate in characters, the layout variant chosen from the
// grid's width and the estimate's kind, the height of every row kind and the pixel range of
// every field of every row kind. The grid's painter, the row editor, the grid header and the
// hit test take their positions from here; nothing else computes a column position.
// Plain C++, main (GUI) thread only, like the estimate model it reads.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace lurax {

class IKosztorysOkno;
class TWermat2;
class TWermatObj;

enum TRodzajWiersza : std::uint8_t {
    rwNull,
    rwNowy,
    rwNagKoszt,
    rwGrupa,
    rwPozycja,
    rwSrodek,
    rwSrPozRMS,
    rwSrPozKjs,
    rwSrodekT,
    rwMaterPom,
    rwSkladnik,
    rwPozOpis,
    rwPozR,
    rwPozM,
    rwPozS,
    rwPozT,
    rwPozCR,
    rwCrR,
    rwCrM,
    rwCrS,
    rwCrT,
    rwRazemPozI,
    rwRazemGrT,
    rwRazemGrI,
    rwKosztT,
    rwKosztI
};
inline constexpr int kRodzajowWierszy = 26;
// The kind's enumeration name ("rwPozycja"), as the assistant's scripts and the row dumps
// name it; empty for a number outside the kinds.
std::string_view NazwaRodzajuWiersza(int rodzaj);

// A set of row kinds, one bit per kind.
using TRodzajeWierszy = std::uint32_t;
constexpr TRodzajeWierszy Rodzaje(std::initializer_list<TRodzajWiersza> rodzaje) {
    TRodzajeWierszy z = 0;
    for (TRodzajWiersza r : rodzaje) z |= TRodzajeWierszy(1) << r;
    return z;
}
constexpr bool WZbiorze(TRodzajeWierszy z, int rodzaj) {
    return rodzaj >= 0 && rodzaj < kRodzajowWierszy && (z >> rodzaj) & 1u;
}

// The tree-tag bits of a group level and of a position nesting level (levels past the last
// bit share it).
constexpr int BitPoziomuGrupy(int poziom) { return poziom < 6 ? poziom : 6; }
constexpr int BitPoziomuPozycji(int poziom) { return 7 + (poziom < 6 ? poziom : 6); }
inline constexpr int kBitZawartosci = 14;  // more rows of the position's content follow
inline constexpr int kBitSkladnikow = 15;  // more measurement lines of the position follow

// A horizontal range [L, R] in pixels from the row's left edge.
struct TZakres {
    int L = 0, R = 0;
    int Szer() const { return R - L; }
    bool operator==(const TZakres&) const = default;
};

// The measurement of the estimate, in characters (the final rules applied).
struct TPomiarKosztorysu {
    int GlebokoscGrup = 0;
    int SymbolGrupy = 3;
    int NumerPozycji = 4;
    int SymbolPozycji = 18;
    int Specyfikacja = 0;
    int Ilosc = 4;
    int IloscPoprzednia = 4;
    int IloscOkresu = 4;
    int CenaJedn = 4;
    int Wartosc = 5;
    int WartoscLinii = 2;
    int MnoznikJedn = 0;
    int Mnoznik = 0;
    bool operator==(const TPomiarKosztorysu&) const = default;
};

// Fields of the estimate header and group rows (group rows add level x group indent to
// the icon, tree, symbol and name; the right-anchored columns stay put).
struct TUkladGrupy {
    int Regula = 2;  // width of the top rule
    int TekstY = 5;
    int GlifY = 0, IkonaY = 0;
    int DrzewoX = 6;
    TZakres Ikona{2, 17};
    TZakres Etykieta{5, 87};  // header row only
    TZakres Symbol, Nazwa, Jedn, Ilosc, Wskaznik, Wartosc;
};

// Fields of position rows (the left part adds nesting depth x position indent).
struct TUkladPozycji {
    int Regula = 1;  // offset of the top rule
    int TekstY = 4;
    int GlifY = 0, IkonaY = 0;
    int DrzewoX = 0, GlifX = 0;
    int PrzelSkladnikowX = 0, PrzelOpisuX = 0;
    TZakres Ikona, PrzelSkladnikow, PrzelOpisu;
    TZakres Numer, Typ, Symbol, Specyfikacja, Nazwa, Jedn, Ilosc, IloscPoprzednia, IloscOkresu;
    TZakres CenaJedn, Wartosc;
    TZakres Opis;  // the description area of a description row
};

// Fields of the total rows of a position (R, M, S, T, the works price, the calculation).
struct TUkladSumy {
    int TekstY = 1;
    TZakres Etykieta, StrefaEtykiety, Razem, CenaJedn, Wartosc;
    TZakres WartoscR, WartoscM, WartoscS;  // the component value columns
    TZakres StrefaWsp, EtykietaWsp, Wsp;
    int PierwszaLiniaY = 1, Regula1 = 1, Regula2 = 2;
};

struct TUkladSkladnika {
    int TekstY = 2;
    TZakres Numer, Nazwa, Wzor, Mnoznik, MnoznikJedn, Wartosc;
};

struct TUkladSrodka {
    int TekstY = 1;
    int V = 0;  // the right end of the resource rows
    TZakres Rodzaj, Symbol, Nazwa, Jedn, Ilosc, Cena, Wartosc;
    // The one-off equipment row: five groups of a label and an amount.
    std::array<TZakres, 5> Kjs{};
    int KjsEtykieta = 0;  // the label's width in each group
};

class TKosztWymiary {
public:
    static constexpr int kZnak = 7;  // the character cell
    static constexpr int kKolumn1 = 7, kKolumn2 = 10;

    explicit TKosztWymiary(IKosztorysOkno& okno);

    // The grid's width in pixels and the width of the system's horizontal scroll arrow
    // (taken from the style by the widget; tests inject it).
    void UstawSzerokoscSiatki(int szerokosc) { fSzerokoscSiatki = szerokosc; }
    void UstawSzerokoscStrzalki(int szerokosc) { fStrzalka = szerokosc; }

    // Measures the open estimate; true when the measurement differs from the previous one.
    bool Zmierz();
    // Chooses the variant and recomputes every position when anything it depends on
    // changed, or always with `Force` (the header's default-layout action, which also drops
    // custom widths). True when it recomputed.
    bool UstawUklad(bool Force);

    int WysokoscWiersza(int rodzaj) const;
    int MaxWysokoscWiersza() const;

    // Header column widths for header mode 1 (group columns) and 2 (position columns).
    int SzerokoscKolumny1(int i) const { return (i >= 0 && i < kKolumn1) ? fKolumny1[i] : 0; }
    int SzerokoscKolumny2(int i) const { return (i >= 0 && i < kKolumn2) ? fKolumny2[i] : 0; }
    // A column width set by the user in the header: the name column absorbs the difference
    // and the fields follow the header.
    void ZmienKolumne1(int i, int szerokosc);
    void ZmienKolumne2(int i, int szerokosc);
    bool WlasneSzerokosci() const { return fWlasneSzerokosci; }

    // The field of a row of kind `rodzaj` (object `obj`, `wysokosc` high) under the point
    // (x, y) inside the row; 0 for none. The numbers are those of each kind's fields.
    int PoleWiersza(int rodzaj, const TWermatObj* obj, int x, int y, int wysokosc) const;

    // ---- state
    const TPomiarKosztorysu& Pomiar() const { return fPomiar; }
    int Wariant() const { return fWariant; }
    bool WariantZmieniony() const { return fWariantZmieniony; }
    bool Waski() const { return fWaski; }
    bool Kompaktowy() const { return fKompaktowy; }
    bool UkladPrzedmiaru() const { return fPrzedmiar; }
    bool UkladOkresow() const { return fOkresy; }
    bool TypJednostek0() const { return fTypJedn0; }
    int W() const { return fW; }

    // ---- constants of the variant
    int Odstep() const { return fWaski ? 4 : 6; }
    int PolOdstepu() const { return fWaski ? 2 : 3; }
    int WysokoscLinii() const { return fKompaktowy ? 14 : 16; }
    int KolumnaTypu() const { return fWaski ? 9 : 11; }
    int KolumnaSymboluSrodka() const { return fWaski ? 0 : 56; }
    int KolumnaJednostki() const { return (fWaski || fWariant == 11) ? 40 : 50; }
    int WciecieGrupy() const { return fWaski ? 6 : 8; }
    int WcieciePozycji() const { return fWaski ? 6 : 8; }
    static constexpr int kGlif = 9, kPolGlifu = 4;

    // ---- the fields
    TUkladGrupy Naglowek, Grupa;
    TUkladPozycji Pozycja;
    TUkladSumy Suma;
    TUkladSkladnika Skladnik;
    TUkladSrodka Srodek;

private:
    int WybierzWariant() const;
    void Przelicz();
    void LiczGrupe(TUkladGrupy& g, bool naglowek);
    void LiczPozycje();
    void LiczPrawaPozycji();
    void LiczZalezne();
    void LiczSumy();
    void LiczSkladnik();
    void LiczSrodek();
    void UstawKolumny();
    void DopelnijKolumny(int* szer, int n);
    void PolaZKolumn1();
    void PolaZKolumn2();

    IKosztorysOkno& fOkno;
    int fSzerokoscSiatki = 0;
    int fStrzalka = 17;
    TPomiarKosztorysu fPomiar;
    bool fPomiarZmieniony = true;
    int fWariant = -1;
    bool fWariantZmieniony = false;
    bool fWaski = false, fKompaktowy = false, fPrzedmiar = false, fOkresy = false, fTypJedn0 = true;
    int fW = 0;
    bool fWlasneSzerokosci = false;
    int fKolumny1[kKolumn1] = {};
    int fKolumny2[kKolumn2] = {};
};

}  // namespace lurax
