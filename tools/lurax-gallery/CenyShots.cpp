// The resource prices window on an offer estimate of walls and floors stored in the gallery's
// reference service: bands, price rows of labour, materials and equipment, sums, totals and
// the values panel it opens with.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/dialogs/prices/uKosztCeny.h"
#include "net/net_Store.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurGrid.h"

#include <QApplication>
#include <QElapsedTimer>

namespace lurax {

namespace {

// Builds a small two-item estimate in code, saves it to the reference service under a fixed symbol
// and opens it again in the resource prices window. Each shot must start the service and install
// the network manager before it saves or opens anything. The estimate then goes from the store
// through a TWermatMgr, which the shot creates and hands to the window. The window does not delete
// that manager; a handler on its destruction does. Event pumping between the steps gives the
// window time to settle before it is resized or captured.
void Czekaj(int ms = 300) {
    QElapsedTimer t;
    // Pumps events instead of sleeping, so timers and queued calls of the window run during the
    // wait. The limit is a minimum: a pass begun just before it still finishes.
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The side chosen here sets the estimate type and which set of price levels is filled; the
// positions and inputs are the same for both.
void ZapiszKosztorys(const std::string& symbol, bool inwestorski = false) {
    TWermat2 k(symbol);
    k.setTypKosztorysu(inwestorski ? TWermat2::kInwestorski : TWermat2::kOfertowy);
    k.setTypJednostek(0);
    TPoziomyCen& p = inwestorski ? k.PoziomyCenI() : k.PoziomyCenT();
    p.setStan(TPoziomyCen::kUstalone, true);
    p.setStan(TPoziomyCen::kBylyUstalone, true);
    p.setStawka(TPoziomyCen::kStawkaR, 32);
    p.setStawka(TPoziomyCen::kStawkaKz, 0.08L);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
    // The profit mask adds kOdKo to the two bits used for Ko, so the two rates are charged on
    // different bases.
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
    int nr = 0;
    struct TUzycie {
        std::uint8_t typ;
        const char* s;
        std::string nazwa;
        Extended norma, cena;
    };
    // The counter is captured by reference and runs on across calls, giving 0101-01 and then
    // 0101-02. The zero before it is fixed text, so the pattern holds for up to nine positions.
    auto pozycja = [&](const std::string& grupa, const std::string& n, Extended ilosc,
                       std::initializer_list<TUzycie> srodki) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol(grupa);
        TPozycja* poz = g->Pozycje().DodajNowa();
        poz->setSymbol("KNR 2-02 0101-0" + std::to_string(++nr));
        poz->setNazwa(NaKodWewn2(n));
        poz->setSJMnor("050");
        poz->setSJM("050");
        poz->UstawIlosc("050", true, ilosc);
        for (const TUzycie& u : srodki) {
            const char* jm = u.typ == kTypRobocizna ? "149" : u.typ == kTypSprzet ? "148" : "020";
            TSrodek* r = k.Srodki().ZnajdzLubDodaj(u.typ, u.s, jm, NaKodWewn2(u.nazwa));
            // The investor side: a material with purchase costs in its price, one frozen, the
            // others at the levels' rate.
            const bool zKZ = u.typ == kTypMaterial && u.s == std::string("1000003");
            // Of the materials, 1000001 gets 0.08, while 1000003 gets 0 because its price is
            // entered as already including purchase costs. Labour and equipment get 0 as well.
            const Extended stawka = u.typ == kTypMaterial && !zKZ ? 0.08L : 0;
            TSrCenaI* ci = r->CenyI().ZnajdzLubDodaj(u.s == std::string("1000004"), zKZ, stawka, u.cena);
            if (u.s == std::string("1000002")) ci->setMatInw(true);
            // Every input is tied to a price on both sides, taken from the same amount, so either
            // type of estimate finds its prices filled.
            poz->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, u.cena), *ci, u.norma);
        }
    };
    pozycja("1", "Ściany z cegły pełnej"_cp, 120,
            {{kTypRobocizna, "", "Robotnicy", 1.8L, 32},
             {kTypMaterial, "1000001", "Cegła budowlana pełna"_cp, 0.39L, 1.45L},
             {kTypMaterial, "1000002", "Zaprawa cementowo-wapienna", 0.08L, 310},
             {kTypSprzet, "2000001", "Żuraw budowlany"_cp, 0.05L, 180}});
    pozycja("2", "Strop gęstożebrowy"_cp, 86,
            {{kTypRobocizna, "", "Robotnicy", 1.1L, 32},
             {kTypMaterial, "1000003", "Pustaki stropowe"_cp, 4.6L, 6.2L},
             {kTypMaterial, "1000004", "Beton zwykły C16/20"_cp, 0.05L, 290},
             {kTypSprzet, "2000002", "Betoniarka 150 dm3", 0.02L, 45}});
    k.Przelicz();
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    TNetLurMemStream s(symbol);
    s.WriteBuffer(c.Memory(), c.Size());
    // Writing leaves the position at the end of the data, so the stream is rewound before it is
    // saved.
    s.SetPosition(0);
    s.SaveFile(true, false);
}

