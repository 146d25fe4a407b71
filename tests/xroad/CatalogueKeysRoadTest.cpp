// Keys of the norm catalogue windows typed through the X server with a window manager: a key
// whose button is lit works where the keyboard is.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// Normy > Nazwy norm, Esc from the list to the symbol field: the lit "F2 Wydruk" opens the
// printout's range dialog from there as from the list; twice in one start.
TEST_F(XRoadTest, NormNamesPrintoutOpensByF2FromTheSymbolField) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "łucja");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
    for (int i = 0; i < 2; ++i) {
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKnrNazwy", "edSymbol"));
        x->Klawisz("F2");
        ASSERT_TRUE(x->FokusW("TKnrNazDruk", "edSymbOd")) << StanProgramu(*x);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKnrNazwy", "*"));
        if (!x->FokusW("TKnrNazwy", "gridNaz", 1000)) x->Klawisz("Tab");
        ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
    }
}

}  // namespace
}  // namespace lurax::test
