/*
 * Makes the three catalogue print dialogs openable by class name. Two register themselves; the
 * norm list dialog is set up here, its fields filled before it is shown.
 */
#include "knr/print/qt/RejestracjaKnrDruk.h"

#include "knr/print/qt/uKnrNScDruk.h"
#include "knr/print/qt/uKnrNazDruk.h"
#include "knr/print/qt/uKnrNorDruk.h"
#include "ui/edit/LurNorma.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>

namespace lurax {

void RejestrujOknaDrukuKnr() {
    RejestrujNScDruk();
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrNorDruk>(WlascicielOkna(z));
        // Mode "3" checks the third button; an empty or longer mode gives 0, which `UstawRodzaj`
        // ignores.
        f->UstawRodzaj(z.Tryb.size() == 1 ? z.Tryb[0] - '0' : 0);
        f->edSymbOd->SetText(z.Symbol);
        if (z.Zrodlo) f->CenterOver(z.Zrodlo, TKnrNorDruk::kSzerokosc, TKnrNorDruk::kWysokosc);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrNorDruk*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKnrNorDruk", k);
    RejestrujOknoNazDruk();
}

}  // namespace lurax
