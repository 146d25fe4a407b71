// The estimate's printout and its page editor through the X server with a window manager:
// "+" and "-" of the main keyboard zoom the printout's pages as the keypad's do (the zoom
// panel's hint tells of them), and Tab in the page editor (F4) walks the selection from the
// pointed block to the next one down the page.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// The estimate's printout shown in the estimate window: Alt+D, "Dalej", the run ended.
::testing::AssertionResult Wydruk(TXRoad& x) {
    if (auto m = MenuWydruku(x); !m) return m;
    x.Klawisz("Return");
    if (auto f = x.FokusW("TKosztorys", "wydPodglad", 40000); !f) return f;
    return x.CzekajNa("tekst bWydEdytuj", "|wl|", 40000);
}

TEST_F(XRoadTest, PlusAndMinusOfTheMainKeyboardZoomThePrintout) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wrona");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Wydruk(*x));
    ASSERT_TRUE(x->CzekajNa("tekst lblWydZoom", "Wysokość strony|"));

    // "+" is Shift with "=" on this keyboard; the keypad's keys keep working.
    x->Klawisz("plus");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Widok pośredni|", 8000));
    x->Klawisz("KP_Add");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Szerokość strony|", 8000));
    x->Klawisz("minus");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Widok pośredni|", 8000));
    x->Klawisz("KP_Subtract");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Wysokość strony|", 8000));
    EXPECT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 5000));
}

// The first block of the page editor's page that shows, by its kind.
bool KliknijBlok(TXRoad& x, std::string& nazwa) {
    for (int rodzaj : {1, 2, 3, 4, 6, 7, 13, 5, 8, 0}) {
        int px = 0, py = 0;
        nazwa = "blok" + std::to_string(rodzaj);
        if (!SrodekKontrolki(x, nazwa, px, py)) continue;
        x.Klik(px, py);
        return true;
    }
    return false;
}

TEST_F(XRoadTest, TabInThePageEditorWalksTheBlocks) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sroka");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00002", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Wydruk(*x));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "*"));

    std::string blok;
    ASSERT_TRUE(KliknijBlok(*x, blok)) << x->Sonda("okna");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", blok, 5000));
    ASSERT_TRUE(x->CzekajNa("tekst PanelButtons", "|widoczny", 5000));
    const std::string belka = x->Sonda("prostokat PanelButtons");

    // Tab: the next block down the page is selected and has the keyboard, its buttons with it.
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 5000)) << x->Fokus();
    const std::string nastepny = x->Fokus();
    EXPECT_EQ(nastepny.find("|" + blok + "|"), std::string::npos) << nastepny;
    EXPECT_NE(x->Sonda("prostokat PanelButtons"), belka);
    EXPECT_TRUE(x->FokusW("TEdytorStrony", "*"));
    // Nothing was changed: Esc leaves the editor without a question.
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 10000));
}

}  // namespace
}  // namespace lurax::test
