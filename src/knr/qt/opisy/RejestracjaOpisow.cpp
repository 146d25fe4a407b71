// The description windows in the window factory.
#include "catalogs/zbOpis.h"
#include "knr/qt/opisy/uKnrOpisy.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "knr/qt/opisy/uKnrOpisyTab.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"

#include <QApplication>

namespace lurax {

namespace {

template <class T>
bool Jest(TLurForm* f) {
    return dynamic_cast<T*>(f) != nullptr;
}

TLurForm* UtworzOpisy2(const TZadanieOkna& z) {
    if (z.Tryb == "Plik") return TKnrOpisy2::PokazPlik(z.Tytul, z.Plik, z.Zrodlo);
    if (z.Tryb == "Rozdzial") {
        const auto a = z.Symbol.find('|'), b = z.Symbol.find('|', a == std::string::npos ? a : a + 1);
        if (b == std::string::npos) return nullptr;
        return TKnrOpisy2::PokazRozdzial(z.Symbol.substr(0, a), z.Symbol.substr(a + 1, b - a - 1), z.Symbol.substr(b + 1),
                                         z.Zrodlo);
    }
    return TKnrOpisy2::PokazOpisNormy(z.Symbol, z.Zrodlo);
}

TLurForm* UtworzOpisy(const TZadanieOkna& z) {
    QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
    auto* f = TLurForm::Create<TKnrOpisy>(owner ? owner : qApp);
    const std::string& s = z.Symbol;
    f->Kat = s.substr(0, 4);
    f->Roz = s.size() > 4 ? s.substr(4, 2) : "  ";
    f->Tab = s.size() > 6 ? s.substr(6, 3) : "   ";
    f->show();
    return f;
}

TLurForm* UtworzOpisyTab(const TZadanieOkna& z) {
    QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
    auto* f = TLurForm::Create<TKnrOpisyTab>(owner ? owner : qApp);
    f->show();
    return f;
}

}  // namespace

void RejestrujOknaOpisow() {
    auto rejestruj = [](const char* nazwa, auto utworz, auto jest) {
        TKlasaOkna k;
        k.Utworz = utworz;
        k.JestKlasy = jest;
        // Every request shows its own text.
        k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
        WindowFactory().Zarejestruj(nazwa, k);
    };
    rejestruj("TKnrOpisy2", UtworzOpisy2, Jest<TKnrOpisy2>);
    rejestruj("TKnrOpisy", UtworzOpisy, Jest<TKnrOpisy>);
    rejestruj("TKnrOpisyTab", UtworzOpisyTab, Jest<TKnrOpisyTab>);
}

}  // namespace lurax
