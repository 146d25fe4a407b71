// Laying documents out into pages with the monospace measurer: a default-style line is 24
// units high (3.5 mm x 1.8 at 96 dpi = 23.8), i.e. 3.528 mm, so 83 such lines fill a page.
#include "PrintProbe.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/LineDruk.h"
#include "print/Zrzut.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using testing::Odcinki;
using testing::Runy;
using testing::Teksty;

void Linie(TLinie& r, int n, const std::string& prefiks) {
    for (int i = 0; i < n; ++i) {
        TLinia& l = r.Dodaj("");
        l.DodajPole(132, prefiks + std::to_string(i));
    }
}

TEST(PrintPagination, AnEmptyDocumentMakesNoPage) {
    TMLineWydruk d;
    d.NowyBlok().NowyBlok();
    int strony = 0;
    d.OnNowaStrona = [&](TMLineWydruk&, const std::shared_ptr<const TStronaWydruku>&) { ++strony; };
    d.Paginuj();
    EXPECT_TRUE(d.Strony().empty());
    EXPECT_EQ(strony, 0);
}

TEST(PrintPagination, AStopRequestedBeforehandAbortsWithoutPages) {
    TMLineWydruk d;
    d.NowaLinia().DodajPole(10, "x");
    d.Przerwij = true;
    EXPECT_THROW(d.Paginuj(), EAbort);
    EXPECT_TRUE(d.Strony().empty());
    EXPECT_FALSE(d.Zajety());
}

TEST(PrintPagination, AnUnsplittableRunMovesWholeAndLeavesItsLoneRuleBehind) {
    TMLineWydruk d;
    d.NowaLiniaNaglowka().DodajPole(132, "NAGŁÓWEK"_cp);
    Linie(d.NowyBlok().Wstepne, 80, "w");  // header + 80 lines end at 285.8 mm
    TMLine& b = d.NowyBlok();
    b.NowaLinia().DodajKreske(132);
    b.NowaLinia().DodajPole(132, "a");
    b.NowaLinia().DodajPole(132, "b");
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 2u);
    EXPECT_EQ(Teksty(*d.Strony()[0]).size(), 81u);
    EXPECT_EQ(Teksty(*d.Strony()[1]), (std::vector<std::string>{"NAGŁÓWEK", "a", "b"}));
    EXPECT_TRUE(Odcinki(*d.Strony()[1]).empty());

    // The same rule in the middle of a page is drawn.
    TMLineWydruk k;
    TMLine& c = k.NowyBlok();
    c.NowaLinia().DodajKreske(132);
    c.NowaLinia().DodajPole(132, "a");
    k.Paginuj();
    EXPECT_EQ(Odcinki(*k.Strony()[0]).size(), 1u);
}

TEST(PrintPagination, TheLastTwoShortLinesOfASplittableRunStayTogether) {
    struct Wiersz {
        int linii;
        std::vector<std::size_t> naStronach;
    } tabela[] = {
        {83, {83}},       // the last two end at 292.8 mm: they fit
        {84, {82, 2}},    // line 83 alone would fit, but not with line 84
        {120, {83, 37}},  // the pair at the end is far from the break
    };
    for (const Wiersz& w : tabela) {
        TMLineWydruk d;
        d.Korzen().Wstepne.MoznaDzielic = true;
        Linie(d.Korzen().Wstepne, w.linii, "w");
        d.Paginuj();
        std::vector<std::size_t> naStronach;
        for (const auto& s : d.Strony()) naStronach.push_back(Teksty(*s).size());
        EXPECT_EQ(naStronach, w.naStronach) << w.linii << " lines";
    }
}

TEST(PrintPagination, HeadersMoveToTheNextPageWithTheirFirstSubBlock) {
    TMLineWydruk d;
    Linie(d.Korzen().Wstepne, 82, "w");  // ends at 289.3 mm
    TMLine& b = d.NowyBlok();
    b.NowaLiniaNaglowka().DodajPole(132, "NAG B");
    TMLine& c = b.NowyBlok();
    c.NowaStrona = true;  // already on a new page with the headers: no further page
    c.NowaLinia().DodajPole(132, "c1");
    c.NowaLinia().DodajPole(132, "c2");
    TMLine& e = b.NowyBlok();
    e.NowaStrona = true;
    e.NowaLinia().DodajPole(132, "e1");
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 3u);
    EXPECT_EQ(Teksty(*d.Strony()[0]).size(), 82u);
    EXPECT_EQ(Teksty(*d.Strony()[1]), (std::vector<std::string>{"NAG B", "c1", "c2"}));
    EXPECT_EQ(Teksty(*d.Strony()[2]), (std::vector<std::string>{"NAG B", "e1"}));
    EXPECT_EQ(b.StronaPoczatkowa, 3);
}

