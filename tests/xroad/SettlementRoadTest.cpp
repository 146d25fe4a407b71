// The settlement window walked through the X server with a window manager: an estimate saved
// and closed, opened from Rozliczenia > Wykonawcze, its view tabs by their Alt keys and the
// quantities of the settlement period by F12.
#include "XRoadKroki.h"

#include <QThread>

#include <string>

namespace lurax::test {
namespace {
namespace rozliczenia {

// The estimate's settlement window, its grid holding the keyboard.
void OtworzRozliczenie(TXRoad& x, const std::string& symbol) {
    NowyKosztorys(x, symbol, nullptr, "0202010301", "12,5");
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("ctrl+s");
    for (int i = 0; i < 3 && !x.CzekajNa("kosztorys", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak"));
    ASSERT_TRUE(x.Menu("alt+r"));
    x.Klawisz("w");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
    x.Klawisz("End");
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("okna", "Rozliczanie: "));
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

// Alt+S shows the estimate's values, Alt+B the measurement again; F12 edits the quantity of the
// period, and Down on a typed quantity leaves the field without an error.
TEST_F(XRoadTest, SettlementTabsAndPeriodQuantityLeftByDown) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "rozliczajacy");
    if (HasFatalFailure()) return;
    OtworzRozliczenie(*x, "XRR00001");
    if (HasFatalFailure()) return;
    x->Klawisz("alt+s");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=3641,41", 5000)) << x->Sonda("kosztorys");
    x->Klawisz("alt+b");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=0,00", 5000)) << x->Sonda("kosztorys");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("F12");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=9", 5000))
        << x->Sonda("edytor");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj ilość wykonaną w tym okresie", 3000));
    x->Pisz("4");
    ASSERT_TRUE(x->CzekajNa("fokus", "| 4", 3000)) << x->Fokus();
    x->Klawisz("Down");
    EXPECT_FALSE(x->CzekajNa("modal", "TErrorDlg", 3000)) << x->Sonda("modal");
    EXPECT_TRUE(x->FokusW("TKosztorys", "*", 3000));
}

}  // namespace rozliczenia
}  // namespace
}  // namespace lurax::test
