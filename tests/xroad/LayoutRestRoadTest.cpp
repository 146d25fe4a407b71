// Layouts and keys of the start panel, the works price list and the table windows as the
// window manager shows them.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace uklad_reszta {

// A construction-cost table collecting from the building list: Alt+O in the estimate picker,
// which has no recent estimates, opens the main window's "Okna" menu.
TEST_F(XRoadTest, TablePickerLeavesAltOToTheWindowsMenu) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "walk13");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+i"));
    x->Klawisz("r");
    ASSERT_TRUE(x->FokusW("TWkiPkrb", "*"));
    x->Pisz("KRB");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TWkiNazwy", "*"));
    x->Pisz("Szkoła");
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->CzekajNa("okna", "PKRB KRB: Szkoła"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));
    x->Klawisz("F9");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Klawisz("Down");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("alt+o");
    // The only menu of the main window under O is "Okna".
    EXPECT_TRUE(x->CzekajNa("okna", "top:QMenu", 5000)) << x->Sonda("okna") << x->Fokus();
    x->Zrzut("pkrb-okna");
    x->Klawisz("Escape");
}

}  // namespace uklad_reszta
}  // namespace
}  // namespace lurax::test
