// The estimate grid: one estimate with every row kind (groups and a subgroup, positions with
// their inputs, purchase costs, auxiliary materials, one-off equipment costs, measurement
// lines, a description, a works price, a merged position with sub-positions, calculation
// rows, a name not found in the catalogue and an overflowing value), at three widths.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/KosztorysOknoProste.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurGrid.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace lurax {

namespace {

// Builds one sample estimate in memory and shows it in three grids of different widths stacked on
// one sheet. TPrzyklad does all its work in its constructor: it adds groups, positions and inputs,
// numbers them, recalculates, and then sets a few display states by hand. TArkusz owns that sample
// and gives each grid its own simple window object and row builder, all over the same estimate. A
// change to the sample therefore shows at every width, and may move the rows that the widest grid
// scrolls to.
struct TPrzyklad {
    TWermat2 k{"SZK01002"};
    int nr = 0;

    // Finds or adds the resource, then ties it to the position with a price on each side. The
    // parameter wm reaches the offer price alone; the investor price takes false in both flags.
    TPozSrodek* Uzyj(TPozycja* p, std::uint8_t typ, Extended norma, Extended cena, const std::string& jm,
                     const std::string& nazwa, std::uint8_t wm = 0, Extended stawka = 0) {
        // Labour has no symbol and leaves the counter alone, because the increment sits in the
        // other branch. The first position thus gives roofing felt 1000101 and the lorry 1000102.
        const std::string symbol = typ == kTypRobocizna ? std::string() : std::to_string(1000100 + ++nr);
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, NaKodWewn2(nazwa));
        return p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, wm, stawka, cena),
                                 *s->CenyI().ZnajdzLubDodaj(false, false, stawka, cena), norma);
    }
    // The unit code is the same in all three calls; a sample in another unit needs all of them
    // changed together.
    TPozycja* Pozycja(TGrupa* g, const std::string& symbol, const std::string& nazwa, Extended ilosc) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol(symbol);
        p->setNazwa(NaKodWewn2(nazwa));
        p->setSJMnor("060");
        p->setSJM("060");
        p->UstawIlosc("060", true, ilosc);
        return p;
    }

    TPrzyklad() {
        k.setTypKosztorysu(TWermat2::kOfertowy);
        k.Nazwy().setPodzialBudObRR(false);
        k.Nazwy().setPole(TNazwyKoszt::kProstaNazwa, "Szkoła podstawowa nr 3 - roboty dachowe"_cp);
        k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.05L);
        k.PoziomyCenT().NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
        k.PoziomyCenT().NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa(NaKodWewn2("Roboty rozbiórkowe"_cp));
        TPozycja* a = Pozycja(g, "KNR 4-01 0354-01", "Rozebranie pokrycia z papy", 120);
        Uzyj(a, kTypRobocizna, 0.12L, 28.5L, "149", "Robotnicy");
        Uzyj(a, kTypMaterial, 1.05L, 12.4L, "033", "Papa asfaltowa", 1, 0.05L);
        Uzyj(a, kTypSprzet, 0.02L, 95, "148", "Samochód skrzyniowy"_cp);
        a->MaterPom().setTyp(TMaterPom::kOdR);
        a->MaterPom().setStawka(0.02L);
        TSkladnik* l1 = a->Skladniki().DodajNowy();
        l1->setNumer(1);
        l1->setTekst("12*10");
        TSkladnik* l2 = a->Skladniki().DodajNowy();
        l2->setNumer(2);
        l2->setTekst("dach=2");
        a->setOpis("{\\rtf1\\ansi\\ansicpg1250 Papa zrywana ręcznie, odpady na kontener.}"_cp);
        a->setFlaga(1, true);
        a->setFlaga(2, true);
        // An octal escape ends after three digits, so the D stays part of the name. Written as
        // \x01D, it would be read as one more hex digit.
        TPozycja* d = Pozycja(g, "KNR 2-02 1101-01", "\001Dźwig na podwoziu"_cp, 1);
        Uzyj(d, kTypSprzet, 1, 420, "020", "Dźwig samojezdny 10 t"_cp);
        TGrupa* pod = k.Grupy().DodajNowa();
        // The subgroup carries the same symbol as its parent, 1, so this link is what sets it
        // apart from a top-level group.
        pod->setNadrzedna(g);
        pod->setSymbol("1");
        pod->setNazwa(NaKodWewn2("Wywóz gruzu"_cp));
        TPozycja* cr = Pozycja(pod, "KALK-01", "Wywóz i utylizacja gruzu"_cp, 18);
        // This position has no inputs; its price is entered directly.
        cr->getCena().setCenaWlasna(85.5L);
        TGrupa* g2 = k.Grupy().DodajNowa();
        g2->setSymbol("2");
        g2->setNazwa(NaKodWewn2("Pokrycie dachu"_cp));
        TPozycja* s = Pozycja(g2, "KNR 2-02 0503-05", "Pokrycie scalone: papa podkładowa i wierzchnia"_cp, 120);
        // The merged position has no inputs of its own. Its labour hangs on the sub-position,
        // which lives in the separate PozycjeScal list.
        s->setTyp(kTypScalona);
        TPozycja* s1 = s->PozycjeScal().DodajNowa();
        s1->setSymbol("KNR 2-02 0503-01");
        s1->setNazwa(NaKodWewn2("Papa podkładowa"_cp));
        s1->setSJMnor("060");
        s1->setSJM("060");
        s1->UstawIlosc("060", true, 1);
        Uzyj(s1, kTypRobocizna, 0.1L, 28.5L, "149", "Robotnicy");
        TPozycja* z = Pozycja(g2, "KNR 2-02 0504-01", "Obróbki blacharskie"_cp, 1);
        Uzyj(z, kTypMaterial, 1.2L, 64, "033", "Blacha cynkowo-tytanowa");
        for (TGrupa* gr : {g, pod, g2}) gr->Pozycje().Przenumeruj();
        // The loop above covers the groups' own lists, so the sub-positions need a numbering call
        // of their own.
        s->PozycjeScal().Przenumeruj();
        k.Przelicz();
        // This flag and the overflow mark below are set after Przelicz, so no calculation in this
        // constructor runs over them.
        z->setFlaga(5, true);
        // A value too long for its printout digits, as an estimate in thousands of millions
        // would have.
        s->WartosciPoz().Przekroczenia[6] = true;
    }
};

