// The CPV node list without widgets: codes picked out of texts, the path to the starting code
// opened, the search by a phrase, the digits typed and the states of the expand-all button.
#include "estimate/dialogs/title/ListaCPV.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// A small tree in depth-first order: the first number is the depth, and a node's parent is the
// nearest earlier record one level up, so 45111200-0 at depth 4 belongs to 45111000-8 at depth 3.
// The tests load these records with WczytajListe and then call Pokaz with a code or a phrase,
// which settles the rows shown and the node selected. Pokazane and Wybrany read that state back
// for comparison. The expected lists depend on the order and depths here, so a new record can
// change several tests.
std::vector<TRekordCPV> Rekordy() {
    return {{0, "45000000-7", "Roboty budowlane"},
            {1, "45100000-8", "Przygotowanie terenu pod budowę"_cp},
            {2, "45110000-1", "Roboty w zakresie burzenia i rozbiórki"_cp},
            {3, "45111000-8", "Roboty rozbiórkowe i przygotowawcze"_cp},
            {4, "45111100-9", "Roboty w zakresie burzenia"},
            {4, "45111200-0", "Roboty ziemne"},
            {3, "45112000-5", "Usuwanie gleby"},
            {2, "45120000-4", "Próbne wiercenia i wykopy"_cp},
            {1, "45200000-9", "Wznoszenie obiektów"_cp},
            {2, "45210000-2", "Roboty budowlane w zakresie budynków"_cp},
            {3, "45211000-9", "Budynki mieszkalne"},
            {4, "45211100-0", "Roboty budowlane w zakresie domów"_cp},
            {0, "71000000-8", "Usługi architektoniczne"_cp},
            {1, "71200000-0", "Usługi projektowe"_cp}};
}

// Wiersze() holds indexes into Wezly(), so the result follows the rows on display and leaves out
// hidden nodes. The codes are cut to eight digits to drop the check digit.
std::vector<std::string> Pokazane(const TListaCPV& l) {
    std::vector<std::string> kody;
    for (int i : l.Wiersze()) kody.push_back(l.Wezly()[static_cast<std::size_t>(i)].Kod.substr(0, 8));
    return kody;
}

// With nothing selected the result is an empty string, so a comparison fails cleanly where a null
// pointer would crash.
std::string Wybrany(const TListaCPV& l) { return l.WybranyWezel() ? l.WybranyWezel()->Kod : std::string(); }

TEST(KodCPVZTekstu, TakesTheFirstWellFormedCode) {
    // In the third case "23456789-0" would fit the pattern by itself, but the digit before it
    // rules it out. In the sixth the broken "4511-1200-0" is passed over and the search goes on to
    // the next code.
    const struct {
        std::string tekst, kod;
    } przypadki[] = {
        {"45111200-0 i 45210000-2", "45111200-0"},
        {"Roboty (CPV:45233140-2) drogowe", "45233140-2"},
        {"nr 123456789-0", ""},  // nine digits before the dash
        {"45111200 0", ""},      // a blank in place of the dash
        {"45111200-", ""},
        {"4511-1200-0 45112000-5", "45112000-5"},
        {"", ""},
    };
    for (const auto& p : przypadki) EXPECT_EQ(KodCPVZTekstu(p.tekst), p.kod) << p.tekst;
}

TEST(ListaCPV, AnEmptyCodeOpensOnTheConstructionDivisionWithEveryBranchShut) {
    TListaCPV l;
    l.WczytajListe(Rekordy(), "45");
    ASSERT_TRUE(l.Pokaz("45", {}));
    EXPECT_EQ(Wybrany(l), "45000000-7");
    // Depths 0 to 2 of division 45 are shown and the deeper ones hidden, while the other division
    // shows just its top node, without 71200000.
    EXPECT_EQ(Pokazane(l), (std::vector<std::string>{"45000000", "45100000", "45110000", "45120000", "45200000",
                                                     "45210000", "71000000"}));
    EXPECT_EQ(l.StanRozwin(), 1);
}

TEST(ListaCPV, ACategorysCodeOpensOnlyItsPathAndSelectsTheDeepestMatch) {
    TListaCPV l;
    l.WczytajListe(Rekordy(), "45111000-8");
    ASSERT_TRUE(l.Pokaz("45111000-8", {}));
    EXPECT_EQ(Wybrany(l), "45111000-8");
    // Eleven rows: the seven of the shut tree, two categories under the opened 45110000 and two
    // subcategories under the opened 45111000. The branch 45210000 is not on the path and stays
    // shut.
    EXPECT_EQ(Pokazane(l),
              (std::vector<std::string>{"45000000", "45100000", "45110000", "45111000", "45111100", "45111200",
                                        "45112000", "45120000", "45200000", "45210000", "71000000"}));
    // A subcategory's code opens a shut branch on the way to it.
    ASSERT_TRUE(l.Pokaz("45211100-0", {}));
    EXPECT_EQ(Wybrany(l), "45211100-0");
}

