// The composite elements window in the window factory.
#include "core/ext_Tekst.h"
#include "knr/KnrNScalMagazyn.h"
#include "knr/qt/RejestracjaNScal.h"
#include "knr/qt/uKnrNScal.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>

namespace lurax {

namespace {

bool Wybor(const std::string& tryb) { return tryb == "Wybor" || tryb == "WyborScalone" || tryb == "WyborWykopy"; }

// The chosen element as the opener receives it: symbol, name and unit code.
std::vector<std::string> Wybrany(TKnrNScal& f) {
    std::string jm, nazwa;
    const std::string s = TrimRight(f.SymbolWybrany);
    f.Magazyn().Nazwa(KluczNScal(s), jm, nazwa);
    return {s, TrimRight(nazwa), Trim(jm)};
}

TLurForm* Utworz(const TZadanieOkna& z) {
    auto* f = TLurForm::Create<TKnrNScal>(WlascicielOkna(z));
    f->TrybWykopow = z.Tryb == "Wykopy" || z.Tryb == "WyborWykopy";
    if (Wybor(z.Tryb)) {
        f->TrybWyboru = true;
        f->PrefiksTytulu = z.Tytul;
        if (const auto* sufiks = std::any_cast<std::string>(&z.Dane)) f->SufiksTytulu = *sufiks;
        f->SymbolWybrany = z.Symbol;
        if (z.PoWyborze) {
            auto cb = z.PoWyborze;
            f->PoWyborze = [cb](TOknoKatalogu* w) { cb(Wybrany(*static_cast<TKnrNScal*>(w))); };
        }
        // Inside another catalogue window the scheme stays the composite one; the estimate's
        // pickers take its colours.
        if (z.Zrodlo && !dynamic_cast<TKnrNScal*>(z.Zrodlo)) {
            f->UstawKolory("Koszt1", kIkonaKosztorysu);
            f->PlaceInParent(26);
        }
    } else if (!z.Symbol.empty()) {
        f->SymbolWybrany = z.Symbol;
    }
    f->show();
    return f;
}

}  // namespace

void RejestrujOknaElementowScalonych() {
    TKlasaOkna k;
    k.Utworz = Utworz;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrNScal*>(f) != nullptr; };
    // The menu activates the one window of its mode; a picker belongs to its opener.
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        auto* w = static_cast<TKnrNScal*>(f);
        if (Wybor(z.Tryb) || w->TrybWyboru) return false;
        return w->TrybWykopow == (z.Tryb == "Wykopy");
    };
    WindowFactory().Zarejestruj("TKnrNScal", k);
}

}  // namespace lurax
