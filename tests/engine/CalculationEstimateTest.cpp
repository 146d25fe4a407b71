// Estimate calculation: a traditional estimate worked through overheads on its groups with
// per-group rates, labour surcharge, discount and VAT; the other kinds, lump sums, the
// works-price split, bill-of-quantities mode, overflow, laziness and the printout of the
// totals. The expected amounts are worked by hand in the comments.
#include "support/CalculationFixture.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"

#include <cmath>
#include <limits>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Group 1, item of 2 units: labour 1.5 h x 20.00 = 30.00, material 3 x 10.00 = 30.00 with
// 5 % purchase costs (1.50), equipment 0.5 x 40.00 = 20.00; finals R 60, M 60, Kz 3, S 40.
// Indirect costs 60 % of R+S = 60, profit 10 % of R, S and Ko = 16: group total 239.
// Labour surcharge 10 %: R 6, Ko 3.60, Z 0.96 (10 % of 9.60): 10.56.
// Group 2 has its own indirect-cost rate 50 % of R: labour 100 gives Ko 50, profit
// 10 % x 150 = 15; total 165; surcharge R 10, Ko 5, Z 1.50: 16.50.
// All: 239 + 10.56 + 165 + 16.50 = 431.06; discount 5 % of the whole: -21.553 -> -21.55;
// net 409.51; VAT 23 %: 94.1873 -> 94.19; gross 503.70.
TEST(CalculationEstimate, TraditionalEstimateWorkedThrough) {
    Kosztorys d;
    const auto [a, g2] = ZbudujTradycyjny(d);

    const TWartosciKosztorys& w = d.Policz();
    const TWartosciX& z1 = d.g->Wartosci().WartosciPozZwykle();
    EXPECT_KW(z1.KosztyZakupu, 3);
    EXPECT_KW(z1.KosztyOgolne, 60);
    EXPECT_KW(z1.Zysk, 16);
    EXPECT_KW(z1.Ogolem, 239);
    EXPECT_KW(d.g->Wartosci().WartosciDoplataR().Ogolem, 10.56L);
    EXPECT_KW(g2->Wartosci().WartosciPozZwykle().KosztyOgolne, 50);
    EXPECT_KW(g2->Wartosci().WartosciPozZwykle().Ogolem, 165);
    EXPECT_KW(g2->Wartosci().WartosciDoplataR().Ogolem, 16.5L);
    EXPECT_KW(w.WartosciWszystkie().Ogolem, 431.06L);
    EXPECT_KW(w.WartosciWszystkie().Robocizna, 60 + 6 + 100 + 10);
    EXPECT_KW(w.WartoscDoplaty, -21.55L);
    EXPECT_KW(w.WartoscKosztNetto, 409.51L);
    EXPECT_KW(w.WartoscVAT, 94.19L);
    EXPECT_KW(w.WartoscKosztBrutto, 503.70L);
    EXPECT_KW(w.IloscRoboczogodzin, 3 + 1);
    EXPECT_KW(w.RozbicieProcentowe().Robocizna, 160.0L / 404);
    // Resource totals: 3 h and 1 h of labour, 6 units of material, 1 h of equipment.
    Extended godziny = 0;
    for (int i = 1; i <= d.k.Srodki().GetCount(); ++i)
        if (d.k.Srodki().Srodek(i)->Typ() == kTypRobocizna) godziny += d.k.Srodki().Srodek(i)->IloscRazem;
    EXPECT_KW(godziny, 4);
    EXPECT_KW(a->Srodki().GetItem(2)->CenaT()->Ilosc, 6);
}

