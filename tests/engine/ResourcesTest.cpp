// Resources of an estimate and their uses: sharing, look-ups, price variants per side,
// exact merging, repeated uses, one-off equipment costs, value records and the stored form.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/ProgramState.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// Fixture for the tests below: an estimate with one named group, through which Pozycja() and
// Uzyj() build items and resource uses. New items go to whichever group g points at, so a test can
// redirect it to fill another group.
struct KosztorysSrodkow {
    TWermat2 k;
    TGrupa* g;
    KosztorysSrodkow() {
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
    }
    TPozycja* Pozycja() {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1);
        return p;
    }
    // A use of the resource at its default variants (price `cena` on both sides).
    TPozSrodek* Uzyj(TPozycja* p, TSrodek* s, Extended ilosc, Extended cena = 10, std::uint8_t wm = 0) {
        // Variants are looked up before they are added, so uses of a resource at the same price
        // share a variant on both sides. Five uses at price 10 leave one offer variant that lists
        // five items. The investor variant is asked for without purchase costs.
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, wm, 0, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
        return p->Srodki().Dodaj(*s, *t, *i, ilosc);
    }
};

TEST(Resources, OneResourceSharedByManyItems) {
    KosztorysSrodkow d;
    TSrodek* cement = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "123", "033", "Cement");
    // A material symbol is padded with spaces to eight characters, so "123" gains five.
    // Comparisons with Symbol() must include the padding.
    EXPECT_EQ(cement->Symbol(), "123     ");
    std::vector<TPozycja*> pozycje;
    for (int i = 0; i < 5; ++i) {
        pozycje.push_back(d.Pozycja());
        d.Uzyj(pozycje.back(), cement, 0.5L);
    }
    // The same type, symbol, unit and name give back the existing object instead of a second
    // resource.
    EXPECT_EQ(d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "123", "033", "Cement"), cement);
    EXPECT_EQ(cement->Pozycje().GetCount(), 5);
    EXPECT_EQ(cement->CenyT().GetCount(), 1);
    EXPECT_EQ(cement->CenyT().GetItem(1)->Pozycje().GetCount(), 5);
    // Look-ups: any unit with an empty unit, only that unit otherwise.
    EXPECT_EQ(d.k.Srodki().Znajdz(kTypMaterial, "123", "", "Cement"), cement);
    EXPECT_EQ(d.k.Srodki().Znajdz(kTypMaterial, "123", "020", "Cement"), nullptr);
    EXPECT_EQ(d.k.Srodki().Znajdz(kTypMaterial, "123", "033", "Wapno"), nullptr);

    // A change of the resource reaches every item that uses it.
    for (TPozycja* p : pozycje) p->fPoliczona = true;
    // The flags were raised by hand just before, so finding them false afterwards shows that the
    // setter reaches the items through the resource and marks them for recalculation.
    cement->setSJM("034");
    for (TPozycja* p : pozycje) EXPECT_FALSE(p->fPoliczona);

    // Items go one by one; the resource and its variants go with the last.
    for (int i = 0; i < 4; ++i) d.g->Pozycje().Usun(1);
    EXPECT_EQ(d.k.Srodki().GetCount(), 1);
    EXPECT_EQ(cement->Pozycje().GetCount(), 1);
    d.g->Pozycje().Usun(1);
    // The resource leaves the list with its last use, so the cement pointer must not be used from
    // here on.
    EXPECT_EQ(d.k.Srodki().GetCount(), 0);
    // A resource deleted from the list takes its uses out of the items first.
    TPozycja* p = d.Pozycja();
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypRobocizna, "", "149", "Robotnik");
    d.Uzyj(p, s, 2);
    d.k.Srodki().Usun(1);
    EXPECT_EQ(p->Srodki().GetCount(), 0);
}