// A sheet of labelled grids, one per width, each scrolled and selected on its own.
class TArkusz : public QWidget {
public:
    TArkusz() {
        auto* uklad = new QVBoxLayout(this);
        uklad->setContentsMargins(4, 4, 4, 4);
        for (int szer : {440, 700, 1100}) {
            uklad->addWidget(new QLabel(QString("%1 px").arg(szer)));
            auto* grid = new TLurGrid(this);
            grid->setFixedSize(szer, 330);
            // Takes a pointer to the estimate inside this widget, so the sample must be complete
            // by now; as a member it is built before the constructor body runs.
            auto okno = std::make_unique<TKosztorysOknoProste>(&fPrzyklad.k);
            auto wiersze = std::make_unique<TKosztorysWiersze>(*okno, *grid);
            wiersze->Wymiary().Zmierz();
            wiersze->UstawUklad(true);
            wiersze->PrzebudujWiersze(true);
            grid->SetRow(2);
            // The widest grid shows the lower rows: works price, one-off costs, merged
            // positions, the row about to be deleted.
            if (szer == 1100) grid->SetTopRow(17);
            uklad->addWidget(grid);
            // The row builder was given a reference to the window object. Moving the unique_ptr
            // hands over ownership without moving the object, so that reference stays valid.
            fOkna.push_back(std::move(okno));
            fWiersze.push_back(std::move(wiersze));
        }
    }

private:
    // The order of these members matters. They are destroyed from the last to the first: row
    // builders, then the window objects they refer to, then the estimate. The grids are child
    // widgets, deleted later by the QWidget destructor, so they outlive the row builders.
    TPrzyklad fPrzyklad;
    std::vector<std::unique_ptr<TKosztorysOknoProste>> fOkna;
    std::vector<std::unique_ptr<TKosztorysWiersze>> fWiersze;
};

QWidget* EstimateGridShot() { return new TArkusz; }

}  // namespace

std::vector<GalleryShot> EstimateGridShots() {
    return {{"estimate-grid", "estimate grid: every row kind at widths 440, 700 and 1100", EstimateGridShot}};
}

}  // namespace lurax
