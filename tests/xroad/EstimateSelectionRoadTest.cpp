// The estimate window's selection of estimates through the X server with a window manager:
// the tree's letters act with Alt as without it, although the main menu underlines some of
// them, the same holds for the copy-in window, and the space bar opens an estimate's
// information.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace wybor_kosztorysu {

bool MenuOtwarte(TXRoad& x) { return x.Sonda("okna").find("top:QMenu") != std::string::npos; }

// A saved estimate, Kosztorysy > Otwórz: the tree of estimates has the keyboard.
void Wybor(TXRoad& x) {
    NowyKosztorys(x, "XRW00001");
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("ctrl+s");
    x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorysy", "brak"));
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
}

// Alt+N starts a new estimate (its symbol field) and, from the tree, ends it again; Alt+O
// lists the recent estimates: no menu of the main window opens.
TEST_F(XRoadTest, SelectionTreeTakesItsAltLettersBeforeTheMainMenu) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "czajka");
    if (HasFatalFailure()) return;
    Wybor(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("alt+n");
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSym", 5000)) << StanProgramu(*x);
    EXPECT_FALSE(MenuOtwarte(*x)) << x->Sonda("okna");
    // Back to the tree by Tab, and Alt+N there ends the new estimate.
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 5000)) << StanProgramu(*x);
    x->Klawisz("alt+n");
    EXPECT_TRUE(x->CzekajNa("okna", "Wybór kosztorysu", 5000)) << StanProgramu(*x);
    EXPECT_FALSE(MenuOtwarte(*x)) << x->Sonda("okna");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 5000)) << StanProgramu(*x);
    x->Klawisz("alt+o");
    EXPECT_TRUE(x->CzekajNa("okna", "TPopupWindow", 5000)) << StanProgramu(*x);
    EXPECT_FALSE(MenuOtwarte(*x)) << x->Sonda("okna");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree", 5000)) << StanProgramu(*x);
}

// End on the estimate, space: its information window.
TEST_F(XRoadTest, SelectionTreeSpaceOpensTheEstimatesInformation) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "mewa");
    if (HasFatalFailure()) return;
    Wybor(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("End");
    x->Klawisz("space");
    EXPECT_TRUE(x->FokusW("TKosztInfo", "*", 5000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree", 5000)) << StanProgramu(*x);
}

// F7, copying estimates in: Alt+I reads the online account, Alt+K goes back to the folder on
// the disk, not the main menu's "Internet" and "Kosztorysy".
TEST_F(XRoadTest, CopyingInTakesItsAltLettersBeforeTheMainMenu) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "rybitwa");
    if (HasFatalFailure()) return;
    Wybor(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "*"));
    // The home folder holds no estimates: the window starts in its folder edit.
    ASSERT_TRUE(x->CzekajNa("fokus", "TKosztWykaz|TLurEdit|"));
    // The folder proposed is the user's documents folder (here the home folder), no drive
    // of another system.
    EXPECT_TRUE(x->CzekajNa("fokus", "|" + (x->home / "home/") + "\n", 3000)) << x->Fokus();
    // The online account's list is read into the tree.
    x->Klawisz("alt+i");
    EXPECT_TRUE(x->FokusW("TKosztWykaz", "tree", 10000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("przyciski", "Kosztorysy w Internecie (moje konto programu e-LURAX)|tak", 5000))
        << x->Sonda("przyciski");
    EXPECT_FALSE(MenuOtwarte(*x)) << x->Sonda("okna");
    // Back to the folder on the disk.
    x->Klawisz("alt+k");
    EXPECT_TRUE(x->CzekajNa("przyciski", "Kosztorysy w podanym katalogu na dysku/dyskietce|tak", 5000))
        << x->Sonda("przyciski") << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztWykaz|", 5000)) << StanProgramu(*x);
    EXPECT_FALSE(MenuOtwarte(*x)) << x->Sonda("okna");
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "TKosTree", 1500); ++i) x->Klawisz("Escape");
}

}  // namespace wybor_kosztorysu
}  // namespace
}  // namespace lurax::test