TEST(PrintPagination, PageNumbersCountFromTheFirstPageNumber) {
    TMLineWydruk d;
    TPole& nr = d.NowaLiniaNaglowka().DodajNaSrodku("Strona %n z tomu", 132);
    nr.Rodzaj = TPole::rNumerStrony;
    TMLine& b = d.NowyBlok();
    b.Wstepne.MoznaDzielic = true;
    Linie(b.Wstepne, 200, "w");
    d.SetPierwszaStrona(5);
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Teksty(*d.Strony()[static_cast<std::size_t>(i)]).front(),
                  "Strona " + std::to_string(5 + i) + " z tomu");
    // Centred in the 1429-unit field: 15 characters of 11 units.
    const TRunTekstu r = Runy(*d.Strony()[2]).front();
    EXPECT_EQ(r.X, (1429 - 15 * 11) / 2);
}

// Narrow dots and blanks, as in a proportional face whose digits are wide.
class TMiernikWaskieKropki : public TMiernikStaly {
public:
    std::shared_ptr<const TMetrykiCzcionki> Metryki(const TOpisCzcionki& o) override {
        auto m = std::make_shared<TMetrykiCzcionki>(*TMiernikStaly::Metryki(o));
        m->Szerokosci['.'] = m->Szerokosci[' '] = 3;
        return m;
    }
};

TEST(PrintPagination, DotLeadersAreSpacedWhenDigitsAreWide) {
    TMiernikWaskieKropki waskie;
    struct Wiersz {
        IMiernikTekstu* miernik;
        bool rzadkie;
    } tabela[] = {{nullptr, false}, {&waskie, true}};
    for (const Wiersz& w : tabela) {
        UstawMiernikTekstu(w.miernik);
        TMLineWydruk d;
        TPole& p = d.NowaLinia().DodajPole(132, "Rozdział 1"_cp);
        p.Rodzaj = TPole::rKropki;
        d.Paginuj();
        UstawMiernikTekstu(nullptr);
        const auto runy = Runy(*d.Strony()[0]);
        ASSERT_EQ(runy.size(), 2u);
        const std::string kropki = Teksty(*d.Strony()[0])[1];
        EXPECT_EQ(kropki.substr(0, 3), w.rzadkie ? ". ." : "...");
        // Right-aligned at 150 units before the field's end.
        EXPECT_EQ(runy[1].X + runy[1].Szerokosc, 1429 - 150);
    }
}

TEST(PrintPagination, RuleStyles) {
    // One line of the default style is 24 high: middle 12, gap 24 div 11 = 2. The width of
    // "0" is 11: D = 15, a dash 10 and a space Round(3.5) = 4. Pens 0.15 mm = 1, 0.45 mm = 3.
    struct Wiersz {
        std::uint8_t rodzaj;
        std::size_t odcinkow;
        int grubosc;
        std::vector<int> wysokosci;  // y of the segments relative to the line's top
        int pierwszyKoniec;
    } tabela[] = {
        {0, 1, 1, {12}, 1429},
        {3, 1, 3, {12}, 1429},
        {2, 2 * 96, 1, {10, 12 + 2}, 15},  // ceil(1429 / 15) = 96 segments on each line
        {1, 103, 1, {12}, 10},             // ceil(1429 / 14)
        {7, 0, 0, {}, 0},
    };
    for (const Wiersz& w : tabela) {
        TMLineWydruk d;
        d.NowaLinia().DodajPole(132, "x");
        d.NowaLinia().DodajKreske(132, w.rodzaj);
        d.Paginuj();
        const auto o = Odcinki(*d.Strony()[0]);
        ASSERT_EQ(o.size(), w.odcinkow) << int(w.rodzaj);
        if (o.empty()) continue;
        EXPECT_EQ(o[0].Pioro.Grubosc, w.grubosc);
        EXPECT_EQ(o[0].X1, 0);
        EXPECT_EQ(o[0].X2, w.pierwszyKoniec);
        EXPECT_EQ(o.back().X2, 1429) << "the last segment is cut at the right edge";
        for (std::size_t i = 0; i < w.wysokosci.size(); ++i) EXPECT_EQ(o[i].Y1, 24 + w.wysokosci[i]);
    }
}

TEST(PrintPagination, ALineTallerThanAPageIsDrawnWhereItFalls) {
    testing::TDziennikProbny dziennik;
    TMLineWydruk d;
    d.NowyBlok().NowaLinia().DodajPole(132, "pierwsza");
    std::string dlugi;
    for (int i = 0; i < 100; ++i) dlugi += "wiersz\r\n";
    d.NowyBlok().NowaLinia().DodajPole(132, dlugi);
    d.NowyBlok().NowaLinia().DodajPole(132, "potem");
    d.Paginuj();
    // The tall line starts a page and runs past its foot; the next line starts another.
    ASSERT_EQ(d.Strony().size(), 3u);
    EXPECT_EQ(Teksty(*d.Strony()[0]), std::vector<std::string>{"pierwsza"});
    EXPECT_EQ(Teksty(*d.Strony()[1]).size(), 100u);
    EXPECT_EQ(Teksty(*d.Strony()[2]), std::vector<std::string>{"potem"});
    EXPECT_FALSE(dziennik.Wpisy.empty());
}

