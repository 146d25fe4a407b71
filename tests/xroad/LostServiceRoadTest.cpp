// The service lost while the user works, through the X server: the failure is one connection
// window ("Ponów"/"Anuluj"), never a program-fault window, whatever the windows behind it
// refresh; "Anuluj" leaves the work open as it was, and once the service is back "Ponów" in
// the window carries it through.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

namespace lurax::test {
namespace {

const std::string kOknoPolaczenia = "Błąd komunikacji z serwerem!";

// The connection window is the one question; its button `przycisk` ("Ponów", "Anuluj") is
// reached by Tab and pressed by the space bar, as a user does without the mouse.
::testing::AssertionResult OdpowiedzOknu(TXRoad& x, const std::string& przycisk) {
    if (auto o = x.CzekajNa("modal", kOknoPolaczenia, 40000); !o) return o << StanProgramu(x);
    for (int i = 0; i < 4 && x.Fokus().find("|" + przycisk + "\n") == std::string::npos; ++i) x.Klawisz("Tab");
    if (x.Fokus().find("|" + przycisk + "\n") == std::string::npos)
        return ::testing::AssertionFailure() << przycisk << " never took the keyboard: " << x.Fokus();
    x.Klawisz("space");
    return ::testing::AssertionSuccess();
}

// After "Anuluj": no further window of any kind comes up (a program-fault window fails the run
// at once), the keyboard is back in the window `okno`.
::testing::AssertionResult BezDalszychOkien(TXRoad& x, const std::string& okno, const std::string& kontrolka) {
    if (auto f = x.FokusW(okno, kontrolka); !f) return f << StanProgramu(x);
    // Windows refreshing behind the question fail a moment later, if at all.
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(200);
        x.BezBledu();
        const std::string m = x.Sonda("modal");
        if (m.rfind("-||", 0) != 0) return ::testing::AssertionFailure() << "a window came up: " << m;
    }
    return x.FokusW(okno, kontrolka);
}

// The price levels window, "p", with the keyboard in the indirect costs' rate.
::testing::AssertionResult DoStawkiKo(TXRoad& x) {
    x.Klawisz("p");
    if (auto f = x.FokusW("TKosztPoziomy", "*"); !f) return f;
    for (int i = 0; i < 20 && !x.FokusW("TKosztPoziomy", "edStawkaKo", 1000); ++i) x.Klawisz("Down");
    return x.FokusW("TKosztPoziomy", "edStawkaKo");
}

// The levels' accept reads what it needs from the answers kept from before; the notes that
// refresh them in the background fail behind it. Twice in one start, nothing but the accept
// shows, and the rate typed stays in the estimate.
TEST_F(XRoadTest, PriceLevelsAcceptedWithoutTheServiceShowNoFault) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sowa");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRL00001");
    if (HasFatalFailure()) return;
    x->service.Stop(true);
    for (const std::string stawka : {"70", "65"}) {
        SCOPED_TRACE(stawka);
        ASSERT_TRUE(DoStawkiKo(*x)) << StanProgramu(*x);
        x->Pisz(stawka);
        x->Klawisz("Down");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaZysk"));
        x->Klawisz("alt+Return");
        ASSERT_TRUE(BezDalszychOkien(*x, "TKosztorys", "grid"));
        ASSERT_TRUE(DoStawkiKo(*x)) << StanProgramu(*x);
        EXPECT_EQ(Stawka(*x, "edStawkaKo"), stawka + ",0");
        x->Klawisz("Escape");
        ASSERT_TRUE(BezDalszychOkien(*x, "TKosztorys", "grid"));
    }
}

TEST_F(XRoadTest, SaveAndOpenWithoutTheServiceAskOnceAndKeepTheEstimate) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "czapla");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRL00002");
    if (HasFatalFailure()) return;

    x->service.Stop(true);
    for (int runda = 0; runda < 2; ++runda) {
        SCOPED_TRACE(runda);
        x->Klawisz("ctrl+s");
        ASSERT_TRUE(OdpowiedzOknu(*x, "Anuluj"));
        ASSERT_TRUE(BezDalszychOkien(*x, "TKosztorys", "grid"));
        EXPECT_TRUE(x->CzekajNa("kosztorys", "XRL00002", 3000)) << StanProgramu(*x);
    }
    for (int runda = 0; runda < 2; ++runda) {
        SCOPED_TRACE(runda);
        ASSERT_TRUE(x->Menu("alt+k"));
        x->Klawisz("o");
        ASSERT_TRUE(OdpowiedzOknu(*x, "Anuluj"));
        ASSERT_TRUE(BezDalszychOkien(*x, "TKosztorys", "*"));
        ASSERT_TRUE(WrocDoWierszy(*x)) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("kosztorys", "XRL00002", 3000)) << StanProgramu(*x);
    }

    // The service comes back while the question is open: "Ponów" carries the save through
    // (a new session signed in on the way), with no further question.
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->CzekajNa("modal", kOknoPolaczenia, 40000)) << StanProgramu(*x);
    ASSERT_TRUE(x->service.Start());
    ASSERT_TRUE(OdpowiedzOknu(*x, "Ponów"));
    for (int i = 0; i < 40 && x->service.Count("Lur_save") == 0; ++i) {
        x->BezBledu();
        QThread::msleep(250);
    }
    // The first may reach the restarted service with the session it no longer knows and be
    // sent again after the new sign-in; more would be a save repeated.
    QThread::msleep(1000);
    EXPECT_GE(x->service.Count("Lur_save"), 1) << StanProgramu(*x);
    EXPECT_LE(x->service.Count("Lur_save"), 2) << StanProgramu(*x);
    ASSERT_TRUE(BezDalszychOkien(*x, "TKosztorys", "grid"));
    WyborKosztorysow(*x);
}

}  // namespace
}  // namespace lurax::test
