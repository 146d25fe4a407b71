// The operations on marked estimates in the whole program under a virtual X server against
// the reference service: F6 copies an object's estimates out as zipped estimates that
// Debian's unzip reads, F5 finds a group inside an estimate and opens the estimate at it.
// Bounded to 45 s; skipped without xvfb-run.
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

TEST(EndToEndBlok, CopyOutAndSearchFromTheEstimateTree) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home, cel;
    mkdir((home / "run").c_str(), 0700);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home / "run"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(home / "state"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home / "data"));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.remove("http_proxy");
    env.insert("LURAX_E2E_USER", "blok");
    env.insert("LURAX_E2E_PASSWORD", "Tajne!123");
    env.insert("LURAX_E2E_DIR", QString::fromStdString(cel.Path()));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_BLOK, QString::fromStdString("url=" + service.Url())});
    ASSERT_TRUE(p.waitForStarted(5000));
    if (!p.waitForFinished(45000)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err;
    EXPECT_NE(err.find("E2E: estimate window lists the estimates"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: mode after F6 11"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: summary shown: Nie"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: copied out both"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: search hits 1: gr:"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: estimate opened at the hit: ABC-01-001"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
    QProcess unzip;
    unzip.start("unzip", {"-Z1", QString::fromStdString(cel.Path() + "/ABC01002.LUZ")});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.readAllStandardOutput().toStdString(), "ABC01002.LUR\n");
}

}  // namespace
}  // namespace lurax
