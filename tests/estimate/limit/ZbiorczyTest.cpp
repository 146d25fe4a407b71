// The collective limit and table over estimates kept in an in-memory store: checking both
// sides, the side chosen, marks and their refusals, indicators, an unreadable estimate, the
// resources summed across estimates, and the table's totals with the rounding level held.
#include "estimate/dialogs/limit/KosztZbiorczy.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Tabela.h"
#include "print/WydrukiWermat.h"
#include "print/qt/DrukQt.h"
#include "support/EstimateGridFixture.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// Which sides' levels an estimate has set.
enum : int { kT = 1, kI = 2 };

// Saves small estimates in an in-memory store, lists them as rows of a tree and drives the
// collective state over them. The usual order is Zapisz for the stored estimates, Drzewo for the
// rows, SprawdzWszystkie to load them and fill their values, then marking, and last the limit or
// the table built from the marked rows. The check also picks the side, so a test that wants
// another one sets Inwestorski after it. Failures to open an estimate come back through a callback
// and are gathered in komunikaty.
class Zbiorczy : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        stan.BladOtwarcia = [this](const std::string& t) { komunikaty.push_back(t); };
        // Captures nothing of the fixture, so tests that need a state of their own can copy this
        // loader into it.
        stan.Wczytaj = [](const std::string& symbol) {
            auto k = std::make_unique<TWermat2>(symbol);
            k->Wczytaj(symbol);
            return k;
        };
    }
    // Tests change globals such as the rounding level, so the state is reset on the way out as
    // well as on the way in.
    void TearDown() override { ResetProgramState(); }

    // An estimate of one item of 2 units using one material (symbol "2010101") at `cena`,
    // with VAT 23 % on the sides whose levels are set.
    void Zapisz(const std::string& symbol, int strony, Extended cena, const std::string& jm = {}, Extended ilosc = 0) {
        // An estimate with both sides is created as an offer: 3 & kT is 1. With kI alone, 2 & kT
        // is 0 and it becomes an investor's estimate.
        MaleKosztorysy d(strony & kT ? TWermat2::kOfertowy : TWermat2::kInwestorski);
        d.Uzyj(d.Pozycja(d.Grupa("1")), kTypMaterial, 1, cena, "033", "2010101");
        // Pairs each bit with the address of that side's levels, so the loop changes the
        // estimate's own objects and not copies.
        for (auto [bit, p] : {std::pair{kT, &d.k.PoziomyCenT()}, std::pair{kI, &d.k.PoziomyCenI()}}) {
            // A side left out here keeps its levels unset, and the check then reports no value for
            // it.
            if (!(strony & bit)) continue;
            p->setStan(TPoziomyCen::kUstalone, true);
            p->setStan(TPoziomyCen::kBylyUstalone, true);
            p->setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        }
        // Without a unit the quantity is dropped too: a call with a quantity of 5 and no unit
        // stores neither.
        if (!jm.empty()) {
            d.k.JednOdnies().setSJM(jm);
            d.k.JednOdnies().setIlosc(ilosc);
        }
        d.Policz();
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        // Writing has moved the position past the data, so the container is rewound before it is
        // handed to the store.
        c.SetPosition(0);
        magazyn.Zapisz(symbol, c, false);
    }
    // Row 0 is the building, row 1 the object, and the estimates follow from row 2 in the order
    // given; tests address Wiersze by these indexes. The estimates need not be in the store.
    void Drzewo(const std::vector<std::string>& kosztorysy) {
        stan.Dodaj("ABC", "Budowa", 1);
        stan.Dodaj("ABC-12", "Obiekt", 2);
        // The row takes the dashed symbol, ABC-12-345 for ABC12345, while the store is written
        // under the plain one.
        for (const std::string& s : kosztorysy) stan.Dodaj(SymbKosZKreskami(s), "Kosztorys " + s, 3);
    }

    TMagazynWPamieci magazyn;
    // Declared after magazyn because it is built from it, and so destroyed before it. Nothing else
    // in the fixture ties the store to the loader, which gets just a symbol.
    TZakresMagazynu zakres{magazyn};
    TZbiorczyStan stan;
    std::vector<std::string> komunikaty;
};