TEST(Resources, OfferPricesByPurchaseCostMode) {
    KosztorysSrodkow d;
    d.k.setTypKosztorysu(TWermat2::kTradycyjnyBezKZ);
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "033", "M");
    struct Przypadek {
        std::uint8_t wm;
        Extended stawka, zKZ;
        char znak;
    };
    // Price 10 with a 5% level rate. Modes 0 and 3 take that rate: 10 * 1.05 = 10.5. Mode 4 adds
    // nothing. Mode 1 adds the variant's own rate as an amount, 10 + 0.8 = 10.8, and mode 2
    // applies it as a fraction, 10 * 1.8 = 18.
    const Przypadek przypadki[] = {
        {0, 0, 10.5L, ' '}, {3, 0, 10.5L, '#'}, {4, 0, 10, '$'}, {1, 0.8L, 10.8L, '@'}, {2, 0.8L, 18, '%'}};
    for (const auto& p : przypadki) {
        // The variant lives on the stack and never enters the resource's list, which is enough to
        // test its price arithmetic.
        TSrCenaT c(m);
        c.setCena(10);
        c.setWM(p.wm);
        c.setStawka(p.stawka);
        // The cast makes a failure print the mode as a number; a std::uint8_t would be streamed as
        // a character.
        EXPECT_KW(c.getCenaZKZ(), p.zKZ) << int(p.wm);
        EXPECT_EQ(ZnakWM(c.WM()), p.znak);
    }
    TSrCenaT c(m);
    c.setCena(10);
    c.setWM(3);
    EXPECT_KW(c.getCenaWspKZ(), 10.5L);
    // Switching the estimate's type changes the result of the same variant: the 5% is no longer
    // added and both getters return the bare 10.
    d.k.setTypKosztorysu(TWermat2::kTradycyjny);
    EXPECT_KW(c.getCenaZKZ(), 10);
    EXPECT_KW(c.getCenaWspKZ(), 10);
    // Labour and equipment keep mode 0 and no rate; levels' coefficients scale the price.
    TSrodek* r = d.k.Srodki().ZnajdzLubDodaj(kTypRobocizna, "", "149", "R");
    TSrCenaT cr(r);
    cr.setWM(2);
    cr.setStawka(0.5L);
    cr.setCena(20);
    EXPECT_EQ(cr.WM(), 0);
    EXPECT_EQ(cr.Stawka(), 0);
    // Coefficient 1 of the levels acts on labour: 20 * 1.1 = 22.
    d.k.PoziomyCenT().setWsp(1, 1.1L);
    EXPECT_KW(cr.getCenaWsp(), 22);
    // A rate is rounded to five decimals when it is set, so 0.123456 is kept as 0.12346.
    c.setStawka(0.123456L);
    EXPECT_KW(c.Stawka(), 0.12346L);
}

TEST(Resources, InvestorPricesAndMarkers) {
    KosztorysSrodkow d;
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "033", "M");
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "1", "148", "S");
    TSrCenaI c(m);
    // The price is entered without purchase costs, so the variant's 5% is added on reading, 10 *
    // 1.05 = 10.5, while getCenaWpisana still returns the 10 as entered.
    c.setCenaBezKZ(10);
    c.setStawka(0.05L);
    EXPECT_KW(c.getCenaZKZ(), 10.5L);
    EXPECT_KW(c.getCenaWpisana(), 10);
    // Entering a price with purchase costs raises the flag, and the rate is then not added a
    // second time: the result stays 10.5.
    c.setCenaZKZ(10.5L);
    EXPECT_TRUE(c.WliczoneKZ());
    EXPECT_KW(c.getCenaZKZ(), 10.5L);
    c.setMatInw(true);
    EXPECT_TRUE(c.MatInw());
    // Equipment accepts neither marker: both setters run without an error, yet MatInw and
    // WliczoneKZ stay false.
    TSrCenaI e(s);
    e.setMatInw(true);
    e.setCenaZKZ(5);
    EXPECT_FALSE(e.MatInw());
    EXPECT_FALSE(e.WliczoneKZ());

    // The stored pair decides the purchase-cost flag.
    struct Para {
        Extended z, bez;
        TSrodek* srodek;
        Extended cena;
        bool wliczone;
    };
    // A non-zero price without purchase costs gives that price and a false flag; a non-zero price
    // with them gives a true flag. When both are zero the resource type decides: true for a
    // material, false for equipment.
    const Para pary[] = {{0, 12.3L, m, 12.3L, false}, {0, 0, m, 0, true}, {0, 0, s, 0, false}, {7, 0, m, 7, true}};
    for (const auto& p : pary) {
        // The record is written by hand in the order CreateFromStream reads it. The price with
        // purchase costs comes first, and the one without follows two fields later.
        TMemoryStream st;
        BlkWriteStr(st, "*");
        BlkWriteByte(st, 0);
        BlkWriteExtended(st, p.z);
        BlkWriteExtended(st, 0);
        BlkWriteBool(st, false);
        BlkWriteExtended(st, p.bez);
        BlkWriteBool(st, false);
        // Writing leaves the position at the end, so the stream must be rewound before it is read.
        st.SetPosition(0);
        auto r = TSrCenaI::CreateFromStream(p.srodek, 10, st);
        EXPECT_KW(r->Cena(), p.cena);
        EXPECT_EQ(r->WliczoneKZ(), p.wliczone);
    }
}

