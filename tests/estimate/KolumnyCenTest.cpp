// The picker price-list columns: the estimate's lists when its levels are set, the user's
// last columns otherwise, an emptied first column kept as "BRAK", nothing remembered in a
// bill of quantities.
#include "estimate/KolumnyCen.h"

#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using A = std::array<std::string, 3>;

TEST(KolumnyCenTest, SecondListIsSetByCharactersThreeToSix) {
    struct Przypadek {
        const char* symbol;
        bool drugi;
    };
    for (const auto& p : {Przypadek{"MA241R", true}, Przypadek{"MA0000", false}, Przypadek{"MA    ", false},
                          Przypadek{"MA", false}, Przypadek{"XX0001", true}})
        EXPECT_EQ(JestDrugiCennik(p.symbol), p.drugi) << p.symbol;
}

TEST(KolumnyCenTest, MaterialsColumnsFollowTheLevelsOrTheLastPicker) {
    TPoziomyCenT poziomy;
    TKolumnyCen k;
    // Levels not set: the columns remembered from the last picker only.
    EXPECT_EQ(k.Kolumny(TKolumnyCen::kMaterialy, poziomy, false), (A{"", "", ""}));
    k.Zapamietaj(TKolumnyCen::kMaterialy, {"", "MA241M", "MA241R"}, false);
    EXPECT_EQ(k.Kolumny(TKolumnyCen::kMaterialy, poziomy, false), (A{"BRAK", "MA241M", "MA241R"}));
    // Set levels give the third column and, with a second list, the second.
    poziomy.setStan(TPoziomyCen::kUstalone, true);
    poziomy.setSymbol(10, "MA999R");
    poziomy.setSymbol(13, "MA0000");
    EXPECT_EQ(k.Kolumny(TKolumnyCen::kMaterialy, poziomy, false), (A{"BRAK", "MA241M", "MA999R"}));
    poziomy.setSymbol(13, "MA888M");
    EXPECT_EQ(k.Kolumny(TKolumnyCen::kMaterialy, poziomy, false), (A{"BRAK", "MA888M", "MA999R"}));
    // A bill of quantities remembers nothing.
    k.Zapamietaj(TKolumnyCen::kMaterialy, {"X1", "X2", "X3"}, true);
    EXPECT_EQ(k.Slot(1), "BRAK");
    // Equipment has its own slots.
    poziomy.setSymbol(11, "SP241R");
    EXPECT_EQ(k.Kolumny(TKolumnyCen::kSprzet, poziomy, false), (A{"", "", "SP241R"}));
}

TEST(KolumnyCenTest, WorksPriceListColumns) {
    TPoziomyCenT poziomy;
    poziomy.setStan(TPoziomyCen::kUstalone, true);
    poziomy.setSymbol(7, "CR241R");
    const std::string cr = poziomy.getSymbol(7), crs = poziomy.getSymbol(15);
    ASSERT_FALSE(cr.empty());
    TKolumnyCen k;
    EXPECT_EQ(k.Kolumny(TKolumnyCen::kRoboty, poziomy, true), (A{cr, crs, ""}));
    // Outside a bill of quantities the first column is the calculated cost.
    EXPECT_EQ(k.Kolumny(TKolumnyCen::kRoboty, poziomy, false), (A{"KOSZT", crs, ""}));
    k.Zapamietaj(TKolumnyCen::kRoboty, {"RO1", "BRAK", ""}, false);
    EXPECT_EQ(k.Slot(7), "RO1");
    EXPECT_EQ(k.Slot(8), "");
}

}  // namespace
}  // namespace lurax
