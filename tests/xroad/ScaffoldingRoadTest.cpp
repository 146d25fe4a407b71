// The scaffolding working time reckoned from the row editor under a window manager: the
// reckoning window's Esc goes back to the marking of the positions that load the
// scaffolding, and the marking's Esc back to the scaffolding position's field.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

std::string Pole(int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); }

// Enter through the new position's fields up to field `n`.
::testing::AssertionResult DoPola(TXRoad& x, int n) {
    for (int i = 0; i < 6 && !x.CzekajNa("edytor", Pole(n), 2000); ++i) x.Klawisz("Return");
    return x.CzekajNa("edytor", Pole(n), 3000);
}

// The reckoning shown: its warning that the size follows a position answered first.
::testing::AssertionResult Rusztowanie(TXRoad& x) {
    if (x.FokusW("TMsgOkienko", "*", 5000)) x.Klawisz("Return");
    return x.FokusW("TKosztRusztowanie", "TLurGrid");
}

// A norm without scaffolding, then one with it: the next position proposed is its scaffolding,
// whose quantity field F11 reckons from the positions marked (Insert); Enter shows the reckoning.
void OtworzRusztowanie(TXRoad& x) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, "ruszt");
    NowyKosztorys(x, "XRW00003");
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("F7");
    if (x.FokusW("TMsgOkienko", "*", 5000)) x.Klawisz("alt+p");
    for (const char* norma : {"0202010301", "0202010501"}) {
        ASSERT_TRUE(DoPola(x, 3));
        x.Pisz(norma);
        ASSERT_TRUE(DoPola(x, 7));
        x.Pisz("10");
        x.Klawisz("Return");
    }
    ASSERT_TRUE(DoPola(x, 7));
    x.Klawisze({"F11", "ctrl+Home", "Down", "Down", "Insert", "Return"});
    ASSERT_TRUE(Rusztowanie(x));
}

// Esc in the reckoning goes back to the marking, which Enter takes up again; the marking's
// Esc goes back to the scaffolding's quantity, so the position is still being added.
TEST_F(XRoadTest, EscInTheScaffoldingReckoningGoesBackToTheMarking) {
    OtworzRusztowanie(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << x->Sonda("okna");
    EXPECT_EQ(x->Sonda("okna").find("Wyliczanie czasu pracy rusztowania"), std::string::npos);
    x->Klawisz("Return");
    ASSERT_TRUE(Rusztowanie(*x)) << "Enter did not take up the marking again";
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("edytor", Pole(7), 5000)) << "the scaffolding position was thrown away";
}

}  // namespace
}  // namespace lurax::test
