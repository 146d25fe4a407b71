// Item calculation: rounding levels, works prices, composite items, item overheads of the
// non-traditional kinds, purchase-cost lines, auxiliary materials and the content
// signature. The expected amounts are worked by hand in the comments.
#include "support/CalculationFixture.h"

#include "engine/Wermat2_Obiekty_Skladniki.h"

#include <memory>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Labour 1.2346 h at 10.00 per piece, 3 pieces, unit type 1 (values to 0.0001, unit values
// to 2 places): the use is worth 12.346 (12 at level 0); the unit labour 12.35 (12 at
// levels 0 and 1); the final labour 3 x unit, to whole units at levels 0 to 2; the group
// sum to whole units at level 3 and below; the net to whole units at level 4 and below.
TEST(CalculationItem, EachRoundingLevelRoundsItsStage) {
    struct Wiersz {
        int poziom;
        Extended jedn, koncowa, grupa, netto;
    };
    const Wiersz wiersze[] = {
        {5, 12.35L, 37.05L, 37.05L, 37.05L},
        {4, 12.35L, 37.05L, 37.05L, 37},
        {3, 12.35L, 37.05L, 37, 37},
        {2, 12.35L, 37, 37, 37},
        {1, 12, 36, 36, 36},
        {0, 12, 36, 36, 36},
    };
    Kosztorys d;
    d.k.setTypJednostek(1);
    TPozycja* p = d.Pozycja(3);
    d.Uzyj(p, kTypRobocizna, 1.2346L, 10);
    for (const Wiersz& w : wiersze) {
        PoziomZaokr poziom(w.poziom);
        const TWartosciKosztorys& suma = d.Policz();
        SCOPED_TRACE(w.poziom);
        EXPECT_KW(p->WartosciJedn().Robocizna, w.jedn);
        EXPECT_KW(p->WartosciPoz().Robocizna, w.koncowa);
        EXPECT_KW(p->WartosciPoz().Ogolem, w.koncowa);
        EXPECT_KW(d.g->Wartosci().WartosciPozZwykle().Robocizna, w.grupa);
        EXPECT_KW(suma.WartoscKosztNetto, w.netto);
    }
}

// Without rounding the unit labour keeps 12.346 and the final 37.038 is still rounded to
// 37.04; the estimate rounds nothing: VAT 23 % of 37.04 is 8.5192.
TEST(CalculationItem, WithoutRoundingOnlyFinalValuesAreRounded) {
    Kosztorys d;
    d.k.setTypJednostek(1);
    d.k.setBezZaokraglen(true);
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    TPozycja* p = d.Pozycja(3);
    d.Uzyj(p, kTypRobocizna, 1.2346L, 10);
    const TWartosciKosztorys& w = d.Policz();
    EXPECT_NEAR(static_cast<double>(p->WartosciJedn().Robocizna), 12.346, 1e-9);
    EXPECT_KW(p->WartosciPoz().Robocizna, 37.04L);
    EXPECT_KW(w.WartoscKosztNetto, 37.04L);
    EXPECT_NEAR(static_cast<double>(w.WartoscVAT), 8.5192, 1e-9);
}

// A coefficient of 1.05 is 1.05 whether the item or the levels carry it: 10.10 x 1.05 =
// 10.605 ends on half a grosz and gives 10.61 either way (the single 1.0499999523 would give
// 10.60). Unit type 2 leaves the quantity unrounded, where the single would show.
TEST(CalculationItem, ItemAndLevelCoefficientsAreTheDecimalsEntered) {
    for (bool naPozycji : {true, false}) {
        SCOPED_TRACE(naPozycji ? "item coefficient" : "level coefficient");
        Kosztorys d;
        d.k.setTypJednostek(2);
        TPozycja* p = d.Pozycja(1);
        d.Uzyj(p, kTypRobocizna, 1, 10.10L);
        if (naPozycji) p->WspRMS().setWsp(1, 1.05L);
        else d.k.PoziomyCenT().setWsp(1, 1.05L);
        d.Policz();
        EXPECT_KW(p->WartosciJedn().Robocizna, 10.61L);
    }
}

