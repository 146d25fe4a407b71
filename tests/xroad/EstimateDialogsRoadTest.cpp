// The estimate's dialogs and the new-estimate road through the X server with a window
// manager: every new estimate of a session asks for its price levels, the resource prices
// window starts with the keyboard in its list, the R/M/S coefficients take Tab, F4 at an
// item's type drops its list, and an estimate open in a window of this program is told
// apart from one locked by another user.
#include "XRoadKroki.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>

namespace lurax::test {
namespace {

// Every new estimate asks for its price levels while the defaults name a price block, the
// second of a session as the first.
TEST_F(XRoadTest, EachNewEstimateAsksForItsPriceLevels) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zielinski");
    if (HasFatalFailure()) return;
    for (const char* symbol : {"XRP00001", "XRP00002"}) {
        SCOPED_TRACE(symbol);
        bool poziomy = false;
        NowyKosztorys(*x, symbol, &poziomy);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(poziomy);
        x->Klawisz("ctrl+s");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
        for (int i = 0; i < 3 && !x->CzekajNa("kosztorys", "brak", 1500); ++i) x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    }
}

// A row's text of the grid with the keyboard, for telling that a key moved it.
std::string RzadSiatki(TXRoad& x) {
    const std::string g = x.Sonda("siatka");
    return g.substr(0, g.find(" kolumna="));
}

// The windows of an estimate with a position, each from its key: the resource prices ("L")
// start with the keyboard in their list, where Down moves to the next row; the position's
// coefficients (F9) go from field to field by Tab.
TEST_F(XRoadTest, PositionDialogsTakeTheKeyboard) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dabrowski");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRC00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;

    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "*"));
    EXPECT_TRUE(x->FokusW("TKosztCeny", "grid", 5000));
    const std::string przed = RzadSiatki(*x);
    EXPECT_TRUE(x->CzekajNa("siatka", "wiersz=")) << przed;
    x->Klawisz("Down");
    EXPECT_TRUE(x->FokusW("TKosztCeny", "grid", 5000));
    EXPECT_NE(RzadSiatki(*x), przed);
    ASSERT_TRUE(WrocDoWierszy(*x));

    // R as a product typed with Tab: F4 opens its factors, 2 and Tab go on to the next
    // factor, Tab in the empty place after the product goes on to M, Tab from M to S.
    x->Klawisz("End");
    x->Klawisz("F9");
    ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edR"));
    const struct {
        const char* klawisz;
        const char* pole;
    } kroki[] = {{"F4", "edR1"}, {"2", "edR1"}, {"Tab", "edR2"}, {"Tab", "edM"}, {"Tab", "edS"}, {"shift+Tab", "edM"}};
    for (const auto& k : kroki) {
        x->Klawisz(k.klawisz);
        ASSERT_TRUE(x->FokusW("TKosztWspRMS", k.pole, 5000)) << "after " << k.klawisz;
    }
    x->Klawisz("alt+a");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
}

// The coefficients (F9): a total typed to its last place keeps the keyboard until the Enter
// typed after it, which goes on to the next total once; S typed and left by Shift+Tab keeps its
// value, and Enter from S accepts. Opened again, the totals typed show, and Esc leaves them.
TEST_F(XRoadTest, ACoefficientTypedToItsLastPlaceWaitsForItsEnter) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wrobel");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRC00006", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    for (int raz = 1; raz <= 2; ++raz) {
        SCOPED_TRACE("time " + std::to_string(raz));
        x->Klawisz("End");
        x->Klawisz("F9");
        ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edR"));
        if (raz == 2) {
            EXPECT_TRUE(x->CzekajNa("tekst edR", "1234,567", 1000)) << x->Sonda("tekst edR");
            EXPECT_TRUE(x->CzekajNa("tekst edM", "4321,765", 1000)) << x->Sonda("tekst edM");
        }
        for (const auto& [pole, wartosc, dalej] : {std::tuple{"edR", "1234,567", "edM"}, {"edM", "4321,765", "edS"}}) {
            x->Klawisze({"End", "shift+Home"});
            x->Pisz(wartosc);
            EXPECT_TRUE(x->FokusW("TKosztWspRMS", pole, 1500)) << "the last place typed left " << pole;
            if (raz == 2 && std::string(pole) == "edM") break;
            x->Klawisz("Return");
            ASSERT_TRUE(x->FokusW("TKosztWspRMS", dalej, 5000)) << "Enter after " << pole;
        }
        if (raz == 1) {
            // S typed and left backwards keeps its value; Tab from M, untouched, goes back to it.
            x->Pisz("1,5");
            x->Klawisz("shift+Tab");
            ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edM", 5000));
            EXPECT_TRUE(x->CzekajNa("tekst edS", "1,500", 1000)) << x->Sonda("tekst edS");
            x->Klawisz("Tab");
            ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edS", 5000));
            x->Klawisz("Return");
        } else {
            EXPECT_TRUE(x->CzekajNa("tekst edS", "1,500", 1000)) << x->Sonda("tekst edS");
            x->Klawisz("Escape");
        }
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid", 5000)) << StanProgramu(*x);
        EXPECT_EQ(x->Sonda("okna").find("TKosztWspRMS"), std::string::npos) << x->Sonda("okna");
    }
}

