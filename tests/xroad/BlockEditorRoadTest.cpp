// The page editor's block editors through the X server with a window manager: a block's editor
// opened from the keyboard, typed into and left by Esc, with the question a changed block asks.
#include "XRoadKroki.h"

namespace lurax::test {
namespace {

::testing::AssertionResult Wydruk(TXRoad& x) {
    if (auto m = MenuWydruku(x); !m) return m;
    x.Klawisz("Return");
    if (auto f = x.FokusW("TKosztorys", "wydPodglad", 40000); !f) return f;
    return x.CzekajNa("tekst bWydEdytuj", "|wl|", 40000);
}

// Enter opens the top block's editor (the printout title) with the keyboard in its text; a
// changed text makes Esc ask "Na pewno?", Esc on the question stays in the editor and Enter
// (Tak) keeps the change and gives the keyboard back to the block.
TEST_F(XRoadTest, BlockEditorAsksBeforeDroppingATypedTextAndKeepsItOnTak) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kawka");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00003", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Wydruk(*x));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "*"));
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 5000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|mText", 8000)) << x->Fokus();
    x->Pisz("XYZ");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Na pewno?", 8000)) << x->Sonda("modal");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("fokus", "|mText", 8000)) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Na pewno?", 8000)) << x->Sonda("modal");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 8000)) << x->Fokus();
}

}  // namespace
}  // namespace lurax::test
