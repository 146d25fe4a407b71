// The row map of the estimate grid (`TMapaWierszy`): one entry per grid row with its row
// kind, its 16-bit tree tag and its model object, and the row's height; built from the
// model in one walk, read through lookups that answer kind 0 and no object for a row
// outside the map or for a map the model has moved away from (another estimate, or objects
// added to or removed from the estimate since the map was built). It also carries the marks
// with which rows are chosen for copying, moving, deleting and for scaffolding.
// Plain C++, main (GUI) thread only, like the estimate model it reads.
#pragma once

#include "estimate/KosztWymiary.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace lurax {

class IKosztorysOkno;
class TGrupa;
class TGrupyRO;
class TPozycja;
class TPozycje;
class TWermat2;
class TWermatObj;

struct TWierszMapy {
    TWermatObj* Obiekt = nullptr;
    std::uint16_t Tag = 0;
    TRodzajWiersza Rodzaj = rwNull;
};

class TMapaWierszy {
public:
    TMapaWierszy(IKosztorysOkno& okno, const TKosztWymiary& wymiary);

    // Height in pixels of a position's description drawn as rich text into a width; the
    // widget side installs it (without one a description row is 20 pixels high).
    std::function<int(const TPozycja&, int szerokosc)> WysokoscOpisu;

    // ---- building
    struct TWynik {
        int Wybrany = -1;      // the row of the target object, -1 when it is not shown
        int TrybNaglowka = 1;  // 1 when no group had positions to walk, else 2
        bool Pusta = false;    // nothing was added: the empty estimate's panel row
    };
    // Rebuilds the map of the window's open estimate; `cel` (with its kind) is the object
    // whose row the caller wants to find again.
    TWynik Buduj(const TWermatObj* cel, TRodzajWiersza celRodzaj);
    // Inserts the temporary row of the row editor (kind `rwNowy`, no object) at `row`, with
    // the height of kind `rodzaj`; row 0 is taken over instead.
    void WstawNowy(int row, TRodzajWiersza rodzaj);
    void Wyczysc();

    // ---- state
    int Ilosc() const { return static_cast<int>(fWiersze.size()); }
    int Wysokosc(int row) const { return fWysokosci[static_cast<std::size_t>(row)]; }
    // The map describes the window's open estimate as it is now.
    bool Aktualna() const;

    // The object of a row as the map recorded it, stale or not: only to be compared with
    // pointers (the rebuild finds the current object's row again by it), never followed.
    const TWermatObj* ZapisanyObiekt(int row, TRodzajWiersza& rodzaj) const;

    // ---- lookups (a row outside the map, or a stale map, gives kind 0 and no object)
    void RodzajWiersza(int Row, TRodzajWiersza& Kind, TWermatObj*& Obj) const;
    std::uint16_t TagWiersza(int Row) const;
    TWermatObj* ObiektRodzaju(int Row, TRodzajeWierszy Kinds) const;
    TPozycja* PozycjaWiersza(int Row) const;
    TGrupa* GrupaWiersza(int Row) const;
    // From row `From` (exclusive) towards the start or the end, the first row whose kind is
    // in `Kinds` and, when `Obj` is given, whose object is `Obj`; -1 when none.
    int ZnajdzWiersz(int From, bool Backward, const TWermatObj* Obj, TRodzajeWierszy Kinds) const;

    // ---- rules of what is shown
    static TPozycja* PozycjaObiektu(TWermatObj* Obj);
    static bool GrupaMaPozycje(const TGrupa& Group);
    bool PokazujSrodki(const TPozycja& Pos) const;
    bool PokazujSkladniki(const TPozycja& Pos) const;

    // ---- marks (flag bit 3 of the objects)
    bool CzyZaznaczony(int Row) const;
    // Sets or clears the marks of an object and what lies below it; clearing also clears
    // upwards. Flips `BrakZaznaczen` and calls the window's `OdswiezStan` on a flip.
    void Zaznacz(TWermatObj* Obj, bool Value);
    bool ZaznaczonyPrzodek(const TPozycja& Pos) const;
    bool NicNieZaznaczone() const;

private:
    struct TBudowa;
    void Dodaj(TBudowa& b, TRodzajWiersza rodzaj, TWermatObj* obj);
    // `dalej`: the items walked next (the next group's, as far as known), whose first lines
    // the walk asks for while it ends this list.
    void Grupy(TBudowa& b, TGrupyRO& grupy, int poziom, const TPozycje* dalej);
    void Pozycje(TBudowa& b, TPozycje& pozycje, int poziom, int zaglebienie, bool podgrupy, const TPozycje* dalej);
    void Zawartosc(TBudowa& b, TPozycja& p);
    static bool Pomijana(const TBudowa& b, const TPozycja& p);
    bool Poza(int row) const;
    void ZaznaczWDol(TWermatObj& obj, bool value);
    void ZaznaczPozycje(TPozycja& p, bool value);
    void OdznaczWGore(TWermatObj& obj);
    bool PozycjaDoRusztowania(const TPozycja& p) const;

    IKosztorysOkno& fOkno;
    const TKosztWymiary& fWymiary;
    std::vector<TWierszMapy> fWiersze;
    std::vector<int> fWysokosci;
    const TWermat2* fKosztorys = nullptr;
    std::uint64_t fLicznik = 0;
};

}  // namespace lurax
