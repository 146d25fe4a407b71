// The materials window in the whole program under a virtual X server against the reference
// service: an own material and its price in the own level typed in one run are there in the
// next, and Debian's dBASE reader reads both tables the run wrote. Bounded to 30 s a run;
// skipped without xvfb-run.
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
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_MATER, QString::fromStdString("url=" + service.Url())});
    if (!p.waitForStarted(5000)) return "not started";
    if (!p.waitForFinished(30000 * lurax::test::kSkalaLimitow)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    kod = p.exitCode();
    return p.readAllStandardError().toStdString();
}

TEST(EndToEndMater, OwnMaterialAndItsPriceLastAcrossRuns) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home;
    mkdir((home / "run").c_str(), 0700);

    int kod = -1;
    std::string err = Uruchom(service, home, "1", kod);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: materials window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own material added"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price typed 42,50"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = Uruchom(service, home, "2", kod);
    EXPECT_EQ(kod, 0) << err;
    // The column's level came back with the settings file.
    EXPECT_NE(err.find("E2E: column 2 MA000W"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own material found Kotwa e2e"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price found 42,50"), std::string::npos) << err;

    // Debian's own reader of dBASE files reads the two tables.
    const std::string cen = home / "data/lurax/kowal/CEN/";
    QProcess py;
    py.start("/usr/bin/python3",
             {"-c",
              "import sys, dbfread\n"
              "m = [r for r in dbfread.DBF(sys.argv[1], encoding='cp852') if r['INDE'].strip() == '1599777+']\n"
              "c = [r for r in dbfread.DBF(sys.argv[2], encoding='cp852') if r['INDE'].strip() == '1599777+']\n"
              "print(m[0]['NAZWA'].strip(), m[0]['SJM'], float(c[0]['CENA']))\n",
              QString::fromStdString(cen + "MATER.DBF"), QString::fromStdString(cen + "MA000W.DBF")});
    ASSERT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.readAllStandardOutput().toStdString(), "Kotwa e2e 020 42.5\n") << py.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace lurax
