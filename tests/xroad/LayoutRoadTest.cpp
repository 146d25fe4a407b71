// Layouts as the window manager shows them: windows placed and sized by openbox, not by the
// offscreen platform, so that lists dropped down at a row, balloons at a field near the
// screen's edge and hint bars with a long text are checked where the user sees them. The
// program's probe ("uklad") lists what would be cut, covered or off the screen.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <cstdio>
#include <string>

namespace lurax::test {
namespace {
namespace uklad {

::testing::AssertionResult UkladCaly(TXRoad& x, const std::string& gdzie) {
    const std::string u = x.Sonda("uklad");
    if (u == "ok\n") return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << gdzie << ": " << u;
}

// Cenniki > Materiały, a new article: F4 on its unit drops the unit list down whole, with
// several units to choose from, under or over the row it serves.
TEST_F(XRoadTest, MaterialsUnitListShowsItsRows) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wrobel");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    EXPECT_TRUE(UkladCaly(*x, "the materials window"));
    // A new article from an article's row (a group's row adds a group, whose unit is fixed).
    for (int i = 0; i < 6 && !x->CzekajNa("wiersz grid", "|SJM=0", 1000); ++i) x->Klawisz("Down");
    ASSERT_TRUE(x->CzekajNa("wiersz grid", "|SJM=0")) << x->Sonda("wiersz grid");
    x->Klawisz("F7");
    ASSERT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurEdit")) << x->Fokus();
    x->Pisz("9876543");
    // The full index waits for the Enter the user types after it, then the unit (copied) comes.
    ASSERT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurEdit|-|9876543")) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurEdit|-|0")) << x->Fokus();  // the unit, copied
    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("prostokat lbJM", " ")) << x->Fokus();
    int l = 0, t = 0, w = 0, h = 0;
    const std::string lista = x->Sonda("prostokat lbJM");
    ASSERT_EQ(std::sscanf(lista.c_str(), "%d %d %d %d", &l, &t, &w, &h), 4) << lista;
    EXPECT_GE(h, 60) << "the unit list is cut to a line or two";
    EXPECT_TRUE(UkladCaly(*x, "the unit list"));
    x->Zrzut("materials-units");
    x->Klawisz("Escape");
    x->Klawisz("Escape");
}

// A new estimate up to its first position, and its price levels: no balloon, list or hint
// bar text is cut on the way.
TEST_F(XRoadTest, NewEstimateWindowsLeaveNothingCut) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dudek");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XLA00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(UkladCaly(*x, "the estimate's rows"));
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
    EXPECT_TRUE(UkladCaly(*x, "the price levels"));
    x->Zrzut("estimate-levels");
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "grid", 1500); ++i) x->Klawisz("Escape");
}

}  // namespace uklad
}  // namespace
}  // namespace lurax::test
