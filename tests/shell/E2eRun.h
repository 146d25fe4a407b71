// Runs a program driver of an end-to-end run under a virtual X server against a reference
// service, with a private home for its folders and a fixed account: the driver's phase is
// passed on, the run is bounded and killed with its process group when it overstays.
#pragma once

#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/SkalaLimitow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <initializer_list>
#include <utility>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::test {

inline bool JestXvfb() { return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty(); }

// Where a run keeps its screenshots for review: $LURAX_SHOTS_DIR, else the build's shots folder.
#ifdef LURAX_SHOTS_DEFAULT
inline QString KatalogZdjec() {
    const QByteArray shots = qgetenv("LURAX_SHOTS_DIR");
    const QString dir = shots.isEmpty() ? QStringLiteral(LURAX_SHOTS_DEFAULT) : QString::fromUtf8(shots);
    QDir().mkpath(dir);
    return dir;
}
#endif

// The driver's stderr; `kod` gets its exit code (-1 when the run overstayed or crashed).
// `dodatkowe` are further variables for the driver (its variants, another account, where it
// writes), set after the defaults so that they may replace them.
inline std::string UruchomE2e(TServiceProcess& service, TempDir& home, const QString& driver, const char* faza,
                              int& kod, int limitMs,
                              std::initializer_list<std::pair<const char*, QString>> dodatkowe = {}) {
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
    for (const auto& [nazwa, wartosc] : dodatkowe) env.insert(nazwa, wartosc);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
            {"-a", "-s", "-screen 0 1280x1024x24", driver, QString::fromStdString("url=" + service.Url())});
    if (!p.waitForStarted(5000)) return "not started";
    const bool skonczyl = p.waitForFinished(limitMs * test::kSkalaLimitow);
    if (!skonczyl) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    kod = skonczyl && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardError().toStdString();
}

// A run's fixture: a fresh reference service and a private home for the program's folders;
// the test is skipped where xvfb-run is missing. The runs of one test share the home, so a
// second start finds what the first left.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!JestXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
        ASSERT_GT(service.Port(), 0);
        mkdir((home / "run").c_str(), 0700);
    }
    TServiceProcess service;
    TempDir home;
};

}  // namespace lurax::test
