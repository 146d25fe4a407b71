// Estimates for the export tests, built through the model: groups (nested), items with
// labour, material and equipment uses at given prices, measurement lines, and the worked
// traditional estimate (group 1: R 60, M 60, Kz 3, S 40, Ko 60, Z 16, 239; group 2: R 100,
// Ko 50, Z 15, 165; labour surcharge 10 %, discount 5 % of the whole, net 409.51).
#pragma once

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <string>

namespace lurax::xlstest {

struct TKosztorysTestowy {
    TWermat2 k;
    int nr = 0;

    explicit TKosztorysTestowy(std::uint8_t typ = TWermat2::kTradycyjny) {
        k.setSymbol("ABC12345");
        k.setTypKosztorysu(typ);
        k.setTypJednostek(0);
        k.Nazwy().setPodzialBudObRR(false);
        k.Nazwy().setPole(1, "Remont szkoły\r\nw Zażółcicach"_cp);
    }
    TGrupa* Grupa(const std::string& symbol, const std::string& nazwa, TGrupa* nadrzedna = nullptr) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setNadrzedna(nadrzedna);
        g->setSymbol(symbol);
        g->setNazwa(NaKodWewn(nazwa));
        return g;
    }
    TPozycja* Pozycja(TGrupa* g, Extended ilosc, const std::string& nazwa = "Roboty"_cp) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNumer(g->Pozycje().GetCount());
        p->setSJMnor("020");
        p->setSJM("020");
        p->setNazwa(NaKodWewn(nazwa));
        p->UstawIlosc("020", true, ilosc);
        return p;
    }
    TPozSrodek* Uzyj(TPozycja* p, std::uint8_t typ, Extended norma, Extended cena, const std::string& jm = "020") {
        const std::string nazwa = std::string(1, ZnakTypu(typ)) + std::to_string(++nr);
        TSrodek* s =
            k.Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : std::to_string(1000000 + nr), jm, nazwa);
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
        return p->Srodki().Dodaj(*s, *t, *i, norma);
    }
    // The worked traditional estimate; with `narzuty` off no overheads, surcharges or VAT.
    void Tradycyjny(bool narzuty = true) {
        TPoziomyCen& p = k.PoziomyCenT();
        if (narzuty) {
            p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
            p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
            p.setStawka(TPoziomyCen::kStawkaDopl, -0.05L);
            p.setOdCzegoDopl(3, kOdCalosci);
            p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
            p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.6f);
            p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
        }
        TGrupa* g1 = Grupa("1", "Roboty ziemne");
        TPozycja* a = Pozycja(g1, 2, "Wykop ręczny"_cp);
        Uzyj(a, kTypRobocizna, 1.5L, 20);
        Uzyj(a, kTypMaterial, 3, 10);
        Uzyj(a, kTypSprzet, 0.5L, 40, "148");
        TGrupa* g2 = Grupa("2", "Ściany"_cp);
        if (narzuty) g2->getNarzuty(1).UstawStawki(kOdR, 0.5f);
        Uzyj(Pozycja(g2, 1, "Mur z cegły"_cp), kTypRobocizna, 1, 100);
        k.Przelicz();
    }
};

}  // namespace lurax::xlstest
