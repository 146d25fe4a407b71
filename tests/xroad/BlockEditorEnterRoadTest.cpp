// Enter in the page editor's block editors through the X server with a window manager: in
// the title's editable line Enter is the line's own and leaves for the next field, read-only
// fields pass it on, and a read-only field reached that way takes no typed letter, so Esc
// leaves the editor without asking about a change nobody could make.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, EnterInTheTitleEditorWalksItsFieldsAndReadOnlyOnesTakeNoLetter) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "gawron");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00009", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PokazWydruk(*x));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "*"));
    // The printout title first, then the estimate's title block.
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok11", 5000)) << x->Fokus();
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok1|", 5000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|edPoKosztorysie|", 8000)) << x->Fokus();

    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|mSymbolKosztorysu|", 8000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|edKosztorys|KOSZTORYS", 8000)) << x->Fokus();
    x->Pisz("Q");
    EXPECT_FALSE(x->CzekajNa("fokus", "|edKosztorys|Q", 2000)) << x->Fokus();
    EXPECT_TRUE(x->CzekajNa("fokus", "|edKosztorys|KOSZTORYS", 2000)) << x->Fokus();

    // Nothing could change: Esc closes the editor without a question, the block keeps the keys.
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok1|", 8000)) << x->Fokus() << " " << x->Sonda("modal");
}

}  // namespace
}  // namespace lurax::test
