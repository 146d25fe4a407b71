// The investment cost table windows in the running main window: the menu items open them and
// reuse a free one, and a closed collecting source ends the collecting.
#include "shell/RejestracjaOkien.h"
#include "shell/Ustawienia.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"

#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "support/LurFormFixture.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"
#include "wki/WkiTabele.h"
#include "wki/qt/uWkiInw.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace lurax {
namespace {

// Drives the menu of a real main window to open cost table windows over a table folder made on
// disk. SetUp leaves one table, ABC.WKI, in KatalogWKI, so a test can open it by name in the
// TWkiInw window that the menu item produced. No event loop runs here, so the tests deliver posted
// events by hand after a trigger or a close. The folders, the settings and the window
// registrations outlive a single fixture, so TearDown puts them back before the next test.
class OknaWkiMenu : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
        KatalogExe = exe.Path() + "/";
        UstawKatalogi();
        UstawieniaDomyslne();
        main = new TMainForm(QRect(0, 0, 1280, 1024), QSize(1280, 1024));
        main->OnStart = [](TMainForm&, int) {};
        menu = &PodlaczMenu(*main);
        main->setGeometry(0, 0, 1200, 900);
        main->show();
        QCoreApplication::sendPostedEvents(main);
        RejestrujOkna();
        // The OnStart given above does nothing, so the flags of a finished start are set by hand,
        // before UstawMenu is called.
        main->StartupComplete = true;
        main->CatalogsUsable = true;
        main->UstawMenu(*main, false);
        KatalogWKI = tabele.Path() + "/";
        // Opened and closed at once just to put ABC.WKI into the fresh folder; OtworzTabele("ABC")
        // relies on it.
        TWkiTabInw t;
        t.Otworz(true, KatalogWKI + "ABC.WKI");
        t.Zamknij(true);
    }
    void TearDown() override {
        delete main;
        // Deferred deletes are delivered only when asked for by type here, since no event loop
        // returns to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The second test registers a creator that captures the fixture, so the registration must
        // go before the fixture does.
        WindowFactory().Wyrejestruj("TKnrCennik");
        KatalogWKI.clear();
        ZwolnijKatalogi();
        UstawieniaDomyslne();
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
    }
    int Okna() const {
        int n = 0;
        for (int i = 0; i < main->GetChildCount(); ++i) n += dynamic_cast<TWkiInw*>(main->GetChild(i)) != nullptr;
        return n;
    }
    test::TempDir config, state, exe, tabele;
    TMainForm* main = nullptr;
    TMainMenu* menu = nullptr;
};

TEST_F(OknaWkiMenu, MenuOpensTheWindowAndReusesAFreeOne) {
    QAction* wki = menu->Pozycja("Inwestycje/WKI");
    ASSERT_NE(wki, nullptr);
    ASSERT_TRUE(wki->isEnabled());
    wki->trigger();
    QCoreApplication::sendPostedEvents();
    auto* f = dynamic_cast<TWkiInw*>(main->GetChild(0));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->WolneDoWyboru());
    wki->trigger();  // its choice list is showing: it is activated again
    EXPECT_EQ(Okna(), 1);
    f->OtworzTabele("ABC");
    wki->trigger();  // a table is open there: a new window
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Okna(), 2);
    // F4 in a table window opens a further window of its class.
    main->ActivateChild(f);
    f->gridTabela->setFocus();
    f->bTabWybor->PerformClick();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Okna(), 3);
}

TEST_F(OknaWkiMenu, ClosingTheCollectingSourceEndsTheCollecting) {
    TKlasaOkna k;
    // A plain probe window plays the source under the registered name, so the test needs no price
    // catalogue.
    k.Utworz = [this](const TZadanieOkna&) -> TLurForm* {
        auto* f = TLurForm::Create<test::TProbeForm>(main);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<test::TProbeForm*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKnrCennik", k);
    menu->Pozycja("Inwestycje/WKI")->trigger();
    QCoreApplication::sendPostedEvents();
    auto* f = dynamic_cast<TWkiInw*>(main->GetChild(0));
    ASSERT_NE(f, nullptr);
    f->OtworzTabele("ABC");
    // Answers the menu choice at once with the wanted action, so no popup waits for a user. It
    // captures f and is cleared at the end of the test.
    TWki::Uslugi().WyborMenu = [f](QMenu*) { return f->mDokopCennik; };
    f->bTabDokop->PerformClick();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(JestWkiDokop());
    ASSERT_NE(WkiDokopZrodlo(), nullptr);
    WkiDokopZrodlo()->close();
    // Closing may only post the window's deletion; delivering it here makes the checks below run
    // after the source has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(JestWkiDokop());
    EXPECT_EQ(f->DokopTag, 0);
    TWki::Uslugi().WyborMenu = nullptr;
}

}  // namespace
}  // namespace lurax
