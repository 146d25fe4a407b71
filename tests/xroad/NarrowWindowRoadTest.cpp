// Estimate windows made narrow under the window manager: Okna > Rozmieść sąsiadująco puts a
// second view of the estimate beside the first, each in its own half (or strip) of the main
// window. Every key button the print row advertises stays in sight, in each window, and the
// hint bars show their texts whole.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace waskie {

const std::vector<std::string> kPrzyciskiWydruku = {"bWydOpcje", "bWydEdytuj", "bWydWyslij",
                                                    "bWydExcel", "bWydOtworz", "bWydDoOkna"};

// Both estimate windows show the printout's pages.
bool DwaWydruki(TXRoad& x) {
    for (int proba = 0; proba < 100; ++proba) {
        const std::string s = x.Sonda("tryby");
        int z = 0;
        for (std::size_t a = 0; (a = s.find("tryb=35 strony=", a)) != std::string::npos; ++a)
            if (s.compare(a + 15, 2, "0\n") != 0) ++z;
        if (z == 2) return true;
        QThread::msleep(200);
    }
    return false;
}

// The print row's buttons of the estimate window with the keyboard, each shown.
::testing::AssertionResult PrzyciskiWidac(TXRoad& x, const std::string& gdzie) {
    std::string ukryte;
    for (const std::string& b : kPrzyciskiWydruku)
        if (x.Sonda("tekst " + b).find("|widoczny") == std::string::npos) ukryte += " " + b;
    if (ukryte.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << gdzie << ": hidden" << ukryte << " in a window of "
                                         << x.Sonda("prostokat okno");
}

// Back to the printout of the estimate window at `okno` (its place on the screen): a dialog,
// menu or box and another window close by Esc; an estimate window other than that one
// hands the keyboard on by Ctrl+Tab (Esc there would leave its printout).
bool WrocDoWydruku(TXRoad& x, const std::string& okno) {
    for (int i = 0; i < 8; ++i) {
        QThread::msleep(300);
        const std::string fokus = x.Fokus();
        if (x.Sonda("modal").rfind("-||-", 0) != 0 || fokus.rfind("TKosztorys|", 0) != 0) x.Klawisz("Escape");
        else if (x.Sonda("prostokat formularz") != okno) x.Klawisz("ctrl+Tab");
        else if (x.FokusW("TKosztorys", "wydPodglad", 1500)) return true;
    }
    return false;
}

// Clicks the button of the estimate window with the keyboard where it shows; false unless it
// is enabled and shown.
::testing::AssertionResult Kliknij(TXRoad& x, const std::string& gdzie, const std::string& b) {
    if (const std::string t = x.Sonda("tekst " + b); t.find("|wl|widoczny") == std::string::npos)
        return ::testing::AssertionFailure() << gdzie << ": " << b << " is not enabled and shown: " << t;
    int px = 0, py = 0;
    if (!SrodekKontrolki(x, b, px, py)) return ::testing::AssertionFailure() << gdzie << ": " << b << " not found";
    x.Klik(px, py);
    return ::testing::AssertionSuccess();
}

// Each button of the print row but "Do okna" of the estimate window with the keyboard,
// clicked where it shows: it is enabled, and what it opens (a dialog, a window, a menu)
// shows; then the keyboard goes back to the same window's printout.
::testing::AssertionResult PrzyciskiDzialaja(TXRoad& x, const std::string& gdzie) {
    const std::string okno = x.Sonda("prostokat formularz");
    for (const std::string& b : kPrzyciskiWydruku) {
        if (b == "bWydDoOkna") continue;
        const std::string przed = StanProgramu(x);
        if (auto k = Kliknij(x, gdzie, b); !k) return k;
        bool zadzialal = false;
        for (int i = 0; i < 80 && !zadzialal; ++i) {
            zadzialal = StanProgramu(x) != przed;
            if (!zadzialal) QThread::msleep(100);
        }
        if (!zadzialal) return ::testing::AssertionFailure() << gdzie << ": a click on " << b << " did nothing";
        QThread::msleep(500);
        x.Zrzut("tiled-" + gdzie + "-" + b);
        if (!WrocDoWydruku(x, okno))
            return ::testing::AssertionFailure()
                   << gdzie << ": after " << b << " the keyboard is at " << x.Fokus() << "windows: " << x.Sonda("okna");
    }
    return ::testing::AssertionSuccess();
}

// "Do okna" of the estimate window with the keyboard: the printout goes into a window of its
// own, a box says so, and the estimate window goes back to its rows.
::testing::AssertionResult DoOknaDziala(TXRoad& x, const std::string& gdzie) {
    const std::string okno = x.Sonda("prostokat formularz");
    if (auto k = Kliknij(x, gdzie, "bWydDoOkna"); !k) return k;
    if (auto m = x.CzekajNa("modal", "Wydruk do okna"); !m) return m << " (" << gdzie << ")";
    x.Zrzut("tiled-" + gdzie + "-bWydDoOkna");
    x.Klawisz("Return");
    if (auto f = x.FokusW("TKosztorys", "grid"); !f) return f << " (" << gdzie << ")";
    if (x.Sonda("prostokat formularz") != okno)
        return ::testing::AssertionFailure() << gdzie << ": the rows of another window have the keyboard";
    return ::testing::AssertionSuccess();
}

TEST_F(XRoadTest, TiledPrintoutsShowTheirButtonsAndHintBarsWhole) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zielinska");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRN00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MenuWydruku(*x));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 40000));
    ASSERT_TRUE(x->CzekajNa("tekst bWydDoOkna", "|wl|", 40000));
    EXPECT_TRUE(PrzyciskiWidac(*x, "the whole window"));

    ASSERT_TRUE(x->Menu("alt+o"));
    x->Klawisz("r");
    ASSERT_TRUE(DwaWydruki(*x)) << x->Sonda("tryby");
    // Each of the two windows in turn (Ctrl+Tab hands the keyboard to the other).
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad"));
        ASSERT_TRUE(x->CzekajNa("tekst bWydDoOkna", "Do okna|", 20000));
        EXPECT_TRUE(PrzyciskiWidac(*x, "window " + std::to_string(i + 1) + " of two"));
        EXPECT_EQ(x->Sonda("uklad"), "ok\n") << "window " << i + 1 << " of two";
        x->Zrzut("tiled-printout-" + std::to_string(i + 1));
        EXPECT_TRUE(PrzyciskiDzialaja(*x, "window" + std::to_string(i + 1)));
        x->Klawisz("ctrl+Tab");
    }
    // "Do okna" in each window: each printout gets a window of its own.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 4 && !x->FokusW("TKosztorys", "wydPodglad", 1500); ++j) x->Klawisz("ctrl+Tab");
        ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad"));
        EXPECT_TRUE(DoOknaDziala(*x, "window" + std::to_string(i + 1)));
    }
    const std::string okna = x->Sonda("okna");
    int wydruki = 0;
    for (std::size_t a = 0; (a = okna.find("TKosztWydruk|", a)) != std::string::npos; ++a) ++wydruki;
    EXPECT_EQ(wydruki, 2) << okna;
}

// The rows tiled, the wide window marking rows to copy: the strip beside it shows its hint
// bar's texts whole.
TEST_F(XRoadTest, TiledEstimateRowsShowTheirHintBarsWhole) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wisniewska");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRN00002", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+o"));
    x->Klawisz("r");
    ASSERT_TRUE(x->CzekajNa("tryby", "tryb=32 strony=0\ntryb=32 ", 20000)) << x->Sonda("tryby");
    // The wide window marks rows to copy (Ctrl+C, "Rozpocznij zaznaczanie"): the strip beside
    // it tells how to paste, Shift moving them.
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("ctrl+c");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu", 10000)) << x->Sonda("modal");
    x->Klawisze({"Down", "Down", "Return"});
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "zaznacz")) << x->Sonda("podpowiedz");
    EXPECT_EQ(x->Sonda("uklad"), "ok\n") << "while the wide window marks";
    x->Klawisz("ctrl+Tab");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "przenosi")) << x->Sonda("podpowiedz");
    EXPECT_EQ(x->Sonda("uklad"), "ok\n") << "in the strip beside the marking window";
    x->Zrzut("tiled-rows-marking");
}

}  // namespace waskie
}  // namespace
}  // namespace lurax::test
