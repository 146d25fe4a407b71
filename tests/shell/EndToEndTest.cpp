// The whole program under a virtual X server against the reference service with its sample
// catalogue: a new account made in the login dialog, the main window enabled after the
// start, a new estimate made and reopened from the keyboard in the estimate window, and at
// the end the settings file sent to the service and the session ended. A
// screenshot of the main window is kept for review ($LURAX_SHOTS_DIR, else the build's
// shots folder). Bounded to 60 s; skipped without xvfb-run.
#include "support/TempDir.h"
#include "support/ServiceProcess.h"
#include "support/SkalaLimitow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace lurax {
namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(EndToEnd, NewAccountStartEnabledWindowAndOrderlyEndAgainstTheService) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";

    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home;
    const char* shots = std::getenv("LURAX_SHOTS_DIR");
    const QString shotDir = QString::fromUtf8(shots && *shots ? shots : LURAX_SHOTS_DEFAULT);
    QDir().mkpath(shotDir);
    const QString shot = shotDir + "/startup-main-window.png";
    QFile::remove(shot);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home / "run"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(home / "state"));
    env.remove("DBUS_SESSION_BUS_ADDRESS");  // no secret service: only the login is remembered
    env.remove("http_proxy");
    env.insert("LURAX_E2E_USER", "nowak");
    env.insert("LURAX_E2E_PASSWORD", "Tajne!123");
    env.insert("LURAX_E2E_SHOT", shot);
    QDir().mkpath(QString::fromStdString(home / "run"));
    QFile::setPermissions(QString::fromStdString(home / "run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    p.setProcessEnvironment(env);
    // Its own process group, so a run that hangs is ended with its X server.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(xvfb, {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_DRIVER,
                   QString::fromStdString("url=" + service.Url())});
    ASSERT_TRUE(p.waitForStarted(5000));
    const bool finished = p.waitForFinished(60000 * lurax::test::kSkalaLimitow);
    if (!finished) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    const std::string err = p.readAllStandardError().toStdString();
    ASSERT_TRUE(finished) << err;
    EXPECT_EQ(p.exitCode(), 0) << err;
    EXPECT_NE(err.find("E2E: login dialog: new account"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: main window enabled"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: screenshot saved"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: about window shown"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: about window closed"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: settings window opened"), std::string::npos) << err;
    // The assistant: F1 in the settings window, then "Pomoc" and "Szkółka" from the menu.
    EXPECT_NE(err.find("E2E: assistant after F1: Koszt,UstawKoszt"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: assistant after Pomoc: Pomoc,01.wstep"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: assistant after Szkolka: Szkolka,00.spis"), std::string::npos) << err;
    EXPECT_GT(QFile(shotDir + "/startup-main-window-f1.png").size(), 1000);
    EXPECT_NE(err.find("E2E: pointer on the new-estimate item"), std::string::npos) << err;
    // The lesson's click opened the tutorial's estimate window; the symbol it typed moved the
    // lesson on without creating the estimate.
    EXPECT_NE(err.find("E2E: lesson window: Nowy kosztorys (tutorial), symbol SZK00001"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: lesson after the symbol: Szkolka,02.nazwy, estimate not created"), std::string::npos) << err;
    // The norms window from the menu: a typed norm's seven inputs priced, the own norm listed.
    EXPECT_NE(err.find("E2E: norms window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: norm inputs 7, level 10007, total "), std::string::npos) << err;
    EXPECT_EQ(err.find("E2E: norm inputs 7, level 10007, total \n"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own norm listed"), std::string::npos) << err;
    EXPECT_GT(QFile(shotDir + "/startup-main-window-ustawienia.png").size(), 1000);
    // The estimate road from the keyboard: the new estimate saved after the question, listed,
    // opened again and closed.
    EXPECT_NE(err.find("E2E: estimate window opened in mode 10"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: new estimate mode 20"), std::string::npos) << err;
    // The opened estimate shows its rows: a new one has no groups, only its header row.
    EXPECT_NE(err.find("E2E: new estimate opened in mode 32, rows 1"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: save question: Tak"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: back to the choice in mode 10, tree lists it"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: reopened in mode 32, rows "), std::string::npos) << err;
    // The values panel under the grid shows the estimate's total.
    EXPECT_NE(err.find("E2E: values panel shown, estimate value 0,00"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: estimate window closed"), std::string::npos) << err;
    EXPECT_GE(service.Count("Lur_save"), 2);
    EXPECT_GT(QFile(shot).size(), 1000);

    // The service saw the account made, the settings file come back, the session end.
    EXPECT_GE(service.Count("auth"), 2);
    EXPECT_EQ(service.Count("startLur"), 1);
    EXPECT_EQ(service.Count("getIni"), 1);
    EXPECT_EQ(service.Count("saveIni"), 1);
    EXPECT_NE(service.LastBody("saveIni").find("[MainForm]"), std::string::npos);
    // The settings accepted in the settings window reached the file sent back.
    EXPECT_NE(service.LastBody("saveIni").find("CoIleAutoZapis=0"), std::string::npos);
    EXPECT_EQ(service.Count("stopLur"), 1);
    // The start checked the catalogue data sets against the service: thirteen opened, four
    // read through.
    EXPECT_GE(service.Count("runQuery"), 17);

    // Only the name is remembered on this computer; the password is nowhere in the clear.
    const std::string registry = ReadAll(home / "config/lurax/registry.ini");
    EXPECT_NE(registry.find("user=nowak"), std::string::npos) << registry;
    EXPECT_EQ(registry.find("Tajne"), std::string::npos);
}

}  // namespace
}  // namespace lurax
