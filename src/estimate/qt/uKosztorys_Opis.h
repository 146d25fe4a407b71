// The estimate window's description part (`TKosztorysOpis`): a position's descriptions. F6
// shows the works description of its norm in the catalogue's description window; Shift+F6
// shows, hides or enters its own description in the RTF editor laid over the grid row (also
// for the position the row editor is editing). The window owns one, hands it the controls and
// forwards the Opis button to it; what the part asks of the window goes through
// `IKosztorysOkno` and `IOknoOpisu`. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <string>

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class TKosztDM;
class TKosztEdytorOkno;
class TKosztorysWiersze;
class TLurForm;
class TLurGrid;
class TPozycja;

// What the description part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoOpisu {
public:
    virtual ~IOknoOpisu() = default;
    // The row editor, nullptr until one is installed (it counts as idle then).
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    // The row editor's controls over the grid.
    virtual TKosztEdytorOkno& EdytorSiatki() = 0;
    // The modifiers an action runs under (a key that presses a button gives its own).
    virtual TShiftState Modyfikatory() const = 0;
    // Selects the row (clipped to the grid); buttons, values and the hint bar follow.
    virtual void PokazWiersz(int row) = 0;
    // The current row changed: buttons, values and the hint bar follow.
    virtual void WierszZmieniony(int row) = 0;
    // The catalogues' data module (the norms' default descriptions), nullptr without one.
    virtual TKosztDM* DaneKatalogow() = 0;
};

class TKosztorysOpis {
public:
    TKosztorysOpis(TLurForm& forma, IKosztorysOkno& okno, IOknoOpisu& opis) : forma_(forma), okno_(okno), opis_(opis) {}
    TKosztorysOpis(const TKosztorysOpis&) = delete;
    TKosztorysOpis& operator=(const TKosztorysOpis&) = delete;

    void Podlacz(TLurGrid& grid, TKosztorysWiersze& wiersze) { grid_ = &grid, wiersze_ = &wiersze; }

    // F6 and Shift+F6 (the Opis button).
    void Przycisk();
    // The works descriptions of the norm's table in the description window.
    void PokazOpisyRobot(const std::string& symbol);
    // The position's own description shown, hidden or entered.
    void Przelacz(TPozycja& p);
    // Edits or enters the position's own description.
    void Edytuj(TPozycja& p);
    // The description editor over the grid row; true when accepted (`opis` is then the new RTF).
    bool Edytor(int row, const std::string& symbol, std::string& opis);
    // The description editor is open over this row.
    bool Otwarty(int row) const { return row >= 0 && row == wiersz_; }

private:
    bool EdytorPracuje() const;

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoOpisu& opis_;
    TLurGrid* grid_ = nullptr;
    TKosztorysWiersze* wiersze_ = nullptr;
    int wiersz_ = -1;  // the row under the description editor
};

}  // namespace lurax
