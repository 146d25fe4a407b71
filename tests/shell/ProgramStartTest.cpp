// The program run from outside, as a user starts it: several copies, each with its own
// process, sharing one private runtime folder per test.
#include "core/CpLiteral.h"
#include "ui/vcl/VclText.h"
#include "platform/CodePage.h"
#include "shell/ProgramStart.h"

#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace lurax {
namespace {

namespace fs = std::filesystem;

// Launches the built executable as child processes and judges them by exit code, standard error
// and the files and slot folders they leave. Start launches a copy, Ready waits until the socket
// of a given slot accepts a connection, and Finish turns the ending into one number. Ready has to
// succeed before the next copy is started, because slots are filled in order and a hand-over needs
// a first copy that already listens. The last test stays in this process and checks the error box
// alone.
const QString kTooMany = ToQ("Zbyt dużo uruchomionych kopii programu"_cp);
const QString kTitle = ToQ("Błąd przy uruchamianiu programu !"_cp);
const QString kScreen =
    QStringLiteral("Program wymaga większej rozdzielczości ekranu\n(przynajmniej 800 na 600 pikseli) !");

// Each test has its own runtime folder, so its first copy gets slot 0 whatever other tests do. The
// process list is declared after the folders and is therefore destroyed before they are removed.
class ProgramRun : public ::testing::Test {
protected:
    // Reaches copies that a failed assertion left running. They are killed rather than asked to
    // end, and waited for, so that none still writes into the temporary folders during their
    // removal.
    void TearDown() override {
        for (auto& p : copies)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
    }

    // Returns a pointer owned by copies; it stays valid as the vector grows, since only the
    // unique_ptr moves. Success here means that the process exists, not that it holds a slot yet:
    // use Ready for that.
    QProcess* Start(const QStringList& args, const QString& platform = QStringLiteral("offscreen")) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.Path()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(runtime / "config"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString(runtime / "state"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(runtime / "data"));
        p->setProcessEnvironment(env);
        // Relative names in otworz= are resolved against this folder, where the tests write their
        // files.
        p->setWorkingDirectory(QString::fromStdString(files.Path()));
        p->start(QStringLiteral(LURAX_EXE), args);
        EXPECT_TRUE(p->waitForStarted(5000));
        copies.push_back(std::move(p));
        return copies.back().get();
    }

    std::string Slot(int n) const { return runtime / ("lurax/LURTMP" + std::to_string(n)); }

    // A copy is up once its slot's socket answers.
    bool Ready(int n) const {
        // Connecting is the proof, not the presence of the path: a killed copy leaves its folder
        // behind. Each try uses a new socket, and failed tries repeat until 8 seconds have passed.
        const QString path = QString::fromStdString(Slot(n) + "/handoff.sock");
        QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired()) {
            QLocalSocket s;
            s.connectToServer(path);
            if (s.waitForConnected(200)) return true;
            QThread::msleep(30);
        }
        return false;
    }

    // Gives the exit code, -1 when the process is still running after ms, or -2 when it crashed or
    // died by a signal, so neither case can pass for a normal end with 0 or 1.
    static int Finish(QProcess* p, int ms = 8000) {
        if (!p->waitForFinished(ms)) return -1;
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
    }

    // Reading empties the buffer, so a second call returns only what came later; tests that check
    // several texts keep the result.
    static QString Err(QProcess* p) { return QString::fromUtf8(p->readAllStandardError()); }

    test::TempDir runtime;
    test::TempDir files;
    std::vector<std::unique_ptr<QProcess>> copies;
};

TEST_F(ProgramRun, SecondCopyHandsItsFileToTheFirstAndEnds) {
    QProcess* first = Start({});
    ASSERT_TRUE(Ready(0));
    const std::string file = files.Write("Kosztorys.lur");
    QProcess* second = Start({QStringLiteral("otworz=Kosztorys.lur")});  // relative to its folder
    EXPECT_EQ(Finish(second), 0);
    EXPECT_FALSE(fs::exists(Slot(1)));  // it never took a slot

    // The log is read after the first copy has ended, when all its output is there. It must name
    // the full path although the second copy was given a relative one.
    first->terminate();
    EXPECT_EQ(Finish(first), 0);
    EXPECT_TRUE(Err(first).contains(QStringLiteral("file handed over: ") + QString::fromStdString(file)));
}

