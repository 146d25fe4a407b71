// The estimate window's mouse part (`TKosztorysMysz`): the grid's mouse in update mode. A
// double click edits one field, clicks on the tree glyphs collapse and show, the marker of an
// excavation symbol opens its parameters, the right button marks rows, and the column under
// the mouse gives its hint and the balloons of texts too long for their column. The window
// owns one, hands it the grid's controls and forwards the grid's mouse events to it; what
// the part asks of the window goes through `IKosztorysOkno` and `IOknoMyszy`, an edit and
// the paste menu go to their parts. Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"
#include "ui/vcl/VclTypes.h"

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class THintBar;
class TKosztEdytorOkno;
class TKosztorysEdycja;
class TKosztorysWiersze;
class TKosztorysWklejanie;
class TLurBtn;
class TLurForm;
class TLurGrid;
class TPanelEx;
class TPozycja;
class TWermatObj;

// What the mouse part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoMyszy {
public:
    virtual ~IOknoMyszy() = default;
    // The row editor, nullptr until one is installed (it counts as idle then).
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    // The row editor's controls over the grid.
    virtual TKosztEdytorOkno& EdytorSiatki() = 0;
    // The narrow strip beside another estimate window: no field is edited with the mouse.
    virtual bool Kompaktowy() const = 0;
    // Presses a key button as its key would.
    virtual void NacisnijPrzycisk(TLurBtn* przycisk) = 0;
    // Selects the row (clipped to the grid) and makes it visible.
    virtual void PokazWiersz(int row) = 0;
    // The update buttons follow the row.
    virtual void PrzyciskiWiersza(int row) = 0;
    // Marking for a transfer ends as the hint bar's cancel ends it.
    virtual void AnulujZaznaczanie() = 0;
};

// The controls the part works on, built by the window.
struct TKontrolkiMyszy {
    TLurGrid* grid = nullptr;
    TKosztorysWiersze* wiersze = nullptr;
    THintBar* hb = nullptr;
    TPanelEx *pDlugaNazwa = nullptr, *pDlugaNazwa2 = nullptr;
    TLurBtn* bAktPopraw = nullptr;
};

class TKosztorysMysz {
public:
    TKosztorysMysz(TLurForm& forma, IKosztorysOkno& okno, IOknoMyszy& mysz, TKosztorysEdycja& edycja,
                   TKosztorysWklejanie& wklejanie)
        : forma_(forma), okno_(okno), mysz_(mysz), edycja_(edycja), wklejanie_(wklejanie) {}
    TKosztorysMysz(const TKosztorysMysz&) = delete;
    TKosztorysMysz& operator=(const TKosztorysMysz&) = delete;

    void Podlacz(const TKontrolkiMyszy& k) { k_ = k; }

    // The grid's double click at the last mouse point: the field under it is edited, or the
    // row is corrected as Popraw does.
    void Dwuklik();
    // A button released over the grid (client point): the left one acts on what lies there,
    // the right one marks.
    void Puszczenie(Qt::MouseButton button, TShiftState shift, int x, int y);
    // The mouse moved over the grid: the column's hint and the balloons of long texts.
    void Ruch(TShiftState shift, int x, int y);

private:
    bool EdytorPracuje() const;
    bool InneZrodlo() const;
    void KlikLewym(int x, int y);
    void KlikPrawym(TShiftState shift, int x, int y);
    bool ZnacznikWykopu(TPozycja& p, int row, int x, int y);
    bool ZwinRozwinZnakiem(TRodzajWiersza rodzaj, int pole, TWermatObj* obj);

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoMyszy& mysz_;
    TKosztorysEdycja& edycja_;
    TKosztorysWklejanie& wklejanie_;
    TKontrolkiMyszy k_;
};

}  // namespace lurax
