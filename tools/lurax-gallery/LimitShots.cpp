// The limit window of one estimate (group by group, quantities with prices and values) and
// the aggregation window over a building's estimates, on estimates built here.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/dialogs/limit/KosztLimit.h"
#include "estimate/dialogs/limit/KosztZbiorczy.h"
#include "estimate/dialogs/limit/uKosztLimit.h"
#include "estimate/dialogs/limit/uKosztZbiorczy.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurGrid.h"

#include <QApplication>

#include <memory>

namespace lurax {

namespace {

// Runs ten rounds of the event loop, so that events posted while one round is handled can be taken
// by a later one. It counts rounds and not time, so a timer that is not yet due does not fire
// here.
void Czekaj() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// An offer estimate of walls and floors; `skala` changes its quantities from one estimate to
// the next, `inwestorski` sets the investor levels too.
std::unique_ptr<TWermat2> Kosztorys(const std::string& symbol, Extended skala, bool inwestorski) {
    auto k = std::make_unique<TWermat2>(symbol);
    k->setTypKosztorysu(TWermat2::kOfertowy);
    k->setTypJednostek(0);
    // Offer and investor levels get the same states and VAT rate. The set is told apart by its
    // address, and without `inwestorski` the investor one keeps the state the constructor gave it.
    for (TPoziomyCen* p : {&k->PoziomyCenT(), &k->PoziomyCenI()}) {
        if (p == &k->PoziomyCenI() && !inwestorski) continue;
        p->setStan(TPoziomyCen::kUstalone, true);
        p->setStan(TPoziomyCen::kBylyUstalone, true);
        p->setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    }
    // Shared by all items of this estimate and raised before use, so the walls get the symbol
    // ending in 01 and the floors the one ending in 02, whatever group they are in.
    int nr = 0;
    auto grupa = [&](const std::string& s, const std::string& n) {
        TGrupa* g = k->Grupy().DodajNowa();
        g->setSymbol(s);
        g->setNazwa(NaKodWewn2(n));
        return g;
    };
    struct TUzycie {
        std::uint8_t typ;
        const char* s;
        std::string nazwa;
        Extended norma, cena;
    };
    // Adds one item to the group, then attaches its resources. Only the quantity is multiplied by
    // `skala`: the walls' 120 become 180 at 1.5, while norms and unit prices stay as written.
    auto pozycja = [&](TGrupa* g, const std::string& n, Extended ilosc, std::initializer_list<TUzycie> srodki) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol("KNR 2-02 0101-0" + std::to_string(++nr));
        p->setNazwa(NaKodWewn2(n));
        p->setSJMnor("050");
        p->setSJM("050");
        p->UstawIlosc("050", true, ilosc * skala);
        for (const TUzycie& u : srodki) {
            // The resource belongs to the estimate's common list and the item only refers to it.
            // Both items ask for "Robotnicy" with the same kind, symbol and unit. The unit code
            // follows from the kind, with "020" for whatever is neither labour nor equipment.
            TSrodek* r = k->Srodki().ZnajdzLubDodaj(u.typ, u.s,
                                                    u.typ == kTypRobocizna ? "149"
                                                    : u.typ == kTypSprzet  ? "148"
                                                                           : "020",
                                                    NaKodWewn2(u.nazwa));
            // One price goes to both the offer and the investor price list, so the two sides do
            // not differ by their unit prices.
            p->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, u.cena),
                              *r->CenyI().ZnajdzLubDodaj(false, false, 0, u.cena), u.norma);
        }
    };
    pozycja(grupa("1", "Roboty murowe"), "Ściany z cegły pełnej"_cp, 120,
            {{kTypRobocizna, "", "Robotnicy", 1.8L, 32},
             {kTypMaterial, "1000001", "Cegła budowlana pełna"_cp, 0.39L, 1.45L},
             {kTypMaterial, "1000002", "Zaprawa cementowo-wapienna", 0.08L, 310},
             {kTypSprzet, "2000001", "Żuraw budowlany"_cp, 0.05L, 180}});
    pozycja(grupa("2", "Stropy"), "Strop gęstożebrowy"_cp, 86,
            {{kTypRobocizna, "", "Robotnicy", 1.1L, 32},
             {kTypMaterial, "1000003", "Pustaki stropowe"_cp, 4.6L, 6.2L},
             {kTypMaterial, "1000004", "Beton zwykły C16/20"_cp, 0.05L, 290},
             {kTypSprzet, "2000002", "Betoniarka 150 dm3", 0.02L, 45}});
    k->JednOdnies().setSJM("050");
    // 206 is the sum of the two item quantities, 120 and 86, scaled like them: 309 at 1.5, from
    // 180 and 129. Change it together with those quantities.
    k->JednOdnies().setIlosc(206 * skala);
    // Has to come last: values calculated earlier would not take in the items and levels set
    // above.
    k->Przelicz();
    return k;
}

