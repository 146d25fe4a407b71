// The estimate search window over a small tree with hits of several kinds (one shortened),
// and the confirmation window of copying marked estimates out, at its destination step.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztSzukaj.h"
#include "estimate/qt/uKosztWykop.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"

#include <QApplication>

namespace lurax {

namespace {

TKTNode* Kosztorys(TKosTreeDane& d, const std::string& symbol, const std::string& nazwa) {
    TKTElement* e = d.DodajKosztorys(symbol, kRodzajKosztorys);
    e->Wezel->UstawDane(nazwa, {});
    if (!d.OstatniaBudowa()->Wezel->Zaladowany()) d.OstatniaBudowa()->Wezel->UstawDane("Szkoła podstawowa nr 3"_cp, {});
    if (!d.OstatniObiekt()->Wezel->Zaladowany()) d.OstatniObiekt()->Wezel->UstawDane("Budynek główny"_cp, {});
    return e->Wezel;
}

TKosztorys* Okno(TTestHost* host) {
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    TKosTreeDane& d = k->Elementy().kostree->Dane();
    Kosztorys(d, "SZK01001", "Roboty ziemne"_cp);
    Kosztorys(d, "SZK01002", "Roboty betonowe i żelbetowe"_cp);
    Kosztorys(d, "SZK01003", "Instalacje elektryczne");
    Kosztorys(d, "SZK01004", "Pokrycie dachu");
    d.Wczytane = true;
    d.RozwinWszystko(true);
    // As in the program, the window is on the screen before it takes its mode: a window not
    // shown lays out no buttons.
    host->show();
    k->show();
    k->UstawTryb(kTrybWybor);
    return k;
}

QWidget* SzukanieShot() {
    auto* host = new TTestHost(QSize(1000, 600));
    TKosztorys* k = Okno(host);
    TKosTreeDane& d = k->Elementy().kostree->Dane();
    SetPokazInfo("kosSzukajPodpowiedz", false);  // the tip would cover the hits
    auto* s = TLurForm::Create<TKosztSzukaj>(k);
    s->Otworz(*k->Elementy().kostree);
    // The window's first-show work runs before the results arrive.
    host->show();
    QApplication::processEvents();
    const auto onChange = s->edit->OnChange;
    s->edit->OnChange = nullptr;
    s->edit->SetText("beton");
    s->edit->OnChange = onChange;
    TKTNode* n1 = d.ZnajdzSymbol("SZK01002")->Wezel;
    TKTNode* n2 = d.ZnajdzSymbol("SZK01004")->Wezel;
    s->PoSzukaniu({
        {"rr:\tRoboty \x01"
         "beton\x02owe i żelbetowe"_cp,
         n1},
        {"gr:\t2, Konstrukcje \x01"
         "beton\x02owe"_cp,
         n1},
        {"poz:\t2. 4, \x01"
         "Beton\x02 zwykły B20 w ławach fundamentowych, pompowany"_cp,
         n1},
        {"poz:\t2. 4(opis), Ławy fundamentowe prostokątne żelbetowe o szerokości do 0,6 m, wykonywane na podłożu z "
         "chudego \x01"
         "beton\x02u, z zastosowaniem mieszanki z wytwórni i pompy na samochodzie"_cp,
         n1},
        {"rms:\t1904, \x01"
         "Beton\x02 towarowy klasy C16/20"_cp,
         n2},
    });
    return host;
}

QWidget* WykopShot() {
    auto* host = new TTestHost(QSize(1000, 600));
    TKosztorys* k = Okno(host);
    TKosTreeDane& d = k->Elementy().kostree->Dane();
    d.ZaznaczWszystkie(true);
    auto* w = TLurForm::Create<TKosztWykopUsun>(k);
    w->Wykopiuj(*k->Elementy().kostree);
    host->show();
    QApplication::processEvents();
    w->hbAccept(nullptr);  // the destination step
    return host;
}

}  // namespace

std::vector<GalleryShot> BlockOpsShots() {
    return {
        {"estimate-search", "estimate search: hits of header and content lines, highlights, a shortened line",
         SzukanieShot},
        {"block-ops", "copying marked estimates out: the list and the destination panel", WykopShot},
    };
}

}  // namespace lurax
