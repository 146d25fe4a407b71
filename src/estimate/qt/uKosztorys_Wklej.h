// The estimate window's paste part (`TKosztorysWklejanie`): the window as a paste target.
// It owns the paste menu and what one paste carries (the kind the source marked, one object
// or many, the place chosen, a move or a copy), offers the places at the current row or a
// mouse point, and pastes what another estimate window (or this one) marked, inside one
// undo step; a move then takes the objects out of their source. The window owns one and
// forwards its paste keys and clicks to it; the part reads the window's model, gives
// measurement lines the simple unit through the lines part, and reaches the source window
// through that window's model and `IZrodloWklejania`.
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"
#include "ui/vcl/VclTypes.h"

#include <array>
#include <cstdint>

class QAction;
class QMenu;
class QObject;

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class TKosztEdytorOkno;
class TKosztorysSklad;
class TKosztorysWiersze;
class TLurForm;
class TLurGrid;
class TModelKosztorysu;
class TPozycja;
class TWermatMgr;
class TWermatObj;
class TWklejanie;
struct TMiejsceWklejania;

// The estimate window whose marked rows are pasted (the main window's copy source).
class IZrodloWklejania {
public:
    virtual ~IZrodloWklejania() = default;
    // The source's estimate manager; nullptr before the window is created.
    virtual TWermatMgr* Menedzer() = 0;
    // The kind of what is marked (the silent abort when nothing may be pasted).
    virtual std::uint8_t PrzerzutSprawdz(bool& single, bool prepare) = 0;
    virtual void PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items) = 0;
    virtual void PrzerzutWykonany() = 0;
    // Marking for a transfer ends there.
    virtual void KoniecZaznaczania() = 0;
    // Takes the objects of a move out of the source's estimate.
    virtual void UsunPrzeniesioneDane(std::uint8_t rodzaj, const TPrzerzutLista& lista) = 0;
    // The source's window, which shows its errors.
    virtual QObject* OknoZrodla() = 0;
};

class TKosztorysWklejanie {
public:
    TKosztorysWklejanie(TModelKosztorysu& m, IKosztorysOkno& okno, TKosztorysSklad& sklad);
    TKosztorysWklejanie(const TKosztorysWklejanie&) = delete;
    TKosztorysWklejanie& operator=(const TKosztorysWklejanie&) = delete;

    void Podlacz(TLurGrid& grid, TKosztorysWiersze& wiersze) { grid_ = &grid, wiersze_ = &wiersze; }

    // Opens the paste menu at a grid point (x < 0: at the current row) and pastes at the
    // place chosen.
    void Menu(int x, int y);
    // Pastes at the place of the menu item's tag (Shift: a move).
    void Wybrano(int tag);

private:
    void BudujMenu();
    void Wklej();
    bool JestWermat();
    TMiejsceWklejania Miejsce() const;
    void Przygotuj(TWklejanie& w);
    void PoWklejeniu(IZrodloWklejania& zrodlo, TWermatObj* pierwszy, bool przenies);

    // The main window's copy source when it is an estimate window, nullptr else.
    IZrodloWklejania* Zrodlo() const;

    TModelKosztorysu& m_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    TKosztorysSklad& sklad_;
    TLurGrid* grid_ = nullptr;
    TKosztorysWiersze* wiersze_ = nullptr;
    QMenu* menu_ = nullptr;               // a child of the window, made at the first paste
    std::array<QAction*, 11> pozycje_{};  // by the paste place (the item's tag)
    QAction *grX_ = nullptr, *pScX_ = nullptr, *pozX_ = nullptr, *anuluj_ = nullptr;
    std::uint8_t rodzaj_ = 0;  // the kind the source marked
    bool pojedynczy_ = false, przenies_ = false;
    int miejsce_ = -1;
};

}  // namespace lurax
