// The assistant window offscreen: pages, history, reload, help keys, playback over a test form,
// the watchdog, stops by the user's click and the stop messages, and the refused "exec" links.
#include "assistant/qt/uAssist.h"
#include "assistant/qt/uAssistWejscie.h"
#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ProgramState.h"
#include "support/FakeTimers.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QLineEdit>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <zip.h>

namespace lurax {
namespace {

// Builds a minimal RTF page in which the text is repeated akapity times, with \par after each
// copy. A large count makes a page taller than the view, which the scroll test needs.
std::string Strona(const std::string& tekst, int akapity = 1) {
    std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 ";
    for (int i = 0; i < akapity; ++i) s += tekst + "\\par ";
    return s + "}";
}

// H comes first, so a request without a script name lands there. Step 04.d is declared although
// the archive holds no page for it, while 99.z is in neither, which gives two distinct failures to
// test. Step 05.e stands outside the TOC and gives way to 03.c once edSymbol is not visible. In T,
// page 01.x plays to its end, while 02.y aims at a control that stays hidden.
const char* kIndeks = R"(<Assist info="Lurax test" version="0.20">
  <Script id="H" default="01.a" title="Pomoc|Test">
    <Window><Attach ctrl="desktop" mode="rightbottom"/></Window>
    <TOC><Item id="01.a" title="A"><Item id="02.b" title="B"/></Item><Item id="03.c" title="C"/></TOC>
    <Step id="01.a"/><Step id="02.b"/><Step id="03.c"/><Step id="04.d"/>
    <Step id="05.e"><Next id="03.c"><Conditions><CtrlVisible ctrl="edSymbol" value="0"/></Conditions></Next></Step>
  </Script>
  <Script id="T" autorun="1" default="01.x">
    <Window><Attach ctrl="desktop" mode="rightbottom"/></Window>
    <TOC><Item id="01.x" title="X"/><Item id="02.y" title="Y"/><Item id="03.z" title="Z"/></TOC>
    <Step id="01.x"><Run delay="0"><Events>
      <Text ctrl="edSymbol" text="AB1" forcewait="10"/>
      <Mouse ctrl="btnOk" forcewait="10"/>
      <Stop always="1"/>
    </Events></Run></Step>
    <Step id="02.y"><Run delay="0"><Events><Mouse ctrl="ukryty"/></Events></Run></Step>
    <Step id="03.z"/>
  </Script>
</Assist>)";

// Writes the index and pages into a fresh zip and returns its path. Member names join script and
// page with a backslash, as in H\01.a.rtf.
std::string Archiwum(const test::TempDir& dir) {
    const std::string path = dir / "pomoc.ash";
    static std::vector<std::pair<std::string, std::string>> members;
    // The vector is refilled on each call. Its strings must not move or change between
    // zip_file_add and zip_close.
    members = {{"Assist.xml", kIndeks},
               {"H\\01.a.rtf", Strona("Pierwsza strona pomocy z dosyc dlugim tekstem, ktory zajmuje wiele linii.", 80)},
               {"H\\02.b.rtf", Strona("Druga")},
               {"H\\03.c.rtf", Strona("Trzecia")},
               {"H\\05.e.rtf", Strona("Piata")},
               {"H\\skrypt.sh", "echo zle"},
               {"T\\01.x.rtf", Strona("Lekcja")},
               {"T\\02.y.rtf", Strona("Lekcja 2")},
               {"T\\03.z.rtf", Strona("Lekcja 3")}};
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // The final 0 of zip_source_buffer leaves ownership with the caller: libzip keeps the pointer
    // and reads the bytes in zip_close, so a temporary string here would be gone by then.
    for (const auto& [n, d] : members) zip_file_add(z, n.c_str(), zip_source_buffer(z, d.data(), d.size(), 0), 0);
    zip_close(z);
    return path;
}

// The form the tutorial types into and clicks on.
struct TestForm {
    // Declared before the controls because their initializers pass its address as parent. As the
    // parent it also deletes them, so the raw pointers need no delete.
    QWidget okno;
    QLineEdit* edSymbol = new QLineEdit(&okno);
    QPushButton* btnOk = new QPushButton("OK", &okno);
    QLineEdit* ukryty = new QLineEdit(&okno);
    int klikniecia = 0;
    TestForm() {
        okno.setObjectName("TTestForm");
        // The object names are what the ctrl attributes in the index refer to, so renaming a
        // control here means changing the script too.
        edSymbol->setObjectName("edSymbol");
        btnOk->setObjectName("btnOk");
        ukryty->setObjectName("ukryty");
        // An explicit hide outlasts the later okno.show(), which shows only children that were not
        // hidden by hand.
        ukryty->hide();
        okno.setGeometry(100, 100, 300, 120);
        edSymbol->setGeometry(10, 10, 200, 24);
        btnOk->setGeometry(10, 50, 80, 30);
        QObject::connect(btnOk, &QPushButton::clicked, [this] { ++klikniecia; });
        okno.show();
    }
};

class AssistWindow : public ::testing::Test {
protected:
    // Points the global services at this fixture's folder and form before a window exists. The
    // archive is written here, so each test starts with a fresh copy.
    void SetUp() override {
        // The trailing slash matters: expected paths are formed by plain concatenation, as in
        // KatalogTmp + "assist/04.d.rtf".
        KatalogTmp = dir_.Path() + "/";
        AssistUslugi() = {};
        AssistUslugi().Archiwum = Archiwum(dir_);
        AssistUslugi().GlowneOkno = [this] { return &form_.okno; };
        AssistUslugi().FolderyExec = {dir_.Path() + "/"};
        // The hook looks the window up on each event instead of capturing it, so it works before a
        // window is created and after a test has deleted one. It returns false whatever the filter
        // did.
        hook_ = LurApplication::Instance()->AddHook(hsAssistant, [](QObject* r, QEvent* e) {
            if (TAssist* a = TAssist::Instancja()) a->FiltrKomunikatu(r, e);
            return false;
        });
    }
    // The hook goes first, so events raised while the window is being destroyed no longer reach
    // its filter. Deleting null does nothing, and tests that deleted their own window rely on
    // Instancja() returning null by now. The services are reset last because the window may use
    // them until it is gone.
    void TearDown() override {
        LurApplication::Instance()->RemoveHook(hook_);
        delete TAssist::Instancja();
        AssistUslugi() = {};
        KatalogTmp.clear();
    }
    // Opens a topic in the single shared window. An exception from PokazTemat passes through to
    // the test, and the window then stays for TearDown to delete.
    TAssist& Otworz(const std::string& skrypt, const std::string& strona, bool lista = false) {
        TAssist* a = TAssist::GetAssist();
        a->PokazTemat(skrypt, strona, lista);
        return *a;
    }