TEST(Resources, VariantsMergeOnlyWhenExactlyEqual) {
    KosztorysSrodkow d;
    d.k.setTypKosztorysu(TWermat2::kTradycyjnyBezKZ);
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "033", "M");
    TPozycja* a = d.Pozycja();
    TPozycja* b = d.Pozycja();
    TPozycja* c = d.Pozycja();
    d.Uzyj(a, m, 1, 10, 0);
    TPozSrodek* ub = d.Uzyj(b, m, 1, 10, 2);
    // Finding with mode 0 matches any mode: a new variant needs its own list entry here.
    EXPECT_EQ(m->CenyT().Znajdz(false, 0, 0, 10), m->CenyT().GetItem(1));
    // Built and added by hand because ZnajdzLubDodaj may return the existing variant at price 10.
    // setCenaT then moves the use over to the new one.
    auto* v2 = new TSrCenaT(m);
    m->CenyT().Add(v2);
    v2->setCena(10);
    v2->setWM(2);
    ub->setCenaT(*v2);
    auto* v3 = new TSrCenaT(m);
    m->CenyT().Add(v3);
    v3->setCena(10);
    d.Uzyj(c, m, 1, 10, 0)->setCenaT(*v3);
    // All three variants cost 10 and differ in mode alone: 0, 2 and 0.
    ASSERT_EQ(m->CenyT().GetCount(), 3);
    d.k.Srodki().ScalWszystkie();
    // The two mode-0 variants merged; the mode-2 one kept its price and its item.
    ASSERT_EQ(m->CenyT().GetCount(), 2);
    EXPECT_EQ(ub->CenaT()->WM(), 2);
    EXPECT_EQ(ub->CenaT()->Pozycje().GetCount(), 1);
    EXPECT_EQ(a->Srodki().GetItem(1)->CenaT(), c->Srodki().GetItem(1)->CenaT());
    EXPECT_EQ(a->Srodki().GetItem(1)->CenaT()->Pozycje().GetCount(), 2);

    // Equal resources merge with their items and variants.
    TSrodek* kopia = new TSrodek(d.k);
    kopia->Ustaw(kTypMaterial, "1", "033", "M");
    d.k.Srodki().Add(kopia);
    TPozycja* e = d.Pozycja();
    d.Uzyj(e, kopia, 1, 10, 0);
    d.k.Srodki().ScalWszystkie();
    EXPECT_EQ(d.k.Srodki().GetCount(), 1);
    // The use was created against the copy and now points to m. The copy is gone from the list, so
    // kopia must not be used after the merge.
    EXPECT_EQ(e->Srodki().GetItem(1)->Srodek(), m);
    // Items a, b and c plus e, which came over from the copy. Its variant, price 10 in mode 0,
    // joined the equal one already there, so the variant count stays at 2.
    EXPECT_EQ(m->Pozycje().GetCount(), 4);
    EXPECT_EQ(m->CenyT().GetCount(), 2);
}

TEST(Resources, RepeatedUsesMergeInTheFirstUnit) {
    KosztorysSrodkow d;
    TPozycja* p = d.Pozycja();
    TSrodek* kg = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "033", "Stal");
    TSrodek* mg = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "034", "Stal");
    TSrodek* szt = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "020", "Stal");
    TSrodek* kjs = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "123456", "020", "KJS");
    d.Uzyj(p, kg, 100);
    d.Uzyj(p, mg, 0.25L);
    d.Uzyj(p, szt, 3);
    d.Uzyj(p, kjs, 10);
    d.Uzyj(p, kjs, 20);
    std::string opis;
    EXPECT_TRUE(p->Srodki().ScalPowtorzone(opis));
    // The description names the merged resource by its type letter and padded symbol.
    EXPECT_EQ(opis, "M1234567 ");
    ASSERT_EQ(p->Srodki().GetCount(), 4);
    EXPECT_KW(p->Srodki().GetItem(1)->IloscNor(), 350);     // 0.25 Mg is 250 kg
    // Positions count from 1, so 0 means the resource is not in the list.
    EXPECT_EQ(d.k.Srodki().IndexOf(mg), 0);                 // the merged resource went with its use
    EXPECT_EQ(p->Srodki().GetItem(2)->Srodek(), szt);       // pieces do not convert to kg
    EXPECT_EQ(p->Srodki().GetItem(4)->getOdleglosc(), 20);  // one-off costs stay apart
}

