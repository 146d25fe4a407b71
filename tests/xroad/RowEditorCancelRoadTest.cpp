// The row editor's questions before a cancelled add, answered through the X server with a
// window manager: the box takes the keyboard from the field, and that must not end the edit
// under the question.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// A new estimate's first group: Esc at its name goes back to its symbol, Esc there asks
// whether to give up the estimate. Anuluj keeps the group's edit going (twice in one start);
// Ok discards the estimate and the window offers its symbol again.
TEST_F(XRoadTest, CancellingTheFirstGroupAsksAndAnulujKeepsTheEdit) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "grupa1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz("XRG00001");
    x->Klawisz("Return");
    const std::string grupa = "rodzaj=" + std::to_string(kRwGrupa) + " ";
    bool edycja = false;
    for (int i = 0; i < 8 && !(edycja = x->CzekajNa("edytor", grupa + "pole=2", 3000)); ++i) x->Klawisz("Return");
    ASSERT_TRUE(edycja) << StanProgramu(*x);
    x->Pisz("Żółta grupa");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("edytor", grupa + "pole=1")) << StanProgramu(*x);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("okna", "Nie może istnieć kosztorys bez żadnej grupy !")) << StanProgramu(*x);
        x->Klawisz("a");
        EXPECT_TRUE(x->CzekajNa("edytor", grupa + "pole=1")) << StanProgramu(*x);
        EXPECT_TRUE(x->FokusW("TKosztorys", "TLurTekst")) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=XRG00001")) << StanProgramu(*x);
    }
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("okna", "Nie może istnieć kosztorys bez żadnej grupy !")) << StanProgramu(*x);
    x->Klawisz("o");
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSym")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "brak")) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
