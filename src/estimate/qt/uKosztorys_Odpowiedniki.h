// The estimate window's part for estimates read from the exchange format
// (`TKosztorysOdpowiedniki`): Shift+F7 adds the native counterpart of the current position
// beside it (or lets the user pick a variant of the norm in the catalogue), Ctrl+F7 writes a
// native copy of the whole estimate under a symbol asked for, position by position under a
// wait window, and shows it beside this one. The window owns one; what the part asks of the
// window goes through `IKosztorysOkno` and `IOknoOdpowiednikow`. Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>

namespace lurax {

class IKosztorysOkno;
class TKosztDM;
class TKosztorysWiersze;
class TLurForm;
class TLurGrid;
struct TOdpowiednik;

// What the counterparts part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoOdpowiednikow {
public:
    virtual ~IOknoOdpowiednikow() = default;
    // The catalogues' data module, nullptr without one.
    virtual TKosztDM* DaneKatalogow() = 0;
    // The update buttons follow the row.
    virtual void PrzyciskiWiersza(int row) = 0;
    // A counterpart takes the position's name rather than the catalogue's.
    virtual bool ZostawNazwyATH() const = 0;
    // Opens the estimate of the symbol as a converted copy in a window of its own.
    virtual TLurForm* OtworzKopieKonwersji(const std::string& symbol) = 0;
};

class TKosztorysOdpowiedniki {
public:
    TKosztorysOdpowiedniki(TLurForm& forma, IKosztorysOkno& okno, IOknoOdpowiednikow& odp)
        : forma_(forma), okno_(okno), odp_(odp) {}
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
    int OkienkoPrzyWierszu(const std::string& tytul, const std::string& tekst, int rodzaj, int przyciski);

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoOdpowiednikow& odp_;
    TLurGrid* grid_ = nullptr;
    TKosztorysWiersze* wiersze_ = nullptr;
};

}  // namespace lurax
