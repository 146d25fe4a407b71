// The main menu: its enable rules in each state of the program, windows opened through the
// factory (fakes), the recent estimates, files dispatched by extension and the commands.
#include "shell/uMainMenu.h"
#include "core/ext_Czekanie.h"
#include "ui/bajery.h"
#include "shell/uKolory.h"
#include "shell/uUstawKoszt.h"
#include "shell/uUstawZaokr.h"
#include "shell/RejestracjaOkien.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/viewer/uWermatReader.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "support/FakeMailer.h"
#include "support/OknaKosztorysuTestu.h"
#include "support/ScriptedPrompter.h"
#include "core/StartUtils.h"
#include "support/TempDir.h"
#include "core/ext_EMail.h"
#include "platform/Mailer.h"
#include "shell/SecretStore.h"
#include "prices/qt/uCenICB.h"
#include "shell/Ustawienia.h"
#include "ui/edit/LurEdit.h"
#include "shell/uMainInit.h"
#include "shell/uMain.h"
#include "support/LurFormFixture.h"
#include "ui/LurBtn.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/LurApplication.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <filesystem>
#include <set>
#include <thread>

namespace lurax {
namespace {

using test::TProbeForm;

// A stand-in for a window class not built yet: records what it was asked.
class TFakeOkno : public TProbeForm {
public:
    // All fakes share one C++ type, so this name is what tells the factory's classes apart.
    std::string klasa;
    // The request the window was created for. Requests run on it afterwards are noted in the list
    // below and do not change this one.
    TZadanieOkna zadanie;
    std::vector<std::string> wykonane;  // "Tryb|Plik" of each request run on it
    // While true, a fake estimate window accepts another request instead of a new window being
    // opened. It starts true for a request in the mode "Wybor", and tests switch it by hand.
    bool wybor = false;                 // in its selection mode
};

// Builds the main window with its menu but holds the start open, so a test decides through
// Uruchomiony when the program counts as started. Window classes are replaced by fakes in the
// global factory and outside services by recording functions.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
        KatalogExe = exe.Path() + "/";
        UstawKatalogi();
        UstawieniaDomyslne();
        main = new TMainForm(QRect(0, 0, 1280, 1024), QSize(1280, 1024));
        // It has to be in place before the posted start message is delivered below. Without a
        // start-up function the main window would mark its start as complete at once.
        main->OnStart = [](TMainForm&, int) {};  // the start-up is still running
        menu = &PodlaczMenu(*main);
        // Web addresses are recorded instead of opened. Returning true tells the menu that the
        // page was shown.
        menu->Uslugi.OtworzStrone = [this](const std::string& url) {
            strony.push_back(url);
            return true;
        };
        main->setGeometry(0, 0, 1200, 900);
        main->show();
        QCoreApplication::sendPostedEvents(main);
    }
    void TearDown() override {
        // The estimate windows live on the main window, so they are closed before it is deleted.
        oknaKosztorysu.Zamknij();
        delete main;
        // The factory outlives the fixture, and the fakes' functions hold a pointer to it. A class
        // faked in a new test has to be on this list, or a later test could call into a destroyed
        // fixture.
        for (const char* k : {"TKosztorys", "TCenMater", "TKnrUsuwBlok", "TWydrukiPodglad", "TAboutForm", "TInstRozsz",
                              "TKoloryKoszt", "TUstawKoszt", "TCenICB", "TWermatReader"})
            WindowFactory().Wyrejestruj(k);
        ZwolnijKatalogi();
        UstawieniaDomyslne();
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
    }
    // Registers a fake under the given class name. Utworz makes and records the window, JestKlasy
    // recognises it by the stored name, and Wykonaj notes the requests run on it.
    void Zarejestruj(const std::string& nazwa) {
        TKlasaOkna k;
        k.Utworz = [this, nazwa](const TZadanieOkna& z) -> TLurForm* {
            auto* f = TLurForm::Create<TFakeOkno>(main);
            f->klasa = nazwa;
            f->zadanie = z;
            f->wybor = z.Tryb == "Wybor";
            f->show();
            utworzone.push_back(f);
            return f;
        };
        k.JestKlasy = [nazwa](TLurForm* f) {
            auto* o = dynamic_cast<TFakeOkno*>(f);
            return o && o->klasa == nazwa;
        };
        // Only the estimate class may refuse a request: a window outside selection mode does, so
        // another one is opened. The other fakes have no such rule, and an open window of their
        // class is used again.
        if (nazwa == "TKosztorys")
            k.Przyjmuje = [](TLurForm* f, const TZadanieOkna&) { return static_cast<TFakeOkno*>(f)->wybor; };
        k.Wykonaj = [this](TLurForm* f, const TZadanieOkna& z) {
            // A file with "zly" in its name plays a damaged one, for the test of a window that
            // fails while opening.
            if (z.Plik.find("zly") != std::string::npos) throw ESafeException("uszkodzony");
            static_cast<TFakeOkno*>(f)->wykonane.push_back(z.Tryb + "|" + z.Plik);
        };
        WindowFactory().Zarejestruj(nazwa, k);
    }
    // Marks the start as complete, with or without usable catalogues, and has the menu work out
    // its enabled items again. Changing the two flags alone would leave the items as they were.
    void Uruchomiony(bool katalogi) {
        main->StartupComplete = true;
        main->CatalogsUsable = katalogi;
        main->UstawMenu(*main, false);
    }
    // The item of a path; a missing one fails the test and yields a stand-in.
    QAction* P(const std::string& path) {
        // A helper that returns a value cannot use a fatal assertion, hence the recorded failure
        // and the static action, which stays valid after the return.
        if (QAction* a = menu->Pozycja(path)) return a;
        ADD_FAILURE() << "no item " << path;
        static QAction brak;
        return &brak;
    }
    bool Wlaczone(QMenu* m) const { return m->menuAction()->isEnabled(); }
    // The assertion ends only this helper. When the path is missing the test is marked as failed
    // but goes on with its next line.
    void Wybierz(const std::string& path) {
        QAction* a = menu->Pozycja(path);
        ASSERT_NE(a, nullptr) << path;
        a->trigger();
    }

