// The description windows in the window factory.
#include "catalogs/zbOpis.h"
#include "knr/qt/opisy/KnrTabelkaRys.h"
#include "knr/qt/opisy/uKnrOpisy.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "knr/qt/opisy/uKnrOpisyTab.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>

namespace lurax {

namespace {

TLurForm* UtworzOpisy2(const TZadanieOkna& z) {
    if (z.Tryb == "Plik") return TKnrOpisy2::PokazPlik(z.Tytul, z.Plik, z.Zrodlo);
    if (z.Tryb == "Rozdzial") {
        const auto a = z.Symbol.find('|'), b = z.Symbol.find('|', a == std::string::npos ? a : a + 1);
        if (b == std::string::npos) return nullptr;
        return TKnrOpisy2::PokazRozdzial(z.Symbol.substr(0, a), z.Symbol.substr(a + 1, b - a - 1),
                                         z.Symbol.substr(b + 1), z.Zrodlo);
    }
    return TKnrOpisy2::PokazOpisNormy(z.Symbol, z.Zrodlo);
}

TLurForm* UtworzOpisy(const TZadanieOkna& z) {
    auto* f = TLurForm::Create<TKnrOpisy>(WlascicielOkna(z));
    const std::string& s = z.Symbol;
    f->Kat = s.substr(0, 4);
    f->Roz = s.size() > 4 ? s.substr(4, 2) : "  ";
    f->Tab = s.size() > 6 ? s.substr(6, 3) : "   ";
    f->show();
    return f;
}

TLurForm* UtworzOpisyTab(const TZadanieOkna& z) {
    auto* f = TLurForm::Create<TKnrOpisyTab>(WlascicielOkna(z));
    f->show();
    return f;
}

}  // namespace

void RejestrujOknaOpisow() {
    // Every request shows its own text.
    WindowFactory().Zarejestruj("TKnrOpisy2", KlasaOknaWlasnego<TKnrOpisy2>(UtworzOpisy2));
    WindowFactory().Zarejestruj("TKnrOpisy", KlasaOknaWlasnego<TKnrOpisy>(UtworzOpisy));
    WindowFactory().Zarejestruj("TKnrOpisyTab", KlasaOknaWlasnego<TKnrOpisyTab>(UtworzOpisyTab));
    // A description shown outside these windows (the default text of a position's own
    // description) shows its tables as they are drawn here.
    TZbOpisy::ObrazTabeli() = RtfObrazuTabelki;
}

}  // namespace lurax
