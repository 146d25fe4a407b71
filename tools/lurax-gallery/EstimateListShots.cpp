// The estimate list window copying estimates in: the confirmation grid of three zipped
// estimates, one of whose targets the store already holds.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "estimate/qt/KosTree.h"
#include "estimate/qt/uKosztWykaz.h"
#include "ui/TestHost.h"

#include <QApplication>

namespace lurax {

namespace {

void Kosztorys(TKosTreeDane& d, const std::string& symbol, const std::string& nazwa) {
    TKTElement* e = d.DodajKosztorys(symbol, kRodzajKosztorys);
    e->Wezel->UstawDane(nazwa, {});
    if (!d.OstatniaBudowa()->Wezel->Zaladowany()) d.OstatniaBudowa()->Wezel->UstawDane("Szkoła podstawowa nr 3"_cp, {});
    if (!d.OstatniObiekt()->Wezel->Zaladowany()) d.OstatniObiekt()->Wezel->UstawDane("Budynek główny"_cp, {});
}

QWidget* DokopiowanieShot() {
    // The store of the shot holds one of the three targets.
    static TMagazynWPamieci magazyn;
    UstawMagazynKosztorysow(&magazyn);
    TWermat2("SZK01002").ZapiszDoSieci("SZK01002", false);
    auto* host = new TTestHost(QSize(1000, 600));
    auto* w = TLurForm::Create<TKosztWykaz>(host);
    w->TrybDokopiowanie();
    TKosTreeDane& d = w->tree->Dane();
    Kosztorys(d, "SZK01001", "Roboty ziemne"_cp);
    Kosztorys(d, "SZK01002", "Roboty betonowe i żelbetowe"_cp);
    Kosztorys(d, "SZK01003", "Instalacje elektryczne");
    d.Wczytane = true;
    d.RozwinWszystko(true);
    w->show();
    host->show();
    QApplication::processEvents();
    d.ZaznaczWszystkie(true);
    w->tree->setFocus();
    w->UtworzListe();
    QApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> EstimateListShots() {
    return {
        {"estimate-list", "copying estimates in: the confirmation grid with a target the store already holds",
         DokopiowanieShot},
    };
}

}  // namespace lurax