    test::TempDir config, state, exe, inne;
    TMainForm* main = nullptr;
    test::OknaKosztorysuTestu oknaKosztorysu;  // the estimate windows made on the main window
    TMainMenu* menu = nullptr;
    // Holds windows in the order they were made, without owning them. Closing a window does not
    // remove its entry, so a test must not touch the entry afterwards.
    std::vector<TFakeOkno*> utworzone;
    std::vector<std::string> strony;
};

// Walks one main window through its states: still starting, started without catalogues, started
// with them, and with an estimate open. The same groups of items are checked in every state.
TEST_F(MainMenuTest, EnableRulesInEachStateOfTheProgram) {
    // Three windows stand for windows not built in; an earlier test of this program may have
    // registered every window, so they are set aside and come back after the test.
    struct Odlozone {
        std::vector<std::pair<std::string, TKlasaOkna>> klasy;
        // Putting the classes back in a destructor works even when a fatal assertion leaves the
        // test early.
        ~Odlozone() {
            for (const auto& [nazwa, klasa] : klasy) WindowFactory().Zarejestruj(nazwa, klasa);
        }
    } odlozone;
    for (const char* nazwa : {"TCenMater", "TKnrNazwy", "TKosztPoziomy"})
        if (const TKlasaOkna* k = WindowFactory().Klasa(nazwa)) {
            // The class is copied before it is unregistered, because the pointer leads into the
            // factory's own entry.
            odlozone.klasy.emplace_back(nazwa, *k);
            WindowFactory().Wyrejestruj(nazwa);
        }
    Zarejestruj("TKosztorys");
    Zarejestruj("TAboutForm");
    Zarejestruj("TInstRozsz");
    struct Stan {
        const char* opis;
        bool menuStart, katalogowe, ogolne, oProgramie, skojarzenia;
    };
    // Compares the menus by group, so one flag of Stan covers a whole set. The help menu has no
    // flag, as it must be enabled in every state.
    auto sprawdz = [&](const Stan& s) {
        SCOPED_TRACE(s.opis);
        EXPECT_EQ(menu->actMenu->isEnabled(), s.menuStart);
        for (QMenu* m :
             {menu->mnuKosztorysy, menu->mnuRozliczenia, menu->mnuInwestycje, menu->mnuNormy, menu->mnuCenniki})
            EXPECT_EQ(Wlaczone(m), s.katalogowe) << m->title().toStdString();
        for (QMenu* m : {menu->mnuAdministracja, main->mnuOkna, menu->mnuInternet})
            EXPECT_EQ(Wlaczone(m), s.ogolne) << m->title().toStdString();
        EXPECT_EQ(menu->actOProgramie->isEnabled(), s.oProgramie);
        EXPECT_EQ(menu->actSkojarzenia->isEnabled(), s.skojarzenia);
        EXPECT_TRUE(Wlaczone(menu->mnuPomoc));
    };
    sprawdz({"before the start-up completes", false, false, false, false, false});
    Uruchomiony(false);
    // Without catalogues the general menus and the about item work, while the estimate, norm and
    // price menus stay off. The file association item follows the catalogues too.
    sprawdz({"catalogues not usable", false, false, true, true, false});
    Uruchomiony(true);
    sprawdz({"no estimate open", false, true, true, true, true});
    Wybierz("Kosztorysy/Nowy");
    ASSERT_EQ(utworzone.size(), 1u);
    EXPECT_EQ(utworzone[0]->zadanie.Tryb, "Nowy");
    // The test does not call UstawMenu here: opening the window has to refresh the items by
    // itself, and only now is the start panel's item enabled.
    sprawdz({"an estimate open", true, true, true, true, true});

    // Items of windows not built are disabled but shown; items without a function always
    // disabled; the hidden ones hidden.
    for (const char* p : {"Cenniki/Materiały", "Normy/Nazwy norm", "Ustawienia/Domyślne Poziomy Cen"}) {
        EXPECT_FALSE(P(p)->isEnabled()) << p;
        EXPECT_TRUE(P(p)->isVisible()) << p;
    }
    EXPECT_TRUE(P("Kosztorysy/Otwórz")->isEnabled());
    for (const char* p : {"Rozliczenia/Faktury", "Cenniki/Ceny kwartalne", "Administracja     /Aktualizacja"})
        EXPECT_FALSE(P(p)->isEnabled()) << p;
    EXPECT_FALSE(P("Normy/( Wykopiowanie katalogu )")->isVisible());
    Zarejestruj("TCenMater");
    // An item follows the factory when the menu is worked out again, so the newly registered class
    // shows only after this call.
    main->UstawMenu(*main, false);
    EXPECT_TRUE(P("Cenniki/Materiały")->isEnabled());
}

