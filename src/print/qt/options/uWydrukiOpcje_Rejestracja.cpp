// The print options and style windows in the window factory.
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "print/qt/options/uWydrukiStyle.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/rtf/uXRtfEditor.h"

#include <QScopeGuard>

namespace lurax {
namespace {

bool EdytujZalacznikEdytorem(QWidget* owner, std::string& rtf) {
    TXRtfEditor e(owner);
    e.setWindowTitle(QString::fromUtf8("Edycja załącznika"));
    e.SetBottomText("Aby zatwierdzić, naciśnij Alt+A"_cp);
    return e.Execute(rtf);
}

// Read whole without the store's lock: the chosen estimate may be open in a window (this
// very one's), whose lock an opening for editing would run into.
void CzytajZMagazynu(const std::string& symbol, const std::function<void(TWermat2&)>& uzyj) {
    TWermat2 k(symbol);
    k.Wczytaj(symbol);
    uzyj(k);
}

}  // namespace

void RejestrujOknaOpcjiWydruku() {
    if (!TWydrukiOpcje::EdytujZalacznik) TWydrukiOpcje::EdytujZalacznik = EdytujZalacznikEdytorem;
    if (!TWydrukiOpcje::CzytajKosztorys) TWydrukiOpcje::CzytajKosztorys = CzytajZMagazynu;
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        const auto* d = std::any_cast<TZadanieOpcjiWydruku>(&z.Dane);
        if (z.Tryb != "Domyslne" && (!d || !d->Mgr)) throw Exception("TWydrukiOpcje - brak kosztorysu");
        // The defaults come from the main menu without an opener: the window is the host's
        // child, so that closing it gives the keyboard back to the window in front.
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
        auto* f = TLurForm::Create<TWydrukiOpcje>(owner);
        if (d && z.Tryb != "Domyslne") {
            f->Mgr = d->Mgr;
            f->PierwszyElement = d->Element;
            f->PoAkceptacji = d->PoAkceptacji;
        }
        auto zwolnij = qScopeGuard([f] { delete f; });
        f->show();
        zwolnij.dismiss();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TWydrukiOpcje*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TWydrukiOpcje", k);

    TKlasaOkna s;
    s.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        const auto* d = std::any_cast<TZadanieStyluWydruku>(&z.Dane);
        if (!d || !d->Param) throw Exception("TWydrukiStyle - brak parametrów wydruku"_cp);
        auto* f = TLurForm::Create<TWydrukiStyle>(z.Zrodlo);
        f->UstawDane(*d->Param, d->Kosztorys);
        f->show();
        return f;
    };
    s.JestKlasy = [](TLurForm* f) { return dynamic_cast<TWydrukiStyle*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TWydrukiStyle", s);
}

}  // namespace lurax
