// Small faults of the keyboard in the running program, each through the X server with a
// window manager: a new estimate's symbol, the information window's list and the choice list
// of an item's type.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// A new estimate saved and its window closed: the tree of estimates is not empty, so a
// second new estimate may be copied from it.
void PierwszyKosztorys(TXRoad& x, const std::string& kto, const std::string& symbol) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, kto);
    if (::testing::Test::HasFatalFailure()) return;
    NowyKosztorys(x, symbol);
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("ctrl+s");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
    for (int i = 0; i < 3 && !x.CzekajNa("kosztorys", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak"));
}

// Kosztorysy > Nowy: the last letter of the symbol leaves the estimate uncreated, so that the
// user may still go to the tree and back by Tab and tick "Kopiowanie ze wzorca" (Alt+W); Enter
// creates it and goes on to the template's symbol.
TEST_F(XRoadTest, ANewEstimateWaitsForEnterAfterItsWholeSymbol) {
    PierwszyKosztorys(*x, "wzorzec1", "XRN00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz("XRN00002");
    EXPECT_FALSE(x->CzekajNa("kosztorys", "symbol=", 2000)) << "created by its last letter: " << StanProgramu(*x);
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym", 3000)) << StanProgramu(*x);
    x->Klawisz("Tab");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree", 5000)) << StanProgramu(*x);
    x->Klawisz("Tab");
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSym", 5000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("fokus", "XRN-00-002", 3000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("kosztorys"), "brak\n");
    // Ticked, the box gives the keyboard back to the symbol; only then is Enter the symbol's.
    x->Klawisz("alt+w");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSymWzorzec")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=XRN00002")) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
