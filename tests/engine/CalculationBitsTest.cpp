// The calculation keeps what it shares between uses (prices per variant, an item's
// coefficients and unit conversion) and rounds without the library's truncation; none of
// that may move a single bit of any amount. The golden dump was written by the calculation
// that priced every use on its own.
#include "ZrzutPrzeliczenia.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace lurax;
using namespace lurax::testing;

TEST(CalculationBits, EveryAmountAsBeforeToTheLastBit) {
    EXPECT_TRUE(lurax::test::MatchesGolden("engine/przeliczenie_bity.txt", SkrotZrzutu(ZrzutWszystkichRodzajow())));
}

// A second calculation of the same estimate after a price changed must not take the price
// kept by the first one.
TEST(CalculationBits, APriceChangedBetweenCalculationsIsTaken) {
    auto k = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    const std::string przed = ZrzutPrzeliczenia(*k);
    TSrodek& s = *k->Srodki().Srodek(3);
    TSrCenaT& c = *s.CenyT().GetItem(1);
    const Extended stara = c.Cena();
    c.setCena(stara + 1);
    const std::string po = ZrzutPrzeliczenia(*k);
    EXPECT_NE(przed, po);
    c.setCena(stara);
    EXPECT_EQ(ZrzutPrzeliczenia(*k), przed);
    // The same estimate built afresh agrees with the one recalculated after the changes.
    auto swiezy = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    EXPECT_EQ(ZrzutPrzeliczenia(*swiezy), przed);
}
