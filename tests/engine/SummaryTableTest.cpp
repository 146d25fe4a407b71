// The summary table of an estimate: the rows of a calculated estimate (groups at their
// levels, surcharges, lump sums, net, VAT, gross) under the table's switches, bill-of-
// quantities mode, the column texts with overflow and shares, the tree of data rows, and
// the summary over several estimates. Expected amounts are worked by hand in the comments.
#include "support/CalculationFixture.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Tabela.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

// One line per row: a rule or gap as its kind ("-0" ... "-4"); a data row as
// symbol|name and rate|R|M|Kz|S|Ko|Z|total, in cp1250, then "@level" and "#style" when
// not 0.
std::vector<std::string> Wiersze(const TWermatTabela& t) {
    std::vector<std::string> wynik;
    for (int i = 1; i <= t.GetCount(); ++i) {
        const TWierszTabeli& w = *t.GetWiersz(i);
        if (w.Rodzaj != TWierszTabeli::kDane) {
            wynik.push_back("-" + std::to_string(w.Rodzaj));
            continue;
        }
        std::string s = w.Symbol + "|" + ZKoduWewn(w.Nazwa + w.TekstProcent());
        for (const std::string& k :
             {w.TekstR(), w.TekstM(), w.TekstT(), w.TekstS(), w.TekstKo(), w.TekstZ(), w.TekstOgolem()})
            s += "|" + k;
        if (w.Poziom) s += "@" + std::to_string(w.Poziom);
        if (w.Styl) s += "#" + std::to_string(w.Styl);
        wynik.push_back(s);
    }
    return wynik;
}

TEST(SummaryTable, TraditionalEstimateWithSurchargesVatAndGross) {
    Kosztorys d;
    ZbudujTradycyjny(d);
    d.Policz();
    TWermatTabela t;
    t.Buduj(d.k);
    const std::vector<std::string> oczekiwane = {
        "1|G1|60,00|60,00|3,00|40,00|60,00|16,00|239,00"_cp,
        "   |dopłata do rob.|6,00||||3,60|0,96|10,56"_cp,
        "-0"_cp,
        "2|G2|100,00|0,00|0,00|0,00|50,00|15,00|165,00"_cp,
        "   |dopłata do rob.|10,00||||5,00|1,50|16,50"_cp,
        "-2"_cp,
        "-0"_cp,
        " |O G Ó Ł E M|160,00|60,00|3,00|40,00|110,00|31,00|404,00"_cp,
        " |dopłata do rob.    10,0 %|16,00||||8,60|2,46|27,06"_cp,
        " |opust od całości    -5,0 %|||||||-21,55"_cp,
        "-0"_cp,
        "-2"_cp,
        "|O G Ó Ł E M   N E T T O|||||||409,51#2"_cp,
        "|P o d a t e k   V A T|||||||94,19#3"_cp,
        "|O G Ó Ł E M   Z   P O D A T K I E M   V A T    23,0 %|||||||503,70#2"_cp,
        "-2"_cp,
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
    // Rates travel as singles; the rows keep them as fractions.
    EXPECT_FLOAT_EQ(t.GetWiersz(10)->Stawka, -0.05f);
}

// An investor estimate takes its surcharge and VAT from the investor's levels; the labour
// surcharge row belongs to the contractor's side only. An own surcharge description replaces
// the generated label. Unit: R 50, M 10.50 (5 % purchase costs), Ko 10, Z 6: 76.50, twice
// 153; surcharge 10 % of R+M: 12.10; net 165.10; VAT 8 %: 13.208 -> 13.21; gross 178.31.
TEST(SummaryTable, InvestorEstimateUsesTheInvestorLevels) {
    Kosztorys d(TWermat2::kInwestorski);
    TPoziomyCen& p = d.k.PoziomyCenI();
    p.NarzutyKo().UstawStawki(kOdR, 0.2f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdKo, 0.1f);
    p.setStawka(TPoziomyCen::kStawkaDopl, 0.1L);
    p.setOdCzegoDopl(3, kOdR | kOdM);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.08L);
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    TPozycja* a = d.Pozycja(2);
    d.Uzyj(a, kTypRobocizna, 1, 50);
    d.Uzyj(a, kTypMaterial, 1, 10, 0, 0.05L);
    d.Policz();
    TWermatTabela t;
    t.Buduj(d.k);
    std::vector<std::string> w = Wiersze(t);
    ASSERT_EQ(w.size(), 11u);
    EXPECT_EQ(w[0], "1|G1|100,00|21,00|0,00|0,00|20,00|12,00|153,00");
    EXPECT_EQ(w[4], " |dopłata od R+M    10,0 %|||||||12,10"_cp);
    EXPECT_EQ(w[7], "|O G Ó Ł E M   N E T T O|||||||165,10#2"_cp);
    EXPECT_EQ(w[8], "|P o d a t e k   V A T|||||||13,21#3");
    EXPECT_EQ(w[9], "|O G Ó Ł E M   Z   P O D A T K I E M   V A T    8,0 %|||||||178,31#2"_cp);

    p.OpisDoplaty = NaKodWewn("za pośpiech"_cp);
    t.Buduj(d.k);
    EXPECT_EQ(Wiersze(t)[4], " |za pośpiech    10,0 %|||||||12,10"_cp);
}

