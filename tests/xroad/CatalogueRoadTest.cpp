// From an open estimate: the assistant comes with the keyboard and Esc closes it, and after
// the price levels' Esc the estimate's editing keys are alive at once. The catalogue windows
// themselves are rows of the window table (WindowTableTest).
#include "XRoad.h"

#include <string>

namespace lurax::test {
namespace {

// Esc, as often as the window's levels need, back to the estimate's rows.
::testing::AssertionResult DoKosztorysu(TXRoad& x) {
    for (int i = 0; i < 5 && !x.FokusW("TKosztorys", "grid", 1500); ++i) x.Klawisz("Escape");
    return x.FokusW("TKosztorys", "grid");
}

// Signed up, a new estimate with its first group: the estimate window's rows have the keyboard.
void Kosztorys(TXRoad& x) {
    ASSERT_TRUE(x.FokusW("TNetLogin", "*", 30000));
    x.Klawisz("alt+n");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edUser"));
    x.Pisz("nowak");
    x.Klawisz("Tab");
    x.Pisz("Tajne!123");
    x.Klawisz("Tab");
    x.Pisz("Tajne!123");
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x.CzekajNa("modal", "-||", 30000));
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Pisz("XRK00001");
    x.Klawisz("Return");
    for (int i = 0; i < 8 && !x.CzekajNa("edytor", "rodzaj=3 ", 3000); ++i) x.Klawisz("Return");
    x.Pisz("Grupa");
    x.Klawisz("Return");
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

TEST_F(XRoadTest, AssistantAndPriceLevelsGiveTheEstimateBack) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    Kosztorys(*x);
    if (HasFatalFailure()) return;
    // The assistant comes with the keyboard, and Esc closes it rather than asking to close
    // the program.
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TAssist", "RichEdit"));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("modal", "-||", 5000));

    // The estimate's price levels ("P"): after Esc the estimate's editing keys are alive at
    // once, without moving the selection.
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
    // The window reads its price files after it has the keyboard; an Esc that comes inside a
    // wait for the service is dropped by the wait, so a second one may be needed.
    x->Klawisz("Escape");
    ASSERT_TRUE(DoKosztorysu(*x));
    EXPECT_TRUE(x->CzekajNa("tekst bAktDodaj", "|wl|", 5000));
    x->Klawisz("F7");
    EXPECT_TRUE(x->CzekajNa("modal", "Rodzaj nowego wiersza"));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
}

}  // namespace
}  // namespace lurax::test
