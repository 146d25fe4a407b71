// The materials window's registration with the window factory, and its price multiplication
// dialog opened from the window.
#include "prices/qt/uCenMater.h"

#include "core/ext_Tekst.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "prices/qt/uCenMatLicz.h"

#include <QApplication>

namespace lurax {

void TCenMater::bLiczenieClick() {
    if (PoziomSerwisowy != 2) return;
    auto* d = TLurForm::Create<TCenMatLicz>(this);
    d->Zrodlo = !LiczZrodlo.empty() ? LiczZrodlo : Poziom(1);
    d->Cel = !LiczCel.empty() ? LiczCel : Poziom(3);
    d->OdSymbolu = Trim(Zbior()->FieldByName("INDE").AsString()).substr(0, 2);
    d->Kwartal = Zbior()->KwartalCennika();
    d->OnZamkniecie = [this](TCenMatLicz* dlg) {
        LiczZrodlo = dlg->Zrodlo;
        LiczCel = dlg->Cel;
    };
    // The window keeps the keyboard's return for reading changed levels; a run while the
    // dialog stays in front shows in its columns at once.
    d->OnPrzeliczono = [this](TCenMatLicz*) { PoAktywacji(); };
    d->show();
}

void RejestrujOknaMaterialow() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
        auto* f = TLurForm::Create<TCenMater>(owner ? owner : qApp);
        if (z.Tryb == "Wybor") {
            f->TrybWyboru = true;
            f->SymbolWybrany = z.Symbol;
        }
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TCenMater*>(f) != nullptr; };
    // Only a plain materials window takes the menu's request; a picker belongs to its opener.
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        return z.Tryb.empty() && !static_cast<TCenMater*>(f)->TrybWyboru;
    };
    k.ZmianaCen = [](TLurForm* f, int kind, const std::string& symbol) {
        if (kind == 3) static_cast<TCenMater*>(f)->ZwolnijPoziom(symbol);
    };
    WindowFactory().Zarejestruj("TCenMater", k);
}

}  // namespace lurax
