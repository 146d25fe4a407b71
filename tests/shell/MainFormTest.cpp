// The main window: its children, global keys, tiling, the window menu, closing with its
// question, the settings file with the window position, and the carried files.
#include "shell/uMain.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "shell/UserRegistry.h"
#include "support/LurFormFixture.h"
#include "support/ModalDriver.h"
#include "ui/okienko.h"
#include "ui/uErrorDlg.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace lurax {
namespace {

using test::TProbeForm;

// Reads the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string, so a later search for text in it simply fails.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the main window against temporary configuration, state and program folders. The variables
// and KatalogExe are set before UstawKatalogi, so what the tests write lands in those folders and
// not in the user's own.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
        KatalogExe = exe.Path() + "/";
        UstawKatalogi();
        // The provider reads the fixture's two flags, so a test holds Shift or Ctrl by setting a
        // field. It refers to this object, which is why TearDown takes it out again.
        SetKeyStateProvider([this](ModifierKey k) { return k == ModifierKey::Shift ? shift : ctrl; });
    }
    void TearDown() override {
        // The window goes while its folders and key provider still stand. Tests that never call
        // Make leave the pointer null, and deleting null does nothing.
        delete main;
        ZwolnijKatalogi();
        SetKeyStateProvider({});
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
    }
    // The screen size is handed to the window as a value, so a test can pretend any screen
    // whatever the real display is. Call it once per test: TearDown deletes only the last window
    // stored.
    TMainForm* Make(QSize screen = {1280, 1024}) {
        main = new TMainForm(QRect(QPoint(0, 0), screen), screen);
        main->setGeometry(0, 0, 1200, 900);
        main->show();
        // Delivers the events posted to the main window alone, so the start has happened when Make
        // returns and no event loop is needed.
        QCoreApplication::sendPostedEvents(main);  // the start message
        return main;
    }
    // Without an owner the window belongs to the main window; with another child as owner it
    // becomes that child's sub-window and blocks it. It is shown first and then activated, so it
    // ends up in front.
    TProbeForm* Child(const char* caption, bool tileable = false, QObject* owner = nullptr) {
        auto* f = TLurForm::Create<TProbeForm>(owner ? owner : main);
        f->SetCaption(caption);
        f->SetBorderIcons(biSystemMenu | biMaximize | biMinimize);
        f->SetTileable(tileable);
        f->show();
        main->ActivateChild(f);
        return f;
    }

    test::TempDir config, state, exe;
    TMainForm* main = nullptr;
    bool shift = false, ctrl = false;
};

// Index 0 is the front window. The order is followed through two plain windows, then a sub-window
// that blocks its owner, and at last the owner becoming free and active when the sub-window is
// deleted.
TEST_F(MainFormTest, ChildrenRegisterActivateAndBlock) {
    Make();
    EXPECT_EQ(ChildHost(), main);
    EXPECT_TRUE(main->Started());
    EXPECT_TRUE(main->StartupComplete);  // no start-up steps installed
    TProbeForm* a = Child("A");
    TProbeForm* b = Child("B");
    EXPECT_TRUE(a->sawRegistered);
    EXPECT_EQ(a->parentWidget(), main->ClientPanel());
    EXPECT_EQ(main->GetChild(0), b);
    EXPECT_TRUE(b->Active());
    EXPECT_FALSE(a->Active());

    TProbeForm* sub = Child("sub", false, a);
    EXPECT_EQ(main->GetChild(0), sub);
    // The owner was behind B; opening its sub-window pulled it forward too, so the order is now
    // sub, A, B.
    EXPECT_EQ(main->GetChild(1), a);
    EXPECT_TRUE(a->Blocked());
    EXPECT_TRUE(sub->Active());
    main->ActivateChild(a);  // the chain comes forward with its sub-window active
    EXPECT_TRUE(sub->Active());
    delete sub;
    EXPECT_EQ(main->GetChild(0), a);
    EXPECT_FALSE(a->Blocked());
    EXPECT_TRUE(a->Active());
}

