#include "knr/qt/RejestracjaKnr.h"

#include "knr/qt/uKnrNazwy.h"
#include "knr/qt/uKnrNormy.h"
#include "knr/qt/uKnrSzukaj.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>
#include <QCheckBox>

namespace lurax {

namespace {

void RejestrujNormy() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrNormy>(WlascicielOkna(z));
        if (z.Tryb == "Wybor") {
            f->TrybWyboru = true;
            f->SymbolWybrany = z.Symbol;
            if (z.Symbol.find('.') != std::string::npos) {
                f->Elementy().cbWarianty->setChecked(true);
                f->cbWariantyClick();
            }
        }
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrNormy*>(f) != nullptr; };
    // Only a plain norms window takes the menu's request; a picker belongs to its opener.
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        return z.Tryb.empty() && !static_cast<TKnrNormy*>(f)->TrybWyboru;
    };
    WindowFactory().Zarejestruj("TKnrNormy", k);
}

// An opener's request on a search window, new or kept from before: the catalogue and the
// restriction follow the opener each time; a search still on the screen is only brought
// forward, keeping its mode and its hits.
void ZlecSzukanie(TKnrSzukaj* f, const TZadanieOkna& z) {
    const auto* d = std::any_cast<TZadanieSzukaniaNorm>(&z.Dane);
    if (d) {
        f->UstawKatalog(d->Katalog, d->KatalogWymuszony);
        f->UstawTylkoScalone(d->TylkoScalone);
    }
    if (f->isVisible()) {
        if (f->Host()) f->Host()->ActivateChild(f);
        return;
    }
    if (d) {
        f->UstawTrybNazw(d->Zakres == kZakresNazwy);
        f->UstawTrybScalone(d->Zakres == kZakresScalone);
        if (d->OnZnaleziono)
            f->OnZnaleziono = [cb = d->OnZnaleziono](TKnrSzukaj*, const std::string& s, const std::string& e) {
                return cb(s, e);
            };
    }
    f->show();
}

void RejestrujSzukanie() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrSzukaj>(WlascicielOkna(z));
        ZlecSzukanie(f, z);
        return f;
    };
    k.Wykonaj = [](TLurForm* f, const TZadanieOkna& z) { ZlecSzukanie(static_cast<TKnrSzukaj*>(f), z); };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrSzukaj*>(f) != nullptr; };
    // A search belongs to the window that opened it.
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) { return z.Zrodlo && f->Owner() == z.Zrodlo; };
    WindowFactory().Zarejestruj("TKnrSzukaj", k);
}

// One names window: the menu's request activates an open one.
void RejestrujNazwy() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrNazwy>(WlascicielOkna(z));
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrNazwy*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKnrNazwy", k);
}

}  // namespace

void RejestrujOknaKnr() {
    RejestrujNormy();
    RejestrujSzukanie();
    RejestrujNazwy();
}

}  // namespace lurax