TEST_F(MainMenuTest, CatalogueItemsActivateAnOpenWindowOrOpenOne) {
    Zarejestruj("TKosztorys");
    Zarejestruj("TCenMater");
    Zarejestruj("TKnrUsuwBlok");
    Uruchomiony(true);
    Wybierz("Cenniki/Materiały");
    // The second choice finds the open window and brings it forward, so there is still one window.
    Wybierz("Cenniki/Materiały");
    EXPECT_EQ(utworzone.size(), 1u);

    // Block deletion refuses while another window is open.
    test::ScriptedPrompter prompter;
    Wybierz("Normy/Usuwanie blokowe");
    EXPECT_EQ(utworzone.size(), 1u);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Zamknij najpierw wszystkie okna !");

    // "Otwórz" uses an estimate window in its selection mode, else opens one.
    Wybierz("Kosztorysy/Nowy");
    // The window made by "Nowy" is not in selection mode, so this opens a third one. The next
    // "Otwórz" finds that third window willing to take the request, and the count stays at 3.
    Wybierz("Kosztorysy/Otwórz");
    ASSERT_EQ(utworzone.size(), 3u);
    EXPECT_EQ(utworzone[2]->zadanie.Tryb, "Wybor");
    Wybierz("Kosztorysy/Otwórz");
    EXPECT_EQ(utworzone.size(), 3u);
    EXPECT_EQ(main->GetChild(0), utworzone[2]);
}

// Uses twelve entries so that the numbering passes 9, and triggers each one to show that an item
// keeps its own symbol and not the last one of the list.
TEST_F(MainMenuTest, TwelveRecentEstimatesEachOpenTheirOwnSymbol) {
    Zarejestruj("TKosztorys");
    Uruchomiony(true);
    std::vector<std::string> lista, symbole;
    for (int i = 1; i <= 12; ++i) {
        char s[16];
        std::snprintf(s, sizeof s, "ABC-%02d-12A", i);
        symbole.push_back(s);
        lista.push_back(std::string(s) + "  Budynek & garaż nr "_cp + std::to_string(i));
    }
    int odswiezenPanelu = 0;
    // The list is captured by reference and read again at each refresh. Two refreshes must still
    // give twelve visible items.
    menu->Uslugi.PobierzOstatnie = [&] { return lista; };
    menu->Uslugi.OdswiezOstatniePanelu = [&] { ++odswiezenPanelu; };
    menu->OdswiezOstatnie();
    menu->OdswiezOstatnie();  // rebuilt, not appended
    EXPECT_EQ(odswiezenPanelu, 2);
    std::vector<QAction*> pozycje;
    for (QAction* a : menu->mnuOstatnie->actions())
        if (a->isVisible()) pozycje.push_back(a);
    ASSERT_EQ(pozycje.size(), 12u);
    // A single & in menu text marks a shortcut letter, so the one in the estimate's name is
    // doubled to appear as itself. The one before the number is meant as a shortcut.
    EXPECT_EQ(pozycje[0]->text(), QString::fromUtf8("&1. ABC-01-12A  Budynek && garaż nr 1"));
    EXPECT_EQ(pozycje[11]->text().left(6), "&12. A");
    for (std::size_t i = 0; i < pozycje.size(); ++i) {
        pozycje[i]->trigger();
        ASSERT_EQ(utworzone.size(), i + 1);
        EXPECT_EQ(utworzone[i]->zadanie.Tryb, "Otworz");
        // The symbol is the part before the two spaces, and it is passed on without the name that
        // follows.
        EXPECT_EQ(utworzone[i]->zadanie.Symbol, symbole[i]);
    }
}

