#include "knr/qt/RejestracjaKnr.h"

#include "knr/qt/uKnrNormy.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"

#include <QApplication>
#include <QCheckBox>

namespace lurax {

void RejestrujOknaKnr() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
        auto* f = TLurForm::Create<TKnrNormy>(owner ? owner : qApp);
        if (z.Tryb == "Wybor") {
            f->TrybWyboru = true;
            f->SymbolWybrany = z.Symbol;
            if (z.Symbol.find('.') != std::string::npos) {
                f->cbWarianty->setChecked(true);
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

}  // namespace lurax