// An own works price of 10.00 per 100 m2 on an item of 250 m2 (unit type 1, unit values per
// m2): 0.10 per m2, 25.00 in all, counted in the works-price total only.
TEST(CalculationItem, OwnWorksPriceConvertsToTheUnitOfUnitValues) {
    Kosztorys d;
    d.k.setTypJednostek(1);
    TPozycja* p = d.g->Pozycje().DodajNowa();
    p->setSJMnor("055");
    p->setSJM("050");
    p->UstawIlosc("050", true, 250);
    d.Uzyj(p, kTypRobocizna, 2, 20);  // hours still count: 2 h per 100 m2
    p->getCena().setCenaWlasna(10);
    const TWartosciKosztorys& w = d.Policz();
    EXPECT_EQ(p->PoliczonaJako, 2);
    EXPECT_KW(p->WartosciJedn().Ogolem, 0.10L);
    EXPECT_KW(p->WartosciPoz().Ogolem, 25);
    EXPECT_KW(p->WartosciPoz().Robocizna, 0);
    EXPECT_KW(p->WartosciPoz().IloscRoboczogodzin, 5);  // 0.02 h per m2 x 250
    EXPECT_KW(d.g->WartosciPoz().WartosciPozCRupr().Ogolem, 25);
    EXPECT_KW(d.g->WartosciPoz().WartosciPozZwykle().Ogolem, 0);
    EXPECT_KW(d.g->Wartosci().WartosciPozRazem().Ogolem, 25);
    EXPECT_KW(w.WartoscKosztNetto, 25);
}

// An active works price that is not the user's own prices an item without resources; with
// resources it is ignored and then takes over the calculated unit total. A zero price
// leaves the item out of every sum.
TEST(CalculationItem, ActiveWorksPriceOnlyForItemsWithoutResources) {
    Kosztorys d;
    TPozycja* bez = d.Pozycja(2);
    bez->getCena().setCena(1, 7);
    bez->getCena().setAktywna(true);
    TPozycja* ze = d.Pozycja(2);
    ze->getCena().setCena(1, 7);
    ze->getCena().setAktywna(true);
    d.Uzyj(ze, kTypMaterial, 1, 3);
    TPozycja* zero = d.Pozycja(2);
    zero->getCena().setAktywna(true);
    d.Policz();
    EXPECT_EQ(bez->PoliczonaJako, 2);
    EXPECT_KW(bez->WartosciPoz().Ogolem, 14);
    EXPECT_EQ(ze->PoliczonaJako, 1);
    EXPECT_KW(ze->WartosciPoz().Ogolem, 6);
    EXPECT_KW(ze->getCena().Cena(), ze->WartosciJedn().Ogolem);
    EXPECT_EQ(zero->PoliczonaJako, 5);
    EXPECT_KW(d.g->WartosciPoz().WartosciPozZwykle().Ogolem, 6);
    EXPECT_KW(d.g->WartosciPoz().WartosciPozCRupr().Ogolem, 14);
}

// A composite item of 3 units whose sub-items end at 100.00 and 50.00: 150.00 in all and an
// unrounded unit total of 50.
TEST(CalculationItem, CompositeItemSumsItsSubItems) {
    Kosztorys d;
    TPozycja* a = d.Pozycja(3);
    a->setTyp(kTypScalona);
    for (Extended cena : {100.0L, 50.0L}) {
        TPozycja* s = a->PozycjeScal().DodajNowa();
        s->setSJMnor("020");
        s->setSJM("020");
        s->UstawIlosc("020", true, 1);
        d.Uzyj(s, kTypRobocizna, 1, cena);
    }
    d.Policz();
    EXPECT_EQ(a->PoliczonaJako, 0);
    EXPECT_KW(a->WartosciPoz().Ogolem, 150);
    EXPECT_KW(a->WartosciPoz().Robocizna, 150);
    EXPECT_KW(a->WartosciJedn().Ogolem, 50);
    EXPECT_KW(a->WartosciPoz().IloscRoboczogodzin, 2);
    EXPECT_KW(d.g->Wartosci().WartosciPozZwykle().Ogolem, 150);
}

