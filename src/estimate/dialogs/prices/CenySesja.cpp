// Opening copy, acceptance and cancelling of the resource prices window.
#include "estimate/dialogs/prices/CenySesja.h"

#include "core/CpLiteral.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/prices/CenyNawias.h"

namespace lurax {

// Wraps the window's stay in one undo copy: the constructor takes it, Zmiana gathers whether
// anything changed, and Zatwierdz keeps the edits while Anuluj undoes them.
TSesjaCen::TSesjaCen(TWermatMgr& mgr) : fMgr(mgr) { fMgr.DodajKopie("Zmiany cen indywidualnych"_cp); }

void TSesjaCen::Zatwierdz(bool scal, const std::function<void(int)>& postep) {
    TWermat2& k = fMgr.getWermat();
    if (fZmieniono || scal) {
        TNawiasCen nawias(k);
        k.Srodki().ScalWszystkie(postep);
        nawias.Zamknij();
    }
    k.Srodki().WyczyscPorownanie(1);
    k.Srodki().WyczyscPorownanie(2);
}

bool TSesjaCen::Anuluj(const std::function<bool()>& pytaj) {
    // After a change a missing `pytaj` counts as no, and nothing is undone.
    if (fZmieniono && !(pytaj && pytaj())) return false;
    fMgr.CofnijZachowajWydruk();
    return true;
}

}  // namespace lurax
