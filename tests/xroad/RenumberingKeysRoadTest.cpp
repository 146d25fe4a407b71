// Keys of an estimate's item through the X server with the Polish layout: the main keyboard's
// "*" (Shift+8) expands the inputs as the keypad's does; the renumbering window opens on its
// chosen scope and takes a fast hand's keys in their order.
#include "XRoadKroki.h"

#include <cstdio>
#include <string>

namespace lurax::test {
namespace {

int WierszySiatki(TXRoad& x) {
    int wiersze = -1;
    const std::string s = x.Sonda("siatka grid");
    const std::size_t a = s.find(" wiersze=");
    if (a != std::string::npos) std::sscanf(s.c_str() + a, " wiersze=%d", &wiersze);
    return wiersze;
}

// The item's number as its manual editing ("1", Alt+E) shows it; the editing is left by Esc.
std::string NumerPozycji(TXRoad& x) {
    x.Klawisz("1");
    if (!x.FokusW("TKosztPrzenum", "*")) return "no renumbering window";
    x.Klawisz("alt+e");
    if (!x.CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=1", 10000)) return "no editing";
    const std::string f = x.Fokus();
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", "brak", 1500); ++i) x.Klawisz("Escape");
    return f.substr(f.rfind('|') + 1);
}

TEST_F(XRoadTest, AsteriskOfTheMainKeyboardAndAFastRenumbering) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "przenum");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRP00001", nullptr, "0202010301", "2");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+Home");
    x->Klawisze({"Down", "Down"});
    ASSERT_TRUE(x->CzekajNa("siatka grid", "wiersz=2 ")) << x->Sonda("siatka grid");

    // Shift+8 expands the item's inputs and collapses them again, as the keypad's "*" does.
    const int zwiniete = WierszySiatki(*x);
    x->Klawisz("asterisk");
    EXPECT_TRUE(x->CzekajNa("siatka grid", "wiersze=", 3000));
    const int rozwiniete = WierszySiatki(*x);
    EXPECT_GT(rozwiniete, zwiniete) << x->Sonda("siatka grid");
    x->Klawisz("KP_Multiply");
    EXPECT_EQ(WierszySiatki(*x), zwiniete) << x->Sonda("siatka grid");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    // The window opens with the keyboard on the scope chosen, the current group.
    x->Klawisz("1");
    EXPECT_TRUE(x->FokusW("TKosztPrzenum", "rbGrupa", 10000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);

    // Typed at once: the start 5, then the whole estimate chosen by Alt+K, which starts again
    // from 10, and Enter. The choice comes before the Enter: the item stays 10.
    x->KlawiszeOdRazu({"1", "alt+z", "5", "alt+k", "Return"}, 30);
    ASSERT_TRUE(x->CzekajNa("okna", "TKosztorys|")) << StanProgramu(*x);
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("TKosztPrzenum"), std::string::npos) << x->Sonda("okna");
    EXPECT_EQ(NumerPozycji(*x), "__10\n") << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
