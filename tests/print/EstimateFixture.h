// A small estimate for the printout tests, built through the model's own setters: two top
// groups and a subgroup; an item with two labour rates, materials (one of them the
// investor's), equipment, auxiliary materials, purchase costs and measurement lines; an item
// priced by a works price; a composite item whose second sub-item is itself composite; a
// scaffolding item linked to the first item; an empty group. Levels with a labour surcharge,
// a discount on the whole, overheads and VAT. The print date is fixed.
#pragma once

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "print/WydrukiWermat.h"

#include <memory>
#include <string>

namespace lurax::testing {

// The built-in heading blocks in place of the print templates while it lives.
struct NaglowkiWbudowane {
    bool poprzednio = WydrukiBezEdycji;
    NaglowkiWbudowane() { WydrukiBezEdycji = true; }
    ~NaglowkiWbudowane() { WydrukiBezEdycji = poprzednio; }
};

struct KosztorysWydruku {
    std::unique_ptr<TWermat2> k = std::make_unique<TWermat2>("00000001");
    TPozycja* robota = nullptr;  // the item with everything
    TPozycja* cena = nullptr;    // priced by a works price
    TPozycja* scalona = nullptr;
    TGrupa* pusta = nullptr;
    int nr = 0;

    explicit KosztorysWydruku(std::uint8_t typ = TWermat2::kTradycyjny, bool przedmiar = false) {
        k->setTypKosztorysu(typ);
        k->setTypJednostek(0);
        TNazwyKoszt& n = k->Nazwy();
        n.setPodzialBudObRR(false);
        n.setPole(TNazwyKoszt::kProstaNazwa, "Remont świetlicy wiejskiej"_cp);
        n.setPole(TNazwyKoszt::kZamawNazwa1, "Gmina Próbna"_cp);
        n.setPole(TNazwyKoszt::kZamawAdres, "ul. Długa 1"_cp);
        TParamWydruku& p = k->ParamWydruku();
        p.setOpcja(TParamWydruku::kOpcjaDataZmiana, true);
        p.DataWydruku = 46000;  // 09-12-2025
        p.setTekst(TParamWydruku::kNagFirmy1, NaKodWewn("Firma Budowlana"_cp));
        for (TPoziomyCen* pc : {&k->PoziomyCenT(), &k->PoziomyCenI()}) {
            pc->setStawka(TPoziomyCen::kStawkaR, 20);
            pc->setStawka(TPoziomyCen::kStawkaKz, 0.05L);
            pc->setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
            pc->setStawka(TPoziomyCen::kStawkaDopl, -0.05L);
            pc->setOdCzegoDopl(3, kOdCalosci);
            pc->setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
            pc->NarzutyKo().UstawStawki(kOdR | kOdS, 0.6f);
            pc->NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
        }

        TGrupa* g1 = Grupa("1", "Roboty ziemne");
        robota = Pozycja(g1, 0, "0201-0101-01", "Wykopy ręczne"_cp);
        Uzyj(robota, kTypRobocizna, 1.5L, 20, "", "Robotnicy");
        Uzyj(robota, kTypRobocizna, 0.5L, 30, "", "Brygadzista");
        Uzyj(robota, kTypMaterial, 3, 10, "1101010", "Piasek", 0, "060");  // m³: a unit with a code-page letter
        Uzyj(robota, kTypMaterial, 2, 15, "1101020", "Cement", 3);         // the investor's
        Uzyj(robota, kTypSprzet, 0.5L, 40, "0101", "Koparka", 0, "148");
        robota->MaterPom().setTyp(TMaterPom::kOdM);
        robota->MaterPom().setStawka(0.02L);
        robota->setNumSpec("ST-01");
        robota->Skladniki().DodajNowy()->setWzor("2*3");
        robota->Skladniki().DodajNowy()->setWzor("6,5");

        cena = Pozycja(g1, 0, "0201-0102-01", "Zasypka");
        cena->getCena().setCenaWlasna(250);

        TGrupa* g11 = Grupa("1", "Fundamenty", g1);
        scalona = Pozycja(g11, kTypScalona, "A0102", "Ława fundamentowa"_cp, 2);
        TPozycja* s1 = Pozycja(nullptr, 0, "0202-0101-01", "Deskowanie", 1, scalona);
        Uzyj(s1, kTypRobocizna, 2, 20, "", "Robotnicy");
        TPozycja* s2 = Pozycja(nullptr, kTypScalona, "A0103", "Zbrojenie", 1, scalona);
        TPozycja* s21 = Pozycja(nullptr, 0, "0202-0201-01", "Pręty"_cp, 1, s2);
        Uzyj(s21, kTypMaterial, 10, 3, "1201010", "Stal");

        TGrupa* g2 = Grupa("2", "Rusztowania");
        TPozycja* ruszt = Pozycja(g2, kTypSprzet, "4801-01", "Rusztowanie zewnętrzne"_cp, 0, nullptr, "050");
        ruszt->setTypSymbol('Z', "4801-01");
        Uzyj(ruszt, kTypSprzet, 1, 5, "4801", "Rusztowanie", 0, "148");
        auto* link = ruszt->Rusztowanie()->Add(new TRusztPozycja(*robota));
        link->SkladZespolu = 4;
        link->WspPrzestoju = 1.5f;
        pusta = Grupa("3", "Roboty wykończeniowe"_cp);
        if (przedmiar) k->setTrybPrzedmiar(true);
        k->Przelicz();
    }

    TGrupa* Grupa(const std::string& symbol, const std::string& nazwa, TGrupa* nadrzedna = nullptr) {
        TGrupa* g = k->Grupy().DodajNowa();
        g->setNadrzedna(nadrzedna);
        g->setSymbol(symbol);
        g->setNazwa(NaKodWewn(nazwa));
        return g;
    }
    TPozycja* Pozycja(TGrupa* g, std::uint8_t typ, const std::string& symbol, const std::string& nazwa,
                      Extended ilosc = 1, TPozycja* nadrzedna = nullptr, const std::string& jm = "020") {
        TPozycja* p = nadrzedna ? nadrzedna->PozycjeScal().DodajNowa() : g->Pozycje().DodajNowa();
        p->setTyp(typ);
        p->setSymbol(symbol);
        p->setNazwa(NaKodWewn(nazwa));
        p->setSJMnor(jm);
        p->setSJM(jm);
        p->UstawIlosc(jm, true, ilosc);
        p->setNumer(p->getLista().GetCount());
        return p;
    }
    TPozSrodek* Uzyj(TPozycja* p, std::uint8_t typ, Extended norma, Extended cena, const std::string& symbol,
                     const std::string& nazwa, std::uint8_t wm = 0, const std::string& jm = "020") {
        TSrodek* s = k->Srodki().ZnajdzLubDodaj(typ, symbol, jm, NaKodWewn(nazwa));
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, wm, 0, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
        if (wm == 3) i->setMatInw(true);
        return p->Srodki().Dodaj(*s, *t, *i, norma);
    }
};

}  // namespace lurax::testing
