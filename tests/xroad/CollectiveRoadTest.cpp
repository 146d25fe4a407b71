// The collective limit of marked estimates through the X server with a window manager: the
// window's own Alt letters ("&INWESTORSKICH", "&Ceny z kosztami zakupu") share theirs with
// the main menu ("&Inwestycje", "&Cenniki") and must reach the window, not open the menu;
// the hint bar shows each choice's hint whole.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, CollectiveLimitTakesItsOwnAltLetters) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sikora");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRZ00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("End");
    x->Klawisz("Insert");
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztZbiorczy", "grid"));

    // Each letter moves the keyboard to its choice; no menu of the main window opens.
    const struct {
        const char* klawisz;
        const char* wybor;
    } kroki[] = {{"alt+w", "wartościowy"},
                 {"alt+c", "&Ceny z kosztami zakupu"},
                 {"alt+i", "&INWESTORSKICH"},
                 {"alt+t", "&TRADYCYJNYCH"},
                 {"alt+l", "I&lościowy"}};
    for (const auto& k : kroki) {
        x->Klawisz(k.klawisz);
        EXPECT_TRUE(x->CzekajNa("fokus", k.wybor, 5000)) << k.klawisz;
        // Each choice's hint shows whole in the hint bar, nothing of the window cut.
        EXPECT_EQ(x->Sonda("uklad"), "ok\n") << k.klawisz;
        EXPECT_TRUE(x->CzekajNa("modal", "-||-", 2000)) << k.klawisz << " opened a menu";
        if (x->Sonda("modal").find("QMenu") != std::string::npos) x->Klawisz("Escape");
    }
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
}

}  // namespace
}  // namespace lurax::test
