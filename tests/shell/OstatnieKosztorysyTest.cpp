// The recent estimates of the main menu and of the start panel open the estimate through the
// real window factory against the reference service: the lists give the symbol in display
// form, the estimate window must take it as it is. The panel is the one the program wires to
// its main window, so an estimate window that closes refreshes its buttons, and its hints
// switch is the user's own.
#include "shell/RejestracjaOkien.h"
#include "shell/uMain.h"
#include "shell/uMainFormMenu.h"
#include "shell/uMainInit.h"
#include "shell/uMainMenu.h"
#include "shell/Ustawienia.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys.h"
#include "ui/edit/LurEdit.h"
#include "support/KosztorysWSklepie.h"
#include "support/OknaKosztorysuWSerwisie.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace lurax {
namespace {

class OstatnieKosztorysy : public test::OknaKosztorysuWSerwisie {
protected:
    void SetUp() override {
        OknaKosztorysuWSerwisie::SetUp();
        TWermat2 k;
        k.Grupy().DodajNowa()->setNazwa("Szkoła"_cp);
        test::ZapiszWSklepie("OST01001", k);
        // The main window reads the settings and unpacks the program's files as at the start,
        // into this test's folders.
        setenv("XDG_CONFIG_HOME", (tmp.Path() + "/config").c_str(), 1);
        KatalogExe = tmp.Path() + "/";
        UstawKatalogi();
        UstawieniaDomyslne();
        KatalogTmp = KatalogDanych = tmp.Path() + "/";
        KatalogBibliotek = tmp.Path() + "/LUR/";
        main = new TMainForm(QRect(0, 0, 1280, 1024), QSize(1280, 1024));
        main->setObjectName("MainForm");
        main->OnStart = [](TMainForm&, int) {};
        menu = &PodlaczMenu(*main);
        menu->Uslugi.PobierzOstatnie = [this] { return ostatnie; };
        UstawOperacjeKosztorysu(*main);
        start = std::make_unique<TStart>(*main);
        panel = PodlaczPanelStartowy(*main, *menu, *start);
        main->setGeometry(0, 0, 1200, 900);
        main->show();
    }
    void TearDown() override {
        for (int i = main->GetChildCount() - 1; i >= 0; --i)
            if (auto* k = dynamic_cast<TKosztorys*>(main->GetChild(i)); k && k->JestWermat())
                k->Menedzer()->ZamknijBezZapisu();
        delete main;
        start.reset();
        ZwolnijKatalogi();
        UstawieniaDomyslne();
        unsetenv("XDG_CONFIG_HOME");
        OknaKosztorysuWSerwisie::TearDown();
    }
    static void Czekaj() {
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // The estimate window the last request opened, once it has settled.
    TKosztorys* Otwarte() {
        Czekaj();
        return dynamic_cast<TKosztorys*>(main->LastActive());
    }

    test::ScriptedPrompter prompter;
    std::vector<std::string> ostatnie = {"OST-01-001  Szkoła"_cp};
    TMainForm* main = nullptr;
    TMainMenu* menu = nullptr;
    std::unique_ptr<TStart> start;
    TMainFormMenu* panel = nullptr;
};

TEST_F(OstatnieKosztorysy, MenuItemAndPanelButtonOpenTheEstimate) {
    menu->OdswiezOstatnie();
    QAction* pozycja = nullptr;
    for (QAction* a : menu->mnuOstatnie->actions())
        if (a->isVisible()) pozycja = a;
    ASSERT_NE(pozycja, nullptr);
    pozycja->trigger();
    TKosztorys* z_menu = Otwarte();
    ASSERT_NE(z_menu, nullptr);
    EXPECT_EQ(z_menu->Tryb(), kTrybAktualizacja);
    EXPECT_EQ(z_menu->Symbol(), "OST01001");
    EXPECT_EQ(z_menu->Elementy().edSym->Text(), "OST-01-001");
    z_menu->Menedzer()->ZamknijBezZapisu();
    delete z_menu;

    panel->UstawDostepnosc(true, true);
    panel->OdswiezOstatnie();
    panel->Wykonaj(211);
    TKosztorys* z_panelu = Otwarte();
    ASSERT_NE(z_panelu, nullptr);
    EXPECT_EQ(z_panelu->Tryb(), kTrybAktualizacja);
    EXPECT_EQ(z_panelu->Symbol(), "OST01001");
    for (const auto& b : prompter.boxes) ADD_FAILURE() << b.caption << ": " << b.text;
}

// The list the buttons show is the service's, fetched again when an estimate window closes:
// an estimate opened and closed stands on the first button without a restart.
TEST_F(OstatnieKosztorysy, ClosedEstimateShowsOnThePanelAtOnce) {
    ostatnie.clear();
    panel->UstawDostepnosc(true, true);
    panel->OdswiezOstatnie();
    ASSERT_EQ(panel->Element(211)->Napis, "");
    menu->OtworzOstatni("OST-01-001");
    QPointer<TKosztorys> okno = Otwarte();
    ASSERT_NE(okno, nullptr);
    ostatnie = {"OST-01-001  Szkoła"_cp};
    okno->Menedzer()->ZamknijBezZapisu();
    okno->close();
    Czekaj();
    ASSERT_TRUE(okno.isNull() || !okno->isVisible());
    EXPECT_EQ(panel->Element(211)->Napis, "1. OST-01-001");
    panel->Wykonaj(211);
    TKosztorys* znowu = Otwarte();
    ASSERT_NE(znowu, nullptr);
    EXPECT_EQ(znowu->Symbol(), "OST01001");
}

// The refresh follows the window's going itself: a window closed before any step of its
// start ran (so before it ever changed its view) still brings the list up to date.
TEST_F(OstatnieKosztorysy, EstimateClosedAtOnceShowsOnThePanel) {
    ostatnie.clear();
    panel->UstawDostepnosc(true, true);
    panel->OdswiezOstatnie();
    ASSERT_EQ(panel->Element(211)->Napis, "");
    menu->OtworzOstatni("OST-01-001");
    auto* okno = main->GetChildCount() > 0 ? dynamic_cast<TKosztorys*>(main->GetChild(0)) : nullptr;
    ASSERT_NE(okno, nullptr);
    ASSERT_EQ(okno->ContextName(), "");
    ostatnie = {"OST-01-001  Szkoła"_cp};
    okno->close();
    delete okno;
    Czekaj();
    EXPECT_EQ(main->GetChildCount(), 0);
    EXPECT_EQ(panel->Element(211)->Napis, "1. OST-01-001");
}

// The panel's hints switch flips the setting as the menu's item does, and the item's check
// mark follows; the start's call without a sender only brings them in line.
TEST_F(OstatnieKosztorysy, PanelHintsSwitchFlipsTheSetting) {
    panel->UstawDostepnosc(true, true);
    ParametrySystemu.Podpowiedzi = true;
    menu->KomendaPodpowiedzi(nullptr);
    EXPECT_TRUE(ParametrySystemu.Podpowiedzi);
    panel->Wykonaj(28);
    EXPECT_FALSE(ParametrySystemu.Podpowiedzi);
    EXPECT_FALSE(menu->actPodpowiedzi->isChecked());
    EXPECT_FALSE(panel->Element(28)->Zaznaczony);
    panel->Wykonaj(28);
    EXPECT_TRUE(ParametrySystemu.Podpowiedzi);
    EXPECT_TRUE(menu->actPodpowiedzi->isChecked());
    EXPECT_TRUE(panel->Element(28)->Zaznaczony);
}

}  // namespace
}  // namespace lurax