// Offer estimate: indirect costs 60 % of labour and profit 10 % of labour and indirect
// costs are charged in the item: labour 100 gives Ko 60 and Z 16 (0.1 x 160). The
// traditional kind charges them on the group instead and leaves the item without them.
TEST(CalculationItem, OverheadsInTheItemOutsideTheTraditionalKinds) {
    for (std::uint8_t typ : {TWermat2::kOfertowy, TWermat2::kTradycyjny}) {
        Kosztorys d(typ);
        d.k.PoziomyCenT().NarzutyKo().UstawStawki(kOdR, 0.6f);
        d.k.PoziomyCenT().NarzutyZysk().UstawStawki(kOdR | kOdKo, 0.1f);
        TPozycja* p = d.Pozycja(1);
        d.Uzyj(p, kTypRobocizna, 1, 100);
        const TWartosciKosztorys& w = d.Policz();
        const bool oferta = typ == TWermat2::kOfertowy;
        SCOPED_TRACE(oferta);
        EXPECT_KW(p->WartosciJedn().KosztyOgolne, oferta ? 60 : 0);
        EXPECT_KW(p->WartosciJedn().Zysk, oferta ? 16 : 0);
        EXPECT_KW(p->WartosciJedn().Ogolem, oferta ? 176 : 100);
        // Either way the estimate comes to 176.
        EXPECT_KW(w.WartoscKosztNetto, 176);
    }
}

// Purchase costs of a traditional estimate: a percentage line at the levels' 5 % on material
// values (20.00 -> 1.00), a bulk line 5.00 per tonne on 2.4 t and 1.6 t (both Mg, one line:
// 20.00), a percentage line at the price's own 10 % on 30.00 (3.00).
TEST(CalculationItem, PurchaseCostLinesByMode) {
    Kosztorys d;
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    TPozycja* p = d.Pozycja(1);
    d.Uzyj(p, kTypMaterial, 2, 10);
    d.Uzyj(p, kTypMaterial, 2.4L, 100, 1, 5, "034");
    d.Uzyj(p, kTypMaterial, 1.6L, 100, 1, 5, "034");
    d.Uzyj(p, kTypMaterial, 3, 10, 2, 0.1L);
    d.Policz();
    ASSERT_EQ(p->ListaKz().GetCount(), 3);
    EXPECT_KW(p->WartosciJedn().Material, 20 + 240 + 160 + 30);
    EXPECT_KW(p->WartosciJedn().KosztyZakupu, 1 + 20 + 3);
    EXPECT_EQ(p->fSklad, "mmmmMtttT");
}

// Without separate purchase costs (kind 3), material 10.00 at the levels' 5 %: mode 1 with
// 0.80 per unit prices it at 10.80, mode 3 (the investor's, with purchase costs) at 10.50
// and still counts in the materials, mode 4 (the investor's) stays out of them. The
// investor's materials come to 10.50 + 10.00 at their prices with purchase costs.
TEST(CalculationItem, PurchaseCostModesAndInvestorMaterialsWithoutSeparateCosts) {
    Kosztorys d(TWermat2::kTradycyjnyBezKZ);
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    TPozycja* p = d.Pozycja(1);
    d.Uzyj(p, kTypMaterial, 1, 10, 1, 0.8L);
    d.Uzyj(p, kTypMaterial, 1, 10, 3);
    d.Uzyj(p, kTypMaterial, 1, 10, 4);
    const TWartosciKosztorys& w = d.Policz();
    EXPECT_EQ(p->ListaKz().GetCount(), 0);
    EXPECT_KW(p->WartosciJedn().Material, 10.80L + 10.50L);
    EXPECT_KW(p->WartosciJedn().KosztyZakupu, 0);
    EXPECT_KW(w.WartoscMatInw, 10.50L + 10);
}