TEST_F(MainFormTest, GlobalKeys) {
    Make();
    TProbeForm* a = Child("A");
    TProbeForm* b = Child("B");
    TProbeForm* c = Child("C");
    for (TProbeForm* f : {c, b, a}) main->ActivateChild(f);  // A front, then B, C
    // Ctrl+Tab brings the rearmost window forward: A, B, C becomes C, A, B, then B, C, A, then A,
    // B, C again. Swapping just the two front windows would fail at the second step.
    for (TProbeForm* expected : {c, b, a}) {
        QTest::keyClick(static_cast<TProbeForm*>(main->GetChild(0))->edit, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(main->GetChild(0), expected);
    }

    QTest::keyClick(a->edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(a->Maximized());
    QTest::keyClick(a->edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(a->Maximized());
    // A multi-line editor needs Ctrl+Enter for itself, so the same key that maximized the window
    // from a plain field must leave it alone here.
    auto* memo = new QPlainTextEdit(a->inner);
    memo->show();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(a->Maximized());

    // The pointer clears itself when the window is destroyed. Ctrl+F4 frees the window through a
    // deferred deletion, so those events have to be delivered before the check.
    QPointer<TProbeForm> front(a);
    QTest::keyClick(a->edit, Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(front.isNull());
    EXPECT_EQ(main->GetChildCount(), 2);
}

TEST_F(MainFormTest, ShiftPauseReportsTheTestErrorThroughTheDialog) {
    test::ModalGuard guard;
    std::unique_ptr<TErrorDlg> dlg(TErrorDlg::Create());
    Make();
    TProbeForm* a = Child("A");
    bool shown = false;
    // Registered before the key press, because the modal dialog keeps that call from returning
    // until its close button is clicked from here.
    test::WhenModal<TErrorDlg>([&shown](TErrorDlg* d) {
        shown = true;
        EXPECT_EQ(d->lblMsg->text(), QString::fromUtf8("TEST - wyświetlenie ErrorDlg"));
        d->btnClose->click();
    });
    QTest::keyClick(a->edit, Qt::Key_Pause, Qt::ShiftModifier);
    EXPECT_TRUE(shown);
    // The same error also has to reach the log file, with the text shown in the dialog and a line
    // naming where it came from.
    const std::string log = Read(KatalogTmp + "errlog0.txt");
    EXPECT_NE(log.find("TEST - wyświetlenie ErrorDlg"), std::string::npos);
    EXPECT_NE(log.find("Exception (from "), std::string::npos);
}

// Dock sides read here as 1 for left, 2 for right, 3 and 4 for the two halves one above the other,
// and 0 for a window that is not docked. Choosing the other item rearranges the windows, choosing
// the same item again releases them.
TEST_F(MainFormTest, TilingSideBySideVerticalAndOff) {
    Make();
    TProbeForm* a = Child("A", true);
    TProbeForm* b = Child("B", true);
    main->UpdateWindowMenu();
    EXPECT_TRUE(main->actRozmiesc->isEnabled());
    main->TileFromMenu(false);
    EXPECT_TRUE(main->IsTiled());
    EXPECT_EQ(b->DockSide(), 2);  // the front window takes the right half
    EXPECT_EQ(a->DockSide(), 1);
    const QRect area = main->ClientArea();
    EXPECT_EQ(b->geometry().right(), area.right());
    // One pixel of slack is allowed on the left edge, while the right edge has to match exactly.
    EXPECT_LE(a->geometry().left(), area.left() + 1);
    main->UpdateWindowMenu();
    // Both items keep a key of their own in either state.
    EXPECT_EQ(main->actRozmiesc->text(), QString::fromUtf8("&Wyłącz \"sąsiadująco\""));
    EXPECT_EQ(main->actRozmiescPion->text(), QString::fromUtf8("R&ozmieść w pionie"));

    main->TileFromMenu(true);  // the other item: one above the other
    EXPECT_TRUE(main->actRozmiescPion->isChecked());
    EXPECT_FALSE(main->actRozmiesc->isChecked());
    // Compared as a set, since it does not matter here which window is above the other.
    EXPECT_EQ((std::set<int>{a->DockSide(), b->DockSide()}), (std::set<int>{3, 4}));

    main->TileFromMenu(true);
    EXPECT_FALSE(main->IsTiled());
    EXPECT_EQ(a->DockSide(), 0);
    EXPECT_EQ(b->DockSide(), 0);
}

TEST_F(MainFormTest, TilingNeedsAScreenOfAtLeast1024x720) {
    test::ScriptedPrompter script;
    // The width equals the one in the test's name and the height is 20 short of 720, so the height
    // alone makes the call throw. Two tileable windows are open, so their number cannot be the
    // reason.
    Make({1024, 700});
    Child("A", true);
    Child("B", true);
    EXPECT_THROW(main->TileFromMenu(false), ESafeException);
    EXPECT_FALSE(main->IsTiled());
}

// A sub-window gets no item of its own. When it is in front, the mark goes to the top window of
// its chain, here Alfa.
TEST_F(MainFormTest, WindowMenuListsTopWindowsNumbered) {
    Make();
    TProbeForm* a = Child("Alfa");
    Child("Beta");
    Child("sub", false, a);
    main->UpdateWindowMenu();
    QStringList items;
    QString checked;
    for (QAction* act : main->mnuOkna->actions())
        if (!act->isSeparator() && act != main->actRozmiesc && act != main->actRozmiescPion) {
            items << act->text();
            if (act->isChecked()) checked = act->text();
        }
    EXPECT_EQ(items, (QStringList{"&1. Alfa", "&2. Beta"}));
    EXPECT_EQ(checked, "&1. Alfa");                // the front chain is Alfa's
    EXPECT_FALSE(main->actRozmiesc->isEnabled());  // nothing tileable
}

// The X-level road shows an Esc climbing from a window; here the main window's own Esc.
TEST_F(MainFormTest, EscInsideAWindowNeverAsksToCloseTheProgram) {
    // The prompter records the questions asked, so an empty list proves that Esc in the child
    // raised none.
    test::ScriptedPrompter script;
    Make();
    TProbeForm* a = Child("A");
    QApplication::setActiveWindow(main);
    a->edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), a->edit);
    // A window without a cancel in its hint bar leaves Esc unhandled.
    QTest::keyClick(a->edit, Qt::Key_Escape);
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(main->GetChildCount(), 1);

    // Esc of the main window itself asks.
    a->edit->clearFocus();
    // The answer No keeps the main window alive for the second question below, which comes from
    // close() instead of Esc and must not carry the flag.
    script.answers = {mrNie};
    QTest::keyClick(main, Qt::Key_Escape);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.at(0).caption, "Zamykanie programu");
    // An Esc too many keeps the program on Enter; a close asked for otherwise does not.
    EXPECT_TRUE(script.boxes.at(0).kind & mbNieDomyslnie);
    script.answers = {mrNie};
    EXPECT_FALSE(main->close());
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_FALSE(script.boxes.at(1).kind & mbNieDomyslnie);
}

// Goes through three closes: refused by the user, refused by window A, and accepted. One question
// is asked at each, which gives the three boxes counted at the end.
TEST_F(MainFormTest, ClosingAsksClosesChildrenFrontFirstAndSavesSettings) {
    test::ScriptedPrompter script;
    Make();
    std::vector<std::string> closed;
    TProbeForm* a = Child("A");
    TProbeForm* b = Child("B");
    // The caption is taken now: by the time `destroyed` fires, only the QObject is left.
    for (TProbeForm* f : {a, b})
        QObject::connect(f, &QObject::destroyed, [&closed, caption = f->Caption()] { closed.push_back(caption); });

    script.answers = {mrNie};
    EXPECT_FALSE(main->close());
    EXPECT_EQ(script.boxes.at(0).caption, "Zamykanie programu");
    EXPECT_EQ(script.boxes.at(0).text, "Czy na pewno chcesz zamknąć\rprogram Lurax ?"_cp);
    EXPECT_EQ(main->GetChildCount(), 2);

    // A window that refuses keeps the program open, and the next close asks again.
    a->closeAction = caNone;
    script.answers = {mrTak};
    EXPECT_FALSE(main->close());
    // The closing mark has to be taken back after a refusal, or the next close would skip its
    // question.
    EXPECT_FALSE(main->Closing());
    EXPECT_EQ(main->GetChildCount(), 1);
    a->closeAction = caFree;
    script.answers = {mrTak};
    EXPECT_TRUE(main->close());
    EXPECT_EQ(script.boxes.size(), 3u);
    // B was closed in the second attempt and A in the third, so the list spans both.
    EXPECT_EQ(closed, (std::vector<std::string>{"B", "A"}));

    const std::string kopia = config / "lurax/LUR2006.INI";
    EXPECT_TRUE(std::filesystem::exists(kopia));
    EXPECT_NE(Read(kopia).find("[MainForm]"), std::string::npos);
    TUserRegistry reg;
    EXPECT_TRUE(reg.OpenKey(kKluczPozycji, false));
    EXPECT_EQ(reg.ReadString("ScreenRes"), "1280x1024");
    // The stored right edge is exclusive: right minus left gives the full width of 1200 set in
    // Make. QRect's own right() would be one less.
    EXPECT_EQ(reg.ReadInteger("Right") - reg.ReadInteger("Left"), 1200);
}

// With both keys held no question is asked, nothing is uploaded and no local copy is written, yet
// the close succeeds.
TEST_F(MainFormTest, ShiftSavesNothingAndCtrlShiftSkipsTheQuestion) {
    test::ScriptedPrompter script;
    Make();
    int uploads = 0;
    main->WyslijUstawienia = [&uploads](const std::string&) { ++uploads; };
    shift = ctrl = true;
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(uploads, 0);
    EXPECT_FALSE(std::filesystem::exists(config / "lurax/LUR2006.INI"));
}

TEST_F(MainFormTest, FailedUploadIsReportedAndTheProgramStillCloses) {
    test::ScriptedPrompter script;
    script.answers = {mrTak};
    Make();
    // The local copy must not depend on the upload: this throw ends in a message box, and the file
    // is still found afterwards.
    main->WyslijUstawienia = [](const std::string&) { throw Exception("no connection"); };
    EXPECT_TRUE(main->close());
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].text, "Błąd przy wysyłce pliku konfiguracyjnego na serwer"_cp);
    EXPECT_TRUE(std::filesystem::exists(config / "lurax/LUR2006.INI"));  // nothing lost
}

