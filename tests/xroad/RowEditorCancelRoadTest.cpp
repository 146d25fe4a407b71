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

// A new position given the quantity 0 opens its measurement lines. Esc before the first line
// asks the quantity again (twice in one start), and Esc there offers to remove the position:
// a position of quantity 0 does not stay behind unnoticed. Esc after a line closes the lines;
// the position keeps the quantity they give.
TEST_F(XRoadTest, ZeroQuantityThenEscBeforeTheFirstLineAsksTheQuantityAgain) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "obmiar0");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRG00002");
    if (HasFatalFailure()) return;
    auto pole = [](int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); };
    const std::string linia = "rodzaj=10 pole=";
    const std::string zerowa = "Pozycja nie może mieć zerowej Ilości !";
    auto pozycjaZerowa = [&] {
        x->Klawisz("F7");
        ASSERT_TRUE(x->CzekajNa("okna", "Rodzaj nowego wiersza")) << StanProgramu(*x);
        x->Klawisz("p");
        for (int i = 0; i < 3 && !x->CzekajNa("edytor", pole(3), 1500); ++i) x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("edytor", pole(3))) << StanProgramu(*x);
        x->Pisz("0202010301");
        x->Klawisz("Return");
        for (int i = 0; i < 6 && !x->CzekajNa("edytor", pole(7), 2000); ++i) x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("edytor", pole(7))) << StanProgramu(*x);
        x->Pisz("0");
        x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("edytor", linia + "1")) << StanProgramu(*x);
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        pozycjaZerowa();
        if (HasFatalFailure()) return;
        x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("edytor", pole(7))) << StanProgramu(*x);
        for (int k = 0; k < 3 && !x->CzekajNa("okna", zerowa, 1500); ++k) x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("okna", zerowa)) << StanProgramu(*x);
        x->Klawisz("o");
        ASSERT_TRUE(x->CzekajNa("edytor", "brak")) << StanProgramu(*x);
        EXPECT_EQ(x->Sonda("kosztorys").find("|0,000"), std::string::npos) << StanProgramu(*x);
    }
    pozycjaZerowa();
    if (HasFatalFailure()) return;
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", linia + "2")) << StanProgramu(*x);
    x->Pisz("ściana");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", linia + "3")) << StanProgramu(*x);
    x->Pisz("2*3,5");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", linia + "1")) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("edytor", "brak")) << StanProgramu(*x);
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "|7,000")) << StanProgramu(*x);
    // Header, group and position: the line's row is gone with the closed lines.
    EXPECT_TRUE(x->CzekajNa("siatka", " wiersze=3 ")) << StanProgramu(*x);
}

// A position with measurement lines whose unit is changed: the question about losing the lines
// takes the keyboard from the unit field, and the edit waits for the answer under it. Anuluj
// leaves the caret in the unit (twice in one start); Ok converts the quantity and the edit goes
// on to it.
TEST_F(XRoadTest, TheUnitQuestionOfAPositionWithLinesKeepsTheEditUnderIt) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jednostka");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRG00003", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    auto pole = [](int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); };
    const std::string linia = "rodzaj=10 pole=";
    const std::string pytanie = "Usunięcie składników obmiarowych pozycji";
    // One measurement line of 6 m2 on the position (F11 starts the first line).
    x->Klawisz("Home");
    x->Klawisz("Down");
    x->Klawisz("Down");
    x->Klawisz("F11");
    ASSERT_TRUE(x->CzekajNa("edytor", linia + "1")) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", linia + "2")) << StanProgramu(*x);
    x->Pisz("ściana");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", linia + "3")) << StanProgramu(*x);
    x->Pisz("2*3");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", linia + "1")) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("edytor", "brak")) << StanProgramu(*x);
    ASSERT_TRUE(x->CzekajNa("kosztorys", "|6,000")) << StanProgramu(*x);

    // Enter corrects the position; Enter goes on to its unit.
    x->Klawisz("Home");
    x->Klawisz("Down");
    x->Klawisz("Down");
    x->Klawisz("Return");
    for (int i = 0; i < 5 && !x->CzekajNa("edytor", pole(6), 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", pole(6))) << StanProgramu(*x);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        x->Klawisz("ctrl+a");
        x->Pisz("055");  // 100 m2: the full code leaves the field by itself
        ASSERT_TRUE(x->CzekajNa("okna", pytanie)) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("edytor", pole(6), 1000)) << "the edit ended under the question";
        x->Klawisz("a");
        EXPECT_TRUE(x->CzekajNa("edytor", pole(6))) << StanProgramu(*x);
        EXPECT_TRUE(x->FokusW("TKosztorys", "TLurEdit")) << StanProgramu(*x);
    }
    x->Klawisz("ctrl+a");
    x->Pisz("055");
    ASSERT_TRUE(x->CzekajNa("okna", pytanie)) << StanProgramu(*x);
    x->Klawisz("o");
    EXPECT_TRUE(x->CzekajNa("edytor", pole(7))) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("fokus", "0,060")) << StanProgramu(*x);
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
    EXPECT_TRUE(WrocDoWierszy(*x));
}

}  // namespace
}  // namespace lurax::test