// A surcharge on labour and materials only, 10 % of 60 + 40.
TEST(CalculationEstimate, SurchargeOnAChosenBase) {
    Kosztorys d(TWermat2::kOfertowy);
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaDopl, 0.1L);
    d.k.PoziomyCenT().setOdCzegoDopl(3, kOdR | kOdM);
    TPozycja* p = d.Pozycja(1);
    d.Uzyj(p, kTypRobocizna, 1, 60);
    d.Uzyj(p, kTypMaterial, 1, 40);
    d.Uzyj(p, kTypSprzet, 1, 25, 0, 0, "148");
    const TWartosciKosztorys& w = d.Policz();
    EXPECT_KW(w.WartoscDoplaty, 10);
    EXPECT_KW(w.WartoscKosztNetto, 135);
}

// Investor estimate: materials at their investor price with 5 % purchase costs (10.50), an
// investor's material outside the materials but in the investor's sum; indirect costs by
// the investor set (20 % of R) and profit by the levels' own set (10 % of R and Ko).
TEST(CalculationEstimate, InvestorEstimate) {
    Kosztorys d(TWermat2::kInwestorski);
    TPoziomyCen& p = d.k.PoziomyCenI();
    p.NarzutyKo().UstawStawki(kOdR, 0.2f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdKo, 0.1f);
    TPozycja* a = d.Pozycja(2);
    d.Uzyj(a, kTypRobocizna, 1, 50);
    d.Uzyj(a, kTypMaterial, 1, 10, 0, 0.05L);
    TPozSrodek* inw = d.Uzyj(a, kTypMaterial, 2, 30);
    inw->CenaI()->setMatInw(true);
    const TWartosciKosztorys& w = d.Policz();
    // Unit: R 50, M 10.50, Ko 10, Z 6 (10 % of 60): 76.50; twice: 153.
    EXPECT_KW(a->WartosciJedn().KosztyOgolne, 10);
    EXPECT_KW(a->WartosciJedn().Zysk, 6);
    EXPECT_KW(a->WartosciPoz().Material, 21);
    EXPECT_KW(w.WartoscKosztNetto, 153);
    EXPECT_KW(w.WartoscMatInw, 120);  // 4 x 30.00
}

// Lump sums: the levels' 500.00 of indirect costs stand for the rates; without group
// amounts the estimate adds them once; a top group carrying an amount (here through its
// subgroup) holds it in its sums instead, and the estimate adds none.
TEST(CalculationEstimate, LumpSumsCountOnce) {
    for (bool wGrupie : {false, true}) {
        Kosztorys d(TWermat2::kOfertowy);
        d.k.PoziomyCenT().KwotaKosztow = 500;
        d.k.PoziomyCenT().NarzutyKo().UstawStawki(kOdR, 0.6f);
        TGrupa* pod = d.Grupa("1", d.g);
        TPozycja* p = d.Pozycja(1, pod);
        d.Uzyj(p, kTypRobocizna, 1, 100);
        if (wGrupie) pod->setKwKoszt(300);
        const TWartosciKosztorys& w = d.Policz();
        SCOPED_TRACE(wGrupie);
        EXPECT_KW(p->WartosciJedn().KosztyOgolne, 0);
        EXPECT_KW(d.g->Wartosci().WartosciPozZwykle().KosztyOgolne, wGrupie ? 300 : 0);
        EXPECT_KW(w.WartoscKwotaKosztow, wGrupie ? 0 : 500);
        EXPECT_KW(w.WartoscKosztNetto, wGrupie ? 400 : 600);
    }
}

