// Small views that complete larger windows: the collective table's row editor with the list
// of units dropped under its unit field, and the composite elements window on a symbol that
// names no element yet (against the gallery's reference service).
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/dialogs/limit/KosztZbiorczy.h"
#include "estimate/dialogs/limit/uKosztZbiorczy.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"

#include <QApplication>

#include <memory>

namespace lurax {

namespace {

void Czekaj() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// A priced offer estimate of one wall; `ilosc` sizes it and its reference unit.
std::unique_ptr<TWermat2> Kosztorys(const std::string& symbol, Extended ilosc) {
    auto k = std::make_unique<TWermat2>(symbol);
    k->setTypKosztorysu(TWermat2::kOfertowy);
    TPoziomyCen& p = k->PoziomyCenT();
    p.setStan(TPoziomyCen::kUstalone, true);
    p.setStan(TPoziomyCen::kBylyUstalone, true);
    TGrupa* g = k->Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(NaKodWewn2("Roboty murowe"));
    TPozycja* poz = g->Pozycje().DodajNowa();
    poz->setSymbol("KNR 2-02 0101-01");
    poz->setNazwa(NaKodWewn2("Ściany z cegły pełnej"_cp));
    poz->setSJMnor("050");
    poz->setSJM("050");
    poz->UstawIlosc("050", true, ilosc);
    TSrodek* r = k->Srodki().ZnajdzLubDodaj(kTypMaterial, "1000001", "020", NaKodWewn2("Cegła budowlana pełna"_cp));
    poz->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, 1.45L),
                        *r->CenyI().ZnajdzLubDodaj(false, false, 0, 1.45L), 0.39L);
    k->JednOdnies().setSJM("050");
    k->JednOdnies().setIlosc(ilosc);
    k->Przelicz();
    return k;
}

QWidget* ZbiorczyJednostkaShot() {
    auto* host = new TTestHost(QSize(780, 400));
    auto* f = TLurForm::Create<TKosztZbiorczy>(host);
    f->Stan().Wczytaj = [](const std::string& symbol) { return Kosztorys(symbol, symbol == "BUD01102" ? 180 : 120); };
    f->TabelaZbiorcza({{"BUD", "Osiedle Zielone", 1},
                       {"BUD-01", "Budynek A", 2},
                       {"BUD-01-101", "Budynek A - stan surowy", 3},
                       {"BUD-01-102", "Budynek A - garaż podziemny"_cp, 3},
                       {"BUD-01-103", "Budynek A - elewacja", 3}},
                      false);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    f->SetBounds(10, 10, 760, 370);
    Czekaj();
    f->grid->SetRow(3);
    f->grid->setFocus();
    f->Popraw();
    Czekaj();
    f->editor->SetEditText("06");
    f->ListaJednostek();
    Czekaj();
    return host;
}

}  // namespace

std::vector<GalleryShot> DrobneShots() {
    return {{"zbiorczy-jm", "collective table: the row editor on a reference unit with the list of units dropped",
             ZbiorczyJednostkaShot}};
}

}  // namespace lurax