// Shift+Enter on a resource's row edits its price alone; the Enter that takes the typed price
// ends the edit, and the keyboard stays in the list (it used to reach the list too and start a
// whole-row edit at once). Twice, on two rows.
TEST_F(XRoadTest, APriceTypedAfterShiftEnterEndsItsEditOnEnter) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szymanska");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRC00002", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid", 5000));
    for (const char* cena : {"7,85", "12,40"}) {
        SCOPED_TRACE(cena);
        x->Klawisz("Down");
        x->Klawisz("shift+Return");
        ASSERT_FALSE(x->FokusW("TKosztCeny", "grid", 3000)) << "the price's editor did not open";
        x->Pisz(cena);
        x->Klawisz("Return");
        EXPECT_TRUE(x->FokusW("TKosztCeny", "grid", 5000)) << StanProgramu(*x);
        // Still there a moment later: no edit started behind the Enter.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(x->FokusW("TKosztCeny", "grid", 1000)) << StanProgramu(*x);
    }
}

// The height of a control as the probe gives its rectangle, 0 when it is not shown.
int Wysokosc(TXRoad& x, const std::string& nazwa) {
    int l = 0, t = 0, w = 0, h = 0;
    return std::sscanf(x.Sonda("prostokat " + nazwa).c_str(), "%d %d %d %d", &l, &t, &w, &h) == 4 ? h : 0;
}

// F4 at a position's type drops the list of types under the field, with the keyboard in it;
// Esc closes it and leaves the keyboard in the field.
TEST_F(XRoadTest, F4AtAnItemsTypeDropsItsList) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "lewandowski");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRL00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("End");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=2"));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztorys", "lbWyborEdytora"));
    EXPECT_TRUE(x->CzekajNa("tekst lbWyborEdytora", "|widoczny"));
    EXPECT_GT(Wysokosc(*x, "lbWyborEdytora"), 20) << x->Sonda("prostokat lbWyborEdytora");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TLurEdit"));
    EXPECT_TRUE(x->CzekajNa("edytor", "pole=2"));
    ASSERT_TRUE(WrocDoWierszy(*x));
}

// An estimate open in a window of this program is deleted from the estimates' list (F8, its
// list confirmed, "tak"): the program says that it is open in its own window, as a message
// and not as a fault of the program, and the estimate stays.
TEST_F(XRoadTest, DeletingAnEstimateOpenInThisProgram) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wojcik");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRU00001");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("F8");
    ASSERT_TRUE(x->CzekajNa("okna", "Zaznacz kosztorysy"));
    x->Klawisz("Return");
    for (int i = 0; i < 3 && !x->CzekajNa("modal", "Potwierdź", 3000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "Potwierdź"));
    x->Pisz("tak");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|", 20000)) << x->Sonda("modal");
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "XRU-00-001 jest otwarty w oknie tego programu")) << x->Sonda("tekst lbl");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    // The estimate is still there: its window saves it again.
    ASSERT_TRUE(x->CzekajNa("okna", "Kosztorys: XRU-00-001"));
    EXPECT_TRUE(x->CzekajNa("okna", "XRU")) << x->Sonda("okna");
}

}  // namespace
}  // namespace lurax::test