QWidget* CenyTShot() {
    auto* host = new TTestHost(QSize(860, 560));
    if (!UruchomSerwisGalerii()) return host;
    ZainstalujWermatMgrNet();
    ZapiszKosztorys("GAL00020");
    auto* mgr = new TWermatMgr;
    mgr->Otworz("GAL00020");
    mgr->getWermat().Przelicz();
    auto* f = TLurForm::Create<TKosztCeny>(host);
    // The signal comes from the QObject base destructor, after the window's own destructor has
    // run, so the manager outlives the code that uses it. Closing without saving leaves the stored
    // estimate as it was.
    QObject::connect(f, &QObject::destroyed, [mgr] {
        mgr->ZamknijBezZapisu();
        delete mgr;
    });
    f->UstawMgr(mgr, nullptr);
    // Has to be the same text, put through the same conversion, as the name given to material
    // 1000003 above.
    f->NazwaSrodka = NaKodWewn2("Pustaki stropowe"_cp);
    host->show();
    f->show();
    host->ActivateChild(f);
    Czekaj();
    f->SetBounds(10, 10, f->width(), 530);
    Czekaj();
    return host;
}

// The investor side with the values panel closed: purchase-cost rates, prices including
// purchase costs, an investor's material and a frozen price, the current row in the editor's
// place.
QWidget* CenyIShot() {
    auto* host = new TTestHost(QSize(860, 560));
    if (!UruchomSerwisGalerii()) return host;
    ZainstalujWermatMgrNet();
    // A symbol of its own keeps this shot from overwriting the estimate of the offer shot.
    ZapiszKosztorys("GAL00021", true);
    auto* mgr = new TWermatMgr;
    mgr->Otworz("GAL00021");
    mgr->getWermat().Przelicz();
    auto* f = TLurForm::Create<TKosztCeny>(host);
    QObject::connect(f, &QObject::destroyed, [mgr] {
        mgr->ZamknijBezZapisu();
        delete mgr;
    });
    f->UstawMgr(mgr, nullptr);
    f->NazwaSrodka = NaKodWewn2("Zaprawa cementowo-wapienna"_cp);
    host->show();
    f->show();
    host->ActivateChild(f);
    Czekaj();
    // Done before SetBounds, which reads the current width, so the resize keeps whatever width the
    // window has with the panel closed.
    f->PokazWartosci(false);
    f->SetBounds(10, 10, f->width(), 530);
    Czekaj();
    return host;
}

}  // namespace

std::vector<GalleryShot> CenyShots() {
    return {
        {"ceny-t", "resource prices on the offer side: bands, price rows, sums, totals and the values panel",
         CenyTShot},
        {"ceny-i",
         "resource prices on the investor side: purchase-cost rates, prices with purchase costs, an investor's "
         "material, a frozen price",
         CenyIShot},
    };
}

}  // namespace lurax
