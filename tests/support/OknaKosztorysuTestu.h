// The estimate windows one test makes. Every fixture that opens the estimate window makes it
// here, on the host it names, as the window factory makes it; at the fixture's tear-down (or
// at `Zamknij`), before the host goes, each window still alive has its edit broken off, its
// estimate closed without saving, and is freed. Main thread.
#pragma once

#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "engine/WermatMgr.h"

#include <QPointer>

#include <vector>

namespace lurax::test {

class OknaKosztorysuTestu {
public:
    // A new window on the host, not yet shown (a test may set it up before its start).
    template <class T = TKosztorys>
    T* Utworz(QWidget* host) {
        auto* k = TLurForm::Create<T>(host);
        okna_.emplace_back(k);
        return k;
    }
    // A window the program made (the factory, a second view, the tutorial), closed at the end
    // as well; nullptr is let through. Returns the window.
    template <class T>
    T* Przyjmij(T* k) {
        okna_.emplace_back(k);
        return k;
    }
    // Closes and frees every window made here that is still alive.
    void Zamknij() {
        for (QPointer<TKosztorys>& k : okna_)
            if (k) Zamknij(*k);
        okna_.clear();
    }
    // Closes and frees one estimate window (also one the program made, e.g. the tutorial's).
    static void Zamknij(TKosztorys& k) {
        if (k.EdytorPracuje()) k.OknoEdytora()->Edytor().Przerwij();
        if (k.JestWermat()) k.Menedzer()->ZamknijBezZapisu();
        delete &k;
    }

    // The windows made or taken in, in that order (a freed one reads as nullptr).
    auto begin() { return okna_.begin(); }
    auto end() { return okna_.end(); }

private:
    std::vector<QPointer<TKosztorys>> okna_;
};

}  // namespace lurax::test