// An estimate without groups, not a bill of quantities, without VAT: the frame alone.
TEST(SummaryTable, EstimateWithoutGroups) {
    TWermat2 k;
    k.Przelicz();
    TWermatTabela t;
    t.Buduj(k);
    const std::vector<std::string> oczekiwane = {
        "-2"_cp, "-0"_cp, " |O G Ó Ł E M|0,00|0,00|0,00|0,00|0,00|0,00|0,00"_cp,
        "-0"_cp, "-2"_cp, "|O G Ó Ł E M   N E T T O|||||||0,00#2"_cp,
        "-2"_cp,
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
}

// Groups 1 (own items, 100), 1.1 (none), 1.1.1 (50), 2 (20); group 3 with subgroup 3.1
// whose subgroup 3.1.1 reaches level 2. Group 1 has subgroups and items: a rule, then its
// own items as "1.xx" one level deeper. A top group other than the first gets a gap and one
// small gap per level its subtree reaches below it; a level-1 group one small gap.
struct Zagniezdzone : Kosztorys {
    TGrupa *g11, *g111, *g2, *g3, *g31, *g311;
    Zagniezdzone() : Kosztorys(TWermat2::kOfertowy) {
        d(Pozycja(1), 100);
        g11 = Grupa("1", g);
        g111 = Grupa("1", g11);
        d(Pozycja(1, g111), 50);
        g2 = Grupa("2");
        d(Pozycja(1, g2), 20);
        g3 = Grupa("3");
        g31 = Grupa("1", g3);
        g311 = Grupa("1", g31);
        d(Pozycja(1, g311), 5);
        Policz();
    }
    void d(TPozycja* p, Extended cena) { Uzyj(p, kTypRobocizna, 1, cena); }
};

TEST(SummaryTable, NestedGroupsWithOwnItemsAndLevelGaps) {
    Zagniezdzone z;
    TWermatTabela t;
    t.Buduj(z.k);
    const std::vector<std::string> oczekiwane = {
        "1|G1|150,00|0,00|0,00|0,00|0,00|0,00|150,00"_cp,
        "-3"_cp,
        "1.xx|G1|100,00|0,00|0,00|0,00|0,00|0,00|100,00@1"_cp,
        "-1"_cp,
        "1.1|G1|50,00|0,00|0,00|0,00|0,00|0,00|50,00@1"_cp,
        "-4"_cp,
        "1.1.1|G1|50,00|0,00|0,00|0,00|0,00|0,00|50,00@2"_cp,
        "-0"_cp,
        "2|G2|20,00|0,00|0,00|0,00|0,00|0,00|20,00"_cp,
        "-0"_cp,
        "-1"_cp,
        "-1"_cp,
        "3|G3|5,00|0,00|0,00|0,00|0,00|0,00|5,00"_cp,
        "-3"_cp,
        "-1"_cp,
        "3.1|G1|5,00|0,00|0,00|0,00|0,00|0,00|5,00@1"_cp,
        "-4"_cp,
        "3.1.1|G1|5,00|0,00|0,00|0,00|0,00|0,00|5,00@2"_cp,
        "-2"_cp,
        "-0"_cp,
        " |O G Ó Ł E M|175,00|0,00|0,00|0,00|0,00|0,00|175,00"_cp,
        "-0"_cp,
        "-2"_cp,
        "|O G Ó Ł E M   N E T T O|||||||175,00#2"_cp,
        "-2"_cp,
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
}

// The tree: data rows under the nearest earlier row of a lower level; later rows stay out.
TEST(SummaryTable, TreeOfDataRowsByLevel) {
    Zagniezdzone z;
    TWermatTabela t;
    t.Buduj(z.k);
    ASSERT_EQ(t.GetCountDrzewa(), 5);  // 1, 2, 3, the total, the net
    TWierszTabeli* g1 = t.GetWierszDrzewa(1);
    EXPECT_EQ(g1->Symbol, "1");
    ASSERT_EQ(g1->GetCount(), 2);
    EXPECT_EQ(g1->GetWiersz(1)->Symbol, "1.xx");
    EXPECT_EQ(g1->GetWiersz(1)->GetCount(), 0);
    TWierszTabeli* g11 = g1->GetWiersz(2);
    ASSERT_EQ(g11->GetCount(), 1);
    EXPECT_EQ(g11->GetWiersz(1)->Symbol, "1.1.1");
    EXPECT_EQ(t.GetWierszDrzewa(2)->GetCount(), 0);
    EXPECT_EQ(t.GetWierszDrzewa(3)->GetWiersz(1)->GetWiersz(1)->Symbol, "3.1.1");
    EXPECT_EQ(t.GetWierszDrzewa(4)->Symbol, " ");
    EXPECT_THROW(g1->GetWiersz(3), EListError);
    EXPECT_THROW(t.GetWierszDrzewa(6), EListError);
    EXPECT_THROW(t.GetWiersz(0), EListError);

    t.DodajKwote("", "x", 1);
    EXPECT_EQ(t.GetCountDrzewa(), 5);
    t.Clear();
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_EQ(t.GetCountDrzewa(), 0);
}

// Bill-of-quantities mode: group rows are texts at their levels, no gaps between top
// groups, the small gaps stay; the table ends with a gap and a strong rule, no amounts.
TEST(SummaryTable, BillOfQuantitiesShowsTextsOnly) {
    Zagniezdzone z;
    z.k.setTrybPrzedmiar(true);
    z.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    z.Policz();
    TWermatTabela t;
    t.Buduj(z.k);
    const std::vector<std::string> oczekiwane = {
        "1|G1|||||||", "-1", "1.1|G1|||||||@1", "1.1.1|G1|||||||@2", "2|G2|||||||", "-1", "-1",
        "3|G3|||||||", "-1", "3.1|G1|||||||@1", "3.1.1|G1|||||||@2", "-0",          "-2",
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
    EXPECT_EQ(t.GetWiersz(1)->Zakres, TWierszTabeli::kZakresBrak);
}

// The switches over one estimate with an ordinary item (R 60, M 30, S 10: 100), a works-
// price item (33.33) and a labour surcharge of 10 % (R 6). Option 12 splits the works
// price by the shares 0.6/0.3/0.1 into R 20, M 10, S 3.33; the group's all-items record is
// then R 80, M 40, S 13.33: 133.33.
struct ZCenaRobot : Kosztorys {
    ZCenaRobot() : Kosztorys(TWermat2::kOfertowy) {
        k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
        TPozycja* a = Pozycja(1);
        Uzyj(a, kTypRobocizna, 1, 60);
        Uzyj(a, kTypMaterial, 1, 30);
        Uzyj(a, kTypSprzet, 1, 10, 0, 0, "148");
        Pozycja(1)->getCena().setCenaWlasna(33.33L);
        k.JednOdnies().setSJM("050");
        k.JednOdnies().setIlosc(8);
    }
    std::vector<std::string> Tabela(std::initializer_list<int> opcje) {
        for (int n : {10, 11, 12, 13, 15}) k.ParamWydruku().setOpcja(n, false);
        for (int n : opcje) k.ParamWydruku().setOpcja(n, true);
        k.fPoliczony = false;
        Policz();
        t.Buduj(k);
        return Wiersze(t);
    }
    TWermatTabela t;
};

TEST(SummaryTable, WorksPricesAndPercentageSplitByOptions) {
    ZCenaRobot z;
    // Plain: the works price in its own total-only rows under the group and the total.
    std::vector<std::string> w = z.Tabela({});
    EXPECT_EQ(w[0], "1|G1|60,00|30,00|0,00|10,00|0,00|0,00|100,00");
    EXPECT_EQ(w[1], "   |dopłata do rob.|6,00||||0,00|0,00|6,00"_cp);
    EXPECT_EQ(w[2], "   |ceny robót|||||||33,33"_cp);
    EXPECT_EQ(w[5], " |O G Ó Ł E M|60,00|30,00|0,00|10,00|0,00|0,00|100,00"_cp);
    EXPECT_EQ(w[6], " |dopłata do rob.    10,0 %|6,00||||0,00|0,00|6,00"_cp);
    EXPECT_EQ(w[7], " |ceny robót|||||||33,33"_cp);
    EXPECT_EQ(w[10], "|O G Ó Ł E M   N E T T O|||||||139,33#2"_cp);
    EXPECT_EQ(w.size(), 12u);

    // Option 12: the bracketed split under the group, the total of all items, a footnote.
    w = z.Tabela({12});
    EXPECT_EQ(w[2], "   |ceny robót|20,00|10,00|0,00|3,33|0,00|0,00|33,33"_cp);
    EXPECT_TRUE(z.t.GetWiersz(3)->Nawias);
    EXPECT_EQ(w[5], " |O G Ó Ł E M|80,00|40,00|0,00|13,33|0,00|0,00|133,33"_cp);
    EXPECT_EQ(w[7], "-0");  // no works-price row under the total
    ASSERT_EQ(w.size(), 13u);
    EXPECT_EQ(w[11], "-0");
    EXPECT_EQ(w[12].substr(0, 6), "|  * -");

    // Option 13: a share row after the labour surcharge; its total shows 100 %.
    w = z.Tabela({13});
    EXPECT_EQ(w[7], " ||60,0 %|30,0 %|0,0 %|10,0 %|0,0 %|0,0 %|100,0 %");
    EXPECT_TRUE(z.t.GetWiersz(8)->Procentowy);

    // Option 11: a small gap and a text row before each group's values.
    w = z.Tabela({11});
    EXPECT_EQ(w[0], "-1");
    EXPECT_EQ(w[1], "1|G1|||||||");
    EXPECT_EQ(w[2], "||60,00|30,00|0,00|10,00|0,00|0,00|100,00");
}

// Option 10: every group and total row shows the total of all items only, the works-price
// rows are left out, the labour surcharge rows show the total only; with option 15 the
// group and the total carry the reference units and indicators (139.33 / 8 m2 = 17.42).
// Options 11 to 13 read as off meanwhile.
TEST(SummaryTable, TotalsOnlyWithIndicators) {
    ZCenaRobot z;
    std::vector<std::string> w = z.Tabela({10, 11, 12, 13, 15});
    const std::vector<std::string> oczekiwane = {
        "1|G1|||||||133,33"_cp,
        "   |dopłata do rob.|||||||6,00"_cp,
        "-2"_cp,
        "-0"_cp,
        " |O G Ó Ł E M|||||||133,33"_cp,
        " |dopłata do rob.    10,0 %|||||||6,00"_cp,
        "-0"_cp,
        "-2"_cp,
        "|O G Ó Ł E M   N E T T O|||||||139,33#2"_cp,
        "-2"_cp,
    };
    EXPECT_EQ(w, oczekiwane);
    const TWierszTabeli& razem = *z.t.GetWiersz(5);
    EXPECT_EQ(razem.JM, z.k.JednOdnies().getNazwaJM());
    EXPECT_FALSE(razem.JM.empty());
    EXPECT_EQ(razem.TekstIlosc(), "8,000");
    EXPECT_EQ(razem.TekstWskaznik(), "16,67");  // 133.33 / 8: the row's own total
    const TWierszTabeli& grupa = *z.t.GetWiersz(1);
    EXPECT_EQ(grupa.JM, razem.JM);  // the group inherits the estimate's units
    EXPECT_EQ(grupa.TekstIlosc(), "8,000");
    EXPECT_EQ(grupa.TekstWskaznik(), "16,67");
}

// Every field of every row, the amounts to the bit, and each row's children in the tree.
std::vector<std::string> Pelne(TWermatTabela& t) {
    std::vector<std::string> wynik;
    t.GetCountDrzewa();
    for (int i = 1; i <= t.GetCount(); ++i) {
        const TWierszTabeli& w = *t.GetWiersz(i);
        std::string s = std::to_string(w.Rodzaj) + "|" + w.Symbol + "|" + w.Kod + "|" + w.Nazwa + "|" + w.JM;
        char liczby[160];
        for (int k = 0; k < TWartosci::kPola; ++k) {
            std::snprintf(liczby, sizeof liczby, "|%La%c", w.Wartosci.Kwota(k),
                          w.Wartosci.Przekroczenia[k] ? '!' : ' ');
            s += liczby;
        }
        std::snprintf(liczby, sizeof liczby, "|%a|%La|%La|%d|%d|%d|%d|%d|%d", static_cast<double>(w.Stawka), w.Ilosc,
                      w.Wskaznik, w.Zakres, w.Procentowy, w.Nawias, w.Styl, w.Poziom, w.GetCount());
        wynik.push_back(s + liczby);
    }
    return wynik;
}

// A table built again (the window rebuilds it after every change) is the table a new one
// gives: under each set of switches in turn, after the estimate changed, and for a smaller
// estimate after a larger one.
TEST(SummaryTable, RebuiltTableEqualsANewOne) {
    ZCenaRobot z;
    Zagniezdzone zag;
    TWermatTabela t;
    auto sprawdz = [&](TWermat2& k, const char* przypadek) {
        t.Buduj(k);
        TWermatTabela nowa;
        nowa.Buduj(k);
        EXPECT_EQ(Pelne(t), Pelne(nowa)) << przypadek;
    };
    auto opcje = [&](const std::vector<int>& wlaczone) {
        for (int n : {10, 11, 12, 13, 15}) z.k.ParamWydruku().setOpcja(n, false);
        for (int n : wlaczone) z.k.ParamWydruku().setOpcja(n, true);
    };
    sprawdz(zag.k, "nested groups");
    // Vectors, not nested initializer lists: the arrays behind those end with the pair that
    // holds them, before the loop reads them.
    for (const auto& [wlaczone, przypadek] :
         {std::pair{std::vector<int>{10, 15}, "totals with indicators"},
          std::pair{std::vector<int>{12, 13}, "bracketed split and shares"},
          std::pair{std::vector<int>{11}, "texts before values"}, std::pair{std::vector<int>{}, "plain"}}) {
        opcje(wlaczone);
        z.k.fPoliczony = false;
        z.Policz();
        sprawdz(z.k, przypadek);
    }
    z.Uzyj(z.Pozycja(1), kTypRobocizna, 1, 1e12L);  // past the columns' digits
    z.k.fPoliczony = false;
    z.Policz();
    sprawdz(z.k, "changed amounts");
    sprawdz(zag.k, "nested groups again");
    z.k.setTrybPrzedmiar(true);
    sprawdz(z.k, "bill of quantities");
}

// Column texts: overflow marks, shares, rates, indicators without a unit.
TEST(SummaryTable, ColumnTexts) {
    TWermatTabela t;
    TWierszTabeli* w = t.DodajKwote("", "", 1e9L);
    EXPECT_EQ(w->TekstOgolem(), "\x01### ### ###,##");
    EXPECT_EQ(t.DodajKwote("", "", 999999999.99L)->TekstOgolem(), "999 999 999,99");

    TWartosci x;
    x.Robocizna = 123456789;
    x.Przekroczenia[0] = true;
    x.Material = 1e9L;
    x.Przekroczenia[1] = true;
    x.Ogolem = 1234.5L;
    w = t.DodajWartosci("", "", x);
    EXPECT_EQ(w->TekstR(), "\x01########,##");
    EXPECT_EQ(w->TekstM(), "\x01#########,##");
    EXPECT_EQ(w->TekstT(), "0,00");
    EXPECT_EQ(w->TekstOgolem(), "1 234,50");
    // Ranges: 1 keeps R, Ko, Z and the total; 2 the total; 3 nothing.
    const struct {
        std::uint8_t zakres;
        bool r, m, ko, og;
    } zakresy[] = {{0, true, true, true, true},
                   {1, true, false, true, true},
                   {2, false, false, false, true},
                   {3, false, false, false, false}};
    for (const auto& z : zakresy) {
        w->Zakres = z.zakres;
        SCOPED_TRACE(z.zakres);
        EXPECT_EQ(!w->TekstR().empty(), z.r);
        EXPECT_EQ(!w->TekstM().empty(), z.m);
        EXPECT_EQ(!w->TekstS().empty(), z.m);
        EXPECT_EQ(!w->TekstKo().empty(), z.ko);
        EXPECT_EQ(!w->TekstZ().empty(), z.ko);
        EXPECT_EQ(!w->TekstOgolem().empty(), z.og);
    }
    // A share row shows percentages whatever its range.
    x.Zeruj();
    x.Robocizna = 0.2534L;
    w = t.DodajWartosci("", "", x);
    w->Procentowy = true;
    w->Zakres = 3;
    EXPECT_EQ(w->TekstR(), "25,3 %");
    EXPECT_EQ(w->TekstOgolem(), "100,0 %");

    EXPECT_EQ(w->TekstProcent(), "");
    w->Stawka = 0.23f;
    EXPECT_EQ(w->TekstProcent(), "  23,0 %");
    w->Ilosc = 12.5L;
    w->Wskaznik = 3;
    EXPECT_EQ(w->TekstIlosc(), "");
    EXPECT_EQ(w->TekstWskaznik(), "");
    w->JM = "m2";
    EXPECT_EQ(w->TekstIlosc(), "12,500");
    EXPECT_EQ(w->TekstWskaznik(), "3,00");

    EXPECT_TRUE(t.DodajKwote("", EtykietyTabeli::MatInw(), 1)->JestMatInw());
    EXPECT_FALSE(t.DodajKwote("", ZKoduWewn(EtykietyTabeli::MatInw()), 1)->JestMatInw());
}

// The labels keep the widths the printouts align them by; a group without a name shows
// its placeholder without the missing-entry marker.
TEST(SummaryTable, LabelWidthsAndMissingGroupName) {
    namespace E = EtykietyTabeli;
    const struct {
        const std::string& etykieta;
        size_t dlugosc;
    } etykiety[] = {{E::Ogolem(), 11},        {E::DoplataR(), 15},       {E::KosztyPosrednie(), 16}, {E::Doplata(), 8},
                    {E::DoplatyOpusty(), 16}, {E::RazemKosztorys(), 31}, {E::MatInw(), 37},          {E::Opust(), 6}};
    for (const auto& e : etykiety) EXPECT_EQ(e.etykieta.size(), e.dlugosc) << ZKoduWewn(e.etykieta);
    EXPECT_EQ(E::Netto(), E::Ogolem() + "   N E T T O");
    EXPECT_EQ(E::Brutto(), E::Ogolem() + "   Z   P O D A T K I E M   V A T");
    EXPECT_EQ(E::Przypis().substr(0, 6), "  * - ");

    Kosztorys d;
    d.g->setNazwa("");
    d.Policz();
    TWermatTabela t;
    t.Buduj(d.k);
    EXPECT_EQ(t.GetWiersz(1)->Nazwa, "BRAK NAZWY GRUPY");
}

// ---- The summary over estimates.

// Estimate A: labour 100, material 40, labour surcharge 10 % (10): net 150, VAT 23 %
// (34.50), and an investor's material of 25 outside the net.
// Estimate B: labour 200 and a lump sum of indirect costs 50, VAT 8 % (20).
struct Zestawienie : ::testing::Test {
    Kosztorys a{TWermat2::kOfertowy}, b{TWermat2::kOfertowy};
    TWermatTabela t;
    void SetUp() override {
        a.k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Łazienka"_cp);
        a.k.Nazwy().setCPVsymbol("45000000-7");
        a.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
        a.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        TPozycja* p = a.Pozycja(1);
        a.Uzyj(p, kTypRobocizna, 1, 100);
        a.Uzyj(p, kTypMaterial, 1, 40);
        a.Uzyj(p, kTypMaterial, 1, 25, 3);
        a.k.JednOdnies().setSJM("050");
        a.k.JednOdnies().setIlosc(4);
        b.k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Garaż"_cp);
        b.k.PoziomyCenT().KwotaKosztow = 50;
        b.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaVAT, 0.08L);
        b.Uzyj(b.Pozycja(1), kTypRobocizna, 1, 200);
        a.Policz();
        b.Policz();
    }
};

TEST_F(Zestawienie, NetTotalsInSectionsWithIndicatorsAndVat) {
    ASSERT_NEAR(static_cast<double>(a.k.Wartosci().WartoscKosztNetto), 150, 1e-9);
    ASSERT_NEAR(static_cast<double>(a.k.Wartosci().WartoscMatInw), 25, 1e-9);
    t.Rozpocznij(false, true, true);
    t.DodajSekcje("S1", NaKodWewn("Budynek główny"_cp));
    t.DodajKosztorys(a.k);
    t.DodajSekcje("", "");
    t.DodajKosztorys(b.k);
    t.Zakoncz();
    const std::vector<std::string> oczekiwane = {
        "-1"_cp,
        "S1|Budynek główny|||||||150,00"_cp,
        "-3"_cp,
        "|Łazienka|||||||150,00@1"_cp,
        " |M a t e r i a ł y   i n w e s t o r a|||||||25,00@1#4"_cp,
        " |P o d a t e k   V A T    23,0 %|||||||34,50@1#3"_cp,
        "-0"_cp,
        "-1"_cp,
        "|Garaż|||||||250,00"_cp,
        " |P o d a t e k   V A T    8,0 %|||||||20,00#3"_cp,
        "-0"_cp,
        "-2"_cp,
        "|O G Ó Ł E M|||||||400,00#2"_cp,
        "|P o d a t e k   V A T|||||||54,50#3"_cp,
        "|O G Ó Ł E M   Z   P O D A T K I E M   V A T|||||||454,50#2"_cp,
        "-2"_cp,
        "|M a t e r i a ł y   i n w e s t o r a|||||||25,00#4"_cp,
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
    const TWierszTabeli& r = *t.GetWiersz(4);
    EXPECT_EQ(r.Kod, "45000000-7");
    EXPECT_EQ(r.TekstIlosc(), "4,000");
    EXPECT_EQ(r.TekstWskaznik(), "37,50");
    EXPECT_TRUE(t.GetWiersz(5)->JestMatInw());
    EXPECT_TRUE(t.GetWiersz(9)->JM.empty());
    EXPECT_KW(t.SumaBrutto, 454.5L);
}

// At rounding level 4 the estimate's components keep their grosze while its total and the
// summary's sums go to whole units; without VAT the final label is the net label.
TEST(SummaryTableRounding, DetailedSumsRoundToWholeUnitsAtLevelFour) {
    PoziomZaokr poziom(4);
    Kosztorys c(TWermat2::kOfertowy);
    c.Uzyj(c.Pozycja(1), kTypRobocizna, 1, 100.4L);
    c.Policz();
    TWermatTabela t;
    t.Rozpocznij(true, false, false);
    t.DodajKosztorys(c.k);
    t.Zakoncz();
    const std::vector<std::string> oczekiwane = {
        "||100,40|0,00|0,00|0,00|0,00|0,00|100,00"_cp,
        "-0"_cp,
        "-2"_cp,
        "|O G Ó Ł E M   N E T T O|100,00|0,00|0,00|0,00|0,00|0,00|100,00#2"_cp,
        "-2"_cp,
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
    EXPECT_KW(t.SumaNetto, 100);
}

// In detail, no extra amounts: each estimate with its components (labour surcharge
// included), and a single final row labelled T carrying the component sums.
TEST_F(Zestawienie, DetailedWithoutExtrasEndsInOneComponentRow) {
    t.Rozpocznij(true, true, false);
    t.DodajKosztorys(a.k);
    t.Zakoncz();
    const std::vector<std::string> oczekiwane = {
        "|Łazienka|110,00|40,00|0,00|0,00|0,00|0,00|150,00"_cp,
        " |M a t e r i a ł y   i n w e s t o r a|||||||25,00#4"_cp,
        "-0"_cp,
        "-2"_cp,
        "|O G Ó Ł E M   N E T T O|110,00|40,00|0,00|0,00|0,00|0,00|150,00#2"_cp,
        "-2"_cp,
        "|M a t e r i a ł y   i n w e s t o r a|||||||25,00#4"_cp,
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
    EXPECT_KW(t.SumaNetto, 150);
}

// In detail with a lump sum: the estimate's extras under it with its own total, and the
// final part lists the component total, each extra sum, then the net after a rule.
TEST_F(Zestawienie, DetailedWithExtrasListsEachSum) {
    t.Rozpocznij(true, false, true);
    t.DodajKosztorys(a.k);
    t.DodajKosztorys(b.k);
    t.Zakoncz();
    const std::vector<std::string> oczekiwane = {
        "|Łazienka|110,00|40,00|0,00|0,00|0,00|0,00|150,00"_cp,
        " |M a t e r i a ł y   i n w e s t o r a|||||||25,00#4"_cp,
        " |P o d a t e k   V A T    23,0 %|||||||34,50#3"_cp,
        "-0"_cp,
        "|Garaż|200,00|0,00|0,00|0,00|0,00|0,00|200,00"_cp,
        "  |koszty pośrednie|||||||50,00"_cp,
        "-3"_cp,
        " |O g ó ł e m   k o s z t o r y s|||||||250,00"_cp,
        " |P o d a t e k   V A T    8,0 %|||||||20,00#3"_cp,
        "-0"_cp,
        "-2"_cp,
        "|O G Ó Ł E M|310,00|40,00|0,00|0,00|0,00|0,00|350,00#2"_cp,
        "|koszty pośrednie|||||||50,00#2"_cp,
        "-2"_cp,
        "|O G Ó Ł E M|||||||400,00#2"_cp,
        "|P o d a t e k   V A T|||||||54,50#3"_cp,
        "|O G Ó Ł E M   Z   P O D A T K I E M   V A T|||||||454,50#2"_cp,
        "-2"_cp,
        "|M a t e r i a ł y   i n w e s t o r a|||||||25,00#4"_cp,
    };
    EXPECT_EQ(Wiersze(t), oczekiwane);
}

}  // namespace
