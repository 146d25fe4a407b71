// The estimate handle of the windows.
#include "engine/UchwytKosztorysu.h"

#include "engine/WermatMgr.h"

namespace lurax {

TUchwytKosztorysu::TUchwytKosztorysu(const TWermatMgr& menedzer, TRodzaj rodzaj)
    : menedzer_(menedzer.Kotwica()), rodzaj_(rodzaj) {}

TUchwytKosztorysu TUchwytKosztorysu::Staly(TWermat2& kosztorys) { return Staly(&kosztorys); }

TUchwytKosztorysu TUchwytKosztorysu::Staly(TWermat2* kosztorys) {
    TUchwytKosztorysu u;
    u.staly_ = kosztorys;
    return u;
}

// Null both for a handle without an anchor and for an anchor whose manager pointer is null.
const TWermatMgr* TUchwytKosztorysu::Menedzer() const { return menedzer_ ? *menedzer_ : nullptr; }

TWermat2* TUchwytKosztorysu::Wskaznik() const {
    // A fixed estimate wins over the manager. Otherwise the manager is asked on each call, and its
    // getter is called only after the matching test that the estimate exists.
    if (staly_) return staly_;
    const TWermatMgr* m = Menedzer();
    if (!m) return nullptr;
    if (rodzaj_ == TRodzaj::Tymczasowy) return m->JestWermatTymczasowy() ? &m->getWermatTymczasowy() : nullptr;
    return m->JestWermat() ? &m->getWermat() : nullptr;
}

TWermat2& TUchwytKosztorysu::operator*() const {
    // An absent estimate raises EWermatMgr here, while Wskaznik returns null for it.
    if (TWermat2* k = Wskaznik()) return *k;
    throw EWermatMgr("TWermatMgr - Brak wermata");
}

}  // namespace lurax