// Each side is counted by the estimates whose levels are set on it. The first case has two
// investor against one offer; the second is a tie, 1 to 1, and goes to the offer side; the third
// has two offer against one investor, because the estimate with both counts for each.
TEST_F(Zbiorczy, TheSideWithMoreSetLevelsIsChosen) {
    struct Przypadek {
        std::vector<int> strony;
        bool inwestorski;
    } przypadki[] = {
        {{kI, kI, kT}, true},
        {{kI, kT}, false},
        {{kT | kI, kT}, false},
    };
    for (const Przypadek& p : przypadki) {
        // A new state for each case, so rows of an earlier case are not counted. The symbols
        // repeat, which is why the estimates are saved again before the check.
        TZbiorczyStan s;
        s.Wczytaj = stan.Wczytaj;
        for (std::size_t i = 0; i < p.strony.size(); ++i) {
            const std::string sym = "ABC1234" + std::to_string(i);
            Zapisz(sym, p.strony[i], 10);
            s.Dodaj(SymbKosZKreskami(sym), "K", 3);
        }
        s.SprawdzWszystkie();
        EXPECT_EQ(s.Inwestorski, p.inwestorski) << p.strony.size();
    }
}

// An estimate at price 10 is worth 2 units x 10 = 20 on each side that has levels. One that cannot
// be opened stays in the list with its error flag and has no side.
TEST_F(Zbiorczy, CheckingFillsTheValuesOfEachSideWithLevels) {
    Zapisz("ABC12345", kT | kI, 10);
    Zapisz("ABC12346", kT, 12);
    Drzewo({"ABC12345", "ABC12346", "ABC12347"});  // the last one is not in the store
    stan.SprawdzWszystkie();
    const TWierszZbiorczy& a = stan.Wiersze[2];
    EXPECT_TRUE(a.MaT && a.MaI);
    EXPECT_NEAR(static_cast<double>(a.WartoscT), 20.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(a.WartoscI), 20.0, 1e-9);
    EXPECT_EQ(stan.Wartosc(2, false), "20,-");
    const TWierszZbiorczy& b = stan.Wiersze[3];
    EXPECT_TRUE(b.MaT);
    EXPECT_FALSE(b.MaI);
    EXPECT_EQ(stan.Wartosc(3, true), "");
    const TWierszZbiorczy& c = stan.Wiersze[4];
    EXPECT_TRUE(c.Blad);
    EXPECT_FALSE(c.MaT || c.MaI);
    ASSERT_EQ(komunikaty.size(), 1u);
    // The message names the estimate by the dashed symbol of its row, and there is one message for
    // the one failure.
    EXPECT_EQ(komunikaty[0], "Nie można otworzyć kosztorysu: ABC-12-347"_cp);
}

TEST_F(Zbiorczy, MarkingRefusesEstimatesWithoutValueAndABuildingFollowsItsChildren) {
    Zapisz("ABC12345", kT, 10);
    Zapisz("ABC12346", kT, 12);
    Drzewo({"ABC12345", "ABC12346"});
    stan.SprawdzWszystkie();
    stan.Tryb = kZbTabela;
    // Set after the check, which has just chosen the offer side, the one side these estimates
    // have.
    stan.Inwestorski = true;
    std::string odmowa;
    // Marking the building tries its estimates. Neither has an investor value, so the building
    // stays unmarked, and the refusal names the second of the two.
    EXPECT_FALSE(stan.Zaznacz(0, true, &odmowa));
    EXPECT_FALSE(stan.Wiersze[0].Zaznaczony);
    EXPECT_EQ(odmowa, "Kosztorys ABC-12-346 nie był liczony jako inwestorski !"_cp);
    // A quantity limit needs no values.
    stan.Tryb = kZbLimit;
    EXPECT_TRUE(stan.Zaznacz(0, true, &odmowa));
    for (const TWierszZbiorczy& w : stan.Wiersze) EXPECT_TRUE(w.Zaznaczony) << w.Symbol;
    // Unmarking the object takes the marks off the estimates under it.
    EXPECT_TRUE(stan.Zaznacz(1, false));
    EXPECT_FALSE(stan.Wiersze[2].Zaznaczony);
    EXPECT_EQ(stan.IleZaznaczonych(), 0);
}

