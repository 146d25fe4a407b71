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

// Normy > Elementy scalone, a new element A001-01-01-06-00 from the pattern A001-99-99-99-00,
// which does not exist: after "Uwaga!" the keyboard is back in the symbol field (not in a
// hidden or a catalogue's name field), and Enter there offers the pattern again; twice.
TEST_F(XRoadTest, CompositeElementKeepsTheKeyboardAfterAMissingPattern) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wiesiek");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("e");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbol"));
    x->Pisz("A00101010600");
    for (int i = 0; i < 2; ++i) {
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbWz")) << StanProgramu(*x);
        x->Pisz("00199999900");
        x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Uwaga!")) << StanProgramu(*x);
        x->Klawisz("Return");
        EXPECT_TRUE(x->FokusW("TKnrNScal", "edSymbol")) << StanProgramu(*x);
        EXPECT_EQ(x->Sonda("tekst edGrupa0").substr(0, 32), "Elementy scalone - roboty murowe");
    }
}

// Normy > Normy proste, a norm shown: Alt+C switches the window's "CENY" on and off at every
// press, although the main menu's "Cenniki" underlines the same letter (Qt took turns between
// the two, and every other press did nothing); the menu does not open. Twice on, twice off.
TEST_F(XRoadTest, TheNormsWindowsOwnAltLetterActsAtEveryPress) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "żaneta");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
    // "CENY" shows with a norm's inputs.
    x->Pisz("0202010301");
    for (int i = 0; i < 4 && !x->CzekajNa("przyciski", "|CENY|", 3000); ++i) x->Klawisz("Return");
    const bool naPoczatku = x->Sonda("przyciski").find("|CENY|tak") != std::string::npos;
    ASSERT_TRUE(x->CzekajNa("przyciski", naPoczatku ? "|CENY|tak" : "|CENY|nie")) << x->Sonda("przyciski");
    for (int raz = 1; raz <= 4; ++raz) {
        SCOPED_TRACE("press " + std::to_string(raz));
        const bool wlaczone = (raz % 2 == 1) != naPoczatku;
        x->Klawisz("alt+c");
        EXPECT_TRUE(x->CzekajNa("przyciski", wlaczone ? "|CENY|tak" : "|CENY|nie", 3000)) << x->Sonda("przyciski");
        EXPECT_FALSE(x->CzekajNa("modal", "QMenu", 300)) << x->Sonda("modal");
        if (x->CzekajNa("modal", "QMenu", 100)) x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "*")) << x->Fokus();
    }
    for (int i = 0; i < 4 && !x->FokusW("TMainForm", "*", 3000); ++i) x->Klawisz("Escape");
}

}  // namespace
}  // namespace lurax::test