TEST(PrintPagination, LineEventsAndTheLineCount) {
    TMLineWydruk d;
    d.NowaLiniaNaglowka().DodajPole(10, "nag");
    d.NowaLinia().DodajPole(10, "1");
    TMLine& b = d.NowyBlok();
    b.Wstepne.MoznaDzielic = true;
    Linie(b.Wstepne, 100, "b");
    d.NowaLiniaStopki().DodajPole(10, "stopka");
    EXPECT_EQ(d.IloscLinii(), 102);  // header lines are not counted
    int zdarzen = 0;
    d.OnLinia = [&](TLinie&, TMLineWydruk& dok) {
        ++zdarzen;
        EXPECT_EQ(dok.IloscLinii(), 102);
    };
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 2u);
    EXPECT_EQ(d.LiczbaLinii(), 102);
    EXPECT_EQ(zdarzen, 102 + 2);  // the header twice
}

TEST(PrintPagination, AStopEndsTheLayoutAfterTheCurrentLineAndFinishesThePage) {
    TMLineWydruk d;
    d.Korzen().Wstepne.MoznaDzielic = true;
    Linie(d.Korzen().Wstepne, 200, "w");
    d.OnLinia = [&](TLinie&, TMLineWydruk& dok) {
        if (dok.LiczbaLinii() == 90) dok.Przerwij = true;
    };
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 2u);
    EXPECT_EQ(Teksty(*d.Strony()[1]).size(), 90u - 83u);
}

TEST(PrintPagination, HitTestingFindsTheDrawnFieldAndMarksItsStyle) {
    TMLineWydruk d;
    d.Style.UstawStyl("A", 0, "Arial", 0, 132);
    d.Style.UstawStyl("B", 0, "Arial", 0, 132);
    TLinia& l = d.NowaLinia();
    l.DodajDoLewej("a1", 20, "A");
    TPole& b1 = l.DodajDoLewej("b1", 20, "B");
    TPole& b2 = d.NowyBlok().NowaLinia().DodajDoLewej("b2", 20, "B");
    d.Paginuj();
    ASSERT_TRUE(b1.Narysowane());
    TPole* znalezione = nullptr;
    std::vector<TPole*> zaznaczone;
    d.OnZnaleziono = [&](TPole& p) { znalezione = &p; };
    d.OnZaznacz = [&](TPole& p) { zaznaczone.push_back(&p); };
    d.SzukajX = b1.Prostokat().Right;  // edges count
    d.SzukajY = b1.Prostokat().Top + 1;
    d.TrybSzukania = 1;
    d.Szukaj();
    EXPECT_EQ(znalezione, &b1);
    EXPECT_EQ(d.TrybSzukania, 0);
    EXPECT_EQ(d.ZnalezionyStyl, &d.Style.Styl("B"));
    d.TrybSzukania = 2;
    d.Szukaj();
    EXPECT_EQ(zaznaczone, (std::vector<TPole*>{&b1, &b2}));
}

TEST(PrintPagination, AJoinedDocumentIsLaidOutOnItsOwnPagesAndDetachedIntact) {
    auto drugi = std::make_unique<TMLineWydruk>();
    drugi->NowaLinia().DodajPole(10, "drugi");
    TMLineWydruk d;
    d.NowaLinia().DodajPole(10, "pierwszy");
    d.DolaczWydruk(*drugi, "Element");
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 2u);
    EXPECT_EQ(Teksty(*d.Strony()[1]), std::vector<std::string>{"drugi"});
    d.OdlaczWydruki();
    d.Paginuj();
    EXPECT_EQ(d.Strony().size(), 1u);
    EXPECT_EQ(drugi->Korzen().Nazwa, "Element");
    drugi->Paginuj();
    EXPECT_EQ(drugi->Strony().size(), 1u);
}

TEST(PrintPagination, PagesOutliveALaterLayout) {
    TMLineWydruk d;
    d.NowaLinia().DodajPole(10, "x");
    d.Paginuj();
    const std::shared_ptr<const TStronaWydruku> stara = d.Strony()[0];
    d.NowaLinia().DodajPole(10, "y");
    d.Paginuj();
    EXPECT_NE(d.Strony()[0], stara);
    EXPECT_EQ(Teksty(*stara), std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST(PrintPagination, NumbersAreClippedToTheirFieldOnlyWhenTheyOverflowIt) {
    TMLineWydruk d;
    TLinia& l = d.NowaLinia();
    l.DodajLiczbe("12,50", 10);      // 55 units in a 108-unit field
    l.DodajLiczbe("1234567890", 5);  // 110 units in a 54-unit field
    d.Paginuj();
    std::vector<TProstokat> obciecia;
    for (const auto& e : d.Strony()[0]->Elementy())
        if (auto* c = std::get_if<TObciecie>(&e)) obciecia.push_back(c->R);
    ASSERT_EQ(obciecia.size(), 1u);
    // Measured like text, the long number breaks into three lines of four characters; drawn
    // as a number it is never broken, so it overflows its field on one line.
    EXPECT_EQ(obciecia[0], (TProstokat{108, 0, 162, 72}));
    const auto runy = Runy(*d.Strony()[0]);
    EXPECT_EQ(runy[0].X, 108 - 55);
    EXPECT_EQ(runy[1].X, 162 - 110);  // right-aligned, running out to the left
}

}  // namespace
}  // namespace lurax
