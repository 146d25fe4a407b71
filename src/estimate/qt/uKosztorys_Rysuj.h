// The row painter of the estimate grid (`TRysownikWierszy`): draws one row of the row map
// onto a canvas by its kind, with the colours of the window's palette, the positions of the
// row layout, tree lines, toggles and marks. It changes nothing but the canvas.
// Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysMapa.h"
#include "estimate/KosztorysOkno.h"
#include "core/Types.h"
#include "estimate/qt/uKosztorys_Kanwa.h"

#include <cstdint>
#include <string>

namespace lurax {

class TGrupa;
class TPozycja;
class TWermat2;

// How the row stands in the grid.
struct TStanWiersza {
    int Row = 0;
    int Szerokosc = 0, Wysokosc = 0;
    bool Wybrany = false;  // the grid's current row
    bool Ostatni = false;  // the grid's last row
    int IloscWierszy = 1;  // rows in the grid
};

// The number texts of the grid: a value that overflows its printout digits becomes a run of
// "#" with the comma pattern, marked as not found so that it is drawn red and bold.
std::string TekstLiczby(Extended x, int decimals, int width, bool overflow);
std::string TekstKwoty(Extended x, int width, bool overflow);

class TRysownikWierszy {
public:
    TRysownikWierszy(IKosztorysOkno& okno, const TKosztWymiary& wymiary, const TMapaWierszy& mapa);
    void Rysuj(IKanwaWiersza& k, const TStanWiersza& s);

private:
    // What one row's drawing has learnt and decided so far.
    struct TKontekst {
        IKanwaWiersza& k;
        const TStanWiersza& s;
        const TKoloryKosztorysu& kol;
        TRodzajWiersza rodzaj = rwNull;
        TWermatObj* obj = nullptr;
        std::uint16_t tag = 0;
        TPozycja* poz = nullptr;
        TColor tlo = 0xFFFFFF, tekst = 0;
        bool gruby = false, kursywa = false;
        bool edytowany = false;  // the row editor stands over the row: no texts
        int wciecie = 0;
        int h() const { return s.Wysokosc; }
        int w() const { return s.Szerokosc; }
    };
    void Tlo(TKontekst& c, TColor tlo, TColor tekst, bool gruby);
    void Naglowek(TKontekst& c, TWermat2& k);
    void Grupa(TKontekst& c, TGrupa& g);
    void Pozycja(TKontekst& c, TPozycja& p);
    void SeparatoryPozycji(TKontekst& c);
    void DrzewoPozycji(TKontekst& c, TPozycja& p);
    void GlifyPozycji(TKontekst& c, TPozycja& p);
    void TekstyPozycji(TKontekst& c, TPozycja& p);
    int RamkaSrodka(TKontekst& c);
    void Opis(TKontekst& c, TPozycja& p);
    void Srodek(TKontekst& c);
    void Kjs(TKontekst& c);
    void KosztZakupu(TKontekst& c);
    void MaterPom(TKontekst& c);
    void Skladnik(TKontekst& c);
    void SumaRMS(TKontekst& c, TPozycja& p);
    void CenaCR(TKontekst& c);
    void Kalkulacja(TKontekst& c, TPozycja& p);
    void Pusty(TKontekst& c);

    // primitives
    void TekstL(TKontekst& c, const TZakres& z, int y, const std::string& t, int kroj);
    void TekstP(TKontekst& c, const TZakres& z, int y, const std::string& t, int kroj);
    void SepPrzed(TKontekst& c, const TZakres& z, TColor kolor, int wciecie = 0);
    void SepPo(TKontekst& c, const TZakres& z, TColor kolor);
    void Regula(TKontekst& c, int x1, int x2, int grubosc, TColor kolor);
    void LinieGrup(TKontekst& c, int doPoziomu);
    void LiniePozycji(TKontekst& c, int doPoziomu);
    void Lacznik(TKontekst& c, int x, int y, int doX, int bit);
    void DrzewoZawartosci(TKontekst& c, bool zSkladnikami);
    TColor TloPozycji(const TPozycja& p) const;
    static bool GrupaMaPozycjeLubPodgrupy(TGrupa& g);

    IKosztorysOkno& fOkno;
    const TKosztWymiary& fW;
    const TMapaWierszy& fMapa;
};

}  // namespace lurax