// Auxiliary materials of 5 % of labour (2 x 15.00 = 30.00 -> 1.50) join the materials and
// get a purchase-cost line at the levels' rate; the signature shows labour, materials with
// the auxiliary share, the purchase-cost line and equipment.
TEST(CalculationItem, AuxiliaryMaterialsAndTheContentSignature) {
    Kosztorys d;
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.1L);
    TPozycja* p = d.Pozycja(1);
    d.Uzyj(p, kTypRobocizna, 1, 15);
    d.Uzyj(p, kTypRobocizna, 1, 15);
    d.Uzyj(p, kTypMaterial, 1, 4);
    d.Uzyj(p, kTypMaterial, 1, 6);
    d.Uzyj(p, kTypSprzet, 1, 50, 0, 0, "148");
    p->MaterPom().setTyp(TMaterPom::kOdR);
    p->MaterPom().setStawka(0.05L);
    d.Policz();
    EXPECT_KW(p->MaterPom().Wartosc, 1.5L);
    EXPECT_KW(p->WartosciJedn().Material, 11.5L);
    EXPECT_KW(p->WartosciJedn().KosztyZakupu, 1.15L);  // 10 % of 10.00 + 1.50
    EXPECT_KW(p->WartosciJedn().Ogolem, 30 + 11.5L + 1.15L + 50);
    EXPECT_EQ(p->fSklad, "rrRmm%MtTsS");
}

// Measurement lines 2*3 and 4 make the quantity 10: labour 1.5 h x 20.00 = 30.00 per unit,
// 300.00 in all; a changed line is taken over by the next calculation (2*3 -> 2*4: 360.00).
TEST(CalculationItem, QuantityFromTheMeasurementLines) {
    Kosztorys d;
    TPozycja* p = d.Pozycja(1);
    d.Uzyj(p, kTypRobocizna, 1.5L, 20);
    TSkladnik* a = p->Skladniki().DodajNowy();
    a->setWzor("2*3");
    p->Skladniki().DodajNowy()->setWzor("4");
    EXPECT_KW(d.Policz().WartoscKosztNetto, 300);
    EXPECT_KW(p->IloscCala, 10);
    EXPECT_TRUE(p->IloscZgodna);
    a->setWzor("2*4");
    EXPECT_KW(d.Policz().WartoscKosztNetto, 360);
}

// The values of an item's uses lie in one record per use that the item gives out. A use
// added to a calculated item, or one not (yet) in the item's list, has values (zero) as soon
// as it is looked at; the uses calculated before keep theirs until the next calculation,
// wherever their records move; a use taken out leaves the others theirs. Labour 1.5 x 20 =
// 30, materials 3 x 10 = 30, equipment 0.5 x 40 = 20 per unit; two units.
TEST(CalculationItem, UsesKeepTheirValuesWhileTheItemsUsesChange) {
    Kosztorys d;
    TPozycja* p = d.Pozycja(2);
    EXPECT_KW(p->WartosciPoz().Ogolem, 0);
    TPozSrodek* r = d.Uzyj(p, kTypRobocizna, 1.5L, 20);
    TPozSrodek* m = d.Uzyj(p, kTypMaterial, 3, 10);
    d.Policz();
    TPozSrodek* s = d.Uzyj(p, kTypSprzet, 0.5L, 40, 0, 0, "148");
    EXPECT_KW(s->Wartosci().Wartosc, 0);
    EXPECT_KW(r->Wartosci().Wartosc, 30);
    EXPECT_KW(m->Wartosci().Wartosc, 30);
    EXPECT_KW(m->Wartosci().IloscWsp, 3);
    EXPECT_KW(d.Policz().WartoscKosztNetto, 160);
    EXPECT_KW(s->Wartosci().Wartosc, 20);

    p->Srodki().Remove(r);
    EXPECT_KW(m->Wartosci().Wartosc, 30);
    {
        auto obca = std::make_unique<TPozSrodek>(*p);
        EXPECT_KW(obca->Wartosci().Wartosc, 0);
        EXPECT_KW(s->Wartosci().Wartosc, 20);
    }
    EXPECT_KW(d.Policz().WartoscKosztNetto, 100);
    EXPECT_KW(p->WartosciJedn().Ogolem, 50);
}

}  // namespace
