// The error dialog and its log: what reaches it from the application's funnel, what the
// report holds, the files it writes and rotates, the e-mail and the last-resort box.
#include "ui/uErrorDlg.h"

#include "core/CallStack.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "support/FakeMailer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "core/ext_EMail.h"
#include "support/ModalDriver.h"
#include "ui/okienko.h"
#include "ui/vcl/LurApplication.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

using test::ModalGuard;
using test::WhenModal;

// Reads in binary mode so that line ends are compared just as they were written. A file that
// cannot be opened gives an empty string.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts occurrences that do not overlap. The searched text must not be empty: the position would
// then not move on and the loop would not end.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
}

// Throws out of an event handler, as a faulty control would. Qt does not carry exceptions through
// its event loop, so the application's own handling has to catch this one.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw EConvertError("'abc' is not a valid integer value");
        return QObject::event(e);
    }
};

// Gives each test its own dialog, with the log and the saved reports in temporary folders, and
// connects the application's exception handler to ErrorDlgShow as in normal use.
class ErrorDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is a global of the program, so it is kept here and put back in TearDown.
        savedTmp_ = KatalogTmp;
        KatalogTmp = tmp.Path() + "/";
        // Saved reports go under this folder. It is redirected before the dialog is created, so
        // that neither the dialog nor its log can pick up the real one.
        setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
        dlg = TErrorDlg::Create();
        LurApplication::SetExceptionHandler([](QObject* r, std::exception_ptr e) { ErrorDlgShow(r, e); });
    }
    void TearDown() override {
        // The handler is removed first: an exception arriving after the delete would otherwise be
        // sent to a dialog that is gone.
        LurApplication::SetExceptionHandler({});
        delete dlg;
        KatalogTmp = savedTmp_;
        unsetenv("XDG_STATE_HOME");
    }
    std::string Log0() const { return Read(tmp / "errlog0.txt"); }

    // The running log, errlog0.txt, is in tmp; the numbered reports kept for later are under
    // state.
    test::TempDir tmp, state;
    TErrorDlg* dlg = nullptr;
    ModalGuard guard;

private:
    std::string savedTmp_;
};

TEST_F(ErrorDlgTest, ExceptionInAnEventHandlerReachesTheDialogAndTheLog) {
    Thrower thrower;
    // The name of the receiving object is part of the log entry, which is checked below as "from
    // Przycisk".
    thrower.setObjectName("Przycisk");
    WhenModal<TErrorDlg>([](TErrorDlg* d) {
        EXPECT_EQ(d->lblType->text(), "EConvertError");
        EXPECT_EQ(d->lblMsg->text(), "'abc' is not a valid integer value");
        EXPECT_FALSE(d->pDetails->isVisible());
        // With the details closed the layout hangs on lbl2, the last label: the button is 35 below
        // its top and the panel ends 78 below it, so a longer message moves everything down.
        EXPECT_EQ(d->btnDetails->y(), d->lbl2->y() + 35);
        EXPECT_EQ(d->pMain->height(), d->lbl2->y() + 78);
        EXPECT_EQ(d->height(), d->pMain->height() + 9);
        // Without this click the modal loop would not end and the delivery of the event below
        // would not return.
        d->btnClose->click();
    });
    // The queue takes ownership of the event. Sending it by hand runs the whole path at once: the
    // throw, the handler, the dialog and its closing, so the log is complete on the next line.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&thrower);

    const std::string log = Log0();
    EXPECT_EQ(dlg->Log.ErrorCount, 1);
    EXPECT_NE(log.find("Wersja Luraxa: "), std::string::npos);
    EXPECT_NE(log.find("system : "), std::string::npos);
    EXPECT_NE(log.find("Start programu: "), std::string::npos);
    EXPECT_NE(log.find("EConvertError (from Przycisk"), std::string::npos);
    EXPECT_NE(log.find("\"'abc' is not a valid integer value\""), std::string::npos);
    EXPECT_NE(log.find(" RAM: "), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((tmp / "errlog0.txt").c_str(), &st), 0);
    // The report can hold details of the user's work, so only the owner may read or write the
    // file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ErrorDlgTest, TwoErrorsTwoEntriesUnderOneHeaderAndSecretsHidden) {
    RegisterReportSecret("SID-12345");
    for (int i = 0; i < 2; ++i) {
        // Set up anew in each round, since each round shows the dialog once. Escape must close it
        // just as the button does.
        WhenModal<TErrorDlg>([](TErrorDlg* d) { QTest::keyClick(d, Qt::Key_Escape); });
        ErrorDlgShow(nullptr, Exception("sesja SID-12345 wygasła"_cp));
    }
    // The list of secrets outlives the test, so the entry is removed. The log was masked when it
    // was written, and reading it afterwards still shows the stars.
    ForgetReportSecret("SID-12345");
    const std::string log = Log0();
    // The header with the version is written once for the file, while each error gets its own
    // separator line.
    EXPECT_EQ(Count(log, "Wersja Luraxa"), 1);
    EXPECT_EQ(Count(log, "--------------- "), 2);
    EXPECT_EQ(log.find("SID-12345"), std::string::npos);
    EXPECT_EQ(Count(log, "sesja *** wygasła"), 2);
}

