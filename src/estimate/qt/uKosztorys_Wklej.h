// The estimate window's paste part (`TKosztorysWklejanie`): the window as a paste target.
// It owns the paste menu and what one paste carries (the kind the source marked, one object
// or many, the place chosen, a move or a copy), offers the places at the current row or a
// mouse point, and pastes what another estimate window (or this one) marked, inside one
// undo step; a move then takes the objects out of their source. The window owns one and
// forwards its paste keys and clicks to it. Main (GUI) thread only.
#pragma once

#include <array>
#include <cstdint>

class QAction;
class QMenu;

namespace lurax {

class TKosztorys;
class TWermatObj;
class TWklejanie;
struct TMiejsceWklejania;

class TKosztorysWklejanie {
public:
    explicit TKosztorysWklejanie(TKosztorys& okno) : okno_(okno) {}
    TKosztorysWklejanie(const TKosztorysWklejanie&) = delete;
    TKosztorysWklejanie& operator=(const TKosztorysWklejanie&) = delete;

    // Opens the paste menu at a grid point (x < 0: at the current row) and pastes at the
    // place chosen.
    void Menu(int x, int y);
    // Pastes at the place of the menu item's tag (Shift: a move).
    void Wybrano(int tag);

private:
    void BudujMenu();
    void Wklej();
    TMiejsceWklejania Miejsce() const;
    void Przygotuj(TWklejanie& w);
    void PoWklejeniu(TKosztorys& zrodlo, TWermatObj* pierwszy, bool przenies);

    TKosztorys& okno_;
    QMenu* menu_ = nullptr;               // a child of the window, made at the first paste
    std::array<QAction*, 11> pozycje_{};  // by the paste place (the item's tag)
    QAction *grX_ = nullptr, *pScX_ = nullptr, *pozX_ = nullptr, *anuluj_ = nullptr;
    std::uint8_t rodzaj_ = 0;  // the kind the source marked
    bool pojedynczy_ = false, przenies_ = false;
    int miejsce_ = -1;
};

}  // namespace lurax
