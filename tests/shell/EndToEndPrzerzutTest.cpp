// Rows copied between two estimate windows in the whole program under a virtual X server
// against the reference service: the recent list opens an estimate, Ctrl+C puts two windows
// side by side, a right click marks a position, Ctrl+V pastes it into the other estimate,
// which is saved with it; the main window's side-by-side command then opens a second view.
// Bounded to 90 s; skipped without xvfb-run.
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

TEST(EndToEndPrzerzut, RowsCopiedBetweenTwoWindowsSideBySide) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home;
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
    env.insert("LURAX_E2E_USER", "przerzut");
    env.insert("LURAX_E2E_PASSWORD", "Tajne!123");
    env.insert("LURAX_E2E_PHASE", "1");
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_PRZERZUT, QString::fromStdString("url=" + service.Url())});
    ASSERT_TRUE(p.waitForStarted(5000));
    if (!p.waitForFinished(90000)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err;
    for (const char* krok : {"E2E: first estimate opened from the tree", "first PRZ-01-001",
                             "E2E: reopened from the recent list: PRZ01001", "E2E: second window opened",
                             "E2E: side by side yes, marking on", "E2E: position marked yes",
                             "E2E: pasted: positions 2, last number 20 \"KNR 2-02 0102-01\", source positions 2",
                             "E2E: stored positions 2", "E2E: second view: windows 2, views of another 1", "E2E: done"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