QWidget* LimitShot() {
    // Static because the window gets a bare pointer to the estimate, while the returned host lives
    // on after this function. Repeated calls share the one estimate.
    static std::unique_ptr<TWermat2> k = Kosztorys("GAL00010", 1, false);
    TOpcjeLimitu o;
    o.R = o.M = o.S = o.Wartosci = o.Grupy = true;
    o.Dokl = 2;
    // The options are put in the estimate's print parameters before the window is given the
    // estimate, so they are already there when it takes it over.
    o.Zapisz(k->ParamWydruku());
    auto* host = new TTestHost(QSize(760, 440));
    auto* f = TLurForm::Create<TKosztLimit>(host);
    f->UstawWermat(k.get());
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    f->SetBounds(10, 10, 740, 420);
    Czekaj();
    // The row is chosen only after the new bounds have had their event rounds, so the grid has its
    // final size by then.
    f->grid->SetRow(7);
    Czekaj();
    return host;
}

QWidget* ZbiorczyShot() {
    auto* host = new TTestHost(QSize(780, 400));
    auto* f = TLurForm::Create<TKosztZbiorczy>(host);
    // Stands in for loading from storage by building an estimate from the symbol alone. BUD01103
    // throws and gives the unreadable row, BUD01101 has investor levels too, BUD01102 has
    // quantities 1.5 times larger, and other symbols get the plain estimate. Each call hands over
    // a new object.
    f->Stan().Wczytaj = [](const std::string& symbol) {
        if (symbol == "BUD01103") throw Exception("Plik jest uszkodzony !");
        const bool inw = symbol == "BUD01101";
        return Kosztorys(symbol, symbol == "BUD01102" ? 1.5L : 1, inw);
    };
    // Takes the report of a failed opening and does nothing with it, so the failure of BUD01103
    // brings up no message from here.
    f->Stan().BladOtwarcia = [](const std::string&) {};
    // Each row gives a symbol, a name and its depth: 1 for the whole, 2 for a building, 3 for an
    // estimate. A row stands after the one it belongs under. The callbacks are set before this
    // call, so they are in place should it load anything.
    f->TabelaZbiorcza({{"BUD", "Osiedle Zielone\r\nul. Polna 12, Kraków"_cp, 1},
                       {"BUD-01", "Budynek A", 2},
                       {"BUD-01-101", "Budynek A - stan surowy", 3},
                       {"BUD-01-102", "Budynek A - garaż podziemny"_cp, 3},
                       {"BUD-01-103", "Budynek A - elewacja", 3},
                       {"BUD-02", "Budynek B", 2},
                       {"BUD-02-201", "Budynek B - stan surowy", 3}},
                      false);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    f->SetBounds(10, 10, 760, 370);
    Czekaj();
    f->grid->SetRow(2);
    // The mark goes to another row than the current one, so the shot shows the two apart.
    f->PrzelaczZaznaczenie(6);
    Czekaj();
    return host;
}

}  // namespace

// Only names the functions; no estimate or window is built until an entry's function is called.
std::vector<GalleryShot> LimitShots() {
    return {
        {"limit", "limit of one estimate group by group: kind bands, group headers, prices, values, sums", LimitShot},
        {"zbiorczy", "collective table over a building's estimates: values, indicators, marks, an unreadable one",
         ZbiorczyShot},
    };
}

}  // namespace lurax
