// The user's own composite element typed again without its "+": the window adds the "+" and
// shows the element that is there, instead of offering a pattern whose copy would write over
// its items.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// Normy > Elementy scalone, a new element A001-01-01-05-00+ copied from A001-01-01-01-00 (three
// items), the window closed; opened again and the symbol typed as before, without its "+":
// Enter shows the three items with the keyboard on them, not the pattern field; twice.
TEST_F(XRoadTest, OwnCompositeElementTypedWithoutItsPlusIsShownNotCopiedOver) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "bozena");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("e");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbol"));
    x->Pisz("A00101010500");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbWz"));
    x->Pisz("00101010100");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edNazwa"));
    x->Klawisze({"Return", "Return"});
    ASSERT_TRUE(x->FokusW("TKnrNScal", "grid2"));
    ASSERT_TRUE(x->CzekajNa("siatka grid2", "wiersze=3 "));

    for (int raz = 0; raz < 2; ++raz) {
        x->Klawisze({"Escape", "Escape"});
        ASSERT_TRUE(x->FokusW("TMainForm", "*")) << "pass " << raz;
        ASSERT_TRUE(x->Menu("alt+n"));
        x->Klawisz("e");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbol")) << "pass " << raz;
        x->Pisz("A00101010500");
        x->Klawisz("Return");
        EXPECT_TRUE(x->FokusW("TKnrNScal", "grid2")) << "pass " << raz << ": " << StanProgramu(*x);
        ASSERT_TRUE(x->CzekajNa("tekst edSymbol", "A001-01-01-05-00+|")) << "pass " << raz;
        ASSERT_TRUE(x->CzekajNa("siatka grid2", "wiersze=3 ")) << "pass " << raz;
    }
}

}  // namespace
}  // namespace lurax::test
