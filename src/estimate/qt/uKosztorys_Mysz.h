// The estimate window's mouse part (`TKosztorysMysz`): the grid's mouse in update mode. A
// double click edits one field, clicks on the tree glyphs collapse and show, the marker of an
// excavation symbol opens its parameters, the right button marks rows, and the column under
// the mouse gives its hint and the balloons of texts too long for their column. The window
// owns one, hands it the grid's controls and forwards the grid's mouse events to it; the part
// reads the window's model, presses buttons through the keys part, and an edit and the paste
// menu go to their parts. Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"
#include "ui/vcl/VclTypes.h"

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class THintBar;
class TKosztEdytorOkno;
class TKosztorysEdycja;
class TKosztorysKlawisze;
class TKosztorysPrzyciski;
class TKosztorysWiersze;
class TKosztorysWklejanie;
class TLurBtn;
class TLurForm;
class TLurGrid;
class TModelKosztorysu;
class TPanelEx;
class TPozycja;
class TWermatObj;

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
    // The parts the mouse drives.
    struct TCzesci {
        TKosztorysEdycja& edycja;
        TKosztorysWklejanie& wklejanie;
        TKosztorysKlawisze& klawisze;
        TKosztorysPrzyciski& przyciski;
    };
    TKosztorysMysz(TModelKosztorysu& m, IKosztorysOkno& okno, TCzesci czesci);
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

    TModelKosztorysu& m_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    TKosztorysEdycja& edycja_;
    TKosztorysWklejanie& wklejanie_;
    TKosztorysKlawisze& klawisze_;
    TKosztorysPrzyciski& przyciski_;
    TKontrolkiMyszy k_;
};

}  // namespace lurax
