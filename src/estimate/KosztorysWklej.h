// The estimate as a paste target: the paste menu's eleven places with their captions and
// states for the marked kind and the current row, and the paste itself, which inserts the
// objects a source gave (groups, positions, resource uses, measurement lines) at the
// chosen place, with group symbols and position numbers continued and the following ones
// renumbered. The window around it takes the undo copy, brackets the change and removes
// the objects of a move from their source (KosztorysPrzerzut.h).
// Main (GUI) thread only, like the whole estimate model.
#pragma once

#include "core/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TGrupa;
class TPozSrodek;
class TPozycja;
class TPozycje;
class TSkladnik;
class TWermat2;
class TWermatObj;

// Paste places: the `Tag` of each item of the paste menu.
enum : int {
    kWklejGrTutaj = 0,
    kWklejGrKoniec = 1,
    kWklejPodGrupy = 2,
    kWklejPScTutaj = 3,
    kWklejPScKonPoz = 4,
    kWklejPScKonGr = 5,
    kWklejPozTutaj = 6,
    kWklejPozKonPoz = 7,
    kWklejPozKonGr = 8,
    kWklejSrodki = 9,
    kWklejSkladniki = 10,
    kMiejscWklejania = 11,
};

// The current row of the target as the menu and the paste read it.
struct TMiejsceWklejania {
    TGrupa* Grupa = nullptr;      // the row's group
    TPozycja* Pozycja = nullptr;  // the row's position (a use's or line's position too)
    bool WierszGrupy = false;     // the row is a group's heading
    bool WierszPozycji = false;   // the row is a position's own row
};

struct TPozycjaMenuWklejania {
    bool Widoczna = false, Wlaczona = false;
    std::string Opis;  // cp1250
};
using TMenuWklejania = std::array<TPozycjaMenuWklejania, kMiejscWklejania>;

// Items, states and captions of the paste menu for the marked kind (3 counts as 4), a
// single object, a move (else a copy) and the current row.
TMenuWklejania MenuWklejania(std::uint8_t rodzaj, bool pojedynczy, bool przenies, const TMiejsceWklejania& m);

// One paste into `cel`. Usage: set the options, `Przygotuj`, `Wklej` the source's list,
// `Zakoncz`. Refusals raise ESafeException ("Nie można wkleić !..."), a cancelled factor
// question the silent abort; the caller restores its undo copy then.
class TWklejanie {
public:
    TWklejanie(TWermat2& cel, const TMiejsceWklejania& miejsce, int tag, std::uint8_t rodzaj);

    int KrokPozycji = 10;     // "CoIleNumPozycji"
    int KrokSkladnikow = 1;   // "CoIleNumSklad"
    bool CenyZrodla = false;  // copies keep the source's prices
    // A move within this estimate: its marked groups go away afterwards and take no symbol.
    bool PomijajZaznaczone = false;
    // Asks the factor as a number ("Podaj przelicznik"); false when the dialog is cancelled.
    std::function<bool(const std::string& zJm, const std::string& naJm, Extended& x)> PodajLiczbe;
    // Makes the position's unit a simple one before lines come in (may ask, may abort).
    std::function<void(TPozycja&)> UproscJednostke;

    void Przygotuj();
    void PrzygotujGrupeTutaj();
    void PrzygotujSkladniki();
    void PrzygotujPozycjeTutaj();
    void Wklej(const std::vector<void*>& lista);
    void Zakoncz();
    // The first group or position pasted (a use's or line's position for those), for the
    // window to select.
    TWermatObj* Pierwszy() const { return fPierwszy; }

private:
    void WklejObiekt(TWermatObj& o);
    void WklejGrupe(const TGrupa& g);
    TGrupa& NowaGrupa();
    void DoGrupy(TGrupa& g);
    void NastepnySymbol(TGrupa& g);
    void GrupaJakoScalona(const TGrupa& g, TPozycje& lista, std::int32_t numer);
    void PozycjeGrupy(const TGrupa& g);
    TPozycja& KopiujPozycje(const TPozycja& p, TPozycje& lista, std::int32_t& numer);
    void LiniaWScalonej(TPozycja& q);
    void PozycjaZeSrodka(const TPozSrodek& u);
    void SrodekDoPozycji(const TPozSrodek& u);
    void SkladnikDoPozycji(const TSkladnik& s);
    // The factor for a unit the target position cannot take automatically; 1 for Ok.
    Extended Przelicznik(const std::string& zJm, const std::string& zNazwa);
    void Zapamietaj(TWermatObj* o);
    void PrzesunNumery();

    TWermat2& fCel;
    TMiejsceWklejania fM;
    int fTag;
    std::uint8_t fRodzaj;
    TGrupa* fNadrzedna = nullptr;  // where new and copied groups go
    bool fBezNadrzednej = false;
    std::string fSymbol;         // the next group symbol
    TGrupa* fNowa = nullptr;     // the one new group of positions pasted as a group
    TPozycje* fLista = nullptr;  // where positions go
    std::int32_t fNumer = 0, fPierwszyNumer = 0, fKrok = 1;
    std::int32_t fOdNumeru = 0;    // the current position's number: it and the following move up
    TPozycja* fPozycja = nullptr;  // the position uses and lines go into
    TWermatObj* fPierwszy = nullptr;
    // The factor asked last, for its source unit and target position.
    std::string fPrzelicznikJm;
    const TPozycja* fPrzelicznikPoz = nullptr;
    Extended fPrzelicznik = 0;
};

}  // namespace lurax
