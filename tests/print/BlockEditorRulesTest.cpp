// The block editors' rules without a window: the title's words, the rows of the price-levels
// editor, the caption colour of the colour button and the font a toolbar sets.
#include "core/CpLiteral.h"
#include "print/EdytorBloku.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(BlockEditorRules, TitleWordsFollowTheModeThePeriodsAndTheTemplate) {
    using W = std::vector<std::string>;
    EXPECT_EQ(SlowaTytulu(2, true, false), (W{"", "ŚLEPY"_cp}));
    EXPECT_EQ(SlowaTytulu(0, true, false), (W{"ROBÓT"_cp}));
    EXPECT_EQ(SlowaTytulu(0, false, true), (W{"WYKONAWCZY", "POWYKONAWCZY"}));
    EXPECT_EQ(SlowaTytulu(2, false, false).size(), 7u);
    EXPECT_EQ(SlowoKosztorysu(3, true, "OBMIAR"), "OBMIAR");
    EXPECT_EQ(SlowoKosztorysu(0, true, ""), "PRZEDMIAR");
    EXPECT_EQ(SlowoKosztorysu(2, true, ""), "KOSZTORYS");
}

TEST(BlockEditorRules, SecondListRowsShowOnlyWithBothBitsInBothMasks) {
    struct Przypadek {
        std::uint16_t maska, dane;
        std::uint16_t widoczne;
    } przypadki[] = {
        {16 | 2048, 16 | 2048, (1u << wpMaterialy) | (1u << wpMaterialy2)},
        {16 | 2048, 2048, 1u << wpMaterialy},
        {64, 64 | 4096, 1u << wpSprzet},
        {128 | 1024, 1024, 1u << wpVAT},
        {0xFFFF, 0, 0},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(WidocznoscPoziomow(p.maska, p.dane), p.widoczne) << p.maska << "/" << p.dane;
}

TEST(BlockEditorRules, ColourCaptionAndToolbarFont) {
    EXPECT_TRUE(NapisCzarny(0xFFFFFF));
    EXPECT_FALSE(NapisCzarny(0x000000));
    EXPECT_FALSE(NapisCzarny(0xFF0000));  // blue
    EXPECT_TRUE(NapisCzarny(0x00FF00));   // green: 150 alone
    TCzcionkaBloku c;
    c.Wyrownanie = 1;  // right, which the toolbar cannot show
    TPasekCzcionki p = PasekZCzcionki(c);
    p.DoLewej = p.Centrowanie = false;
    p.Pogrubiona = p.Podkreslona = true;
    CzcionkaZPaska(p, c);
    EXPECT_EQ(c.Styl, 1 | 4);
    EXPECT_EQ(c.Wyrownanie, 1);  // neither toggle down: unchanged
}

}  // namespace
}  // namespace lurax
