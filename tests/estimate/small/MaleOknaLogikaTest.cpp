// The logic behind the estimate window's small dialogs: the error list's lines, the own
// price-list question and item renumbering.
#include "estimate/dialogs/small/KosztOpcje.h"
#include "estimate/dialogs/small/KosztPokazLinie.h"
#include "estimate/dialogs/small/KosztPop.h"
#include "estimate/dialogs/small/KosztPrzenum.h"
#include "estimate/dialogs/small/KosztTES.h"
#include "estimate/KosztWlasne.h"
#include "estimate/dialogs/small/KosztWzorzec.h"

#include "core/Exceptions.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Tabela.h"
#include "net/net_Store.h"
#include "support/CalculationFixture.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lurax {
namespace {

TEST(ListaBledow, TabsAlignTheTextAfterThemAndLinesWithoutTabsStay) {
    std::vector<std::string> linie = {"a\tx", "abc\ty", "bez"};
    // The widest text before a tab sets the column: "abc" has three characters, so "a" gets two
    // spaces and "abc" none. No gap is added between the columns, which gives "abcy".
    WyrownajTabulatory(linie);
    EXPECT_EQ(linie, (std::vector<std::string>{"a  x", "abcy", "bez"}));

    // A second tab in a line is aligned in a later round, against the other second tabs.
    std::vector<std::string> dwa = {"a\tb\tc", "aaa\tb\tc", "aa\tbbbb\tc"};
    // The first round pads to three and gives "a  b", "aaab" and "aa bbbb", each with one tab
    // left. In the second round the widest is "aa bbbb" with seven characters, so the other two,
    // four characters long, get three spaces before "c".
    WyrownajTabulatory(dwa);
    EXPECT_EQ(dwa, (std::vector<std::string>{"a  b   c", "aaab   c", "aa bbbbc"}));
}

TEST(ListaBledow, HeightKeepsThreeLinesAtLeast) {
    // The height is the number of lines, but at least three, times the line height, plus a fixed
    // 88. With 16 per line that is 136 for none or one and 248 for ten.
    EXPECT_EQ(WysokoscListy(0, 16), 3 * 16 + 88);
    EXPECT_EQ(WysokoscListy(1, 16), 3 * 16 + 88);
    EXPECT_EQ(WysokoscListy(10, 16), 10 * 16 + 88);
}

// The code is not itself a scale: 2, 3 and 6 are red while 4 between them is not. A change must
// therefore look at single codes, not at a threshold.
TEST(ListaBledow, RedLinesAreThoseAboveHintSeverity) {
    struct {
        std::uint8_t kod;
        bool czerwona;
    } przypadki[] = {
        {2, true}, {3, true}, {7, true},  {13, true}, {23, true},  {25, true},
        {6, true}, {8, true}, {1, false}, {4, false}, {99, false},
    };
    // The code is cast to int for the failure message, as an 8-bit value would be printed as a
    // character.
    for (const auto& p : przypadki) EXPECT_EQ(LiniaCzerwona(p.kod), p.czerwona) << int(p.kod);
}

TEST(ListaBledow, ShowPostsTheModesMessage) {
    // Occurrences are passed counted from one, so index 2 becomes 3, while a price error's index
    // goes through unchanged, 4 staying 4.
    const TKomunikatPokaz w = KomunikatPokaz(kPokazWystapienia, 2);  // the third line
    EXPECT_EQ(w.Msg, kMsgPokazWystapienie);
    EXPECT_EQ(w.Parametr, 3);
    const TKomunikatPokaz c = KomunikatPokaz(kPokazBledyCen, 4);
    EXPECT_EQ(c.Msg, kMsgPokazBladCeny);
    EXPECT_EQ(c.Parametr, 4);
    EXPECT_EQ(KomunikatPokaz(kPokazBledyKosztorysu, 0).Msg, kMsgPokazBlad);
    // This mode has no message; 0 stands for nothing to post.
    EXPECT_EQ(KomunikatPokaz(kPokazBledyKosztorysow, 0).Msg, 0u);
}

// The state of the question is static and shared by all tests, so each step sets it to "yes" again
// to show that the setter alone turns the question off.
TEST(CennikWlasny, EverySetterStopsTheQuestion) {
    bool zapytano = false;
    const auto pokaz = [&] {
        zapytano = true;
        return true;
    };
    TKosztWlasne::StanPytania = TKosztWlasne::kTak;
    // Even asking for own prices to be saved turns the question off, and CzyZapisCen still says no
    // at the end.
    TKosztWlasne::UstawZapisCenWlasnych(true);
    EXPECT_FALSE(TKosztWlasne::Zapytaj(pokaz));
    TKosztWlasne::StanPytania = TKosztWlasne::kTak;
    TKosztWlasne::UstawZapisCen();
    EXPECT_FALSE(TKosztWlasne::Zapytaj(pokaz));
    EXPECT_FALSE(zapytano);
    EXPECT_FALSE(TKosztWlasne::CzyZapisCen());

    // Asked only when a test puts the state on "yes"; a question left without an answer is "no".
    TKosztWlasne::StanPytania = TKosztWlasne::kTak;
    EXPECT_TRUE(TKosztWlasne::Zapytaj(pokaz));
    // The abort is caught inside Zapytaj and counts as a refusal. The lambda needs its return type
    // written out, since a body that only throws would give void.
    EXPECT_FALSE(TKosztWlasne::Zapytaj([]() -> bool { throw EAbort(); }));
    // Leaves the shared state with the question off for the tests that follow.
    TKosztWlasne::UstawZapisCen();
}

// The Polish noun has three forms: "pozycja" for 1, "pozycje" for numbers ending in 2 to 4,
// "pozycji" for the rest. The teens are the exception, so 22 takes "pozycje" but 12 takes
// "pozycji". The case 112 shows that the last two digits decide, not the whole number.
TEST(KopieZapasowe, LinesNameTheItemCountAndKeepTheirNumbers) {
    struct {
        std::int32_t ilosc;
        const char* linia;
    } przypadki[] = {
        {1, "3. 2026-01-02 (1 pozycja)"},     {2, "3. 2026-01-02 (2 pozycje)"},   {5, "3. 2026-01-02 (5 pozycji)"},
        {12, "3. 2026-01-02 (12 pozycji)"},   {22, "3. 2026-01-02 (22 pozycje)"}, {25, "3. 2026-01-02 (25 pozycji)"},
        {112, "3. 2026-01-02 (112 pozycji)"},
    };
    for (const auto& p : przypadki) {
        TNetLurFileObj k;
        k.Numer = 3;
        k.Data = "2026-01-02";
        k.IloscPozycji = p.ilosc;
        EXPECT_EQ(TekstKopii(k), p.linia);
    }

    // A copy numbered 0 is left out, and so is one whose item count was never set. A count set to
    // 0 is a real value and stays, so an unset count must not be treated as zero.
    TNetLurFileObj zero, bezIlosci, dobra;
    zero.Numer = 0;
    zero.IloscPozycji = 4;
    bezIlosci.Numer = 2;
    dobra.Numer = 17;
    dobra.IloscPozycji = 0;
    const std::vector<TLiniaKopii> linie = LinieKopii({&zero, &bezIlosci, &dobra});
    ASSERT_EQ(linie.size(), 1u);
    // The line keeps the copy's own number and is not numbered again by its place in the list.
    EXPECT_EQ(linie[0].Numer, 17);
}

TEST(WkopiowaneGrupy, RepeatedSymbolsAreMarkedAndLiftingSubgroupsMarksThemAtOnce) {
    testing::Kosztorys d;  // group "1"
    TGrupa* w1 = d.Grupa("2");
    TGrupa* w2 = d.Grupa("3");
    d.Grupa("01", w1);
    d.Grupa("02", w1);
    d.Grupa("01", w2);
    // The two groups "01" have different parents, so they do not clash: full symbols are compared,
    // not the last part alone.
    EXPECT_EQ(PowtorzoneSymbole(d.k), (std::vector<bool>{false, false, false, false, false, false}));
    // The column takes 31 without subgroups and 21 more when there are some, which is why only 31
    // is left after the lifting below.
    EXPECT_EQ(SzerokoscSymboli(d.k), 21 + 31);
    d.g->setSymbol("2");
    // Now two top groups are both "2" and both are marked, not only the later one. Their subgroups
    // are not marked, as "01" and "02" still differ.
    EXPECT_EQ(PowtorzoneSymbole(d.k), (std::vector<bool>{true, true, false, false, false, false}));
    d.g->setSymbol("1");

    UsunPodzialKosztorysow(d.k);
    // Level 0 means that no update block was left open by the operation.
    EXPECT_EQ(d.k.PoziomAktualizacji(), 0);
    EXPECT_FALSE(SaPodgrupy(d.k));
    EXPECT_EQ(SzerokoscSymboli(d.k), 31);
    std::vector<std::string> symbole;
    for (int i = 1; i <= d.k.Grupy().GetCount(); ++i) symbole.push_back(d.k.Grupy().Grupa(i)->getSymbolPelny());
    std::vector<bool> oczekiwane;
    // The expected marks are counted from the symbols themselves, so the test does not depend on
    // the order the groups end up in.
    for (const std::string& s : symbole) oczekiwane.push_back(std::count(symbole.begin(), symbole.end(), s) > 1);
    EXPECT_EQ(PowtorzoneSymbole(d.k), oczekiwane);
    EXPECT_EQ(std::count(symbole.begin(), symbole.end(), "01"), 2);
}

TEST(WkopiowaneGrupy, TheLastGroupWithItsDescendantsStays) {
    testing::Kosztorys d;
    // There are two groups, but removing the outer one would take its subgroup along and leave
    // none, so it is refused. What counts is what would remain, not how many there are now.
    TGrupa* pod = d.Grupa("01", d.g);
    try {
        UsunGrupeWzorca(d.k, *d.g);
        // Reached only if no exception came, which would otherwise let the test pass unnoticed.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "To jest już ostatnia grupa !"_cp);
    }
    // The refusal comes before anything is removed. The subgroup alone may go, because its parent
    // stays.
    EXPECT_EQ(d.k.Grupy().GetCount(), 2);
    UsunGrupeWzorca(d.k, *pod);
    EXPECT_EQ(d.k.Grupy().GetCount(), 1);
}

// The options object works on its own copy of the state: Ustaw changes that copy and Zastosuj
// returns it. In the rows "B1" is on and "B0" is off.
TEST(OpcjeKosztorysu, RowsShowTheStateAndOnlyApplyingChangesIt) {
    TStanOpcji stan;
    stan.IgnorujBledy = true;
    TOpcjeKosztorysu o(stan);
    EXPECT_FALSE(o.MoznaWybrac(TOpcjeKosztorysu::kNaglowek));
    EXPECT_EQ(o.Wiersz(TOpcjeKosztorysu::kRozwijanie).Wartosc, "B0");
    EXPECT_EQ(o.Wiersz(TOpcjeKosztorysu::kPodsumowania).Wartosc, "B1");
    EXPECT_EQ(o.Wiersz(TOpcjeKosztorysu::kListyBledow).Wartosc, "B0");  // the inverse of the switch
    EXPECT_EQ(o.Wiersz(TOpcjeKosztorysu::kCenyWlasne).Wartosc, "B0");

    o.Ustaw(TOpcjeKosztorysu::kListyBledow, true);
    o.Ustaw(TOpcjeKosztorysu::kRozwijanie, true);
    o.Ustaw(TOpcjeKosztorysu::kCenyWlasne, true);
    // The heading is not an option, so setting it has no effect and its value stays empty.
    o.Ustaw(TOpcjeKosztorysu::kNaglowek, true);
    EXPECT_TRUE(o.Wiersz(TOpcjeKosztorysu::kNaglowek).Wartosc.empty());
    // Cancel is simply not applying: the state given stays as it was.
    EXPECT_TRUE(stan.IgnorujBledy);

    // Put on "yes" so that the check below proves applying switches the question to "never", even
    // though the row was set on.
    TKosztWlasne::StanPytania = TKosztWlasne::kTak;
    const TStanOpcji nowy = o.Zastosuj();
    // Error lists switched on mean errors are not ignored, so the flag turns from true to false.
    // The item totals were not touched and keep their default, on.
    EXPECT_FALSE(nowy.IgnorujBledy);
    EXPECT_TRUE(nowy.ModZawartPozycji);
    EXPECT_TRUE(nowy.PodsumowaniaPozI);
    EXPECT_EQ(TKosztWlasne::StanPytania, TKosztWlasne::kNigdy);
    // Own prices stay off: the row opens "NIE" again.
    EXPECT_EQ(TOpcjeKosztorysu(nowy).Wiersz(TOpcjeKosztorysu::kCenyWlasne).Wartosc, "B0");
}

TEST(WkopiowaneGrupy, TotalsAfterDeletingAGroupEqualAFreshCalculation) {
    testing::Kosztorys d;
    TGrupa* g2 = testing::ZbudujTradycyjny(d).second;
    // Calculated before the deletion as well, so that there are totals which the removed group
    // could leave behind.
    d.Policz();
    UsunGrupeWzorca(d.k, *g2);
    const TWartosciKosztorys& po = d.Policz();

    TPamiecKontenera m;
    d.k.ZapiszStrumien(m);
    // Writing leaves the position at the end, so it must go back to the start before reading.
    m.SetPosition(0);
    TWermat2 swiezy;
    swiezy.WczytajStrumien(m);
    swiezy.Przelicz();
    EXPECT_EQ(swiezy.Grupy().GetCount(), 1);
    EXPECT_KW(po.WartoscKosztNetto, swiezy.Wartosci().WartoscKosztNetto);
    EXPECT_KW(po.WartoscKosztBrutto, swiezy.Wartosci().WartoscKosztBrutto);
    // Two zero totals would also be equal; this makes sure there was something to compare.
    EXPECT_GT(po.WartoscKosztNetto, 0);
}

// The column appears for the traditional and tender types, but not for their variants without
// purchase costs, nor for the investor type.
TEST(TabelaElementow, PurchaseCostsShowOnlyOnSideTWithThem) {
    struct {
        std::uint8_t typ;
        bool kz;
    } przypadki[] = {
        {TWermat2::kTradycyjny, true},       {TWermat2::kOfertowy, true},       {TWermat2::kInwestorski, false},
        {TWermat2::kTradycyjnyBezKZ, false}, {TWermat2::kOfertowyBezKZ, false},
    };
    for (const auto& p : przypadki) {
        TWermat2 k;
        k.setTypKosztorysu(p.typ);
        EXPECT_EQ(KolumnaKosztowZakupu(k), p.kz) << int(p.typ);
    }
}

TEST(TabelaElementow, BuiltWithoutTouchingThePrintParametersAndSelectsTheGroup) {
    testing::Kosztorys d;
    testing::ZbudujTradycyjny(d);
    d.Policz();
    TParamWydruku& p = d.k.ParamWydruku();
    // The two options get opposite values, so building the table cannot force both to one value
    // and go unnoticed.
    p.setOpcja(10, true);
    p.setOpcja(14, false);
    const auto t = TabelaTES(d.k);
    EXPECT_TRUE(p.getOpcja(10));
    EXPECT_FALSE(p.getOpcja(14));
    const int w = WierszSymbolu(*t, "2");
    ASSERT_GT(w, 0);
    EXPECT_EQ(t->GetWiersz(w)->Symbol, "2");
    // An unknown symbol gives the first row with data, so there is still a row to select; it
    // cannot lie below the row of group "2".
    const int pierwszy = WierszSymbolu(*t, "nie ma");
    ASSERT_GT(pierwszy, 0);
    EXPECT_EQ(t->GetWiersz(pierwszy)->Rodzaj, TWierszTabeli::kDane);
    EXPECT_LE(pierwszy, w);
    EXPECT_EQ(WysokoscWierszaTES(TWierszTabeli::kLinia), 0);
    EXPECT_EQ(WysokoscWierszaTES(TWierszTabeli::kDane), 20);
    // Level 0 has no colour of its own, marked by -1, and level 7 takes the same colour as level
    // 5.
    EXPECT_EQ(KolorPoziomuTES(0), -1);
    EXPECT_EQ(KolorPoziomuTES(7), KolorPoziomuTES(5));
}

// Two groups of three items, numbered 1 to 6 across both: p[0] to p[2] are in the first group,
// p[3] to p[5] in the second. The estimate must be declared before g2, which is created from it.
struct Przenum : ::testing::Test {
    testing::Kosztorys d;
    TGrupa* g2 = d.Grupa("2");
    std::vector<TPozycja*> p;
    void SetUp() override {
        for (int i = 0; i < 3; ++i) p.push_back(d.Pozycja(1, d.g));
        for (int i = 0; i < 3; ++i) p.push_back(d.Pozycja(1, g2));
        for (int i = 0; i < 6; ++i) p[i]->setNumer(i + 1);
    }
    // Reads the numbers in the order the items lie in the group, so it shows the sorting as well
    // as the numbering. Items are counted from one.
    std::vector<std::int32_t> Numery(TGrupa* g) {
        std::vector<std::int32_t> n;
        for (int i = 1; i <= g->Pozycje().GetCount(); ++i) n.push_back(g->Pozycje().GetItem(i)->Numer());
        return n;
    }
};

TEST_F(Przenum, WholeEstimateRunsOnAcrossGroups) {
    // The last two arguments are the first number and the step. With this scope the item passed
    // does not matter: numbering starts at the first item of the first group and goes 10, 20 up to
    // 60.
    PrzenumerujPozycje(d.k, TZakresPrzenum::Kosztorys, *p[4], 10, 10);
    EXPECT_EQ(Numery(d.g), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(Numery(g2), (std::vector<std::int32_t>{40, 50, 60}));
}

TEST_F(Przenum, GroupScopeLeavesOtherGroups) {
    // Here p[4] only tells which group is meant; the numbering still starts at that group's first
    // item, p[3], which gets 5.
    PrzenumerujPozycje(d.k, TZakresPrzenum::Grupa, *p[4], 5, 1);
    EXPECT_EQ(Numery(g2), (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(Numery(d.g), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(Przenum, FromAnItemResortsTheGroup) {
    p[0]->setNumer(50);
    p[1]->setNumer(60);
    p[2]->setNumer(70);
    // The proposed start is the item's own number when numbering from an item, and 10 for a whole
    // group.
    EXPECT_EQ(StartPrzenumerowania(TZakresPrzenum::Pozycje, *p[1]), 60);
    EXPECT_EQ(StartPrzenumerowania(TZakresPrzenum::Grupa, *p[1]), 10);
    // Items from p[1] on get 1 and 2, while p[0] before it keeps 50. The group is then sorted by
    // number, so p[0] moves from the first place to the last.
    PrzenumerujPozycje(d.k, TZakresPrzenum::Pozycje, *p[1], 1, 1);
    EXPECT_EQ(Numery(d.g), (std::vector<std::int32_t>{1, 2, 50}));
    EXPECT_EQ(d.g->Pozycje().GetItem(1), p[1]);
    EXPECT_EQ(d.g->Pozycje().GetItem(3), p[0]);
}

}  // namespace
}  // namespace lurax