// The first start puts the program into the user's application menu, with its icon, and
// makes the archive folder of estimates.
TEST_F(ProgramRun, TheProgramShowsInTheApplicationMenu) {
    QProcess* first = Start({});
    ASSERT_TRUE(Ready(0));
    first->terminate();
    EXPECT_EQ(Finish(first), 0);
    std::ifstream in(runtime / "data/applications/lurax.desktop");
    const std::string wpis((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(wpis.find("\nIcon=lurax\n"), std::string::npos) << wpis;
    EXPECT_EQ(wpis.find("NoDisplay"), std::string::npos) << wpis;
    EXPECT_TRUE(fs::exists(runtime / "data/icons/hicolor/scalable/apps/lurax.svg"));
    // The archive of estimates is there from the first start.
    EXPECT_TRUE(fs::is_directory(runtime / "data/lurax/ARCHIWUM/KAL1"));
    // The desktop's own checker gives a further opinion where it is installed; elsewhere the
    // checks above stand alone.
    if (::access("/usr/bin/desktop-file-validate", X_OK) == 0) {
        QProcess v;
        v.start(QStringLiteral("/usr/bin/desktop-file-validate"),
                {QString::fromStdString(runtime / "data/applications/lurax.desktop")});
        v.waitForFinished(10000);
        EXPECT_EQ(v.exitCode(), 0) << v.readAllStandardOutput().toStdString();
    }
}

// A file neither this copy nor a running one can open is named at once; no second program
// starts only to fail on it at the end of its start.
TEST_F(ProgramRun, AFileTheProgramCannotOpenIsNamedAndNoSecondProgramStarts) {
    QProcess* first = Start({});
    ASSERT_TRUE(Ready(0));
    files.Write("notatki.txt");
    fs::create_directory(files / "Teczka.lur");
    // A folder counts as not found even with the .lur ending, while an existing file of a foreign
    // type gets the other text. In each case the message must carry the full path.
    const struct {
        const char* plik;
        QString tekst;
    } przypadki[] = {
        {"Zgubiony.lur", QStringLiteral("Nie znaleziono pliku:")},
        {"Teczka.lur", QStringLiteral("Nie znaleziono pliku:")},
        {"notatki.txt", ToQ("Nie można otworzyć pliku:"_cp)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        QProcess* second = Start({QStringLiteral("otworz=") + QString::fromUtf8(p.plik)});
        EXPECT_EQ(Finish(second), 1);
        const QString err = Err(second);
        EXPECT_TRUE(err.contains(p.tekst)) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromStdString(files / p.plik))) << err.toStdString();
        EXPECT_FALSE(fs::exists(Slot(1)));
    }
    first->terminate();
    EXPECT_EQ(Finish(first), 0);
    EXPECT_FALSE(Err(first).contains(QStringLiteral("handed over")));
}

TEST_F(ProgramRun, FiveCopiesAtMostAndAKilledCopysSlotIsReused) {
    // Waiting for each copy in turn ties copies[n] to slot n, which the kill of copies[2] below
    // relies on.
    for (int n = 0; n < 5; ++n) {
        Start({});
        ASSERT_TRUE(Ready(n)) << n;
    }
    QProcess* sixth = Start({});
    EXPECT_EQ(Finish(sixth), 1);
    const QString err = Err(sixth);
    EXPECT_TRUE(err.contains(kTooMany)) << err.toStdString();
    EXPECT_TRUE(err.contains(kTitle));

    // A copy killed outright leaves its folder; the next start takes the slot over.
    copies[2]->kill();
    copies[2]->waitForFinished(3000);
    EXPECT_TRUE(fs::exists(Slot(2)));
    // Slots 0, 1, 3 and 4 are still held, so the new copy can only take slot 2. Ready(2) shows
    // that its socket is served again and is not just a leftover.
    Start({});
    EXPECT_TRUE(Ready(2));

    // Each copy ending normally removes its slot folder.
    for (auto& p : copies)
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            EXPECT_EQ(Finish(p.get()), 0);
        }
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(fs::exists(Slot(n))) << n;
}

TEST_F(ProgramRun, NarrowScreenEndsTheStartWithTheResolutionMessage) {
    // Qt's offscreen platform reads its screens from a JSON file. The file is named after the
    // width, so the two screens here, 799.json and 800.json, do not overwrite each other.
    auto screen = [&](int w, int h) {
        const std::string json = files.Write(
            std::to_string(w) + ".json", R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": )" + std::to_string(w) +
                                             R"(, "height": )" + std::to_string(h) + "}]}");
        return QStringLiteral("offscreen:configfile=") + QString::fromStdString(json);
    };
    QProcess* narrow = Start({}, screen(799, 600));
    EXPECT_EQ(Finish(narrow), 1);
    const QString err = Err(narrow);
    EXPECT_TRUE(err.contains(kTitle)) << err.toStdString();
    EXPECT_TRUE(err.contains(kScreen)) << err.toStdString();
    EXPECT_FALSE(fs::exists(Slot(0)));

    QProcess* wide = Start({}, screen(800, 480));  // only the width counts
    EXPECT_TRUE(Ready(0));
    wide->terminate();
    EXPECT_EQ(Finish(wide), 0);
}

TEST(StartErrorBox, CarriesTheTitleAndTheMessage) {
    const auto box = OknoBleduUruchomienia("Zbyt dużo uruchomionych kopii programu"_cp);
    EXPECT_EQ(box->windowTitle(), kTitle);
    EXPECT_EQ(box->text(), kTooMany);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    // The message separates its lines with a carriage return, and the box must show a line feed
    // instead, as kScreen has it.
    const auto two =
        OknoBleduUruchomienia("Program wymaga większej rozdzielczości ekranu\r(przynajmniej 800 na 600 pikseli) !"_cp);
    EXPECT_EQ(two->text(), kScreen);
}

}  // namespace
}  // namespace lurax