TEST_F(ErrorDlgTest, ExpectedFailuresGoToThePlainBox) {
    test::ScriptedPrompter script;
    ErrorDlgShow(nullptr, ESafeException("Podaj katalog docelowy !"));
    ErrorDlgShow(nullptr, EMapiError(14));
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].caption, "BŁĄD !"_cp);
    EXPECT_EQ(script.boxes[0].kind, mbError);
    EXPECT_EQ(script.boxes[0].text, "Podaj katalog docelowy !");
    // Failures shown in the plain box are not counted as errors of the program.
    EXPECT_EQ(dlg->Log.ErrorCount, 0);

    // Without a message even an expected failure opens the dialog.
    WhenModal<TErrorDlg>([](TErrorDlg* d) { d->btnClose->click(); });
    ErrorDlgShow(nullptr, ESafeException(""));
    EXPECT_EQ(dlg->Log.ErrorCount, 1);
    EXPECT_EQ(script.boxes.size(), 2u);

    ErrorDlgShow(nullptr, EAbort());  // a silent abort that still got here is no expected failure
    EXPECT_EQ(script.boxes.size(), 2u);
}

TEST_F(ErrorDlgTest, ErrorWhileTheDialogIsShownGoesToTheLastResortBox) {
    std::vector<std::pair<std::string, bool>> boxes;
    // Replaces the real box with one that records the text and whether a question was asked, and
    // answers that the program should go on.
    SetFatalErrorBox([&boxes](const std::string&, const std::string& text, bool ask) {
        boxes.emplace_back(text, ask);
        return true;  // go on
    });
    WhenModal<TErrorDlg>([](TErrorDlg* d) {
        Thrower t;
        // Both errors are thrown while the first dialog is still open, so they reach ErrorDlgShow
        // a second and a third time from inside its own call.
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
            QCoreApplication::sendPostedEvents(&t);
        }
        d->btnClose->click();
    });
    ErrorDlgShow(nullptr, Exception("pierwszy"));
    // The replaced box refers to the local vector, so it must be removed before the test ends.
    SetFatalErrorBox({});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0].second);  // the first reports with the stack
    EXPECT_NE(boxes[0].first.find("EConvertError"), std::string::npos);
    EXPECT_TRUE(boxes[1].second);  // the next one asks whether to go on
    // Only the error that opened the dialog is counted, not the two that went to the other box.
    EXPECT_EQ(dlg->Log.ErrorCount, 1);
}

// A refusal with its message (a full account) that comes while the dialog shows another
// error is still the plain box, never the last-resort box of a program fault.
TEST_F(ErrorDlgTest, ExpectedFailureWhileTheDialogIsShownIsAPlainBox) {
    test::ScriptedPrompter script;
    int fatal = 0;
    SetFatalErrorBox([&fatal](const std::string&, const std::string&, bool) {
        ++fatal;
        return true;
    });
    WhenModal<TErrorDlg>([](TErrorDlg* d) {
        // Called from inside the open dialog, so the choice between the boxes must look at the
        // kind of the exception before it looks at whether a dialog is showing.
        ErrorDlgShow(nullptr,
                     ESafeException("Brak miejsca na serwerze na ten kosztorys: potrzeba 33,0 MB, wolne 9,2 MB."));
        d->btnClose->click();
    });
    ErrorDlgShow(nullptr, Exception("pierwszy"));
    SetFatalErrorBox({});
    // Counts calls of the last-resort box; the message must have gone to the prompter instead.
    EXPECT_EQ(fatal, 0);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].caption, "BŁĄD !"_cp);
    EXPECT_NE(script.boxes[0].text.find("Brak miejsca na serwerze"), std::string::npos);
}