    test::TempDir dir_;
    TestForm form_;
    test::ScriptedPrompter prompter_;
    int hook_ = 0;
};

TEST_F(AssistWindow, SamePageTwiceChangesNothingAndBackNeedsTwoEntries) {
    TAssist& a = Otworz("H", "02.b");
    EXPECT_EQ(a.BiezacySkrypt(), "H");
    EXPECT_EQ(a.BiezacaStrona(), "02.b");
    // The document revision grows with each change of the text, so an equal value later proves
    // that the page was not loaded a second time.
    const int rewizja = a.Tekst()->document()->revision();
    EXPECT_FALSE(a.BBack->isEnabled());
    a.PokazTemat("H", "02.b", false);
    EXPECT_EQ(a.Tekst()->document()->revision(), rewizja);
    EXPECT_EQ(a.Historia().size(), 1u);
    a.PokazKrok("03.c");
    EXPECT_EQ(a.Historia().size(), 2u);
    EXPECT_TRUE(a.BBack->isEnabled());
    QTest::keyClick(&a, Qt::Key_Backspace);
    EXPECT_EQ(a.BiezacaStrona(), "02.b");
    EXPECT_FALSE(a.BBack->isEnabled());
}

TEST_F(AssistWindow, ReloadKeepsPageAndScroll) {
    TAssist& a = Otworz("H", "01.a");
    a.Tekst()->verticalScrollBar()->setValue(60);
    // A scroll bar clamps values to its range. This stops the test if the page is too short to
    // reach 60, as the comparison after the reload would then mean nothing.
    ASSERT_EQ(a.Tekst()->verticalScrollBar()->value(), 60);
    const int wczytania = a.LicznikWczytan();
    QTest::keyClick(&a, Qt::Key_F5);
    // Shows that F5 really loaded the page again; an ignored key would satisfy the other three
    // checks as well.
    EXPECT_EQ(a.LicznikWczytan(), wczytania + 1);
    EXPECT_EQ(a.BiezacaStrona(), "01.a");
    EXPECT_EQ(a.Tekst()->verticalScrollBar()->value(), 60);
    EXPECT_EQ(a.Historia().size(), 1u);
}

TEST_F(AssistWindow, HelpKeysNavigationAndErrors) {
    // A key without a comma is a page of the first script.
    TAssist& a = Otworz("", "03.c", true);
    EXPECT_EQ(a.BiezacySkrypt(), "H");
    EXPECT_EQ(a.BiezacaStrona(), "03.c");
    EXPECT_TRUE(a.SpisOtwarty());
    // In the TOC 02.b is nested under 01.a, so the sibling before 03.c is 01.a and not the page
    // listed just above it.
    QTest::keyClick(&a, Qt::Key_Left);  // help mode: the previous sibling
    EXPECT_EQ(a.BiezacaStrona(), "01.a");
    try {
        a.PokazTemat("H", "99.z", false);
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nie można odnaleźć tematu pomocy:\r\n(Skrypt: \"H\"  Krok: \"99.z\")"_cp);
    }
    EXPECT_EQ(a.BiezacaStrona(), "01.a");  // the previous page stays
    try {
        // This step is in the index, so the lookup succeeds and the failure comes later, at the
        // page file the archive lacks. The expected path holds the page name without the script.
        a.PokazTemat("H", "04.d", false);
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Brak tymczasowego pliku pomocy:\r\n"_cp + KatalogTmp + "assist/04.d.rtf");
    }
    EXPECT_EQ(a.BiezacaStrona(), "01.a");
    // The contents list was opened by the true passed to Otworz; Space closes it.
    QTest::keyClick(&a, Qt::Key_Space);
    EXPECT_FALSE(a.SpisOtwarty());
}

TEST_F(AssistWindow, FollowsTheUsersWorkAndTakesTheArchiveFromTheCommandLine) {
    test::FakeTimers timers;
    // With the service path empty, the ash= parameter is the only place left that names the
    // archive.
    AssistUslugi().Archiwum.clear();
    // The / binds tighter than +, so the folder and file name are joined before "ash=" is put in
    // front.
    UstawParametry({"ash=" + dir_ / "pomoc.ash"}, dir_.Path());
    TAssist& a = Otworz("H", "05.e");
    EXPECT_EQ(a.BiezacaStrona(), "05.e");
    // Hiding the field fulfils the condition CtrlVisible with value 0 on page 05.e. The page
    // change is expected once the context change is reported and 50 ms have passed on the fake
    // clock.
    form_.edSymbol->hide();
    a.AssistZmianaKontekstu();
    timers.Advance(50);
    EXPECT_EQ(a.BiezacaStrona(), "03.c");
    // Shown while its follow-up holds, the page gives way at once.
    a.PokazKrok("05.e");
    EXPECT_EQ(a.BiezacaStrona(), "03.c");
    // The fake timers are local and end with the test body, before TearDown, so the window that
    // uses them has to be deleted here.
    delete &a;
    UstawParametry({}, dir_.Path());
}

TEST_F(AssistWindow, TutorialHistoryHoldsOneEntry) {
    TAssist& a = Otworz("T", "03.z");
    EXPECT_TRUE(a.Samouczek());
    EXPECT_TRUE(a.SkryptAktywny(""));
    EXPECT_TRUE(a.SkryptAktywny("03.z"));
    EXPECT_FALSE(a.SkryptAktywny("01.x"));
    a.PokazKrok("01.x");
    a.PokazKrok("02.y");
    // Three pages have been shown by now, yet the tutorial keeps one entry, whereas script H gains
    // one for a second page.
    EXPECT_EQ(a.Historia().size(), 1u);
    EXPECT_EQ(a.Naglowek(), 22);
}

// Records calls in a log owned by the test. The pointer has no default, so it must be set before
// the window uses the object, and the log must outlive it.
struct FakeSound : IAssistDzwiek {
    std::vector<std::string>* log;
    void Graj(const std::string& plik) override { log->push_back("play " + plik); }
    void Stop() override { log->push_back("stop"); }
};

TEST_F(AssistWindow, NarrationPlaysThePagesSoundFromTheSoundArchive) {
    // The path is not handed to the window: it has to find the sound archive beside pomoc.ash,
    // under the same name with another extension.
    const std::string asv = dir_ / "pomoc.asv";
    const std::string wav = "RIFF....WAVE";
    int err = 0;
    zip_t* z = zip_open(asv.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    zip_file_add(z, "T\\03.z.wav", zip_source_buffer(z, wav.data(), wav.size(), 0), 0);
    zip_close(z);
    test::FakeTimers timers;
    TAssist& a = Otworz("T", "03.z");
    std::vector<std::string> log;
    auto sound = std::make_unique<FakeSound>();
    // Must come before the move, after which the local pointer is null.
    sound->log = &log;
    a.UstawDzwiek(std::move(sound));
    // The argument plays the part of the timer's sender: the play button starts the narration
    // here, while other tests pass the window itself to start the script.
    a.RunTimerTimer(a.BRunPlay);
    const std::string plik = KatalogTmp + "assist/narracja.wav";
    ASSERT_EQ(log, (std::vector<std::string>{"play " + plik}));
    EXPECT_TRUE(std::filesystem::exists(plik));
    a.PokazKrok("01.x");  // another page stops the narration and removes its file
    EXPECT_EQ(log.back(), "stop");
    EXPECT_FALSE(std::filesystem::exists(plik));
    // The window owns the FakeSound that writes to the local log, and it runs on the local timers,
    // so it must go before both.
    delete &a;
}

TEST_F(AssistWindow, ClosingTheTutorialAsksFirst) {
    TAssist& a = Otworz("T", "03.z");
    prompter_.answers = {mrNie};
    QTest::keyClick(&a, Qt::Key_Escape);
    ASSERT_EQ(prompter_.boxes.size(), 1u);
    EXPECT_EQ(prompter_.boxes[0].text, "Czy na pewno zamknąć szkółkę?"_cp);
    // No event loop runs here, so deferred deletions are carried out by hand. Doing it after the
    // refusal too proves that none had been queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TAssist::AssistExists());
    prompter_.answers = {mrTak};
    QTest::keyClick(&a, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(TAssist::AssistExists());
}

TEST_F(AssistWindow, PlaybackTypesAndClicksOnTheForm) {
    TAssist& a = Otworz("T", "01.x");
    a.UstawPredkosc(25);  // the fastest level keeps the test short
    // This test runs on the real clock and a playback thread, hence the generous waits, which keep
    // processing events until their condition holds.
    a.RunTimerTimer(&a);
    // The script types before it clicks, so once the click is counted the text can be checked
    // without a further wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_.klikniecia == 1; }, 10000)) << form_.klikniecia;
    EXPECT_EQ(form_.edSymbol->text(), "AB1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a.Graj(); }, 5000));  // the page ends with a Stop that always pauses
    EXPECT_FALSE(a.WatekDziala());
}

TEST_F(AssistWindow, WatchdogAndStopMessages) {
    test::FakeTimers timers;
    TAssist& a = Otworz("T", "02.y");  // its Mouse action names a hidden control and stands
    a.RunTimerTimer(&a);
    EXPECT_TRUE(a.Graj());
    timers.Advance(5000);
    EXPECT_FALSE(a.Graj());
    EXPECT_EQ(FromQ(a.TekstBalonu()), "Nieznany błąd !\rKliknij, by powtórzyć."_cp);
    // A click by the user (not on the play button) stops playback before the button acts.
    a.RunTimerTimer(&a);
    // The click travels through the application hook set in SetUp, which is how the window learns
    // of it before the button does.
    QTest::mouseClick(a.BRunStep, Qt::LeftButton);
    EXPECT_FALSE(a.Graj());
    EXPECT_EQ(FromQ(a.TekstBalonu()), "Przerwano przez kliknięcie myszką.\rKliknij, aby kontynuować."_cp);
    a.RunTimerTimer(&a);
    // The reason is passed without a full stop; the balloon adds it together with the line
    // inviting a click.
    a.ZatrzymajSkrypt("Ruszono myszką"_cp);
    EXPECT_EQ(FromQ(a.TekstBalonu()), "Ruszono myszką.\rKliknij, aby kontynuować."_cp);
    a.RunTimerTimer(&a);
    a.ZatrzymajSkrypt("Przełączenie aplikacji"_cp);
    EXPECT_EQ(FromQ(a.TekstBalonu()), "Przełączenie aplikacji"_cp);  // the fourth is bare
    // Four stops have happened by now, so not every stop raises this counter.
    EXPECT_EQ(a.LicznikZatrzyman(), 3);
    timers.Advance(600);
    EXPECT_TRUE(a.TekstBalonu().isEmpty());  // shown for half a second
    delete &a;                               // its timers are the fake clock's
}

TEST_F(AssistWindow, ExecLinksOpenOnlyPlainDocuments) {
    TAssist& a = Otworz("H", "01.a");
    // The file really exists in the permitted folder, so the refusal of exec,skrypt.sh cannot come
    // from a missing file.
    dir_.Write("skrypt.sh", "#!/bin/sh\n");
    const std::string kRefused = "Nie można otworzyć pliku:\r"_cp;
    // The links differ in what is wrong with them: an absolute path, a script on disk, a script
    // inside the archive, a climb out of the folder, an extra argument, and a document that does
    // not exist.
    for (const std::string link : {"exec,/bin/sh", "exec,skrypt.sh", "exec,H\\skrypt.sh", "exec,../../../etc/passwd",
                                   "exec,/etc/passwd,--help", "exec,brak.pdf"}) {
        prompter_.boxes.clear();
        a.Link(link, "");
        ASSERT_EQ(prompter_.boxes.size(), 1u) << link;
        // rfind with position 0 tests for a prefix, so the rest of the message is left open.
        EXPECT_EQ(prompter_.boxes[0].text.rfind(kRefused, 0), 0u) << link;
    }
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST(AssistInput, LateDeliveriesAndEchoesKeepThePositionThePlaybackSet) {
    QObject kontekst;
    TAssistWejscieQt we(&kontekst);
    we.UstawKursor({10, 10});
    we.UstawKursor({20, 20});
    QCoreApplication::processEvents();  // both steps delivered after the second was set
    EXPECT_EQ(we.Kursor(), (TPunktAsysty{20, 20}));
    // The point {10, 10} was set by playback earlier, so its return is not taken as a movement of
    // the user. {22, 20} was never set and therefore counts.
    we.RuchUzytkownika({10, 10});  // the platform's echo of the first step
    EXPECT_EQ(we.Kursor(), (TPunktAsysty{20, 20}));
    we.RuchUzytkownika({22, 20});  // the user's own hand
    EXPECT_EQ(we.Kursor(), (TPunktAsysty{22, 20}));
}

// The service answered slowly while a lesson typed: the keys handed over during the wait
// reach the window after it, all of them and in order, not the window that is not ready.
TEST(AssistInput, KeysHandedOverDuringAWaitArriveAfterItInOrder) {
    QWidget okno;
    auto* pole = new QLineEdit(&okno);
    okno.show();
    pole->setFocus();
    QObject kontekst;
    TAssistWejscieQt we(&kontekst);
    we.UstawOknoKlawiatury(&okno);
    TWaitEvent koniec;
    std::thread watek([&] {
        // Gives the main thread time to enter the wait, so that the keys are handed over during
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        for (char c : std::string("SZK")) {
            we.Klawisz(std::toupper(c), std::string(1, c), true);
            we.Klawisz(std::toupper(c), std::string(1, c), false);
        }
        // Keeps the wait going after the last key, so a key delivered too early would have time to
        // show up in the field.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        koniec.SetEvent();
    });
    WaitWithMessages(koniec);
    watek.join();
    // Still empty straight after the wait: the keys were held back, and they arrive once qWaitFor
    // processes events.
    EXPECT_EQ(pole->text(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pole->text() == QLatin1String("SZK"); }, 5000))
        << pole->text().toStdString();
}
}  // namespace
}  // namespace lurax
