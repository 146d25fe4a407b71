// The page editor's rules without a window: snapping, keeping a block on the page, the button
// bar's place, the range lists and the masks read from them, the template choice lines.
#include "core/CpLiteral.h"
#include "print/EdytorStrony.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(PageEditorRules, SnappingRoundsHalvesToEvenAndKeepsTheRightEdge) {
    struct Przypadek {
        int left, width, expected;
    } przypadki[] = {
        {127, 100, 130}, {125, 100, 120}, {135, 100, 140},
        {124, 100, 120}, {0, 100, 0},     {156, 600, 156},  // the right edge on the page's (756): left alone
        {150, 600, 150}, {155, 600, 156},                   // 160 would leave the page
        {-5, 100, 0},                                       // half to even: -0.5 tenths gives 0
        {-40, 790, -40},                                    // wider than the page: never right of its right edge
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PrzyciagnijDoSiatki(p.left, p.width, 756), p.expected) << p.left << " / " << p.width;
}

TEST(PageEditorRules, MovedBlocksStayOnThePageWithTheirSize) {
    EXPECT_EQ(OgraniczDoStrony({-30, -5, 70, 45}, 756), (TProstokat{0, 0, 100, 50}));
    EXPECT_EQ(OgraniczDoStrony({700, 10, 800, 60}, 756), (TProstokat{656, 10, 756, 60}));
    EXPECT_EQ(OgraniczDoStrony({100, 10, 200, 60}, 756), (TProstokat{100, 10, 200, 60}));
    EXPECT_EQ(StrefaBloku(4, 100), TStrefaBloku::Lewa);
    EXPECT_EQ(StrefaBloku(5, 100), TStrefaBloku::Srodek);
    EXPECT_EQ(StrefaBloku(95, 100), TStrefaBloku::Srodek);
    EXPECT_EQ(StrefaBloku(96, 100), TStrefaBloku::Prawa);
}

TEST(PageEditorRules, ButtonBarUnderTheBlockInsideThePageOrAboveAtTheBottom) {
    // Under the block, right edges together.
    EXPECT_EQ(PolozenieBelki({100, 50, 700, 90}, 130, 26, 756, 0, 500), (TProstokat{570, 90, 700, 116}));
    // A block past the page's right edge: the bar stays on the page; never left of 0.
    EXPECT_EQ(PolozenieBelki({300, 50, 800, 90}, 130, 26, 756, 0, 500), (TProstokat{626, 90, 756, 116}));
    EXPECT_EQ(PolozenieBelki({0, 50, 60, 90}, 130, 26, 756, 0, 500), (TProstokat{0, 90, 130, 116}));
    // The bar would fall below the visible part: above the block; scrolled down it fits again.
    EXPECT_EQ(PolozenieBelki({100, 450, 700, 480}, 130, 26, 756, 0, 500), (TProstokat{570, 424, 700, 450}));
    EXPECT_EQ(PolozenieBelki({100, 450, 700, 480}, 130, 26, 756, 100, 500), (TProstokat{570, 480, 700, 506}));
}

TEST(PageEditorRules, RangeListsAndTheirMasks) {
    const auto t = WierszeZakresu(5, true);
    const auto i = WierszeZakresu(5, false);
    ASSERT_EQ(t.size(), 13u);
    ASSERT_EQ(i.size(), 11u);
    EXPECT_EQ(i[6].Tekst, "poziom cen sprzętu (2)"_cp);
    EXPECT_EQ(i[6].Bit, 4096);
    EXPECT_EQ(WierszeZakresu(8, true).size(), 6u);
    EXPECT_TRUE(WierszeZakresu(1, true).empty());

    // Checks from the mask, enabled by the data; a checked price-level row counts without
    // data, a values row does not.
    auto p = t;
    UstawZakres(p, 5, 2 | 8 | 1024, 2 | 1024);
    EXPECT_TRUE(p[0].Zaznaczony && p[0].Wlaczony);
    EXPECT_TRUE(p[3].Zaznaczony && !p[3].Wlaczony);
    EXPECT_EQ(MaskaZWierszyPoziomow(p), 2 | 8 | 1024);
    auto w = WierszeZakresu(8, true);
    UstawZakres(w, 8, 1 | 4, 1 | 2);
    EXPECT_EQ(MaskaZWierszyWartosci(w), 1);
    // Bill-of-quantities mode: no data, every row disabled.
    UstawZakres(w, 8, 0x3F, 0);
    for (const auto& r : w) EXPECT_FALSE(r.Wlaczony);
    EXPECT_EQ(MaskaZWierszyWartosci(w), 0);

    auto s = WierszeZakresu(9, true);
    UstawZakres(s, 9, 0, 0);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(s[0].Zaznaczony);
    EXPECT_FALSE(s[1].Zaznaczony || s[2].Zaznaczony || s[3].Zaznaczony);
    EXPECT_EQ(s[3].Bit, 103);
    EXPECT_TRUE(s[3].Wlaczony);
}

TEST(PageEditorRules, CaptionsAndTemplateLines) {
    EXPECT_EQ(TytulEdytora(0), "Edycja Strony Tytułowej"_cp);
    EXPECT_EQ(TytulEdytora(5), "Edycja Zestawienia Mat. Inwestora");
    recSzablon s;
    s.Typ = 0;
    s.Tradycyjny = true;
    EXPECT_EQ(OpisSzablonu(s), "Koszt. Trad. - Strona tytułowa"_cp);
    s.Tradycyjny = false;
    s.Typ = 2;
    EXPECT_EQ(OpisSzablonu(s), "Koszt. Inw. - Kalkulacja");
    s.Przedmiar = true;
    s.Typ = 1;
    EXPECT_EQ(OpisSzablonu(s), "Przedmiar - Spis działów"_cp);
}

}  // namespace
}  // namespace lurax