// The hints of the details' buttons show their Polish letters (they once went to the screen
// as UTF-8 bytes read as cp1250).
TEST_F(ErrorDlgTest, ButtonHintsShowPolishLetters) {
    // The expected texts are built from UTF-8 explicitly, so a hint decoded with the wrong code
    // page differs in its accented letters.
    EXPECT_EQ(dlg->btnCopy->toolTip(), QString::fromUtf8("Skopiowanie szczegółów do schowka systemu Windows"));
    EXPECT_EQ(dlg->btnMail->toolTip(),
              QString::fromUtf8("Wysłanie poczty elektronicznej (e-mail) do producenta programu"));
    EXPECT_EQ(dlg->btnSave->toolTip(), QString::fromUtf8("Zapis szczegółów o błędach do pliku"));
}

TEST_F(ErrorDlgTest, DetailsMailAndTheDialogComingBack) {
    test::FakeMailer mailer;
    test::ScriptedPrompter script;
    script.answers = {mrOk};
    int shown = 0;
    // Declared before it is given its value because the lambda passes itself on for the second
    // showing of the dialog.
    std::function<void(TErrorDlg*)> step;
    step = [&](TErrorDlg* d) {
        ++shown;
        if (shown == 1) {
            // Taken before the details open, to check that the window grows by exactly the height
            // of their panel.
            const int h = d->height();
            d->btnDetails->click();
            EXPECT_FALSE(d->btnDetails->isEnabled());
            EXPECT_TRUE(d->pDetails->isVisible());
            EXPECT_EQ(d->height(), h + d->pDetails->height());
            EXPECT_NE(d->details->toPlainText().indexOf("BrakPliku"), -1);
            // Must be set up before the click on the mail button, because the dialog can come back
            // before that click returns.
            WhenModal<TErrorDlg>(step);  // the reopened dialog
            d->btnMail->click();
        } else {
            EXPECT_TRUE(d->pDetails->isVisible());  // the layout is kept
            EXPECT_FALSE(d->btnDetails->isEnabled());
            d->btnClose->click();
        }
    };
    WhenModal<TErrorDlg>(step);
    ErrorDlgShow(nullptr, EFOpenError("BrakPliku"));
    // Once for the error and once for the return after the mail.
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(mailer.sent.size(), 1u);
    EXPECT_EQ(mailer.sent[0].to, std::vector<std::string>{TErrorDlg::AdresPomocy});
    EXPECT_EQ(mailer.sent[0].subject.rfind("BŁĄD w programie Lurax (v", 0), 0u);
    EXPECT_NE(mailer.sent[0].body.find("<prosimy o uzupełnienie>"), std::string::npos);
    // The body has a part for the user to fill in, then a line of 50 stars, then the report, with
    // the line ends of e-mail.
    EXPECT_NE(mailer.sent[0].body.find(std::string(50, '*') + "\r\nWersja Luraxa"), std::string::npos);
    EXPECT_EQ(script.boxes.at(0).buttons, mbOk | mbAnuluj);
}

TEST_F(ErrorDlgTest, LoginLinesLogLinesAndCopy) {
    dlg->AddLogin("jan", "127.0.0.1");
    // The login lines follow the three lines already in the log, at 0 to 2, and close with an
    // empty line.
    EXPECT_EQ(dlg->Log.Lines.at(3), "Login: jan");
    EXPECT_EQ(dlg->Log.Lines.at(4), "IP/SID: 127.0.0.1");
    EXPECT_EQ(dlg->Log.Lines.at(5), "");
    // The line must be in the file as soon as the call returns, so that it is there even if the
    // program ends right after it.
    DebugLog("siatka: wiersz 5");
    EXPECT_NE(Log0().find("[log] "), std::string::npos);
    EXPECT_NE(Log0().find(" - siatka: wiersz 5"), std::string::npos);
    // The clipboard gets the whole log without anything being selected first.
    dlg->btnCopyClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), dlg->Log.Text());
}