// The extension decides the window and the mode, in upper or lower case. For estimates the folder
// decides as well: a file in the data folder is opened in place, one from elsewhere is imported.
TEST_F(MainMenuTest, HandedFilesGoToTheirOpenerByExtension) {
    Zarejestruj("TKosztorys");
    Zarejestruj("TWydrukiPodglad");
    Uruchomiony(true);
    test::ScriptedPrompter prompter;
    std::filesystem::create_directories(KatalogDanych);
    const std::string wDanych = KatalogDanych + "ABC12001.LUR";
    std::ofstream(wDanych) << "x";
    // One handed-over file and what should come of it. An empty class means that no window opens
    // and the box's text begins with the error given here.
    struct Przypadek {
        std::string plik;
        std::string klasa, tryb;  // of the window that got the file; empty: an error box
        std::string blad;
    } przypadki[] = {
        {wDanych, "TKosztorys", "Wybor", ""},
        {inne.Write("ABC12002.lur"), "TKosztorys", "Wybor", ""},
        {inne.Write("ABC12003.LUZ"), "TKosztorys", "Wybor", ""},
        {inne.Write("oferta.ATH"), "TKosztorys", "ImportujATH", ""},
        {inne.Write("wydruk.wyd"), "TWydrukiPodglad", "", ""},
        {inne.Write("notatka.txt"), "", "", "Nie można otworzyć pliku:\r\""_cp},
        {inne / "brak.lur", "", "", "Nie znaleziono pliku:\r\""},
    };
    // The first three files are run on a window after it is made, so they show in its list of
    // requests. The later ones arrive in the creating request itself.
    const std::string wykonane[] = {"OtworzPlik|" + wDanych, "ImportujPlik|" + przypadki[1].plik,
                                    "ImportujPlik|" + przypadki[2].plik};
    for (std::size_t i = 0; i < std::size(przypadki); ++i) {
        const Przypadek& p = przypadki[i];
        SCOPED_TRACE(p.plik);
        // Each estimate opens in a fresh window: the previous one leaves selection mode.
        for (TFakeOkno* f : utworzone) f->wybor = false;
        const std::size_t przed = utworzone.size();
        prompter.boxes.clear();
        // Calls the main window's handler directly, as for a file that reached it from outside.
        main->OnOtworzPlik(*main, QString::fromStdString(p.plik));
        if (p.klasa.empty()) {
            EXPECT_EQ(utworzone.size(), przed);
            ASSERT_EQ(prompter.boxes.size(), 1u);
            EXPECT_EQ(prompter.boxes[0].caption, "Błąd otwierania pliku..."_cp);
            EXPECT_EQ(prompter.boxes[0].text.rfind(p.blad, 0), 0u) << prompter.boxes[0].text;
            continue;
        }
        ASSERT_EQ(utworzone.size(), przed + 1);
        TFakeOkno* f = utworzone.back();
        EXPECT_EQ(f->klasa, p.klasa);
        EXPECT_EQ(f->zadanie.Tryb, p.tryb);
        if (i < std::size(wykonane)) EXPECT_EQ(f->wykonane, std::vector<std::string>{wykonane[i]});
        else EXPECT_EQ(f->zadanie.Plik, p.plik);
    }

    // An estimate window in selection mode takes the file; a new one that fails is freed.
    utworzone.back()->close();
    utworzone[0]->wybor = true;
    main->OnOtworzPlik(*main, QString::fromStdString(wDanych));
    // Window 0 had already opened one file in the loop, so a second entry proves that it was used
    // again and no new window was made.
    EXPECT_EQ(utworzone[0]->wykonane.size(), 2u);
    utworzone[0]->wybor = false;
    // Taken before the damaged file is handed over. The new window made for it has to be gone
    // afterwards, or an empty window would stay behind.
    const int okien = main->GetChildCount();
    const std::string zly = inne.Write("zly.lur");
    prompter.boxes.clear();
    std::vector<std::string> bledy;
    // Collects the messages in a local list instead of showing the error dialog, which would wait
    // for a click.
    LurApplication::SetExceptionHandler([&bledy](QObject*, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const Exception& ex) {
            bledy.push_back(ex.Message());
        }
    });
    main->OnOtworzPlik(*main, QString::fromStdString(zly));
    // Puts the dialog handler back before the list goes out of scope, since the collecting handler
    // refers to it.
    LurApplication::SetExceptionHandler([](QObject* r, std::exception_ptr e) { ErrorDlgShow(r, e); });
    EXPECT_EQ(main->GetChildCount(), okien);
    EXPECT_EQ(bledy, std::vector<std::string>{"uszkodzony"});  // the failure reaches the application's handler
}

