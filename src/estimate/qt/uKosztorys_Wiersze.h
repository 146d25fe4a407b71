// The estimate window's row part (`TKosztorysWiersze`): the grid of the open estimate with
// its row map, its row layout and its drawing, and the row operations of the estimate
// window under their own names (lookups, rebuild, searches, marks, hit test, drawing of a
// cell). It rebuilds the grid when the estimate changes or the grid's width does, keeping
// the row editor's row and controls across the rebuild. The window's model holds one, built
// on the grid; what the part reads of the window comes through `IKosztorysOkno`, and the
// model answers `IOknoWierszy`. Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysMapa.h"
#include "estimate/KosztorysOkno.h"
#include "ui/grid/GridCore.h"

#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QObject;
class QPainter;

namespace lurax {

class IKosztEdytor;
class TGrupa;
class TKosztEdytorOkno;
class TLurGrid;
class TPozycja;
class TWermatObj;
class TOpisyRtf;
class TRysownikWierszy;

// What the row part asks beyond `IKosztorysOkno` (the window's model answers): the row
// editor it keeps across a rebuild, and what follows a rebuild.
class IOknoWierszy {
public:
    virtual ~IOknoWierszy() = default;
    // The row editor, nullptr until one is installed (it counts as idle then).
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    // The row editor's controls over the grid, nullptr before they are built.
    virtual TKosztEdytorOkno* EdytorSiatkiJesli() = 0;
    // The grid row the row editor keeps (a row being added has no row in the map; -1: none).
    virtual int WierszEdytora() const = 0;
    // The grid header follows the layout of the rebuilt rows.
    virtual void NaglowekPoPrzebudowie() = 0;
    // The current row changed: buttons, values and the hint bar follow.
    virtual void WierszZmieniony(int row) = 0;
};

class TKosztorysWiersze {
public:
    // Takes over the grid's drawing (one column, no default drawing, whole-row selection).
    TKosztorysWiersze(IKosztorysOkno& okno, IOknoWierszy& wiersze, TLurGrid& grid);
    // A grid without a row editor (pictures, benchmarks): nothing is kept across a rebuild.
    TKosztorysWiersze(IKosztorysOkno& okno, TLurGrid& grid);
    ~TKosztorysWiersze();
    TKosztorysWiersze(const TKosztorysWiersze&) = delete;
    TKosztorysWiersze& operator=(const TKosztorysWiersze&) = delete;

    TLurGrid& grid() const { return fGrid; }
    TKosztWymiary& Wymiary() { return fWymiary; }
    const TKosztWymiary& Wymiary() const { return fWymiary; }
    const TMapaWierszy& Mapa() const { return fMapa; }

    // ---- lookups (a row outside the grid, or a stale map, gives kind 0 and no object)
    void RodzajWiersza(int Row, TRodzajWiersza& Kind, TWermatObj*& Obj) const;
    std::uint16_t TagWiersza(int Row) const;
    TWermatObj* ObiektRodzaju(int Row, TRodzajeWierszy Kinds) const;
    static TPozycja* PozycjaObiektu(TWermatObj* Obj) { return TMapaWierszy::PozycjaObiektu(Obj); }
    TPozycja* PozycjaWiersza(int Row) const;
    TGrupa* GrupaWiersza(int Row) const;
    static bool GrupaMaPozycje(const TGrupa& Group) { return TMapaWierszy::GrupaMaPozycje(Group); }
    bool PokazujSrodki(const TPozycja& Pos) const { return fMapa.PokazujSrodki(Pos); }
    bool PokazujSkladniki(const TPozycja& Pos) const { return fMapa.PokazujSkladniki(Pos); }

    // ---- changes of the map
    // Rebuilds the map from the model, keeping the current object's row current; with
    // `Wyczysc` the old map is dropped first.
    void PrzebudujWiersze(bool Wyczysc);
    // A row for the row editor to add in, at `Row`, as high as a row of `Kind`; selected.
    void WstawWiersz(int Row, TRodzajWiersza Kind);
    // 1 (group columns) or 2 (position columns), as the last rebuild found.
    int TrybNaglowka() const { return fTrybNaglowka; }

