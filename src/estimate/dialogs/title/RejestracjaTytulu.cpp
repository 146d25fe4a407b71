/*
 * Builds the three title windows on request and ties each to the window that asked for it. A
 * request carries the asking window, a symbol and a callback; the creators check them, fill the
 * new window's fields and callbacks and then show it. `RejestrujOknaTytulu` binds the creators to
 * the names under which the factory finds them, so it must run before the first such request.
 */
#include "estimate/dialogs/title/RejestracjaTytulu.h"

#include "core/Exceptions.h"
#include "engine/WermatMgr.h"
#include "estimate/KosTreeWezly.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/SlownikNazw.h"
#include "estimate/dialogs/title/uKosztCPV.h"
#include "estimate/dialogs/title/uKosztInfo.h"
#include "estimate/dialogs/title/uKosztNazwyEdycja.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "ui/PoZamknieciu.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>
#include <QPointer>

namespace lurax {
namespace {

// `Kod` is filled before `show()`, since the window positions its list on that code. The callback
// is copied into the lambda, so it stays valid after the request object is gone.
TLurForm* UtworzCPV(const TZadanieOkna& z) {
    auto* f = TLurForm::Create<TKosztCPV>(WlascicielOkna(z));
    f->Kod = z.Symbol;
    if (z.PoWyborze) f->OnWybor = [cb = z.PoWyborze](TKosztCPV* s) { cb({s->Kod, s->Nazwa}); };
    f->show();
    return f;
}

TLurForm* UtworzNazwy(const TZadanieOkna& z) {
    auto* k = dynamic_cast<IKosztorysOkno*>(z.Zrodlo);
    if (!k || !k->Kosztorys()) throw Exception("Okno nazw kosztorysowych otwiera okno kosztorysu.");
    auto* f = TLurForm::Create<TKosztNazwyEdycja>(z.Zrodlo);
    f->TrybNowy = k->Tryb() == kTrybNazwy;
    f->Menedzer = k->Menedzer();
    // One `TSlownikNazw` serves as both dictionary and cards. `SlownikDM` owns it; `Slownik` and
    // `Karty` are plain pointers into it and must not outlive it.
    if (TKosztDM* dm = k->DaneKatalogow()) {
        f->SlownikDM = std::make_unique<TSlownikNazw>(dm->Slownik, dm->Kart);
        f->Slownik = f->SlownikDM.get();
        f->Karty = f->SlownikDM.get();
    }
    f->SzukajCPV = SzukajKoduCPV;
    // The guarded pointer becomes null when the asking window is destroyed. The casts in the
    // callbacks below then give null, and nothing is called.
    QPointer<TLurForm> okno(z.Zrodlo);
    // The tree reads the estimates' names again.
    f->OnZapisano = [okno] {
        if (auto* drzewo = dynamic_cast<IOknoDrzewaKosztorysow*>(okno.data()))
            drzewo->DrzewoKosztorysow().Dane().Wczytane = false;
    };
    // The estimate window goes on (or abandons the new estimate) after this window is gone.
    f->OnZamkniecie = [okno](TKosztNazwyEdycja* nazwy, bool zaakceptowane) {
        PoZamknieciu(*nazwy, [okno, zaakceptowane] {
            auto* k = dynamic_cast<IKosztorysOkno*>(okno.data());
            if (!k) return;
            if (zaakceptowane) k->AkceptujWybor();
            else k->AnulujWybor();
        });
    };
    f->show();
    if (f->TrybNowy) f->PlaceInParent(110);
    return f;
}

// An estimate selected in the asking window's tree overrides the request's symbol; with another
// kind of node selected, or none, the request's symbol stands. If the result is empty, no window
// is created and null is returned.
TLurForm* UtworzInfo(const TZadanieOkna& z) {
    std::string symbol = z.Symbol;
    if (auto* k = dynamic_cast<IOknoDrzewaKosztorysow*>(z.Zrodlo))
        if (TKTNode* w = k->DrzewoKosztorysow().GetWybrany(); w && w->JestKosztorysem()) symbol = w->Symbol;
    if (symbol.empty()) return nullptr;
    auto* f = TLurForm::Create<TKosztInfo>(WlascicielOkna(z));
    f->UstawPlik(symbol);
    f->show();
    return f;
}

}  // namespace

void RejestrujOknaTytulu() {
    WindowFactory().Zarejestruj("TKosztCPV", KlasaOknaWlasnego<TKosztCPV>(UtworzCPV));
    WindowFactory().Zarejestruj("TKosztNazwyEdycja", KlasaOknaWlasnego<TKosztNazwyEdycja>(UtworzNazwy));
    WindowFactory().Zarejestruj("TKosztInfo", KlasaOknaWlasnego<TKosztInfo>(UtworzInfo));
}

}  // namespace lurax