TEST_F(ErrorDlgTest, ForcedCloseAsksWithNoAsDefaultAndKeepsTheReport) {
    std::string asked;
    int ended = -1;
    TErrorDlg::PytanieZamkniecia = [&](const std::string& caption, const std::string&) {
        asked = caption;
        // The exit code also steers the answer: -1 gives false, so the first close is refused;
        // setting it to 0 before the second call gives true.
        return !ended;  // the first time "Nie"
    };
    // Takes the place of ending the process and notes the code, so the test can go on and check
    // it.
    TErrorDlg::Zakoncz = [&](int code) { ended = code; };
    dlg->Log.NoteError();
    dlg->btnHaltClick();
    EXPECT_EQ(asked, "Wymuszone zamknięcie programu"_cp);
    EXPECT_EQ(ended, -1);
    ended = 0;
    dlg->btnHaltClick();
    EXPECT_EQ(ended, kFatalExitCode);
    // The report is saved on the way out, to the folder that lasts, since the next start may not
    // keep the temporary log.
    EXPECT_TRUE(std::filesystem::exists(state / "lurax/errlog1.txt"));
    // Both hooks are static and refer to locals of this test, so they are cleared before it
    // returns.
    TErrorDlg::PytanieZamkniecia = {};
    TErrorDlg::Zakoncz = {};
}

TEST(ErrorLog, FirstSaveRotatesLaterSavesOverwrite) {
    test::TempDir tmp, saved;
    // All nine places are filled, so the first save has to move each report up by one and drop the
    // ninth: "stary 1" goes to errlog2.txt and "stary 9" is lost.
    for (int n = 1; n <= 9; ++n) saved.Write("errlog" + std::to_string(n) + ".txt", "stary " + std::to_string(n));
    TErrorLog log(tmp.Path(), saved.Path());
    log.Add("raport A");
    EXPECT_EQ(log.SaveReport(), saved / "errlog1.txt");
    EXPECT_EQ(Read(saved / "errlog1.txt"), "raport A\n");
    for (int n = 2; n <= 9; ++n)
        EXPECT_EQ(Read(saved / ("errlog" + std::to_string(n) + ".txt")), "stary " + std::to_string(n - 1));
    struct stat st {};
    ASSERT_EQ(stat((saved / "errlog1.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The same log saves again, so errlog1.txt is replaced by the longer text and nothing moves.
    // One run of the program thus takes one place.
    log.Add("raport B");
    log.SaveReport();
    EXPECT_EQ(Read(saved / "errlog1.txt"), "raport A\nraport B\n");
    EXPECT_EQ(Read(saved / "errlog2.txt"), "stary 1");

    // Gaps in the numbering move as they are.
    test::TempDir gaps;
    gaps.Write("errlog2.txt", "dwa");
    TErrorLog other(tmp.Path(), gaps.Path());
    // Number 2 moves to 3 although there is no number 1, and nothing fills the place it leaves.
    other.SaveReport();
    EXPECT_EQ(Read(gaps / "errlog3.txt"), "dwa");
    EXPECT_FALSE(std::filesystem::exists(gaps / "errlog2.txt"));
}

TEST(ErrorLog, LinesSplitAndTextIsUtf8) {
    test::TempDir tmp;
    TErrorLog log(tmp.Path(), tmp.Path());
    // The pair \r\n counts as one break, and a lone \r or \n as one each. That makes four lines,
    // and the next call adds the fifth.
    log.Add("a\r\nb\rc\nd");
    log.Add("pamięć"_cp);
    EXPECT_EQ(log.Lines.size(), 5u);
    // Text ends each line with \n, the last one too, and turns the program's own code page into
    // UTF-8.
    EXPECT_EQ(log.Text(), "a\nb\nc\nd\npamięć\n");
    EXPECT_EQ(log.ErrorLogName(0), tmp / "errlog0.txt");
}

}  // namespace
}  // namespace lurax