    // ---- the grid's rebuild
    // The estimate changed (opened, edited, restored): measured, laid out, rows rebuilt.
    void KosztorysZmieniony();
    // Lays the rows out for the grid's width (measured first with `Zmierz`) and rebuilds
    // them when the layout changed or the estimate was measured; the row being added goes
    // back in and the editor's controls follow their row. Without an estimate the map is
    // emptied.
    void Przebuduj(bool Zmierz);
    // The row is the one the editor keeps, or the editor edits the row's position.
    bool CzyEdytowany(int Row) const;
    // From now on a change of the grid's size lays the rows out again (once the events of
    // the moment are through).
    void SledzRozmiar();

    // ---- search
    int ZnajdzWiersz(int From, bool Backward, const TWermatObj* Obj, TRodzajeWierszy Kinds) const;
    int ZnajdzOdBiezacego(bool Backward, TRodzajeWierszy Kinds) const;
    bool IdzDoWiersza(bool Backward, TRodzajWiersza Kind);
    bool IdzDoObiektu(bool Backward, TRodzajWiersza Kind, const TWermatObj* Obj);
    // Makes the object's row visible and selects it; `Srodek` scrolls it to a third of the
    // grid. Raises EWermatError for an object that has no row of its own or of its position.
    bool SzukajWiersza(TWermatObj* Obj, bool Srodek);
    void PokazZawartoscPozycji();
    void PokazZawartoscGrupy();
    // A hit of the estimate search ("[...]" for a content hit): "group symbol:1.2" finds
    // the position, a content hit opens the prices window on the resource.
    void ZnalezioneMiejsce(const std::string& Miejsce);

    // ---- marks
    bool RozpocznijZaznaczanie();
    bool CzyZaznaczony(int Row) const { return fMapa.CzyZaznaczony(Row); }
    void ZaznaczWiersz(int Row, bool Value);
    void Zaznacz(TWermatObj* Obj, bool Value);
    bool ZaznaczonyPrzodek(const TPozycja& Pos) const { return fMapa.ZaznaczonyPrzodek(Pos); }
    bool NicNieZaznaczone() const { return fMapa.NicNieZaznaczone(); }

    // ---- layout and hit test
    // Measures the estimate and lays the rows out for the grid's width; true when the
    // layout changed (the caller rebuilds the map and the header then).
    bool UstawUklad(bool Force);
    // The width of the system's horizontal scroll arrow; without one the style's.
    void UstawSzerokoscStrzalki(int szerokosc) { fStrzalka = szerokosc; }
    // The field of the row under a client point of the grid (0 none; the numbers are
    // those of each row kind's fields).
    void PoleWPunkcie(int X, int Y, int& Field, TWermatObj*& Obj, TRodzajWiersza& Kind, int& Row) const;

    // ---- drawing
    // The grid's cell drawing: the whole row of the map (the row editor paints the row it
    // edits, save a kind it has no fields for).
    void gridDrawCell(QPainter& Canvas, int ACol, int ARow, QRect Rect, TGridDrawState State);

private:
    void PrzebudujPozniej() const;
    int Kandydat(const TWermatObj* obj, const TPozycja* poz, const TGrupa* grupa, int& wierszPozycji,
                 bool& wlasny) const;
    void WybierzBezZdarzen(int row);
    void UstawWysokosci();

    IKosztorysOkno& fOkno;
    IOknoWierszy& fOknoWierszy;
    TLurGrid& fGrid;
    TKosztWymiary fWymiary;
    TMapaWierszy fMapa;
    std::unique_ptr<TOpisyRtf> fOpisy;
    std::unique_ptr<TRysownikWierszy> fRysownik;
    int fStrzalka = -1;
    int fTrybNaglowka = 1;
    mutable bool fPrzebudowaCzeka = false;
    std::shared_ptr<bool> fZyje = std::make_shared<bool>(true);
    // Lays the rows out again when the grid's size changes.
    std::unique_ptr<QObject> fSledzRozmiar;
};

}  // namespace lurax
