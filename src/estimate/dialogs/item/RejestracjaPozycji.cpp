// The item dialogs in the window factory.
#include "estimate/dialogs/item/RejestracjaPozycji.h"

#include "core/Exceptions.h"
#include "estimate/ZadaniaPozycji.h"
#include "estimate/dialogs/item/uKosztJednOdn.h"
#include "estimate/dialogs/item/uKosztNorB.h"
#include "estimate/dialogs/item/uKosztRusztowanie.h"
#include "estimate/dialogs/item/uKosztWspRMS.h"
#include "ui/IChildHost.h"
#include "ui/PoZamknieciu.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>

namespace lurax {

namespace {

// The pointer form of any_cast gives null unless `Dane` holds exactly type `Z`, so a request of
// another dialog's type ends in the exception. The reference points into `z` and is good just as
// long as the request lives.
template <class Z>
const Z& Zadanie(const TZadanieOkna& z) {
    const Z* d = std::any_cast<Z>(&z.Dane);
    if (!d) throw Exception("Window request without its data");
    return *d;
}

TLurForm* UtworzWspRMS(const TZadanieOkna& z) {
    const auto& d = Zadanie<TZadanieWspRMS>(z);
    auto* f = TLurForm::Create<TKosztWspRMS>(WlascicielOkna(z));
    // Without coefficients the setter is skipped and the dialog keeps those it was created with.
    if (d.Wsp) f->UstawWspolczynniki(*d.Wsp);
    // The request counts the kinds from 0 and the dialog from 1: R is 0 here and 1 there.
    for (int k = 0; k < 3; ++k) f->UstawWidoczny(k + 1, d.Widoczne[k]);
    f->OnAkceptacja = d.OnAkceptacja;
    // The row is given in the opener's coordinates, so without a source window the place cannot be
    // used.
    if (d.Miejsce.Podane && z.Zrodlo) f->UmiescPrzyWierszu(z.Zrodlo, d.Miejsce);
    f->show();
    return f;
}

TLurForm* UtworzRusztowanie(const TZadanieOkna& z) {
    const auto& d = Zadanie<TZadanieRusztowania>(z);
    auto* f = TLurForm::Create<TKosztRusztowanie>(WlascicielOkna(z));
    // The list, and `KosztDM` below, are passed as bare pointers: the opener keeps ownership and
    // they must stay valid while the dialog uses them.
    f->Lista = d.Lista;
    f->Symbol = d.Symbol;
    f->Nazwa = d.Nazwa;
    f->KosztDM = d.KosztDM;
    f->OnInit = d.OnInit;
    f->OnAccept = d.OnAccept;
    f->OnPoAkceptacji = d.OnPoAkceptacji;
    f->OnPoAnulowaniu = d.OnPoAnulowaniu;
    f->show();
    return f;
}

TLurForm* UtworzJednOdn(const TZadanieOkna& z) {
    const auto& d = Zadanie<TZadanieJednOdn>(z);
    auto* f = TLurForm::Create<TKosztJednOdn>(WlascicielOkna(z));
    // Has to be a real manager: the dialog dereferences it in FormInit without a check. It is set
    // before the window is shown.
    f->WermatMgr = d.WermatMgr;
    f->OnZamkniecie = d.OnZamkniecie;
    // A field at 200, 100 puts the window at 190, 122.
    if (d.PodanePole && z.Zrodlo) f->PlaceAt(z.Zrodlo, d.PoleX - 10, d.PoleY + 22);
    else f->CenterWindow(f->width(), f->height());
    f->show();
    return f;
}

TLurForm* UtworzNorB(const TZadanieOkna& z) {
    const auto& d = Zadanie<TZadanieNorB>(z);
    auto* f = TLurForm::Create<TKosztNorB>(WlascicielOkna(z));
    if (d.KosztDM) f->UstawZbiory(*d.KosztDM);
    // Single sets are assigned after the data module's, so a request giving both keeps its own set
    // in place of the module's.
    if (d.ZbiorNormB) f->ZbiorNormB = d.ZbiorNormB;
    if (d.ZbiorSzerokosci) f->ZbiorSzerokosci = d.ZbiorSzerokosci;
    if (d.ZbiorNazw) f->ZbiorNazw = d.ZbiorNazw;
    f->Blokady = d.Blokady;
    if (d.OnDalej) {
        // Copied out of the request, which may be gone by the time the button is pressed. `Cel`
        // itself stays a pointer into the opener's data and must live until then.
        TDaneNorB* cel = d.Cel;
        auto dalej = d.OnDalej;
        f->OnDalej = [cel, dalej](TKosztNorB& okno) {
            std::string symbol;
            TDaneNorB kopia;
            // Without a target the parameters land in the local `kopia` and are dropped; the
            // change flag and the symbol still reach the callback.
            const bool zmiana = TKosztNorB::PobierzDane(okno, symbol, cel ? *cel : kopia);
            // The data is taken now; the step it leads to runs once the window has gone.
            PoZamknieciu(okno, [dalej, zmiana, symbol] { dalej(zmiana, symbol); });
        };
    }
    f->UstawDane(d.Symbol, d.Nazwa, d.Wyprowadz, d.Dane);
    if (d.PodaneMiejsce && z.Zrodlo) f->PlaceAt(z.Zrodlo, d.X, d.Y);
    else f->CenterWindow(f->width(), f->height());
    f->show();
    return f;
}

}  // namespace

// The names are the keys by which other libraries ask for the windows, so renaming one here means
// renaming it at its openers too.
void RejestrujOknaPozycji() {
    // Each dialog works on its opener's data: a request never goes to an open one.
    WindowFactory().Zarejestruj("TKosztWspRMS", KlasaOknaWlasnego<TKosztWspRMS>(UtworzWspRMS));
    WindowFactory().Zarejestruj("TKosztRusztowanie", KlasaOknaWlasnego<TKosztRusztowanie>(UtworzRusztowanie));
    WindowFactory().Zarejestruj("TKosztJednOdn", KlasaOknaWlasnego<TKosztJednOdn>(UtworzJednOdn));
    WindowFactory().Zarejestruj("TKosztNorB", KlasaOknaWlasnego<TKosztNorB>(UtworzNorB));
}

}  // namespace lurax
