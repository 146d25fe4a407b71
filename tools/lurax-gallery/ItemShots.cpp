// The item dialogs: R/M/S coefficients with a product of factors, the scaffolding working
// time with its defaults from the gallery's service, the estimate's reference units and the
// excavation parameters over the sample catalogue.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/KosztDM.h"
#include "estimate/dialogs/item/uKosztJednOdn.h"
#include "estimate/dialogs/item/uKosztNorB.h"
#include "estimate/dialogs/item/uKosztRusztowanie.h"
#include "estimate/dialogs/item/uKosztWspRMS.h"
#include "testhost/TestHost.h"

#include <QApplication>

#include <memory>

namespace lurax {

namespace {

// Puts the item dialogs into test hosts with sample data and offers each as a named gallery entry.
// Okno is the common path: it creates the form, fills it before it is shown, lets events run, and
// then applies a late adjustment if there is one. Dane builds one estimate, one data module and
// one manager at first use, and the scaffolding, reference unit and excavation shots share them.
// JednOdnShot builds its host by hand because it must return it without a form when the manager
// has no estimate.
void Czekaj() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// ustaw is called without a check, so it must hold a function; po may be left empty. Geometry set
// in po comes after show and activation, so it overrides the placement those steps gave the form.
template <class T>
QWidget* Okno(QSize rozmiar, const std::function<void(T*)>& ustaw, const std::function<void(T*)>& po = {}) {
    auto* host = new TTestHost(rozmiar);
    auto* f = TLurForm::Create<T>(host);
    ustaw(f);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    if (po) po(f);
    Czekaj();
    return host;
}

// What the shots work on lives as long as the program.
struct TDane {
    TWermat2 k{"GAL00001"};
    // Points at an item inside k, so it is usable only as long as k is. The constructor sets it
    // before its early return, so it is there even without the service.
    TPozycja* ruszt = nullptr;
    // Stays null when the service does not start. NorBShot tests it before dereferencing, while
    // RusztowanieShot hands over the raw pointer as it is.
    std::unique_ptr<TKosztDM> dm;
    // Opens an estimate of its own under the same symbol as k. The reference units go into that
    // one and leave k untouched.
    TWermatMgr mgr;
    TDane() {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        auto pozycja = [&](const std::string& symbol, const std::string& nazwa, Extended ilosc) {
            TPozycja* p = g->Pozycje().DodajNowa();
            p->setSymbol(symbol);
            p->setNazwa(NaKodWewn2(nazwa));
            p->setSJMnor("050");
            p->setSJM("050");
            p->UstawIlosc("050", true, ilosc);
            return p;
        };
        TPozycja* a = pozycja("0202-01-03-01-00", "Ściany budynków z cegły pełnej gr. 1 ceg."_cp, 120);
        TPozycja* b = pozycja("0202-01-06-01-00", "Ściany działowe z cegły dziurawki"_cp, 45);
        TPozycja* c = pozycja("0202-01-07-01-00", "Kominy murowane z cegły"_cp, 12);
        int numer = 0;
        for (TPozycja* p : {a, b, c}) p->setNumer(++numer);
        TSrodek* robotnicy = k.Srodki().ZnajdzLubDodaj(kTypRobocizna, "", "149", NaKodWewn2("Robotnicy"));
        Extended norma = 1.8L;
        // The norm drops by 0.4 after each item, so a, b and c use 1.8, 1.4 and 1.0 of the same
        // labour resource.
        for (TPozycja* p : {a, b, c}) {
            p->Srodki().Dodaj(*robotnicy, *robotnicy->CenyT().ZnajdzLubDodaj(false, 0, 0, 30),
                              *robotnicy->CenyI().ZnajdzLubDodaj(false, false, 0, 30), norma);
            norma -= 0.4L;
        }
        ruszt = g->Pozycje().DodajNowa();
        ruszt->setTyp(kTypSprzet);
        ruszt->setTypSymbol('Z', "4801-01");
        ruszt->setNazwa(NaKodWewn2("Rusztowanie rurowe przyścienne"_cp));
        ruszt->setSJMnor("050");
        ruszt->setSJM("050");
        for (TPozycja* p : {a, b, c}) {
            auto* l = ruszt->Rusztowanie()->Add(new TRusztPozycja(*p));
            // Only the third item sets its own crew and idle factor; the first two keep what
            // TRusztPozycja gives them.
            if (p == c) l->SkladZespolu = 2, l->WspPrzestoju = 1.2f;
        }
        ruszt->Rusztowanie()->setIloscNor(2);
        // Recalculated before the service is tried, so k is complete whether or not the rest of
        // the constructor runs.
        k.Przelicz();
        if (!UruchomSerwisGalerii()) return;
        dm = std::make_unique<TKosztDM>();
        ZainstalujWermatMgrNet();
        // An exception must not end the gallery. Units set before it remain, and JednOdnShot asks
        // the manager whether it has an estimate at all.
        try {
            mgr.Nowy("GAL00001");
            TJednOdnies& j = mgr.getWermat().JednOdnies();
            j.setSJMx(0, "050");
            j.setIloscx(0, 245.5L);
            // Unit 0 is written without being added, while units 1 and 2 are each added before
            // their symbol and quantity are set.
            j.DodajJednostke(1);
            j.setSJMx(1, "060");
            j.setIloscx(1, 812);
            j.DodajJednostke(2);
            j.setSJMx(2, "020");
            j.setIloscx(2, 1);
        } catch (const std::exception&) {}
    }
};

TDane& Dane() {
    // Allocated once and not deleted, so no destructor runs over this data at exit. The first call
    // may start the service, which needs the application object to exist.
    static TDane* d = new TDane;
    return *d;
}

QWidget* WspRMSShot() {
    return Okno<TKosztWspRMS>(
        QSize(760, 260),
        [](TKosztWspRMS* f) {
            TWspRMS w(nullptr);
            int i = 0;
            // The pre-increment makes the factor numbers run from 1 to 5. Their product is 1.15 *
            // 1.25 * 1.1 * 1.2 * 1.05 = 1.992375; the two material factors give 1.5 * 2 = 3.
            for (Single x : {1.15f, 1.25f, 1.1f, 1.2f, 1.05f}) w.setWspRx(++i, x);
            w.setWspMx(1, 1.5f), w.setWspMx(2, 2);
            w.setWsp(3, 0.8L);
            f->UstawWspolczynniki(w);
        },
        [](TKosztWspRMS* f) { f->SetBounds(20, 20, f->width(), f->height()); });
}

QWidget* RusztowanieShot() {
    TDane& d = Dane();
    return Okno<TKosztRusztowanie>(
        QSize(900, 420),
        [&d](TKosztRusztowanie* f) {
            f->Lista = d.ruszt->Rusztowanie();
            f->Symbol = "4801-01";
            f->Nazwa = d.ruszt->getNazwa();
            f->KosztDM = d.dm.get();
        },
        [](TKosztRusztowanie* f) { f->SetBounds(10, f->y(), 880, f->height()); });
}

QWidget* JednOdnShot() {
    TDane& d = Dane();
    auto* host = new TTestHost(QSize(400, 360));
    // Without the service no estimate was opened, so the shot is the bare host.
    if (!d.mgr.JestWermat()) return host;
    auto* f = TLurForm::Create<TKosztJednOdn>(host);
    f->WermatMgr = &d.mgr;
    f->SetBounds(20, 20, 280, 300);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    return host;
}

QWidget* NorBShot() {
    TDane& d = Dane();
    return Okno<TKosztNorB>(QSize(830, 240), [&d](TKosztNorB* f) {
        if (d.dm) f->UstawZbiory(*d.dm);
        f->OnDalej = [](TKosztNorB&) {};
        f->UstawDane("A300-10-01-04-00", "", true, nullptr);
        f->SetBounds(20, 20, 785, 175);
    });
}

}  // namespace

std::vector<GalleryShot> ItemShots() {
    return {
        {"wsprms", "R/M/S coefficients: labour as a product of five factors, materials of two, equipment typed",
         WspRMSShot},
        {"rusztowanie", "scaffolding working time: three served items, crews and idle factors from the catalogue",
         RusztowanieShot},
        {"jednodn", "reference units of an estimate: the main unit and two additional ones", JednOdnShot},
        {"norb", "excavation parameters: a pipeline trench read from the composite catalogue", NorBShot},
    };
}

}  // namespace lurax
