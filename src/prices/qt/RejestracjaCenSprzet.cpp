// The equipment window's registration with the window factory, with the windows it opens
// from the same library: the one-off costs, the price search and the price-level files.
#include "prices/qt/uCenSprzet.h"

#include "prices/qt/uCenDokop.h"
#include "prices/qt/uCenKJSprz.h"
#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uCenPrzenies.h"
#include "prices/qt/uCenSzukaj.h"

#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>

namespace lurax {

namespace {

void RejestrujSprzet() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TCenSprzet>(WlascicielOkna(z));
        if (z.Tryb == "Wybor") {
            f->TrybWyboru = true;
            f->SymbolWybrany = z.Symbol;
        } else if (!z.Symbol.empty()) {
            f->SymbolWybrany = z.Symbol;
        }
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TCenSprzet*>(f) != nullptr; };
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        return z.Tryb.empty() && !static_cast<TCenSprzet*>(f)->TrybWyboru;
    };
    k.Wykonaj = [](TLurForm* f, const TZadanieOkna& z) {
        auto* s = static_cast<TCenSprzet*>(f);
        if (!z.Symbol.empty() && s->Zbior()->Active()) s->Zbior()->ZnajdzSprzet(z.Symbol);
    };
    k.ZmianaCen = [](TLurForm* f, int kind, const std::string& symbol) {
        if (kind == 4) static_cast<TCenSprzet*>(f)->ZwolnijPoziom(symbol);
    };
    WindowFactory().Zarejestruj("TCenSprzet", k);
}

// The level files of a kind: the request's mode is the kind's number.
void RejestrujPoziomy() {
    WindowFactory().Zarejestruj("TCenPoziomy", KlasaOknaWlasnego<TCenPoziomy>([](const TZadanieOkna& z) -> TLurForm* {
                                    const int rodzaj = z.Tryb.empty() ? 3 : std::stoi(z.Tryb);
                                    auto* f = TLurForm::Create<TCenPoziomy>(WlascicielOkna(z));
                                    f->Otworz(rodzaj);
                                    return f;
                                }));
}

// The search window over a materials or equipment window: one per owner, an open one is
// activated instead.
void RejestrujSzukaj() {
    WindowFactory().Zarejestruj("TCenSzukaj", KlasaOknaWlasnego<TCenSzukaj>([](const TZadanieOkna& z) -> TLurForm* {
                                    TLurForm* wlasciciel = z.Zrodlo;
                                    TZbKatalogCen* zbior = nullptr;
                                    if (auto* k = dynamic_cast<TCenKatalog*>(wlasciciel)) zbior = k->ZbiorKatalogu();
                                    else if (auto* kj = dynamic_cast<TCenKJSprz*>(wlasciciel)) zbior = kj->Zbior();
                                    if (!zbior) return nullptr;
                                    if (auto* s = dynamic_cast<TCenSzukaj*>(wlasciciel->SubForm())) {
                                        if (IChildHost* host = ChildHost()) host->ActivateChild(s);
                                        return s;
                                    }
                                    auto* f = TLurForm::Create<TCenSzukaj>(wlasciciel);
                                    f->UstawZbior(wlasciciel, zbior);
                                    return f;
                                }));
}

// The one-off costs: one window program-wide (the equipment window's J positions it); a
// picker belongs to its opener.
void RejestrujKJSprz() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        const bool wybor = z.Tryb == "Wybor";
        auto* f = TLurForm::Create<TCenKJSprz>(wybor ? WlascicielOkna(z) : WlascicielOkna(TZadanieOkna()));
        f->TrybWyboru = wybor;
        f->SymbolWybrany = z.Symbol;
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TCenKJSprz*>(f) != nullptr; };
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        return z.Tryb.empty() && !static_cast<TCenKJSprz*>(f)->TrybWyboru;
    };
    k.Wykonaj = [](TLurForm* f, const TZadanieOkna& z) { static_cast<TCenKJSprz*>(f)->Pokaz(z.Symbol); };
    k.ZmianaCen = [](TLurForm* f, int kind, const std::string& symbol) {
        if (kind == 5) static_cast<TCenKJSprz*>(f)->ZwolnijPoziom(symbol);
    };
    WindowFactory().Zarejestruj("TCenKJSprz", k);
}

// A window opened from the level-files window with the kind of its levels (the request's
// mode, materials when none); every request gets a window of its own.
template <class TOkno>
void RejestrujOknoRodzaju(const char* nazwa) {
    WindowFactory().Zarejestruj(nazwa, KlasaOknaWlasnego<TOkno>([](const TZadanieOkna& z) -> TLurForm* {
                                    auto* f = TLurForm::Create<TOkno>(WlascicielOkna(z));
                                    try {
                                        f->Otworz(z.Tryb.empty() ? 3 : std::stoi(z.Tryb));
                                    } catch (...) {
                                        f->deleteLater();
                                        throw;
                                    }
                                    return f;
                                }));
}

// The transfer and the level files from another folder.
void RejestrujPrzeniesIDokop() {
    RejestrujOknoRodzaju<TCenPrzenies>("TCenPrzenies");
    RejestrujOknoRodzaju<TCenDokop>("TCenDokop");
}

}  // namespace

void RejestrujOknaSprzetu() {
    RejestrujPrzeniesIDokop();
    RejestrujKJSprz();
    RejestrujSprzet();
    RejestrujSzukaj();
    RejestrujPoziomy();
}

}  // namespace lurax
