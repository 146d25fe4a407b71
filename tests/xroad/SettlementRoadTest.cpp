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

// F12 edits the quantity of the current period, which the settlement window opened for the
// estimate: Enter keeps a typed quantity, and Down keeps it too and raises no error; Alt+S
// shows the estimate valued by that quantity, Alt+B the measurement again.
TEST_F(XRoadTest, SettlementTabsAndPeriodQuantityByEnterAndDown) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "rozliczajacy");
    if (HasFatalFailure()) return;
    OtworzRozliczenie(*x, "XRR00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("F12");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=9", 5000)) << x->Sonda("edytor");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj ilość wykonaną w tym okresie", 3000));
    // Enter keeps the quantity of the period (the only position comes back for the next one).
    x->Pisz("7");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("fokus", "7,000\n", 5000)) << x->Fokus();
    x->Klawisz("ctrl+a");
    x->Pisz("4");
    ASSERT_TRUE(x->CzekajNa("fokus", "| 4", 3000)) << x->Fokus();
    x->Klawisz("Down");
    EXPECT_FALSE(x->CzekajNa("modal", "TErrorDlg", 3000)) << x->Sonda("modal");
    EXPECT_TRUE(x->FokusW("TKosztorys", "*", 3000));
    ASSERT_TRUE(WrocDoWierszy(*x));
    // The estimate's view values the quantity of the period and edits no quantity (the value
    // it would offer is no quantity); back in the measurement, with F12 still down, the
    // period's quantity is edited again.
    x->Klawisz("alt+s");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=1165,25", 5000)) << x->Sonda("kosztorys");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid", 3000));
    EXPECT_FALSE(x->CzekajNa("modal", "TErrorDlg", 1000)) << x->Sonda("modal");
    x->Klawisz("alt+b");
    EXPECT_TRUE(x->CzekajNa("fokus", "4,000\n", 5000)) << x->Fokus();
    // Alt+S while the quantity is edited ends the editing first.
    x->Klawisz("alt+s");
    EXPECT_TRUE(x->CzekajNa("edytor", "brak", 5000)) << x->Sonda("edytor");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid", 3000));
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=1165,25", 5000)) << x->Sonda("kosztorys");
}

}  // namespace rozliczenia
}  // namespace
}  // namespace lurax::test
