// The preview's page settings: a missing section takes the default print parameters, the
// first page number starts at 1, and what is written reads back.
#include "print/UstawieniaPodgladu.h"

#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(PreviewSettingsTest, MissingSectionTakesDefaultsAndValuesRoundTrip) {
    TMyIniFile ini;
    UstawieniaPodgladu().PierwszaStrona = 7;
    WczytajUstawieniaPodgladu(ini);
    const TParamWydruku& d = DomyslneParamWydruku();
    const TUstawieniaPodgladu& u = UstawieniaPodgladu();
    EXPECT_EQ(u.MargT, d.getParametr(TParamWydruku::kMargGorny));
    EXPECT_EQ(u.MargR, d.getParametr(TParamWydruku::kMargPrawy));
    EXPECT_EQ(u.LiniiNaStr, d.getParametr(TParamWydruku::kLiniiNaStr));
    EXPECT_EQ(u.PierwszaStrona, 1);
    EXPECT_EQ(ini.FindSection("WydrPodglad"), nullptr);  // reading creates nothing

    UstawieniaPodgladu() = {11, 12, 13, 14, 55, 9};
    ZapiszUstawieniaPodgladu(ini);
    UstawieniaPodgladu() = {};
    WczytajUstawieniaPodgladu(ini);
    EXPECT_EQ(u.MargT, 11);
    EXPECT_EQ(u.MargB, 12);
    EXPECT_EQ(u.MargL, 13);
    EXPECT_EQ(u.MargR, 14);
    EXPECT_EQ(u.LiniiNaStr, 55);
    EXPECT_EQ(u.PierwszaStrona, 1);  // never stored
}

}  // namespace
}  // namespace lurax
