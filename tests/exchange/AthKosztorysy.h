// Estimates built through the model for the export and round-trip tests, with numbers the
// ATH format carries exactly (at most 5 decimals).
#pragma once

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <memory>
#include <string>

namespace lurax::testing {

// Model texts are in the internal letter code.
inline std::string T(std::string_view utf8) { return NaKodWewn(FromUtf8(utf8)); }

// Builds an estimate step by step and owns it through k. The pointers its methods return point
// into that estimate, so they may be used only while it lives; once k is moved out, the builder
// must not be called again.
struct TBudowa {
    std::unique_ptr<TWermat2> k = std::make_unique<TWermat2>();
    int nr = 0;

    explicit TBudowa(std::uint8_t typ) {
        k->setTypKosztorysu(typ);
        k->Nazwy().setPole(1, FromUtf8("Kosztorys próbny"));
    }
    TGrupa* Grupa(const std::string& nazwa, TGrupa* nadrzedna = nullptr) {
        TGrupa* g = k->Grupy().DodajNowa();
        g->setNadrzedna(nadrzedna);
        // The symbol counts groups over the whole estimate, not among siblings: 1, 2 and 3 for the
        // three groups of KosztorysProbny, though the second is a child of the first.
        g->setSymbol(std::to_string(k->Grupy().GetCount()));
        g->setNazwa(T(nazwa));
        return g;
    }
    TPozycja* Pozycja(TGrupa* g, const std::string& nazwa, Extended ilosc, const std::string& jm = "020") {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNumer(g->Pozycje().GetCount());
        p->setNazwa(T(nazwa));
        p->setSymbol2("KNR 2-01 0101-01");
        p->setSJMnor(jm);
        p->setSJM(jm);
        p->setIloscNor(ilosc);
        return p;
    }
    // A use of the resource (found or added by kind, symbol, unit and name) at the price on
    // both sides.
    TPozSrodek* Uzyj(TPozycja* p, std::uint8_t typ, const std::string& symbol, const std::string& nazwa,
                     const std::string& jm, Extended norma, Extended cena, bool matInw = false) {
        TSrodek* s = k->Srodki().ZnajdzLubDodaj(typ, symbol, jm, T(nazwa));
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, matInw ? 4 : 0, 0, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, true, 0, cena);
        // The flag is no part of the lookup above, so two uses of one resource at the same price
        // but with different matInw would fight over a shared entry.
        i->setMatInw(matInw);
        return p->Srodki().Dodaj(*s, *t, *i, norma);
    }
    TPozycja* Transport(TGrupa* g, const std::string& nazwa, Extended kursy, int km) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNumer(g->Pozycje().GetCount());
        p->setTyp(kTypSprzet);
        p->setNazwa(T(nazwa));
        p->setSJMnor("020");
        p->setSJM("020");
        // Trips should be whole: the file rounds them, so 2.6 would change the totals.
        p->setIloscNor(kursy);
        TSrodek* s = k->Srodki().ZnajdzLubDodaj(kTypSprzet, "39010 ", "020", T(nazwa));
        s->Kjs().setMontaz(12);
        s->Kjs().setZalad(8);
        s->Kjs().setTransp1(20);
        s->Kjs().setTransp2(7.5L);
        // Norm and prices stay zero because the cost comes from the Kjs rates and the distance: at
        // 25 km one trip costs 12 + 8 + 20 + 3 x 7.5 = 62.5.
        TPozSrodek* u = p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, 0),
                                          *s->CenyI().ZnajdzLubDodaj(false, true, 0, 0), 0);
        // Use multiples of 5 km, since the file raises other distances, 23 to 25 for instance.
        u->setOdleglosc(km);
        return p;
    }
    // Labour of 100, before its own surcharge, gains 65 Ko and 12 % of 165 as profit, giving
    // 184.80; the final -5 % leaves 175.56 and VAT makes it 215.94. The bounds in the loss tests
    // repeat these factors, so change both together.
    void Stawki() {
        TPoziomyCen& p = k->getPoziomyCen();
        p.setStawka(TPoziomyCen::kStawkaR, 20);
        if (k->JestT()) {
            p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
            p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
        }
        p.setStawka(TPoziomyCen::kStawkaDopl, -0.05L);
        p.setOdCzegoDopl(3, kOdCalosci);
        p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
        p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
    }
};

