// The estimate window's description part (`TKosztorysOpis`): a position's descriptions. F6
// shows the works description of its norm in the catalogue's description window; Shift+F6
// shows, hides or enters its own description in the RTF editor laid over the grid row (also
// for the position the row editor is editing). The window hands it the controls and forwards
// the Opis button to it; the part reads and changes the window's model (uKosztorys_Model.h).
// Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class TKosztorysWiersze;
class TLurGrid;
class TModelKosztorysu;
class TPozycja;

class TKosztorysOpis {
public:
    explicit TKosztorysOpis(TModelKosztorysu& m) : m_(m) {}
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

    TModelKosztorysu& m_;
    TLurGrid* grid_ = nullptr;
    TKosztorysWiersze* wiersze_ = nullptr;
    int wiersz_ = -1;  // the row under the description editor
};

}  // namespace lurax
