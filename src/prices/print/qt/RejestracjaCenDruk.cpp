/*
 * Registers a factory entry that creates the range dialog for an opener's request, passes it the
 * price levels and the start of the range, shows it and returns it.
 */
#include "prices/print/qt/RejestracjaCenDruk.h"

#include "catalogs/zbMater.h"
#include "prices/print/qt/uCenMatDruk.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"

#include <QApplication>

#include <vector>

namespace lurax {

void RejestrujOknaDrukuCen() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
        auto* f = TLurForm::Create<TCenMatDruk>(owner ? owner : qApp);
        // The pointer form of `any_cast` gives null for missing or other data, and the price
        // columns are then left alone. List positions 0 to 2 become columns 1 to 3.
        if (const auto* cenniki = std::any_cast<std::vector<std::string>>(&z.Dane))
            for (std::size_t n = 0; n < cenniki->size() && n < 3; ++n)
                f->zbMater->SetCennik(static_cast<int>(n) + 1, (*cenniki)[n]);
        f->edSymbOd->SetText(z.Symbol.substr(0, 2));
        if (z.Zrodlo) f->CenterOver(z.Zrodlo, TCenMatDruk::kSzerokosc, TCenMatDruk::kWysokosc);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TCenMatDruk*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TCenMatDruk", k);
}

}  // namespace lurax
