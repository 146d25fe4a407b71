// The estimate list window copying estimates in: the marked tree of a source folder, and the
// confirmation grid of three zipped estimates, one of whose targets the store already holds.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztWykaz.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"

#include <QApplication>

namespace lurax {

namespace {

void Kosztorys(TKosTreeDane& d, const std::string& symbol, const std::string& nazwa) {
    TKTElement* e = d.DodajKosztorys(symbol, kRodzajKosztorys);
    e->Wezel->UstawDane(nazwa, {});
    if (!d.OstatniaBudowa()->Wezel->Zaladowany()) d.OstatniaBudowa()->Wezel->UstawDane("Szkoła podstawowa nr 3"_cp, {});
    if (!d.OstatniObiekt()->Wezel->Zaladowany()) d.OstatniObiekt()->Wezel->UstawDane("Budynek główny"_cp, {});
}

// The window in copy-in mode over three zipped estimates of a folder, the first two marked.
TKosztWykaz* Wykaz(TTestHost* host) {
    // The store of the shot holds one of the three targets.
    static TMagazynWPamieci magazyn;
    UstawMagazynKosztorysow(&magazyn);
    TWermat2("SZK01002").ZapiszDoSieci("SZK01002", false);
    auto* w = TLurForm::Create<TKosztWykaz>(host);
    w->TrybDokopiowanie();
    w->edKatDokop->SetText("/home/kosztorysant/Pobrane/");
    TKosTreeDane& d = w->tree->Dane();
    Kosztorys(d, "SZK01001", "Roboty ziemne"_cp);
    Kosztorys(d, "SZK01002", "Roboty betonowe i żelbetowe"_cp);
    Kosztorys(d, "SZK01003", "Instalacje elektryczne");
    d.Wczytane = true;
    d.RozwinWszystko(true);
    w->show();
    host->show();
    QApplication::processEvents();
    d.UstawZaznaczenie(d.ZnajdzSymbol("SZK01001"), true);
    d.UstawZaznaczenie(d.ZnajdzSymbol("SZK01002"), true);
    w->tree->setFocus();
    w->Aktualizuj();
    return w;
}

QWidget* ZaznaczanieShot() {
    auto* host = new TTestHost(QSize(1000, 600));
    Wykaz(host);
    QApplication::processEvents();
    return host;
}

QWidget* DokopiowanieShot() {
    auto* host = new TTestHost(QSize(1000, 600));
    TKosztWykaz* w = Wykaz(host);
    w->tree->Dane().ZaznaczWszystkie(true);
    w->UtworzListe();
    QApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> EstimateListShots() {
    return {
        {"estimate-list", "copying estimates in: the confirmation grid with a target the store already holds",
         DokopiowanieShot},
        {"estimate-list-marking", "copying estimates in: the source folder and its marked estimates", ZaznaczanieShot},
    };
}

}  // namespace lurax
