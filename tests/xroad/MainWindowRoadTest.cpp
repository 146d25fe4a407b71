// The main window through the X server with a window manager: after signing in and when its
// last window closes the main window itself has the keyboard, so its menu keys and Esc act at
// once.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// Signing in, and each window closed by Esc, leave the keyboard in the main window, whose keys then act
// without a click: Esc asks whether to close the program (Enter keeps it), Alt+K drops
// "Kosztorysy".
TEST_F(XRoadTest, TheLastWindowClosedLeavesTheKeyboardInTheMainWindow) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kaminski");
    if (HasFatalFailure()) return;
    // Signed in: the main window has the keyboard at once.
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
    const struct {
        const char* menu;
        const char* pozycja;
        const char* okno;
    } okna[] = {{"alt+c", "m", "TCenMater"}, {"alt+k", "n", "TKosztorys"}};
    for (const auto& o : okna) {
        SCOPED_TRACE(o.okno);
        ASSERT_TRUE(x->Menu(o.menu));
        x->Klawisz(o.pozycja);
        ASSERT_TRUE(x->FokusW(o.okno, "*"));
        for (int i = 0; i < 3 && x->Sonda("okna").find(o.okno) != std::string::npos; ++i) {
            x->Klawisz("Escape");
            x->CzekajNa("modal", "-||", 3000);
        }
        ASSERT_EQ(x->Sonda("okna").find(o.okno), std::string::npos);
        EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
    }
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Zamykanie programu"));
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
    EXPECT_TRUE(x->Menu("alt+k")) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