// ZaznaczWszystkie returns whether any mark changed, so repeating it on the same side gives false.
TEST_F(Zbiorczy, ASideChangeReMarksInBulkAndDropsEstimatesWithoutValue) {
    Zapisz("ABC12345", kT | kI, 10);
    Zapisz("ABC12346", kT, 12);
    Drzewo({"ABC12345", "ABC12346"});
    stan.SprawdzWszystkie();
    stan.Tryb = kZbTabela;
    EXPECT_TRUE(stan.ZaznaczWszystkie());
    EXPECT_EQ(stan.IleZaznaczonych(), 2);
    EXPECT_FALSE(stan.ZaznaczWszystkie()) << "nothing changes the second time";
    stan.Inwestorski = true;
    // True here because a mark was lost: ABC12346 has no investor value. The building stays
    // marked, since ABC12345 under it still is.
    EXPECT_TRUE(stan.ZaznaczWszystkie());
    EXPECT_TRUE(stan.Wiersze[2].Zaznaczony);
    EXPECT_FALSE(stan.Wiersze[3].Zaznaczony);
    EXPECT_TRUE(stan.Wiersze[0].Zaznaczony);
}

// Zero quantity must not lead to a division; the text is empty then. In the last case Zapisz
// stores no unit and no quantity.
TEST_F(Zbiorczy, TheIndicatorIsTheValueOverTheQuantity) {
    struct Przypadek {
        std::string jm;
        Extended ilosc;
        std::string wskaznik;
    } przypadki[] = {
        {"020", 3, "7,-"},  // 20 / 3 = 6.67, no decimals
        {"020", 0, ""},
        {"", 5, ""},
    };
    int n = 0;
    for (const Przypadek& p : przypadki) {
        const std::string sym = "ABC1234" + std::to_string(n++);
        Zapisz(sym, kT, 10, p.jm, p.ilosc);
        TZbiorczyStan s;
        s.Wczytaj = stan.Wczytaj;
        s.Dodaj(SymbKosZKreskami(sym), "K", 3);
        s.SprawdzWszystkie();
        EXPECT_EQ(s.Wskaznik(0), p.wskaznik) << p.jm << " " << static_cast<double>(p.ilosc);
    }
}

