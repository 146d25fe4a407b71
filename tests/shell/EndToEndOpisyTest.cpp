// The description editor in the whole program under a virtual X server against the reference
// service: a description with tables edited and accepted in one run is shown with its tables in
// the next. Bounded to 30 s a run; skipped without xvfb-run.
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/SkalaLimitow.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

std::string Uruchom(test::TServiceProcess& service, test::TempDir& home, const char* faza, int& kod) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home / "run"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(home / "state"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home / "data"));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.remove("http_proxy");
    env.insert("LURAX_E2E_USER", "kowal");
    env.insert("LURAX_E2E_PASSWORD", "Tajne!123");
    env.insert("LURAX_E2E_PHASE", faza);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_OPISY, QString::fromStdString("url=" + service.Url())});
    if (!p.waitForStarted(5000)) return "not started";
    if (!p.waitForFinished(30000 * lurax::test::kSkalaLimitow)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    kod = p.exitCode();
    return p.readAllStandardError().toStdString();
}

TEST(EndToEndOpisy, AnEditedDescriptionIsShownAfterARestart) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home;
    mkdir((home / "run").c_str(), 0700);

    int kod = -1;
    std::string err = Uruchom(service, home, "1", kod);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: description window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: editing on"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: accepted, editing off"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = Uruchom(service, home, "2", kod);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: text begins Wstep e2e."), std::string::npos) << err;
    // The service's table was kept with the user's text.
    EXPECT_NE(err.find("E2E: tables 1"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
