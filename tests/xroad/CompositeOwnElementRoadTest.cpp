// The user's own composite element typed again without its "+": the window adds the "+" and
// shows the element that is there, instead of offering a pattern whose copy would write over
// its items.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>
#include <utility>
#include <vector>

namespace lurax::test {
namespace {

// Normy > Elementy scalone, a new element A001-01-01-05-00+ copied from A001-01-01-01-00 (three
// items), the window closed; opened again and the symbol typed as before, without its "+":
// Enter shows the three items with the keyboard on them, not the pattern field; twice.
TEST_F(XRoadTest, OwnCompositeElementTypedWithoutItsPlusIsShownNotCopiedOver) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "bozena");
    ASSERT_TRUE(NowyElementScalony(*x, "A00101010500", "00101010100"));
    ASSERT_TRUE(x->CzekajNa("siatka grid2", "wiersze=3 "));

    for (int raz = 0; raz < 2; ++raz) {
        x->Klawisze({"Escape", "Escape"});
        ASSERT_TRUE(x->FokusW("TMainForm", "*")) << "pass " << raz;
        ASSERT_TRUE(x->Menu("alt+n"));
        x->Klawisz("e");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbol")) << "pass " << raz;
        x->Pisz("A00101010500");
        x->Klawisz("Return");
        EXPECT_TRUE(x->FokusW("TKnrNScal", "grid2")) << "pass " << raz << ": " << StanProgramu(*x);
        ASSERT_TRUE(x->CzekajNa("tekst edSymbol", "A001-01-01-05-00+|")) << "pass " << raz;
        ASSERT_TRUE(x->CzekajNa("siatka grid2", "wiersze=3 ")) << "pass " << raz;
    }
}

// The same new element; F9 on its first item (a norm), "1,5" Enter "2,25" Enter "0,5" Enter:
// F9 again shows the three coefficients as typed, twice.
TEST_F(XRoadTest, CompositeItemCoefficientsTypedWithEnterAreKept) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "bozena");
    ASSERT_TRUE(NowyElementScalony(*x, "A00101010500", "00101010100"));
    x->Klawisz("ctrl+Home");

    const std::vector<std::pair<std::string, std::string>> wpisy[] = {
        {{"1,5", "_1,500"}, {"2,25", "_2,250"}, {"0,5", "_0,500"}},
        {{"3", "_3,000"}, {"1", "_1,000"}, {"0,25", "_0,250"}}};
    for (int raz = 0; raz < 2; ++raz) {
        x->Klawisz("F9");
        ASSERT_TRUE(x->FokusW("TKnrNScalWsp", "TLurLiczba")) << "pass " << raz;
        for (const auto& [wpis, pokaz] : wpisy[raz]) {
            x->Pisz(wpis);
            x->Klawisz("Return");
        }
        ASSERT_TRUE(x->FokusW("TKnrNScal", "grid2")) << "pass " << raz;
        x->Klawisz("F9");
        ASSERT_TRUE(x->FokusW("TKnrNScalWsp", "TLurLiczba")) << "pass " << raz;
        for (const auto& [wpis, pokaz] : wpisy[raz]) {
            EXPECT_NE(x->Fokus().find("|" + pokaz), std::string::npos) << "pass " << raz << ": " << x->Fokus();
            x->Klawisz("Tab");
        }
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "grid2")) << "pass " << raz;
    }
}

}  // namespace
}  // namespace lurax::test