// LimitWartosci decides how the shared material is merged: with values, rows at different prices
// stay apart, 2 units each; without them, the quantities add up to one row of 4.
TEST_F(Zbiorczy, OneMaterialAtTwoPricesGivesTwoPriceRowsOrOneSummedRow) {
    Zapisz("ABC12345", kT, 10);
    Zapisz("ABC12346", kT, 12);
    Drzewo({"ABC12345", "ABC12346"});
    stan.SprawdzWszystkie();
    ASSERT_TRUE(stan.Zaznacz(0, true));
    for (bool wartosci : {true, false}) {
        SCOPED_TRACE(wartosci);
        stan.LimitWartosci = wartosci;
        std::unique_ptr<TWermat2> z = stan.TworzLimit(DomyslneParamWydruku(), nullptr);
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->Zbiorczy);
        // The building, the object and the two estimates.
        EXPECT_EQ(z->getKosztorysySkladowe().size(), 4u);
        TWermatLimit l;
        l.Buduj(*z);
        // Points into the rows of l, so l must outlive it and must not be rebuilt while it is in
        // use.
        std::vector<const TLimitWiersz*> m;
        for (int i = 1; i <= l.GetCount(); ++i)
            if (l.GetWiersz(i).RodzajWiersza == TLimitWiersz::kSrodek && l.GetWiersz(i).Typ == kTypMaterial)
                m.push_back(&l.GetWiersz(i));
        if (wartosci) {
            ASSERT_EQ(m.size(), 2u);
            for (const TLimitWiersz* w : m) {
                EXPECT_NEAR(static_cast<double>(w->Ilosc), 2.0, 1e-9);
                EXPECT_NEAR(static_cast<double>(w->Wartosc), static_cast<double>(w->Ilosc * w->Cena), 1e-9);
            }
            // The order of the two prices is not part of the rule, so they are just required to
            // differ.
            EXPECT_NE(static_cast<double>(m[0]->Cena), static_cast<double>(m[1]->Cena));
        } else {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_NEAR(static_cast<double>(m[0]->Ilosc), 4.0, 1e-9);
        }
    }
}

// Net is 20 + 24 + 15 = 59, VAT 4.60 + 5.52 + 3.45 = 13.57, gross 59 + 13.57 = 72.57.
TEST_F(Zbiorczy, TheTableSumsNetVatAndGrossAtRoundingLevelFive) {
    Zapisz("ABC12345", kT, 10);   // net 20.00, VAT 4.60
    Zapisz("ABC12346", kT, 12);   // net 24.00, VAT 5.52
    Zapisz("ABC12347", kT, 7.5);  // net 15.00, VAT 3.45
    Drzewo({"ABC12345", "ABC12346", "ABC12347"});
    stan.Tryb = kZbTabela;
    stan.SprawdzWszystkie();
    stan.ZaznaczWszystkie();
    SetPoziomZaokraglania(2);
    std::vector<std::string> bledy;
    std::unique_ptr<TWermatTabela> t = stan.TworzTabele(bledy, nullptr);
    // Whatever level the table is summed at, the caller's own level has to be back afterwards.
    EXPECT_EQ(PoziomZaokraglania, 2);
    ASSERT_TRUE(t);
    EXPECT_NEAR(static_cast<double>(t->SumaNetto), 59.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(t->SumaVAT), 13.57, 1e-9);
    EXPECT_NEAR(static_cast<double>(t->SumaBrutto), 72.57, 1e-9);
}

TEST_F(Zbiorczy, AFailureWhileBuildingTheTableLeavesTheRoundingLevel) {
    Zapisz("ABC12345", kT, 10);
    Drzewo({"ABC12345"});
    stan.Tryb = kZbTabela;
    stan.SprawdzWszystkie();
    stan.ZaznaczWszystkie();
    // Removed after the check and the marking, so the row still looks usable and the failure comes
    // while the table is being built.
    magazyn.Usun("ABC12345", 0);
    SetPoziomZaokraglania(3);
    std::vector<std::string> bledy;
    EXPECT_ANY_THROW(stan.TworzTabele(bledy, nullptr));
    // The level must be restored on the way out through an exception too.
    EXPECT_EQ(PoziomZaokraglania, 3);
}

TEST_F(Zbiorczy, TheComponentListNamesTheMarkedEstimatesAndTheirParents) {
    Drzewo({"ABC12345", "ABC12346"});
    stan.Dodaj("XYZ", "Inna budowa", 1);
    // Marked directly on the row, so the parents carry no mark of their own; they are listed
    // because an estimate below them is marked. XYZ has none and is left out.
    stan.Wiersze[2].Zaznaczony = true;
    const auto bez = stan.Skladowe(false);
    ASSERT_EQ(bez.size(), 2u);
    // Symbol without dashes, a bar, then the name; Rodzaj is the level the row was added with.
    EXPECT_EQ(bez[0].Linia, "ABC|Budowa");
    EXPECT_EQ(bez[0].Rodzaj, 1);
    EXPECT_EQ(bez[1].Linia, "ABC12|Obiekt");
    const auto z = stan.Skladowe(true);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[2].Linia, "ABC12345|Kosztorys ABC12345");
}