// The estimate window needs the signed-in client: a file handed over during the start opens
// once the start is complete.
TEST_F(MainMenuTest, AnEstimateHandedOverDuringTheStartOpensAfterIt) {
    Zarejestruj("TKosztorys");
    const std::string plik = inne.Write("ABC12004.lur");
    // The start is still held open here, so the file must be kept and not opened. Events are
    // processed to show that no posted opening is waiting either.
    main->OnOtworzPlik(*main, QString::fromStdString(plik));
    QCoreApplication::processEvents();
    EXPECT_TRUE(utworzone.empty());
    Uruchomiony(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(utworzone.size(), 1u);
    EXPECT_EQ(utworzone[0]->wykonane, std::vector<std::string>{"ImportujPlik|" + plik});
    // Only once.
    main->UstawMenu(*main, false);
    // The menu is worked out again with nothing left to open: a kept file that was not cleared
    // would open a second window here.
    QCoreApplication::processEvents();
    EXPECT_EQ(utworzone.size(), 1u);
}

// Checks three ways to switch hints: the menu item, the cross on a balloon, and the reset that
// brings back hidden notes. The setting, the item's mark and the panel have to agree after each.
TEST_F(MainMenuTest, HintsSwitchAndReset) {
    Uruchomiony(true);
    int panel = 0, startowa = 0;
    menu->Uslugi.OdswiezPodpowiedziPanelu = [&] { ++panel; };
    // Counts only the calls that ask for the tip at once, so the total of 1 shows that switching
    // on asks for it and switching off does not.
    menu->Uslugi.PokazStartowa = [&](bool immediate) { startowa += immediate ? 1 : 0; };
    ParametrySystemu.Podpowiedzi = false;
    // Called without a sender it only brings the mark into line with the setting, which here is
    // off.
    menu->KomendaPodpowiedzi(nullptr);  // in line with the setting, nothing flips
    EXPECT_FALSE(menu->actPodpowiedzi->isChecked());
    EXPECT_FALSE(ParametrySystemu.Podpowiedzi);
    menu->actPodpowiedzi->trigger();
    EXPECT_TRUE(ParametrySystemu.Podpowiedzi);
    EXPECT_TRUE(menu->actPodpowiedzi->isChecked());
    EXPECT_EQ(startowa, 1);  // the first-use tip at once
    menu->actPodpowiedzi->trigger();
    EXPECT_FALSE(ParametrySystemu.Podpowiedzi);
    EXPECT_FALSE(menu->actPodpowiedzi->isChecked());
    // Three refreshes of the panel: one from bringing the mark into line and two from the
    // switches.
    EXPECT_EQ(panel, 3);
    EXPECT_FALSE(LurFormServices().Podpowiedzi());

    // A balloon's close cross: with hints off it closes only that balloon; with hints on it
    // acts like the menu item, after the current event.
    auto* balon = new THintPanel(main);
    balon->NiePokazujWiecej();
    EXPECT_EQ(balon->State(), THintPanel::psHiddenByOwner);
    EXPECT_FALSE(ParametrySystemu.Podpowiedzi);
    menu->actPodpowiedzi->trigger();
    ASSERT_TRUE(ParametrySystemu.Podpowiedzi);
    // A guarded pointer, because the balloon is deleted during the test and has to be seen to
    // vanish.
    QPointer<THintPanel> drugi = new THintPanel(main);
    drugi->NiePokazujWiecej();
    // Right after the cross the setting is still on, as the switch is only posted to the menu.
    // Acting at once would delete the balloon while its own event is being handled.
    EXPECT_TRUE(ParametrySystemu.Podpowiedzi);
    QCoreApplication::sendPostedEvents(menu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ParametrySystemu.Podpowiedzi);
    EXPECT_TRUE(drugi.isNull());                                     // switching off closed every balloon...
    EXPECT_NE(dynamic_cast<TInfoPanel*>(LastHintPanel()), nullptr);  // ...and told how to switch back

    test::ScriptedPrompter prompter;
    PokazujInfoEMail = false;
    PokazInfoUstawienia.KosF4NorPopr = false;
    // A cancelled reset must leave the hidden notes hidden; only the second round, answered with
    // OK, brings both back.
    prompter.answers = {mrAnuluj};
    menu->actResetPodpowiedzi->trigger();
    EXPECT_FALSE(PokazujInfoEMail);
    prompter.answers = {mrOk};
    menu->actResetPodpowiedzi->trigger();
    EXPECT_TRUE(PokazujInfoEMail);
    EXPECT_TRUE(PokazInfoUstawienia.KosF4NorPopr);
    EXPECT_EQ(prompter.boxes.back().caption, "Przywracanie ukrytych podpowiedzi");
}

TEST_F(MainMenuTest, PagesAndMailToTheMaker) {
    Uruchomiony(true);
    Wybierz("Internet/Forum dyskusyjne");
    Wybierz("Pomoc/Zdalna pomoc techniczna");
    Wybierz("Internet/Sprawdź wersję programu");
    ASSERT_EQ(strony.size(), 3u);
    EXPECT_EQ(strony[0], menu->Uslugi.Adresy.Strona + "/forum");
    EXPECT_EQ(strony[1], menu->Uslugi.Adresy.ZdalnaPomoc);  // a page, nothing downloaded
    // The page address carries the first seven characters of the version, whereas the mail below
    // quotes it in full.
    EXPECT_EQ(strony[2], menu->Uslugi.Adresy.Strona + "/program-wersja,NET," + WersjaProgramuNET().substr(0, 7));

    test::FakeMailer mailer;
    test::ScriptedPrompter prompter;
    menu->Uslugi.Login = [] { return std::string("jan"); };
    // The first attempt is cancelled and must send nothing. The second is accepted, so exactly one
    // message is expected.
    prompter.answers = {mrAnuluj};
    Wybierz("Internet/Kontakt poprzez e-mail");
    EXPECT_TRUE(mailer.sent.empty());
    prompter.answers = {mrOk};
    Wybierz("Internet/Kontakt poprzez e-mail");
    ASSERT_EQ(mailer.sent.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "E-mail do producenta programu");
    const std::string& body = mailer.sent[0].body;
    // The body starts with a rule of 61 dashes, and the login and version come somewhere after it,
    // so the checks do not depend on their order.
    EXPECT_EQ(body.rfind(std::string(61, '-') + "\n", 0), 0u) << body;
    EXPECT_NE(body.find("jan"), std::string::npos);
    EXPECT_NE(body.find(" Wersja programu: " + WersjaProgramuNET()), std::string::npos);
}

// Covers two things that reach all open windows: the notice that a price level is released, and
// the start panel's item, which minimizes them and brings them back.
TEST_F(MainMenuTest, StartPanelToggleAndBroadcasts) {
    Zarejestruj("TKosztorys");
    Zarejestruj("TCenMater");
    Uruchomiony(true);
    std::vector<std::string> zwolnione;
    // The fake's class is copied, given a handler for price changes and registered again under its
    // name, so its other functions stay as they were.
    TKlasaOkna mater = *WindowFactory().Klasa("TCenMater");
    mater.ZmianaCen = [&](TLurForm*, int kind, const std::string& s) {
        // This fake notes kind 3 alone while the estimate's notes every kind. The two notices
        // below therefore leave three entries: two for kind 3 and one for kind 0.
        if (kind == 3) zwolnione.push_back("mater " + s);
    };
    WindowFactory().Zarejestruj("TCenMater", mater);
    TKlasaOkna koszt = *WindowFactory().Klasa("TKosztorys");
    koszt.ZmianaCen = [&](TLurForm*, int kind, const std::string& s) {
        zwolnione.push_back("koszt " + std::to_string(kind) + " " + s);
    };
    WindowFactory().Zarejestruj("TKosztorys", koszt);
    Wybierz("Kosztorysy/Nowy");
    Wybierz("Cenniki/Materiały");
    ASSERT_EQ(main->LastActive(), utworzone[1]);

    // The core's release notice reaches each window by its class.
    ZwolnijPoziomCen(3, "MA0001");
    ZwolnijPoziomCen(0, "RO0001");
    EXPECT_EQ(zwolnione, (std::vector<std::string>{"mater MA0001", "koszt 3 MA0001", "koszt 0 RO0001"}));

    main->UstawMenu(*main, false);
    ASSERT_TRUE(menu->actMenu->isEnabled());
    menu->actMenu->trigger();
    EXPECT_TRUE(menu->actMenu->isChecked());
    for (TFakeOkno* f : utworzone) EXPECT_TRUE(f->Minimized());
    menu->actMenu->trigger();
    EXPECT_FALSE(menu->actMenu->isChecked());
    for (TFakeOkno* f : utworzone) EXPECT_FALSE(f->Minimized());
    // Bringing the windows back must also restore which one was in front, here the price window
    // opened last.
    EXPECT_EQ(main->GetChild(0), utworzone[1]);  // the last active window again

    // A window brought back by itself ends the panel's view: the mark goes off.
    menu->actMenu->trigger();
    ASSERT_TRUE(menu->actMenu->isChecked());
    // Restores one window without using the menu item. The item's mark has to go off on its own,
    // or its next use would work the wrong way round.
    utworzone[0]->SetMinimized(false);
    main->ActivateChild(utworzone[0]);
    EXPECT_FALSE(menu->actMenu->isChecked());
}

TEST_F(MainMenuTest, EstimateViewerShowsTheOpenEstimateOrAsksForAFile) {
    Zarejestruj("TKosztorys");
    Uruchomiony(true);
    std::vector<std::string> pokazane;
    bool maKosztorys = false;
    TKlasaOkna czytnik;
    czytnik.Utworz = [&](const TZadanieOkna& z) -> TLurForm* {
        // Plays an estimate window that has no estimate to show yet: returning null makes the menu
        // command ask for a file instead.
        if (z.Zrodlo && !maKosztorys) return nullptr;
        pokazane.push_back(z.Zrodlo ? "okno" : z.Plik);
        return z.Zrodlo;  // any window serves as the result
    };
    WindowFactory().Zarejestruj("TWermatReader", czytnik);
    main->UstawMenu(*main, false);
    ASSERT_TRUE(menu->actWermatReader->isEnabled());

    // No estimate window: a file is asked for until one exists; cancel ends silently.
    test::ScriptedPrompter prompter;
    const std::string plik = inne.Write("ABC12001.LUR");
    // The first answer names a missing file, which brings one message and a new question; the
    // second names a real one. Once the list is empty the question counts as cancelled.
    std::vector<std::string> odpowiedzi = {inne / "brak.LUR", plik};
    menu->Uslugi.Zapytaj = [&](const std::string&, const std::string& prompt, std::string& value) {
        EXPECT_EQ(prompt, "Nazwa pliku:");
        if (odpowiedzi.empty()) return false;
        value = odpowiedzi.front();
        odpowiedzi.erase(odpowiedzi.begin());
        return true;
    };
    menu->WermatReader();
    EXPECT_EQ(pokazane, std::vector<std::string>{plik});
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Podany plik nie istnieje");
    // Both answers are used up, so the question is cancelled at once and the command ends with
    // EAbort, which is not shown as an error.
    EXPECT_THROW(menu->WermatReader(), EAbort);

    // An estimate window with an estimate is shown without asking.
    Wybierz("Kosztorysy/Nowy");
    maKosztorys = true;
    menu->actWermatReader->trigger();
    EXPECT_EQ(pokazane.back(), "okno");
    // The class's functions refer to locals of this test, so it is unregistered before they go out
    // of scope.
    WindowFactory().Wyrejestruj("TWermatReader");
}

// Uses the real registered windows and the real key, from the shortcut to the viewer's caption, on
// an estimate file written here.
TEST_F(MainMenuTest, CtrlShiftF8OpensTheEstimateViewerOnAFile) {
    RejestrujOkna();
    Uruchomiony(true);
    test::TempDir pliki;
    const std::string plik = pliki / "k.lur";
    TWermat2 k;
    k.Grupy().DodajNowa()->setNazwa("Roboty ziemne");
    k.ZapiszDoPliku(plik);
    menu->Uslugi.Zapytaj = [&](const std::string& caption, const std::string&, std::string& value) {
        EXPECT_EQ(caption, "Podgląd zbioru kosztorysu (LUR)"_cp);
        value = plik;
        return true;
    };
    std::vector<std::string> bledy;
    // Errors are gathered as text, so a failure while opening shows in the test's output instead
    // of in a dialog that waits for a click.
    LurApplication::SetExceptionHandler(
        [&](QObject*, std::exception_ptr e) { bledy.push_back(LurApplication::DescribeException(e)); });
    main->activateWindow();
    // A shortcut fires only in the active window, so the key must not be sent before the window
    // system has made it active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_TRUE(menu->actWermatReader->isEnabled());
    QTest::keyClick(main, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
    LurApplication::SetExceptionHandler({});
    // The text after the check is evaluated only when the check fails, and then the list has a
    // first element.
    EXPECT_TRUE(bledy.empty()) << bledy.front();
    QCoreApplication::processEvents();
    ASSERT_GE(main->GetChildCount(), 1);
    TLurForm* okno = main->GetChild(0);
    ASSERT_NE(dynamic_cast<TWermatReader*>(okno), nullptr);
    EXPECT_EQ(okno->Caption(), "WermatReader - " + plik);
    EXPECT_TRUE(okno->isVisible());
    WindowFactory().Wyrejestruj("TWermatReader");
}

// The counterpart of the test before: with an estimate window open the viewer takes the estimate
// from it, and any question for a file is a failure.
TEST_F(MainMenuTest, CtrlShiftF8OverAnEstimateWindowShowsItsEstimate) {
    RejestrujOkna();
    Uruchomiony(true);
    test::TempDir pliki;
    const std::string plik = pliki / "SZK01001.lur";
    {
        TWermat2 k("SZK01001");
        k.Grupy().DodajNowa()->setNazwa("Roboty ziemne");
        k.ZapiszDoPliku(plik);
    }
    // An estimate window with its estimate open, put into its mode before it shows (no
    // service needed for the start).
    TKosztorys* kosztorys = oknaKosztorysu.Utworz(main);
    kosztorys->Menedzer()->OtworzZPliku(plik);
    // The symbol field is filled by hand, because the file is opened through the manager and not
    // through the window's own way of choosing an estimate.
    kosztorys->Elementy().edSym->SetText("SZK-01-001");
    kosztorys->UstawTryb(kTrybAktualizacja);
    kosztorys->show();
    QCoreApplication::processEvents();
    menu->Uslugi.Zapytaj = [](const std::string&, const std::string&, std::string&) {
        ADD_FAILURE() << "a file was asked for over an estimate window";
        return false;
    };
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_TRUE(menu->actWermatReader->isEnabled());
    QTest::keyClick(main, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    TWermatReader* podglad = nullptr;
    // The viewer is looked for among all children, as the estimate window is open as well and the
    // test does not rely on the order.
    for (int i = 0; i < main->GetChildCount() && !podglad; ++i)
        podglad = dynamic_cast<TWermatReader*>(main->GetChild(i));
    ASSERT_NE(podglad, nullptr);
    // The source is named by the estimate window's caption here, where the viewer opened on a file
    // names the path.
    EXPECT_EQ(podglad->Caption(), "WermatReader - " + kosztorys->Caption() + " (Wermat)");
    WindowFactory().Wyrejestruj("TWermatReader");
}

TEST_F(MainMenuTest, StartUpReadsTheSettingsThroughTheSecretStore) {
    // Keeps secrets in a map, so the test can both plant a password and read back what the program
    // stored.
    struct FakeStore : ISecretStore {
        std::map<std::string, std::string> m;
        bool Dostepny() override { return true; }
        bool Zapisz(const std::string& k, const std::string& s) override { return m[k] = s, true; }
        std::optional<std::string> Czytaj(const std::string& k) override {
            return m.count(k) ? std::optional(m[k]) : std::nullopt;
        }
        bool Usun(const std::string& k) override { return m.erase(k) > 0; }
    } store;
    store.m[kSekretICB] = "tajne";
    SetSecretStore(&store);
    TStart start(*main);
    // Connects the menu to the start before the settings are read, since the reading has to go
    // through what is connected here.
    PodlaczMenuDoStartu(start, *menu);
    IniWriteStr(Ustawienia()->Section("ParametrySystemu"), "Podpowiedzi", "0");
    IniWriteStr(Ustawienia()->Section("UstawieniaKosztorys"), "SprawdzNazwKos", "1");
    start.CzytanieUstawienStartu();
    start.KomendaPodpowiedzi();
    EXPECT_FALSE(ParametrySystemu.Podpowiedzi);
    EXPECT_FALSE(menu->actPodpowiedzi->isChecked());
    EXPECT_FALSE(UstawieniaKosztorys.SprawdzNazwKos);  // for the session that turns it on only
    EXPECT_EQ(UstawieniaCenniki.icbPass, "tajne");

    // At exit the settings go back into the settings object, the password into the store.
    UstawieniaCenniki.icbPass = "nowe";
    // Takes the same road as a program exit, without closing the window.
    main->ZapiszUstawienia();
    // The store is a local object, so the global pointer to it is cleared before the test ends.
    SetSecretStore(nullptr);
    UstawieniaUslugi() = {};
    EXPECT_EQ(store.m[kSekretICB], "nowe");
    // The default "?" tells a missing entry from an empty one. The result is empty, so the entry
    // exists but the password was kept out of the settings file.
    EXPECT_EQ(IniReadStr(Ustawienia()->Section("UstawieniaCenniki"), "icbPass", "?"), "");
    EXPECT_EQ(IniReadStr(Ustawienia()->Section("UstawieniaKosztorys"), "SprawdzNazwKos", ""), "0");
}

TEST_F(MainMenuTest, InfoNoteChoicesTravelInTheSettingsFileOnceItIsRead) {
    TStart start(*main);
    PodlaczMenuDoStartu(start, *menu);
    start.CzytanieUstawienStartu();
    SetPokazInfo("KosztorysNowy", false);
    // The choice is written to the settings as soon as it is made, not at exit. The default "?"
    // would show an entry that was never written.
    EXPECT_EQ(IniReadStr(Ustawienia()->Section("PokazInfo"), "KosztorysNowy", "?"), "0");
    // Detaches the notes from the settings object, so that later tests do not write through it.
    SetPokazInfoStore(nullptr);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Every class the menu and its commands ask for has an owning library, and once that library
// is built into the program the class is registered: a library that forgets one would leave
// its menu item disabled for good without anyone noticing.
TEST_F(MainMenuTest, EveryWindowAskedForIsRegisteredByItsLibrary) {
    // Registers the windows of the libraries built into this program. The checks below depend on
    // that set, so a smaller build tests fewer classes.
    RejestrujOkna();
    std::set<std::string> wbudowane;
    for (const TBibliotekaOkien& b : BibliotekiOkien()) wbudowane.insert(b.Nazwa);
    for (const std::string& klasa : menu->KlasyOkien()) {
        const std::string biblioteka = BibliotekaKlasy(klasa);
        // This holds in any build: a class without an owner is an error even when its library is
        // left out, because the item could then never be enabled.
        EXPECT_FALSE(biblioteka.empty()) << klasa << " is asked for but no library owns it";
        if (wbudowane.count(biblioteka)) {
            EXPECT_TRUE(WindowFactory().Jest(klasa)) << klasa << " is not registered by " << biblioteka;
        }
    }
    // The same check from the program's own list of windows, which also reaches classes that the
    // menu does not ask for itself.
    for (const TOknoProgramu& o : OknaProgramu()) {
        if (wbudowane.count(o.Biblioteka)) {
            EXPECT_TRUE(WindowFactory().Jest(o.Klasa)) << o.Klasa << " is not registered by " << o.Biblioteka;
        }
    }
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The settings items open the settings windows, and those open theirs as sub-windows.
TEST_F(MainMenuTest, SettingsItemsOpenTheSettingsWindows) {
    RejestrujOkna();
    Uruchomiony(true);
    ASSERT_TRUE(P("Ustawienia/Ustawienia kosztorysu")->isEnabled());
    ASSERT_TRUE(P("Ustawienia/Kolory ekranowe")->isEnabled());
    Wybierz("Ustawienia/Ustawienia kosztorysu");
    auto* ustaw = dynamic_cast<TUstawKoszt*>(main->GetChild(0));
    ASSERT_NE(ustaw, nullptr);
    ustaw->btnZaokraglenia->click();
    EXPECT_NE(dynamic_cast<TUstawZaokr*>(ustaw->SubForm()), nullptr);
    ustaw->SubForm()->close();
    // The closed sub-window is freed by a deferred deletion. It has to be gone before the next
    // button is clicked, so that SubForm gives the new window and not the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ustaw->btnKolory->click();
    EXPECT_NE(dynamic_cast<TKoloryKoszt*>(ustaw->SubForm()), nullptr);
    Wybierz("Ustawienia/Kolory ekranowe");
    // The same kind of window is already open as a sub-window at this point, and the menu item has
    // to end with a colour window active all the same.
    EXPECT_NE(dynamic_cast<TKoloryKoszt*>(main->LastActive()), nullptr);
}

// The price search opens from its item, says that its client is not available here and
// keeps its settings in the program's settings; the item opens no second window.
TEST_F(MainMenuTest, PriceSearchOpensAndKeepsItsSettings) {
    std::vector<std::string> bledy;
    LurApplication::SetExceptionHandler([&](QObject*, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            bledy.push_back(x.what());
        }
    });
    RejestrujOkna();
    Uruchomiony(true);
    ASSERT_TRUE(P("Cenniki/Intercenbud")->isEnabled());
    Wybierz("Cenniki/Intercenbud");
    QCoreApplication::processEvents();
    auto* okno = dynamic_cast<TCenICB*>(main->GetChild(0));
    ASSERT_NE(okno, nullptr);
    ASSERT_EQ(bledy.size(), 1u);
    // Only the opening words are compared, so the rest of the message may change freely.
    EXPECT_EQ(bledy[0].substr(0, 37), "Korzystanie z Intercenbudu niemożliwe."_cp.substr(0, 37));
    okno->btnUstaw->PerformClick();
    okno->edUzytkownik->SetText("anna");
    okno->edHaslo->SetText("tajne");
    // Enter in the password field accepts both fields. The settings are checked right after it,
    // without closing the window.
    QTest::keyClick(okno->edHaslo, Qt::Key_Return);
    EXPECT_EQ(UstawieniaCenniki.icbUser, "anna");
    EXPECT_EQ(UstawieniaCenniki.icbPass, "tajne");
    // Accepting the settings brings one more message, so the total is two: one from opening and
    // one from here.
    EXPECT_EQ(bledy.size(), 2u);
    Wybierz("Cenniki/Intercenbud");
    EXPECT_EQ(main->GetChildCount(), 1);
    // The collecting handler refers to a local list, so it is removed before the test ends.
    LurApplication::SetExceptionHandler({});
}

// The start reads the catalogue schemes; the end writes them before the settings file.
TEST_F(MainMenuTest, ColourSchemesFollowTheStartAndTheEnd) {
    TStart start(*main);
    PodlaczMenuDoStartu(start, *menu);
    // The colours are connected before the settings are read, because it is during that reading
    // that the schemes are filled.
    PodlaczKolory(*main, start);
    IniWriteStr(Ustawienia()->Section("KOLORY"), "Mater", "$000001~Arial,9,0~$000002~$000003~$000004~");
    start.CzytanieUstawienStartu();
    // The parts of a scheme are separated by ~, and the last one is the marking colour: $000004
    // reads as 4.
    EXPECT_EQ(KolorZaznaczenia("Mater"), 4);
    SchematKolorow("Mater").Zaznaczenie = "$000005";
    main->ZapiszUstawienia();
    // Only the last part changed, from $000004 to $000005; the others must come back exactly as
    // they were read.
    EXPECT_EQ(IniReadStr(Ustawienia()->Section("KOLORY"), "Mater", ""), "$000001~Arial,9,0~$000002~$000003~$000005~");
}

// A tip balloon would take the keyboard: none opens while the program waits for the service.
TEST_F(MainMenuTest, TipsHoldOffWhileTheProgramWaits) {
    // The check that the service is installed comes first, since calling an empty function object
    // would throw.
    ASSERT_TRUE(LurFormServices().InBlockingWait);
    EXPECT_FALSE(LurFormServices().InBlockingWait());
    TWaitEvent koniec;
    bool wCzasieCzekania = false;
    // The second thread only posts the lambda, which then runs on the main thread while that one
    // waits. Asked from the second thread itself, the answer would not show what a balloon sees.
    std::thread watek([&] {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                wCzasieCzekania = LurFormServices().InBlockingWait();
                // The wait ends only through this call, so it has to handle posted events while
                // waiting; otherwise the test would hang.
                koniec.SetEvent();
            },
            Qt::QueuedConnection);
    });
    WaitWithMessages(koniec);
    // The thread is joined before the locals it refers to go out of scope.
    watek.join();
    EXPECT_TRUE(wCzasieCzekania);
}

}  // namespace
}  // namespace lurax
