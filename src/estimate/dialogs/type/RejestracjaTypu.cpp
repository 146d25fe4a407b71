// The estimate type dialog in the window factory: it works on the estimate of the window
// that opens it, and leads into that window's price levels when the new type needs them.
#include "estimate/dialogs/type/RejestracjaTypu.h"

#include "core/CpLiteral.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/dialogs/levels/ZadaniePoziomow.h"
#include "estimate/dialogs/type/uKosztTyp.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "ui/WindowFactory.h"

#include <QPointer>

namespace lurax {

namespace {

// The levels window is the type dialog's sub-window over the estimate window, 26 pixels
// below its top.
bool OtworzPoziomyKosztorysu(TKosztTyp& typ, TLurForm* okno, std::function<void(bool)> wynik) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztPoziomy");
    if (!k || !k->Utworz) return false;
    TZadaniePoziomow d;
    d.Kosztorys = okno;
    d.Naglowek = "Wprowadź Poziomy Cen"_cp;
    d.Odstep = 26;
    d.PoAkceptacji = [wynik] { wynik(true); };
    d.PoAnulowaniu = [wynik] { wynik(false); };
    TZadanieOkna z;
    z.Zrodlo = &typ;
    z.Dane = d;
    return k->Utworz(z) != nullptr;
}

TLurForm* UtworzTyp(const TZadanieOkna& z) {
    auto* okno = dynamic_cast<IKosztorysOkno*>(z.Zrodlo);
    if (!okno || !okno->Menedzer()) return nullptr;
    auto* f = TLurForm::Create<TKosztTyp>(z.Zrodlo);
    f->WermatMgr = okno->Menedzer();
    QPointer<TLurForm> kosztorys(z.Zrodlo);
    f->OtworzPoziomy = [kosztorys](TKosztTyp& typ, std::function<void(bool)> wynik) {
        return kosztorys && OtworzPoziomyKosztorysu(typ, kosztorys, std::move(wynik));
    };
    // The estimate window opens its error list when the new type brought errors.
    f->OnZmiana = [kosztorys] {
        if (kosztorys) PostKomunikatKosztorysu(kosztorys, TKomunikat::ListaBledow);
    };
    return f;
}

}  // namespace

void RejestrujOknoTypu() {
    TKlasaOkna k;
    k.Utworz = UtworzTyp;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztTyp*>(f) != nullptr; };
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    WindowFactory().Zarejestruj("TKosztTyp", k);
}

}  // namespace lurax