// The printout of the collective table fills its own table the same way and prints it for a
// collective estimate of the side chosen that names the buildings and objects.
TEST_F(Zbiorczy, TheCollectiveTablePrintoutHasTheTablesTotals) {
    Zapisz("ABC12345", kT, 10);
    Zapisz("ABC12346", kT, 12);
    Drzewo({"ABC12345", "ABC12346"});
    stan.Tryb = kZbTabela;
    stan.SprawdzWszystkie();
    stan.ZaznaczWszystkie();
    std::vector<std::string> bledy;
    const std::unique_ptr<TWermatTabela> t = stan.TworzTabele(bledy, nullptr);
    TWydrukTabelaElScal w;
    // release() gives up the unique_ptr's ownership, so the printout has to be told on the next
    // line that the estimate is its own.
    w.Wermat = stan.KosztorysTabeli(DomyslneParamWydruku()).release();
    w.WlasnyWermat = true;
    stan.WypelnijTabele(w.Tabela(), bledy, nullptr);
    EXPECT_TRUE(bledy.empty());
    // Compared exactly: both tables are filled from the same estimates, so no tolerance is needed.
    EXPECT_EQ(w.Tabela().SumaNetto, t->SumaNetto);
    EXPECT_EQ(w.Tabela().SumaVAT, t->SumaVAT);
    EXPECT_EQ(w.Tabela().SumaBrutto, t->SumaBrutto);
    EXPECT_EQ(w.Tabela().GetCount(), t->GetCount());
    EXPECT_EQ(w.Wermat->Zbiorczy, 1);
    EXPECT_TRUE(w.Wermat->JestT());
    ASSERT_EQ(w.Wermat->getKosztorysySkladowe().size(), 2u) << "buildings and objects only";
    w.Przygotuj();
    std::string tekst;
    for (const std::string& l : testing::LinieWydruku(w.Tekst())) tekst += l + "\n";
    EXPECT_NE(tekst.find(K("ZBIORCZA TABELA ROBÓT BUDOWLANYCH"_cp)), std::string::npos) << tekst;
    // The net total, 20 + 24.
    EXPECT_NE(tekst.find("44,00"), std::string::npos) << tekst;
}

TEST_F(Zbiorczy, TheCollectiveTablePrintedToPdfShowsItsTitleEstimatesAndTotals) {
    Zapisz("ABC12345", kT, 10);
    Zapisz("ABC12346", kT, 12);
    Drzewo({"ABC12345", "ABC12346"});
    stan.Tryb = kZbTabela;
    stan.SprawdzWszystkie();
    stan.ZaznaczWszystkie();
    std::vector<std::string> bledy;
    TWydrukTabelaElScal w;
    w.Wermat = stan.KosztorysTabeli(DomyslneParamWydruku()).release();
    w.WlasnyWermat = true;
    stan.WypelnijTabele(w.Tabela(), bledy, nullptr);
    // Qt printing is installed just for making the PDF and taken out before the text is checked.
    InstalujDrukQt();
    const std::string t = testing::TekstPdf(w, "tabela-zbiorcza");
    OdinstalujDrukQt();
    // 44,00 is the net total and 54,12 the gross: 44 + 4.60 + 5.52.
    for (const char* s :
         {"ZBIORCZA TABELA ROBÓT BUDOWLANYCH", "obiekt: ABC-12 Obiekt", "ABC-12-345", "ABC-12-346", "44,00", "54,12"})
        EXPECT_NE(t.find(testing::JednaSpacja(s)), std::string::npos) << s << "\n" << t;
}

}  // namespace
}  // namespace lurax
