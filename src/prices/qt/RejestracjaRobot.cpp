// The works windows' registration with the window factory: the works price list (from the
// menu in its kind, or as a picker and a marking source of other windows), the labour-rate
// and overhead level windows and the block levels window.
#include "prices/qt/RejestracjaRobot.h"

#include "prices/qt/uCenPozBlok.h"
#include "prices/qt/uCenStawkiRob.h"
#include "prices/qt/uKnrCennik.h"
#include "ui/IChildHost.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>

namespace lurax {

namespace {

bool Scalone(const TZadanieOkna& z) { return z.Tryb == "Scalone" || z.Tryb == "WyborScalone"; }

void RejestrujCennik() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrCennik>(WlascicielOkna(z));
        const bool wybor = z.Tryb.starts_with("Wybor") || z.Tryb == "DokopWki";
        f->TrybWyboru = wybor;
        f->TrybZaznaczania = z.Tryb == "DokopWki";
        f->SymbolWybrany = z.Symbol;
        f->UstawScalone(Scalone(z) || (!z.Symbol.empty() && (z.Symbol[0] == 'A' || z.Symbol[0] == 'a')));
        if (z.Tryb == "WyborScalone") f->pRodzaj->hide();
        // An estimate passes the works levels it remembers for the two columns; set before the
        // window shows, they leave the program's defaults alone.
        if (const auto* poziomy = std::any_cast<std::vector<std::string>>(&z.Dane); poziomy && poziomy->size() >= 2) {
            f->UstawPoziom(kKolumnaZwykla, (*poziomy)[0]);
            f->UstawPoziom(kKolumnaScalona, (*poziomy)[1]);
        }
        if (!z.Tytul.empty()) f->PrefiksTytulu = z.Tytul;
        // A picker answers with the chosen norm's symbol, full name, unit name and price text.
        if (z.PoWyborze)
            f->PoWyborze = [cb = z.PoWyborze](TOknoKatalogu* o) {
                auto* c = static_cast<TKnrCennik*>(o);
                cb({c->SymbolWybrany, c->NazwaWybrana, c->JednostkaWybrana, c->CenaWybrana});
            };
        if ((z.Tryb == "Wybor" || z.Tryb == "WyborScalone") && z.Zrodlo) f->PlaceInside(z.Zrodlo, 26);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrCennik*>(f) != nullptr; };
    // The menu's request switches the kind of an open plain window; pickers belong to their openers.
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        return (z.Tryb.empty() || z.Tryb == "Zwykle" || z.Tryb == "Scalone") &&
               !static_cast<TKnrCennik*>(f)->TrybWyboru;
    };
    k.Wykonaj = [](TLurForm* f, const TZadanieOkna& z) {
        auto* c = static_cast<TKnrCennik*>(f);
        if (c->Scalone() != Scalone(z)) c->UstawScalone(Scalone(z));
    };
    k.ZmianaCen = [](TLurForm* f, int kind, const std::string& symbol) {
        if (kind == 2) static_cast<TKnrCennik*>(f)->ZwolnijPoziom(symbol);
    };
    WindowFactory().Zarejestruj("TKnrCennik", k);
}

// One window of the class; an open one is activated instead.
template <class T>
void RejestrujStawki(const char* nazwa, int rodzaj) {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<T>(WlascicielOkna(z));
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<T*>(f) != nullptr; };
    if constexpr (requires(T * t) { t->ZwolnijPoziom(std::string()); })
        k.ZmianaCen = [rodzaj](TLurForm* f, int kind, const std::string& symbol) {
            if (kind == rodzaj) static_cast<T*>(f)->ZwolnijPoziom(symbol);
        };
    WindowFactory().Zarejestruj(nazwa, k);
}

}  // namespace

void RejestrujOknaRobot() {
    RejestrujCennik();
    RejestrujStawki<TCenStawkiRob>("TCenStawkiRob", 0);
    RejestrujStawki<TCenNarzuty>("TCenNarzuty", 1);
    RejestrujStawki<TCenPozBlok>("TCenPozBlok", -1);
}

}  // namespace lurax