TEST(Resources, OneOffEquipmentCosts) {
    KosztorysSrodkow d;
    // Equipment counted in unit "020" carries one-off costs. With unit "148", as further down,
    // Kjs() and getOdleglosc() throw.
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "123", "020", "Dzwig");
    TSrKjs& k = s->Kjs();
    k.setMontaz(100);
    k.setZalad(50);
    k.setTransp1(30);
    k.setTransp2(7);
    // Up to 10 km the cost is 100 + 50 + 30 = 180, and a negative distance gives the same. Beyond
    // that each started 5 km adds 7: 11 and 15 km give 187, 16 gives 194, and 26 km starts a
    // fourth step, 180 + 4 * 7 = 208.
    const std::pair<int, double> koszty[] = {{0, 180},  {10, 180}, {11, 187}, {15, 187},
                                             {16, 194}, {25, 201}, {26, 208}, {-5, 180}};
    for (auto [km, koszt] : koszty) EXPECT_KW(k.Koszt(km), koszt) << km;
    TPozycja* p = d.Pozycja();
    TPozSrodek* u = d.Uzyj(p, s, 12.5L);
    // For one-off costs the quantity passed in is the distance. Halves round to the even number,
    // so 12.5 becomes 12 and the later 13.5 becomes 14. getOdleglosc5 rounds up to a multiple of
    // five: 12 gives 15, and 15 stays.
    EXPECT_EQ(u->getOdleglosc(), 12);
    EXPECT_EQ(u->getOdleglosc5(), 15);
    u->setOdleglosc(15);
    EXPECT_EQ(u->getOdleglosc5(), 15);
    u->UstawIloscNor(13.5L);
    EXPECT_EQ(u->getOdleglosc(), 14);
    // The norm quantity reads as 1 whatever the distance, and setIloscNor refuses a 2;
    // UstawIloscNor is the call that takes the distance.
    EXPECT_EQ(u->getIloscNor(), 1);
    EXPECT_THROW(u->setIloscNor(2), EWermatError);
    TSrodek* zwykly = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "124", "148", "Koparka");
    EXPECT_THROW(zwykly->Kjs(), EWermatError);
    TPozSrodek* z = d.Uzyj(p, zwykly, 2);
    EXPECT_THROW(z->getOdleglosc(), EWermatError);
    // The setter is ignored without an error for an equipment use.
    z->setLiczMaterPom(true);
    EXPECT_FALSE(z->LiczMaterPom());
}

