// Printing an estimate in the whole program under a virtual X server against the reference
// service: the print mode shows its tabs, the print dialog's PDF entry writes a file whose
// text holds the estimate's net, F7 saves a printout file and F6 shows it in the preview.
// Bounded to 90 s; skipped without xvfb-run or pdftotext.
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/SkalaLimitow.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

std::string Tekst(const std::string& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(20000);
    return p.readAllStandardOutput().toStdString();
}

TEST(EndToEndWydruki, PrintModePdfSavedPrintoutAndPreview) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "xvfb-run or pdftotext is not installed";
    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home;
    mkdir((home / "run").c_str(), 0700);
    mkdir((home / "out").c_str(), 0700);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home / "run"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(home / "state"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home / "data"));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.remove("http_proxy");
    env.insert("LURAX_E2E_USER", "wydruki");
    env.insert("LURAX_E2E_PASSWORD", "Tajne!123");
    env.insert("LURAX_E2E_DIR", QString::fromStdString(home / "out"));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_WYDRUKI, QString::fromStdString("url=" + service.Url())});
    ASSERT_TRUE(p.waitForStarted(5000));
    if (!p.waitForFinished(90000 * lurax::test::kSkalaLimitow)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err;
    EXPECT_NE(err.find("E2E: estimate open"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: print menu Drukowanie kosztorysu"), std::string::npos) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("E2E: tabs [1-9]"))) << err;
    EXPECT_NE(err.find("E2E: print dialog opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: pdf written"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: wyd saved"), std::string::npos) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("E2E: preview pages [1-9]"))) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
    std::smatch netto;
    ASSERT_TRUE(std::regex_search(err, netto, std::regex("E2E: net ([0-9 ]+,[0-9]{2})"))) << err;
    const std::string tekst = Tekst(home / "out/kosztorys.pdf");
    EXPECT_NE(tekst.find(netto[1].str()), std::string::npos) << netto[1] << "\n" << tekst.substr(0, 3000);
}

}  // namespace
}  // namespace lurax