// A stop without the question (a signal) leaves windows open: each is told to let go of what
// it holds in the store before the session ends, never after.
struct TStopProbe : TProbeForm {
    // Belongs to the test, which has to set it before the main window closes, as the override
    // below writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    void PrzedKoncemSesji() override { log->push_back("window"); }
};

TEST_F(MainFormTest, StopWithoutTheQuestionLetsWindowsGoBeforeTheSessionEnds) {
    test::ScriptedPrompter script;
    Make();
    std::vector<std::string> log;
    for (int i = 0; i < 2; ++i) {
        auto* f = TLurForm::Create<TStopProbe>(main);
        f->log = &log;
        f->show();
        main->ActivateChild(f);
    }
    main->ZakonczSesje = [&] { log.push_back("session"); };
    // Stands for a stop that has already been decided: with the mark set beforehand, close() asks
    // nothing.
    main->SetClosing(true);
    EXPECT_TRUE(main->close());
    // Both windows come before the session. The session's end in front of either one would leave
    // that window's hold on the store without a session to release it in.
    EXPECT_EQ(log, (std::vector<std::string>{"window", "window", "session"}));
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(MainFormTest, SavedPositionComesFromTheRegistryForTheSameScreen) {
    {
        TUserRegistry reg;
        reg.OpenKey(kKluczPozycji, true);
        reg.WriteString("ScreenRes", "1280x1024");
        reg.WriteInteger("Left", 10);
        reg.WriteInteger("Top", 20);
        reg.WriteInteger("Right", 810);
        reg.WriteInteger("Bottom", 620);
    }
    // The stored edges become a size by subtraction: 810 - 10 = 800 wide and 620 - 20 = 600 high.
    // They are used because the saved ScreenRes equals the size passed here.
    TUstawieniaOkna o = UstawPlikUstawien(QRect(0, 0, 1280, 1000), QSize(1280, 1024));
    EXPECT_EQ(o.Rect, QRect(10, 20, 800, 600));
    EXPECT_FALSE(o.Maximized);  // the registry copy is of a normal window
    // The position is also copied from the registry into the working settings file.
    EXPECT_NE(Read(KatalogTmp + "LUR2006.INI").find("ScreenRes=1280x1024"), std::string::npos);

    // Another screen size: the default rectangle, 1024 wide, centred, 10 from the edges.
    o = UstawPlikUstawien(QRect(0, 0, 1280, 1000), QSize(1600, 1200));
    // Centred means (1280 - 1024) / 2 = 128 from the left, and the height is 1000 - 2 * 10 = 980.
    EXPECT_EQ(o.Rect, QRect(128, 10, 1024, 980));
    EXPECT_EQ(DomyslnyProstokat(QRect(0, 0, 800, 600), false), QRect(100, 50, 600, 450));
    EXPECT_EQ(DomyslnyProstokat(QRect(0, 0, 1024, 768), false), QRect(100, 50, 800, 550));
    // With the flag set, the rectangle lies 250 in from both sides and 200 from top and bottom:
    // 1280 - 500 = 780 and 1000 - 400 = 600.
    EXPECT_EQ(DomyslnyProstokat(QRect(0, 0, 1280, 1000), true), QRect(250, 200, 780, 600));

    ZapiszPozycjeOkna(true);  // maximized: the registry forgets the rectangle
    TUserRegistry reg;
    // Opened without the right to create it, so false means that the key is gone.
    EXPECT_FALSE(reg.OpenKey(kKluczPozycji, false));
}

TEST_F(MainFormTest, CarriedFilesAreUnpackedIntoTheLibraryFolder) {
    test::TempDir carried;
    carried.Write("R1.RTF", "{\\rtf1}");
    carried.Write("WYKOP.RTF", "{\\rtf1 x}");
    // The second folder does not exist, and its presence in the list must not make the call fail.
    RozpakujZasoby({carried.Path(), "/nonexistent/lurax"});
    EXPECT_EQ(Read(KatalogBibliotek + "R1.RTF"), "{\\rtf1}");
    EXPECT_EQ(Read(KatalogBibliotek + "WYKOP.RTF"), "{\\rtf1 x}");
    EXPECT_EQ(TrybInstalacji("konw2000"), 4);
    EXPECT_EQ(TrybInstalacji(""), 0);
}

TEST_F(MainFormTest, Screenshot) {
    Make();
    Child("Okno A", true);
    Child("Okno B", true);
    main->TileFromMenu(false);
    const QImage shot = main->grab().toImage();
    // The client panel's grey shows around nothing else: both halves are taken.
    EXPECT_FALSE(shot.isNull());
    // The picture is saved only when the variable names a folder; otherwise the test just checks
    // that the window can be drawn.
    if (const char* dir = std::getenv("LURAX_SHOTS_DIR")) shot.save(QString::fromUtf8(dir) + "/main-window.png");
}

}  // namespace
}  // namespace lurax
