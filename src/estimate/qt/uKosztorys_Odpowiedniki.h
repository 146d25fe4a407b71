// The estimate window's part for estimates read from the exchange format
// (`TKosztorysOdpowiedniki`): Shift+F7 adds the native counterpart of the current position
// beside it (or lets the user pick a variant of the norm in the catalogue), Ctrl+F7 writes a
// native copy of the whole estimate under a symbol asked for, position by position under a
// wait window, and shows it beside this one. The part reads the window's model
// (uKosztorys_Model.h) and has the update panel follow the row. Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>

namespace lurax {

class TKosztorysPrzyciski;
class TKosztorysWiersze;
class TLurForm;
class TLurGrid;
class TModelKosztorysu;
struct TOdpowiednik;

class TKosztorysOdpowiedniki {
public:
    TKosztorysOdpowiedniki(TModelKosztorysu& m, TKosztorysPrzyciski& przyciski) : m_(m), przyciski_(przyciski) {}
    TKosztorysOdpowiedniki(const TKosztorysOdpowiedniki&) = delete;
    TKosztorysOdpowiedniki& operator=(const TKosztorysOdpowiedniki&) = delete;

    void Podlacz(TLurGrid& grid, TKosztorysWiersze& wiersze) { grid_ = &grid, wiersze_ = &wiersze; }

    // ---- Shift+F7: the counterpart of the current position
    void Dopisz();
    void Dodaj(const TOdpowiednik& od);
    // The norm catalogue as a picker on the pattern; the chosen variant becomes the counterpart.
    void WybierzWariant(const std::string& wzorzec);

    // ---- Ctrl+F7: the native copy of the estimate
    void Konwertuj();
    // The symbol of the copy, asked until one may be written; Anuluj aborts silently.
    std::string SymbolKopii();
    // Writes the converted copy; `postep` hears the per cent of positions converted. True
    // when some position took the first of several variants.
    bool ZapiszKopie(const std::string& symbol, bool zostawNazwy, const std::function<void(int)>& postep = {});
    // The copy's window opens with the tiling off, and the two are then tiled side by side.
    void PokazKopie(const std::string& symbol);

private:
    TLurForm* OtworzKopie(const std::string& symbol);
    int OkienkoPrzyWierszu(const std::string& tytul, const std::string& tekst, int rodzaj, int przyciski);

    TModelKosztorysu& m_;
    TKosztorysPrzyciski& przyciski_;
    TLurGrid* grid_ = nullptr;
    TKosztorysWiersze* wiersze_ = nullptr;
};

}  // namespace lurax