TEST(Resources, ValueRecordsOfAUseAnItemAndAGroup) {
    KosztorysSrodkow d;
    d.k.setTypJednostek(0);
    TPozycja* p = d.Pozycja();
    p->WspRMS().setWsp(2, 1.1L);
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "020", "M");
    TPozSrodek* u = d.Uzyj(p, m, 0.125L, 12.34L);
    u->LiczWartosci();
    // Coefficient 2 acts on materials: 0.125 * 1.1 = 0.1375, rounded to 0.138. The value is
    // computed from the rounded quantity: 0.138 * 12.34 = 1.70292, so 1.70.
    EXPECT_KW(u->Wartosci().IloscWsp, 0.138L);
    EXPECT_KW(u->Wartosci().Wartosc, 1.70L);
    // The rounding level is not a property of the estimate, so it would carry over into other
    // tests; it is set to 5 again right after this check. Level 0 rounds the value to whole units,
    // 1.70 to 2.
    SetPoziomZaokraglania(0);
    u->LiczWartosci();
    EXPECT_KW(u->Wartosci().Wartosc, 2);
    SetPoziomZaokraglania(5);
    d.k.setBezZaokraglen(true);
    u->LiczWartosci();
    // The coefficient is a single: 1.1 is kept as 1.10000002.
    EXPECT_NEAR(static_cast<double>(u->Wartosci().IloscWsp), 0.1375, 1e-7);
    EXPECT_NEAR(static_cast<double>(u->Wartosci().Wartosc), 1.69675, 1e-6);
    d.k.setBezZaokraglen(false);
    // A negative quantity is flagged and its value is held at 0 instead of going negative.
    u->setIloscNor(-1);
    u->LiczWartosci();
    EXPECT_TRUE(u->Wartosci().IloscUjemna);
    EXPECT_EQ(u->Wartosci().Wartosc, 0);
    // In this mode the price is zeroed, but that does not count as a missing price.
    d.k.setTrybPrzedmiar(true);
    u->LiczWartosci();
    EXPECT_EQ(u->Wartosci().Cena, 0);
    EXPECT_FALSE(u->Wartosci().BrakCeny);

    // Items add to their group by calculation mode.
    p->WartosciPoz().Material = 5;
    p->WartosciPoz().Ogolem = 7;
    p->WartosciPoz().IloscRoboczogodzin = 2;
    TPozycja* q = d.Pozycja();
    // Mode 2 sends the item to the separate CRupr record, which takes over the total of 3 but not
    // the material of 100. The other item keeps the default mode and lands in the ordinary record.
    q->PoliczonaJako = 2;
    q->WartosciPoz().Material = 100;
    q->WartosciPoz().Ogolem = 3;
    TWartosciGrupa w;
    w.DodajPozycje(*p);
    w.DodajPozycje(*q);
    EXPECT_EQ(w.WartosciPozZwykle().Material, 5);
    EXPECT_EQ(w.WartosciPozCRupr().Ogolem, 3);
    EXPECT_EQ(w.WartosciPozCRupr().Material, 0);
    EXPECT_EQ(w.IloscRoboczogodzin, 2);
    TWartosciKosztorys k;
    k.athWartosc = 100;
    // Differences of 0.5 and exactly 1 from the stored 100 are tolerated; 1.5 is reported.
    for (auto [brutto, rozne] : {std::pair{100.5L, false}, {101.0L, false}, {101.5L, true}}) {
        k.WartoscKosztBrutto = brutto;
        EXPECT_EQ(k.RoznicaAth(), rozne);
    }
}

TEST(Resources, CalculationAddsTheGroupsToTheEstimate) {
    KosztorysSrodkow d;
    d.k.setTypJednostek(0);
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "020", "M");
    d.Uzyj(d.Pozycja(), m, 2, 10);
    // Redirecting g makes the next Pozycja() add to the second group, so the one resource is used
    // in both groups.
    d.g = d.k.Grupy().DodajNowa();
    d.g->setSymbol("2");
    d.g->setNazwa("H");
    d.Uzyj(d.Pozycja(), m, 3, 10);
    d.k.Przelicz();
    const TWartosciX& kosztorys = d.k.Wartosci().WartosciPozZwykle();
    // 2 * 10 from the first group and 3 * 10 from the second.
    EXPECT_KW(kosztorys.Material, 50);
    EXPECT_KW(kosztorys.Ogolem, d.k.Grupy().Grupa(1)->Wartosci().WartosciPozZwykle().Ogolem +
                                    d.k.Grupy().Grupa(2)->Wartosci().WartosciPozZwykle().Ogolem);
    // Guards the comparison above, which would also hold if nothing had been calculated and both
    // sides were 0.
    EXPECT_GT(kosztorys.Ogolem, 0);
}

TEST(Resources, QuantityOfAVariantRescalesItsUses) {
    KosztorysSrodkow d;
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "020", "M");
    TPozycja* a = d.Pozycja();
    TPozycja* b = d.Pozycja();
    d.Uzyj(a, m, 1);
    d.Uzyj(b, m, 2);
    TSrCenaT* v = m->CenyT().GetItem(1);
    // No calculation has run, so the variant's current quantity is set by hand. setIlosc scales
    // the uses by new over current, 3 / 2: 1 becomes 1.5 and 2 becomes 3.
    v->Ilosc = 2;
    v->setIlosc(3);
    EXPECT_KW(a->Srodki().GetItem(1)->IloscNor(), 1.5L);
    EXPECT_KW(b->Srodki().GetItem(1)->IloscNor(), 3);
    // With a current quantity of 0 there is no ratio to scale by, so the call throws.
    v->Ilosc = 0;
    EXPECT_THROW(v->setIlosc(1), ESafeException);
}

