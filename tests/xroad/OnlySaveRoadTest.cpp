// "Tylko zapisz" of the question on closing an estimate: the estimate is saved and stays open,
// marked unchanged and without steps to undo. A step taken before it must not come back by
// Alt+Backspace (its restore may have been made ready ahead of time), Esc then closes without
// a question, and the estimate opens again as it was saved.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace tylkozapisz {

constexpr const char* kSymbol = "XRZ00001";

}  // namespace tylkozapisz

TEST_F(XRoadTest, OnlySaveKeepsTheEstimateOpenWithNothingToUndo) {
    using namespace tylkozapisz;
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zapisujacy");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, kSymbol, nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_FALSE(x->CzekajNa("kosztorys", "ogolem=0,00", 500)) << x->Sonda("kosztorys");

    // The only position deleted: a step the undo could restore.
    x->Klawisz("End");
    x->Klawisz("F8");
    ASSERT_TRUE(x->CzekajNa("modal", "Potwierdź usuwanie"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "ogolem=0,00"));
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    // Esc asks about the changes; "Tylko zapisz" (Alt+Z) saves and the rows keep the keyboard.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Zamykanie kosztorysu"));
    x->Klawisz("alt+z");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=" + std::string(kSymbol) + " tryb=32"));

    // Nothing to undo: no list of steps, the position stays deleted.
    x->Klawisz("alt+BackSpace");
    EXPECT_FALSE(x->CzekajNa("modal", "TPopupWindow", 2000)) << StanProgramu(*x);
    if (x->Sonda("modal").find("TPopupWindow") != std::string::npos) x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=0,00", 1000)) << x->Sonda("kosztorys");

    // Unchanged since the save: Esc closes without a question.
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "brak")) << StanProgramu(*x);

    // Opened again from the recent estimates: as saved, without the position.
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("s");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Klawisz("1");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "symbol=" + std::string(kSymbol) + " tryb=32"));
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=0,00", 3000)) << x->Sonda("kosztorys");
}

}  // namespace
}  // namespace lurax::test