// The works-price split of the summary table: an ordinary item of R 60, M 30, Ko 10 (shares
// 0.6, 0.3, 0.1 of 100) and a works-price item of 33.33 split into 20.00, 10.00 and 3.33
// (19.998, 9.999, 3.333 rounded, the remainder to the largest). The totals and the net stay
// as they are with the split on or off, lump sums or not.
TEST(CalculationEstimate, WorksPriceSplitNeverMovesATotal) {
    for (std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy}) {
        Kosztorys d(typ);
        d.k.PoziomyCenT().KwotaZysku = 7;
        TPozycja* a = d.Pozycja(1);
        d.Uzyj(a, kTypRobocizna, 1, 60);
        d.Uzyj(a, kTypMaterial, 1, 30);
        d.Uzyj(a, kTypSprzet, 1, 10, 0, 0, "148");
        TPozycja* c = d.Pozycja(1);
        c->getCena().setCenaWlasna(33.33L);
        const Extended bez = d.Policz().WartoscKosztNetto;
        d.k.ParamWydruku().setOpcja(12, true);
        d.k.fPoliczony = false;
        const TWartosciKosztorys& w = d.Policz();
        SCOPED_TRACE(typ);
        EXPECT_KW(bez, 100 + 33.33L + 7);
        EXPECT_KW(w.WartoscKosztNetto, bez);
        const TWartosciX& cr = d.g->WartosciPoz().WartosciPozCRupr();
        EXPECT_KW(cr.Robocizna, 20.00L);
        EXPECT_KW(cr.Material, 10.00L);
        EXPECT_KW(cr.Sprzet, 3.33L);
        EXPECT_KW(cr.Ogolem, 33.33L);
        EXPECT_KW(d.g->WartosciPoz().WartosciPozRazem().Ogolem, 133.33L);
        EXPECT_KW(d.g->WartosciPoz().WartosciPozRazem().Robocizna, 80);
        EXPECT_KW(w.WartosciPozRazem().Ogolem, 133.33L);
        EXPECT_KW(w.WartosciPozCRupr().Sprzet, 3.33L);
        // Calculating again without a recalculation of the group does not add it twice.
        d.k.fPoliczony = false;
        EXPECT_KW(d.Policz().WartoscKosztNetto, bez);
        EXPECT_KW(d.g->WartosciPoz().WartosciPozRazem().Ogolem, 133.33L);
    }
}

// Bill of quantities: hours only; nothing priced, no net, VAT or gross.
TEST(CalculationEstimate, BillOfQuantitiesSumsHoursOnly) {
    Kosztorys d;
    d.k.setTrybPrzedmiar(true);
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    TPozycja* p = d.Pozycja(4);
    d.Uzyj(p, kTypRobocizna, 1.5L, 20);
    d.Uzyj(p, kTypMaterial, 1, 10);
    const TWartosciKosztorys& w = d.Policz();
    EXPECT_KW(w.IloscRoboczogodzin, 6);
    EXPECT_KW(w.WartosciPozZwykle().Ogolem, 0);
    EXPECT_KW(w.WartoscKosztNetto, 0);
    EXPECT_KW(w.WartoscKosztBrutto, 0);
    EXPECT_KW(p->Srodki().GetItem(1)->Srodek()->IloscRazem, 6);
    EXPECT_KW(p->Srodki().GetItem(2)->Srodek()->IloscRazem, 4);
}

// A net of 10^9 overflows its nine digits; a price too large for any sum leaves flags, not
// infinities.
TEST(CalculationEstimate, OverflowSetsFlagsAndStoresNoInfinity) {
    Kosztorys d;
    TPozycja* p = d.Pozycja(1);
    TPozSrodek* u = d.Uzyj(p, kTypMaterial, 1, 1e9L);
    const TWartosciKosztorys& w = d.Policz();
    EXPECT_KW(w.WartoscKosztNetto, 1e9L);
    EXPECT_TRUE(w.PrzekroczenieNetto);
    EXPECT_TRUE(w.WartosciWszystkie().Przekroczenia[6]);
    u->CenaT()->setCena(std::numeric_limits<Extended>::max());
    p->setIloscNor(1000);
    const TWartosciKosztorys& v = d.Policz();
    EXPECT_TRUE(std::isfinite(v.WartoscKosztNetto));
    EXPECT_TRUE(std::isfinite(p->WartosciPoz().Material));
    EXPECT_TRUE(p->WartosciPoz().Przekroczenia[1]);
    EXPECT_TRUE(v.PrzekroczenieNetto);

    // The validation reports the estimate's overflowing totals with code 3; the net only
    // when there is a surcharge, which there is not here.
    int kod3 = 0;
    bool ogolem = false, netto = false;
    for (const TBlad& b : d.k.getBledy().Wszystkie()) {
        if (b.Kod != kBladWartosciKoszt) continue;
        ++kod3;
        ogolem = ogolem || b.Linia.find(NaKodWewn("wartości ogółem"_cp)) != std::string::npos;
        netto = netto || b.Linia.find(NaKodWewn("wartości netto"_cp)) != std::string::npos;
    }
    EXPECT_GE(kod3, 2);  // materials and the total
    EXPECT_TRUE(ogolem);
    EXPECT_FALSE(netto);
}

