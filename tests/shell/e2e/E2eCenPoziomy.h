// The price-level files window of a price list in an end-to-end run: an own level added there
// by keys. Main (GUI) thread only.
#pragma once

#include "E2eDriver.h"

#include "prices/qt/uCenPoziomy.h"
#include "ui/grid/LurGrid.h"

namespace lurax::e2e {

inline TCenPoziomy* OknoPoziomowCen() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = dynamic_cast<TCenPoziomy*>(w)) return p;
    return nullptr;
}

// F3 on the price list's `grid` opens the level files; F7 there adds the level of the four
// own characters `symbol` and the name `nazwa`, and the window closes. Reports "level files
// opened" and "level added <its symbol>"; false when the window did not open.
inline bool DodajPoziomCen(QWidget* grid, const char* symbol, const char* nazwa) {
    Klawisz(grid, Qt::Key_F3);
    TCenPoziomy* p = OknoPoziomowCen();
    Say(std::string("level files ") + (p ? "opened" : "missing"));
    if (!p) return false;
    CzekajNa([p] { return !p->Poziomy.empty(); }, 5000);
    Klawisz(p->grid, Qt::Key_F7);
    Wpisz(p->editor, symbol);  // four characters fill the mask and move on
    Wpisz(p->editor, nazwa);
    Klawisz(p->editor->FieldEditor(), Qt::Key_Return);
    Chwila(100);
    Say("level added " + std::string(p->Biezacy() ? p->Biezacy()->Symbol : "none"));
    p->close();
    Chwila(100);
    return true;
}

}  // namespace lurax::e2e
