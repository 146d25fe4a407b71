// One stay of an estimate in the resource prices window, without any widget: the undo copy
// taken on opening, the changed flag, acceptance (merging identical resources and variants
// when something changed or the user asked) and cancelling (undoing to the copy, asking
// first when something changed). Main thread only.
#pragma once

#include <functional>

namespace lurax {

class TWermatMgr;

class TSesjaCen {
public:
    explicit TSesjaCen(TWermatMgr& mgr);

    bool Zmieniono() const { return fZmieniono; }
    // An update bracket ended: `powiadomiono` is its notification.
    void Zmiana(bool powiadomiono) { fZmieniono = fZmieniono || powiadomiono; }

    // Merging (with `postep` from 0 to 100) when changed or `scal`; the comparison sources
    // leave the resource list in any case.
    void Zatwierdz(bool scal, const std::function<void(int)>& postep = nullptr);
    // False when the user keeps the window ("no" to the question); else the estimate is back
    // as it was on opening, keeping the printout elements marked out of date.
    bool Anuluj(const std::function<bool()>& pytaj);

private:
    TWermatMgr& fMgr;
    bool fZmieniono = false;
};

}  // namespace lurax