// A contractor's (or other side's) estimate: group 1 with two items of its own beside its
// subgroup 1.1, a group 2 with a transport item; labour, a material at two prices, equipment,
// multipliers, auxiliary materials, measurement lines and an active works price.
inline std::unique_ptr<TWermat2> KosztorysProbny(std::uint8_t typ) {
    TBudowa b(typ);
    b.Stawki();
    const bool inw = typ == TWermat2::kInwestorski;
    // Tests reach groups and items by index, so the order of creation matters: group 3 is the
    // transport, item 2 the bedding, item 4 the transport item.
    TGrupa* g1 = b.Grupa("Roboty ziemne");
    TGrupa* g11 = b.Grupa("Wykopy", g1);
    TGrupa* g2 = b.Grupa("Transport");
    TPozycja* a = b.Pozycja(g1, "Wykop ręczny", 12.5L, "060");
    b.Uzyj(a, kTypRobocizna, "999", "Robotnik", "149", 1.5L, 20);
    b.Uzyj(a, kTypMaterial, "1904011 ", "Cement", "033", 3, 10);
    b.Uzyj(a, kTypSprzet, "00100 ", "Betoniarka", "148", 0.5L, 40);
    a->WspRMS().setWsp(1, 1.2L);
    a->MaterPom().setTyp(TMaterPom::kOdR);
    a->MaterPom().setStawka(0.03L);
    TPozycja* c = b.Pozycja(g1, "Podsypka", 4);
    b.Uzyj(c, kTypMaterial, "1904011 ", "Cement", "033", 2, 12);
    b.Uzyj(c, kTypMaterial, "2000000 ", "Piasek", "060", 0.25L, 65, inw);
    c->MaterPom().setTyp(TMaterPom::kOdM);
    c->MaterPom().setStawka(0.02L);
    TSkladnik* l = c->Skladniki().DodajNowy();
    l->setNazwa(T("Dwie ławy"));
    // Works out to 4, the quantity the item already has, so lines and quantity agree.
    l->setWzor("2*2");
    c->Skladniki().Policz();
    TPozycja* d = b.Pozycja(g11, "Wykop mechaniczny", 2);
    // With no resources in this item, its value rests on this price alone.
    d->getCena().setAktywna(true);
    d->getCena().setCena(2, 150);
    b.Transport(g2, "Wywóz ziemi", 3, 25);
    // The move is needed because k is a member, not a local variable, and a unique_ptr cannot be
    // copied.
    return std::move(b.k);
}

// A composite item (two sub-items) appended to a group of the estimate.
inline TPozycja* DodajScalona(TWermat2& k, int grupa) {
    TPozycja* p = k.Grupy().Grupa(grupa)->Pozycje().DodajNowa();
    p->setTyp(kTypScalona);
    p->setNazwa(T("Element scalony"));
    p->setSJMnor("020");
    p->setSJM("020");
    p->setIloscNor(2);
    for (int i = 1; i <= 2; ++i) {
        TPozycja* s = p->PozycjeScal().DodajNowa();
        s->setSJMnor("020");
        s->setSJM("020");
        // Sub-item quantities of 1 and 2 give labour of (1 + 2) x 1.5 x 20 = 90, the figure behind
        // the loss test's bound.
        s->setIloscNor(i);
        // Same kind, symbol, unit and name as in KosztorysProbny, so the existing resource is
        // reused there; the cement below works alike.
        TSrodek* r = k.Srodki().ZnajdzLubDodaj(kTypRobocizna, "999", "149", T("Robotnik"));
        s->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, 20),
                          *r->CenyI().ZnajdzLubDodaj(false, true, 0, 20), 1.5L);
        TSrodek* m = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1904011 ", "033", T("Cement"));
        s->Srodki().Dodaj(*m, *m->CenyT().ZnajdzLubDodaj(false, 0, 0, 10),
                          *m->CenyI().ZnajdzLubDodaj(false, true, 0, 10), 3);
    }
    return p;
}

}  // namespace lurax::testing