// Laziness: a second calculation without a change does nothing; a change of one item's
// quantity redoes that item's final values, its group and the totals, and leaves every
// other item as it was (a mark left in another item survives).
TEST(CalculationEstimate, OnlyWhatIsStaleIsRecalculated) {
    Kosztorys d;
    TPozycja* a = d.Pozycja(1);
    d.Uzyj(a, kTypRobocizna, 1, 10);
    TGrupa* g2 = d.Grupa("2");
    TPozycja* b = d.Pozycja(1, g2);
    d.Uzyj(b, kTypRobocizna, 1, 20);
    int policzenia = 0;
    d.k.OnPoliczony = [&](TWermat2&) { ++policzenia; };
    EXPECT_KW(d.Policz().WartoscKosztNetto, 30);
    d.Policz();
    EXPECT_EQ(policzenia, 1);

    b->WartosciJedn().Sprzet = 1234;  // a mark: only a recalculation of b clears it
    a->UstawIlosc("020", true, 3);
    EXPECT_TRUE(a->fPoliczonaJedn);
    EXPECT_FALSE(a->fPoliczona);
    EXPECT_KW(d.Policz().WartoscKosztNetto, 50);
    EXPECT_EQ(policzenia, 2);
    EXPECT_KW(b->WartosciJedn().Sprzet, 1234);

    // A price change reaches every item that uses the price, and only those.
    a->Srodki().GetItem(1)->CenaT()->setCena(11);
    EXPECT_FALSE(a->fPoliczonaJedn);
    EXPECT_TRUE(b->fPoliczonaJedn);
    EXPECT_KW(d.Policz().WartoscKosztNetto, 53);
}

// A change of the program's rounding level recalculates everything at the new level.
TEST(CalculationEstimate, ANewRoundingLevelRecalculates) {
    Kosztorys d;
    d.Uzyj(d.Pozycja(1), kTypRobocizna, 1, 10.4L);
    EXPECT_KW(d.Policz().WartoscKosztNetto, 10.4L);
    PoziomZaokr poziom(1);
    EXPECT_KW(d.Policz().WartoscKosztNetto, 10);
}

// The totals as lines for maintainers.
TEST(CalculationEstimate, TotalsAsLines) {
    Kosztorys d;
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.08L);
    d.Uzyj(d.Pozycja(2), kTypRobocizna, 1, 12.5L);
    const std::vector<std::string> linie = OpisWartosciKosztorysu(d.k);
    ASSERT_EQ(linie.size(), 15u);
    EXPECT_EQ(linie[0], "R\t25,00");
    EXPECT_EQ(linie[6], "Razem\t25,00");
    EXPECT_EQ(linie[10], "Netto\t25,00");
    EXPECT_EQ(linie[11], "VAT\t2,00");
    EXPECT_EQ(linie[12], "Brutto\t27,00");
    EXPECT_EQ(linie[14], "Grupa 1 G1\tR 25,00\tM 0,00\tKz 0,00\tS 0,00\tKo 0,00\tZ 0,00\tDoplataR 0,00\tRazem 25,00");
}

}  // namespace