TEST(ListaCPV, APhraseShowsOnlyTheNodesWhoseNamesHoldIt) {
    // "BURZENIA" finds names written in lower case, so letter case does not count. A fresh list is
    // loaded for each phrase, which keeps one search from affecting the next.
    const struct {
        std::string fraza;
        std::vector<std::string> kody;
    } przypadki[] = {
        {"ziemne", {"45111200"}},
        {"domów"_cp, {"45211100"}},
        {"BURZENIA", {"45110000", "45111100"}},
        {"roboty budowlane", {"45210000", "45211100"}},  // never the division itself
    };
    for (const auto& p : przypadki) {
        TListaCPV l;
        l.WczytajListe(Rekordy(), "45");
        ASSERT_TRUE(l.Pokaz("45", p.fraza)) << p.fraza;
        EXPECT_EQ(l.Widok(), TListaCPV::kWyszukiwanie);
        EXPECT_EQ(Pokazane(l), p.kody) << p.fraza;
    }
    TListaCPV l;
    l.WczytajListe(Rekordy(), "45");
    EXPECT_FALSE(l.Pokaz("45", "nie ma takiej"));
}

TEST(ListaCPV, TypedDigitsSelectTheFirstCodeThatBeginsWithThemAndStartAgainAfterASecond) {
    TListaCPV l;
    l.WczytajListe(Rekordy(), "45");
    l.Pokaz("45", {});
    // A key joins the digits before it if less than 1000 ms have passed since the last key, and a
    // refused key counts as the last one too. So '7' at 6999 comes 999 ms after the refused '9'
    // and is tried as 4527, although 1099 ms have passed since the accepted '2'. At 7999 the gap
    // is exactly 1000 ms and the typing starts again with "7".
    const struct {
        char cyfra;
        std::int64_t ms;
        bool znaleziony;
        std::string wpisane, wybrany;
    } kroki[] = {
        {'4', 5000, true, "4", "45000000-7"},
        {'5', 5100, true, "45", "45000000-7"},
        {'2', 5900, true, "452", "45200000-9"},
        {'9', 6000, false, "452", "45200000-9"},  // no shown code begins 4529: a beep
        {'7', 6999, false, "452", "45200000-9"},
        {'7', 7999, true, "7", "71000000-8"},  // a second after the last key
    };
    for (const auto& k : kroki) {
        EXPECT_EQ(l.WpiszCyfre(k.cyfra, k.ms), k.znaleziony) << k.cyfra << " at " << k.ms;
        EXPECT_EQ(l.Wpisane(), k.wpisane);
        EXPECT_EQ(Wybrany(l), k.wybrany);
    }
}

TEST(ListaCPV, TheExpandButtonGoesThroughItsFiveStates) {
    TListaCPV l;
    l.WczytajListe(Rekordy(), "45");
    l.Pokaz("45", {});
    // Checks that the node was reached, because the state reported afterwards depends on the depth
    // of the selection.
    auto wybierz = [&](const std::string& kod) {
        l.Pokaz(kod, {});
        ASSERT_EQ(Wybrany(l), kod);
    };
    EXPECT_EQ(l.StanRozwin(), 1);
    wybierz("45110000-1");
    // Opens 45110000-1 while the class 45210000-2 stays shut, which gives the state between none
    // and all.
    l.Przelacz(TListaCPV::kRozwin);
    EXPECT_EQ(l.StanRozwin(), 2);  // some classes open
    l.Rozwin();
    EXPECT_EQ(l.StanRozwin(), 3);  // every class, no category
    EXPECT_EQ(Wybrany(l), "45110000-1");
    wybierz("45111000-8");
    // The same one level down: 45111000-8 is opened and 45211000-9 is not.
    l.Przelacz(TListaCPV::kRozwin);
    EXPECT_EQ(l.StanRozwin(), 4);
    l.Rozwin();
    EXPECT_EQ(l.StanRozwin(), 5);
    EXPECT_EQ(Pokazane(l).size(), 13u);  // all but the other division's group
    // After the last state the button goes round to the first.
    l.Rozwin();
    EXPECT_EQ(l.StanRozwin(), 1);
    // The subcategory chosen before is hidden now: its nearest shown ancestor is chosen and
    // not opened again.
    EXPECT_EQ(Wybrany(l), "45110000-1");
    // Node 2 is 45110000-1, and '+' marks it as a shut branch that can be opened.
    EXPECT_EQ(l.Wezly()[2].Znak, '+');
}

TEST(ListaCPV, BackspaceSelectsTheParent) {
    TListaCPV l;
    l.WczytajListe(Rekordy(), "45111200-0");
    l.Pokaz("45111200-0", {});
    ASSERT_EQ(Wybrany(l), "45111200-0");
    // Goes up one depth at a time: from 4 to 3, then from 3 to 2.
    l.WybierzRodzica();
    EXPECT_EQ(Wybrany(l), "45111000-8");
    l.WybierzRodzica();
    EXPECT_EQ(Wybrany(l), "45110000-1");
}

}  // namespace
}  // namespace lurax
