// The archive window in the whole program under a virtual X server against the reference
// service: reached from the estimate window's archive mode, it restores an archived estimate
// into the store, then builds a data-set archive and restores it, after which the norm index
// is back and the catalogue menus stay usable. Bounded to 55 s; skipped without xvfb-run.
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

TEST(EndToEndArch, EstimatesAndDataSetsAreRestoredFromTheArchiveWindow) {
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
    env.insert("LURAX_E2E_USER", "archiwum");
    env.insert("LURAX_E2E_PASSWORD", "Tajne!123");
    if (const QByteArray shots = qgetenv("LURAX_SHOTS_DIR"); !shots.isEmpty())
        env.insert("LURAX_E2E_SHOT", QString::fromUtf8(shots) + "/e2e-instarch.png");
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_ARCH, QString::fromStdString("url=" + service.Url())});
    ASSERT_TRUE(p.waitForStarted(5000));
    if (!p.waitForFinished(55000)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err;
    for (const char* krok : {"E2E: mode after F9 12", "E2E: archive button shown",
                             "E2E: archive window on estimates, estimate window closed", "E2E: F5 search opened",
                             "E2E: estimate restored into the store", "E2E: Alt+A shows data sets",
                             "E2E: archives 1, selected LURARCH1.ZIP", "E2E: after the restore NORMA.MDX rebuilt",
                             "E2E: catalogues usable"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(home / "data/lurax/ARCHIWUM/LURARCH1.ZIP"));
}

}  // namespace
}  // namespace lurax