TEST(Resources, EverythingStoredAndReadBack) {
    KosztorysSrodkow d;
    TPozycja* p = d.Pozycja();
    TPozycja* q = d.Pozycja();
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "033", "M");
    TSrodek* kjs = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "5", "020", "KJS");
    kjs->Kjs().setMontaz(100);
    d.Uzyj(p, m, 2, 10, 0);
    // Price 12 differs from the first use's 10, so this use gets variants of its own and the
    // changes below do not touch the first item.
    TPozSrodek* u = d.Uzyj(q, m, 3, 12, 0);
    u->CenaI()->setCenaZKZ(12.5L);
    u->CenaI()->setMatInw(true);
    u->CenaT()->setWM(3);
    u->CenaT()->setZamrozona(true);
    d.Uzyj(q, kjs, 25);
    TMemoryStream s;
    // Resources go before the groups because a stored use refers to its resource and variants by
    // number; reading must follow the same order so that they exist when the uses are linked.
    d.k.Srodki().Zapisz(s);
    d.k.Grupy().Zapisz(s);

    TWermat2 w;
    s.SetPosition(0);
    w.Srodki().Wczytaj(s, 10);
    w.Grupy().Wczytaj(s, 10);
    ASSERT_EQ(w.Srodki().GetCount(), 2);
    TSrodek* rm = w.Srodki().Znajdz(kTypMaterial, "1", "033", "M");
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->Pozycje().GetCount(), 2);
    EXPECT_EQ(rm->CenyT().GetCount(), 2);
    TPozycja* rq = w.Grupy().Grupa(1)->Pozycje().GetItem(2);
    TPozSrodek* ru = rq->Srodki().GetItem(1);
    EXPECT_KW(ru->IloscNor(), 3);
    EXPECT_TRUE(ru->CenaI()->WliczoneKZ());
    EXPECT_TRUE(ru->CenaI()->MatInw());
    EXPECT_EQ(ru->CenaT()->WM(), 3);
    EXPECT_TRUE(ru->CenaT()->Zamrozona());
    EXPECT_EQ(ru->CenaT()->Pozycje().GetCount(), 1);
    TPozSrodek* rk = rq->Srodki().GetItem(2);
    EXPECT_EQ(rk->getOdleglosc(), 25);
    EXPECT_KW(rk->Srodek()->Kjs().Montaz(), 100);

    // A use naming a variant that does not exist is a read error and leaves no link.
    TMemoryStream zly;
    // A use record written by hand: the 9 is a variant number beyond the two the resource has.
    BlkWriteStr(zly, "*PSR*");
    BlkWriteByte(zly, 0);
    BlkWriteInt(zly, 1);
    BlkWriteInt(zly, 9);
    BlkWriteInt(zly, 1);
    BlkWriteExtended(zly, 1);
    BlkWriteBool(zly, true);
    zly.SetPosition(0);
    // Taken before the failing read; an equal count afterwards shows that the half-built use did
    // not stay in the resource's item list.
    const int przed = w.Srodki().Srodek(1)->Pozycje().GetCount();
    EXPECT_THROW(TPozSrodek::CreateFromStream(*rq, 10, zly), EWermatReadError);
    EXPECT_EQ(w.Srodki().Srodek(1)->Pozycje().GetCount(), przed);
}

TEST(Resources, ValidationOfUses) {
    KosztorysSrodkow d;
    TPozycja* p = d.Pozycja();
    p->setSymbol("X");
    p->setNazwa("P");
    p->PoliczonaJako = 1;
    // Four faults are set up at once: unit "999", a name starting with the character \001,
    // quantity 0 and price 0. LiczWartosci reports them as four separate errors, and the order of
    // the codes is checked too.
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1", "999", "\001M");
    TPozSrodek* u = d.Uzyj(p, m, 0, 0);
    u->LiczWartosci();
    std::vector<int> kody;
    for (const TBlad& b : d.k.getBledy().Wszystkie()) kody.push_back(b.Kod);
    EXPECT_EQ(kody,
              (std::vector<int>{kBladJednostkaSrodka, kBladSrodekSpozaZbioru, kBladIlosciSrodka, kBladCenySrodka}));
    // Each names the group, the item and the resource it is about.
    const std::string miejsce =
        p->Grupa().getSymbolPelny() + "\t  " + p->getNumerPelny() + "\t  " + m->Symbol() + "\t  ";
    for (const TBlad& b : d.k.getBledy().Wszystkie()) {
        EXPECT_EQ(b.Linia.substr(0, miejsce.size()), miejsce);
        // The error also points to the use itself, not to its item or resource.
        EXPECT_EQ(b.Obiekt, u);
    }
}

}  // namespace
