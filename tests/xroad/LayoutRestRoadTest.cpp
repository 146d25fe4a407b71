// Table windows beside their neighbour as the window manager shows them: the estimate picker
// leaves Alt+O to the main menu, the yellow collecting info covers no button.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <array>
#include <cstdio>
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
    ASSERT_TRUE(NowaTabelaPkrb(*x, "KRB", "Szkoła"));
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

// The same table beside the picker, half the screen wide: the yellow "Przygotuj obok" info
// covers none of the table's buttons.
TEST_F(XRoadTest, TableInfoBesideThePickerCoversNoButton) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "walk13b");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(NowaTabelaPkrb(*x, "KRC", "Hala"));
    x->Klawisz("F9");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Klawisz("Down");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    ASSERT_TRUE(x->CzekajNa("tekst pInfoZazn", "widoczny", 5000)) << x->Sonda("tekst pInfoZazn");
    x->Zrzut("pkrb-info-obok");
    auto prostokat = [this](const std::string& nazwa) {
        int l = 0, t = 0, w = 0, h = 0;
        const std::string p = x->Sonda("prostokat " + nazwa);
        EXPECT_EQ(std::sscanf(p.c_str(), "%d %d %d %d", &l, &t, &w, &h), 4) << nazwa << ": " << p;
        return std::array<int, 4>{l, t, w, h};
    };
    const auto info = prostokat("pInfoZazn");
    for (const char* przycisk : {"bTabDokop", "bTabWybor"}) {
        const auto b = prostokat(przycisk);
        const bool naklada =
            b[0] < info[0] + info[2] && info[0] < b[0] + b[2] && b[1] < info[1] + info[3] && info[1] < b[1] + b[3];
        EXPECT_FALSE(naklada) << przycisk << " lies under the info";
    }
    x->Klawisz("Escape");
}

}  // namespace uklad_reszta
}  // namespace
}  // namespace lurax::test
