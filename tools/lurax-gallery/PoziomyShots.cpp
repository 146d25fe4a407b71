// The price levels window and the per-group differentiation against the gallery's reference
// service: an offer estimate with two groups, on the offer side (materials 2 from a list the
// catalogue does not know, so its row is red), on the investor side, on the bill-of-quantities
// page, and the differentiation of its indirect costs per group and item.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/levels/uKosztRoznic.h"
#include "net/net_Store.h"
#include "testhost/TestHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

namespace lurax {

namespace {

// Handles events for the whole of `ms`, even when there is nothing left to do, so that answers
// from the service and timers have time to arrive. The 20 limits one round of events and not the
// wait.
void Czekaj(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The gallery's estimate, stored once; a manager per shot holds it open.
TWermatMgr* Menedzer() {
    // Without the service there is nothing to store to or open from; the null goes on through
    // OknoPoziomow to the shots.
    if (!UruchomSerwisGalerii()) return nullptr;
    ZainstalujWermatMgrNet();
    // Set only after the save has gone through, so if building or saving throws, the next call
    // tries again.
    static bool zapisany = false;
    if (!zapisany) {
        TWermat2 k;
        k.setTypKosztorysu(TWermat2::kOfertowy);
        // Pairs of a level's number and the symbol of its price list. Both sides get the same
        // eight symbols; the names below go to the offer side only.
        const std::pair<int, const char*> symbole[] = {{2, "RO241R"},  {7, "CR241T"},  {15, "CR000S"}, {10, "MA000W"},
                                                       {13, "MA239X"}, {11, "SP000W"}, {14, "SP241R"}, {9, "NA241R"}};
        for (TPoziomyCen* p : {&k.PoziomyCenT(), &k.PoziomyCenI()}) {
            for (auto [n, s] : symbole) p->setSymbol(n, s);
            p->setStan(TPoziomyCen::kBylyUstalone, true);
        }
        TPoziomyCen& t = k.PoziomyCenT();
        // Only the offer side is marked with this state; the one set in the loop above goes to
        // both.
        t.setStan(TPoziomyCen::kUstalone, true);
        // Number 13, the list the catalogue does not know, is given no name here, though it has a
        // symbol above.
        const std::pair<int, std::string> nazwy[] = {{2, "Stawki robocizny I kw 2024 (próbne)"_cp},
                                                     {7, "Cennik robót tradycyjny I kw 2024"_cp},
                                                     {15, "Pusty"},
                                                     {10, "Własny"_cp},
                                                     {11, "Własny"_cp},
                                                     {14, "Ceny sprzętu I kw 2024 (próbne)"_cp},
                                                     {9, "Stawki narzutów I kw 2024 (próbne)"_cp}};
        for (auto& [n, nazwa] : nazwy) t.setNazwa(n, NaKodWewn(nazwa));
        // Rates other than this one are fractions: 0.23 is 23 %, and the surcharge of -0.05 is a
        // deduction of 5 %.
        t.setStawka(TPoziomyCen::kStawkaR, 30);
        t.setStawka(TPoziomyCen::kStawkaKz, 0.08L);
        t.setStawka(TPoziomyCen::kStawkaDopl, -0.05L);
        t.setOdCzegoDopl(3, kOdCalosci);
        t.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        t.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
        t.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
        // Differs from the 0.65 of the offer side, so the two sides can be told apart on the
        // shots.
        k.PoziomyCenI().NarzutyKo().UstawStawki(kOdR | kOdS, 0.7f);
        const std::string grupy[2][3] = {{"I", "Roboty ziemne", "Wykop fundamentowy"},
                                         {"II", "Fundamenty", "Ławy żelbetowe"_cp}};
        // Each row gives a group's symbol, its name and the name shared by its two items.
        for (const auto& g : grupy) {
            TGrupa* x = k.Grupy().DodajNowa();
            x->setSymbol(g[0]);
            x->setNazwa(NaKodWewn(g[1]));
            for (int i = 0; i < 2; ++i) x->Pozycje().DodajNowa()->setNazwa(NaKodWewn(g[2]));
        }
        // Group II alone gets a rate of its own on M, so the differentiation window has one group
        // that departs from the rest.
        k.Grupy().Grupa(2)->getNarzuty(1).setStawkaOdM(0.1f);
        // The estimate is written to memory first and then copied into the stream that is stored
        // under its symbol.
        TPamiecKontenera c;
        k.ZapiszStrumien(c);
        TNetLurMemStream s("GAL00001");
        s.WriteBuffer(c.Memory(), c.Size());
        // Writing leaves the position at the end; it is put back to the start before the stream is
        // saved.
        s.SetPosition(0);
        s.SaveFile(true, false);
        zapisany = true;
    }
    // A new manager for each call, owned by the caller. It opens the estimate by the symbol it was
    // stored under, so the two must stay the same.
    auto* mgr = new TWermatMgr;
    mgr->Otworz("GAL00001");
    return mgr;
}

// Shows the levels window over a manager of its own, and returns null, with the host left bare,
// when Menedzer gives none.
TKosztPoziomy* OknoPoziomow(TTestHost* host) {
    TWermatMgr* mgr = Menedzer();
    if (!mgr) return nullptr;
    auto* f = TLurForm::Create<TKosztPoziomy>(host, mgr, nullptr);
    // Ties the manager's life to the window's. QObject sends destroyed from its own destructor,
    // when the window's part is already gone, so the window can no longer reach the manager.
    // Closing without saving leaves the stored estimate as it was for the next shot.
    QObject::connect(f, &QObject::destroyed, [mgr] {
        mgr->ZamknijBezZapisu();
        delete mgr;
    });
    host->show();
    f->show();
    host->ActivateChild(f);
    Czekaj();
    return f;
}

QWidget* OfertaShot() {
    auto* host = new TTestHost(QSize(760, 590));
    OknoPoziomow(host);
    return host;
}

QWidget* InwestorShot() {
    auto* host = new TTestHost(QSize(760, 590));
    if (TKosztPoziomy* f = OknoPoziomow(host)) {
        // The handler is called directly with the box that chooses the side, as a click would do
        // it; the short wait lets the window redraw.
        f->cbTrybClick(f->cbInw);
        Czekaj(100);
    }
    return host;
}

QWidget* PrzedmiarShot() {
    auto* host = new TTestHost(QSize(760, 590));
    if (TKosztPoziomy* f = OknoPoziomow(host)) {
        f->cbTrybClick(f->cbPrzedm);
        Czekaj(100);
    }
    return host;
}

QWidget* RoznicowanieShot() {
    auto* host = new TTestHost(QSize(860, 560));
    if (TKosztPoziomy* f = OknoPoziomow(host)) {
        // Made as a child of the levels window and working on the estimate that window edits, so
        // it must not outlive it.
        auto* r = TLurForm::Create<TKosztRoznic>(f, *f->Edycja().Mgr(), 1, 1);
        r->show();
        host->ActivateChild(r);
        Czekaj();
        r->move(20, 20);
        Czekaj(100);
    }
    return host;
}

}  // namespace

// The descriptions rest on the estimate built in Menedzer: its unknown list, its rates and the
// rate of group II.
std::vector<GalleryShot> PoziomyShots() {
    return {
        {"poziomy-oferta",
         "price levels of an offer estimate: eight level rows (an unknown materials list in red), "
         "overheads with their bases, coefficients",
         OfertaShot},
        {"poziomy-inwestor", "price levels on the investor side: no purchase-cost bases, no labour surcharge",
         InwestorShot},
        {"poziomy-przedmiar", "price levels on the bill-of-quantities page", PrzedmiarShot},
        {"roznicowanie", "indirect costs per group and item of an offer estimate, group II with its own rate on M",
         RoznicowanieShot},
    };
}

}  // namespace lurax
