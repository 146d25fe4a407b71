// The equipment windows in the whole program under a virtual X server against the reference
// service: an own equipment level added in the level-files window, an own unit and its price
// typed in one run are there in the next, and Debian's dBASE reader reads the tables the run
// wrote. Bounded to 30 s a run; skipped without xvfb-run.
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
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_SPRZET, QString::fromStdString("url=" + service.Url())});
    if (!p.waitForStarted(5000)) return "not started";
    if (!p.waitForFinished(30000 * lurax::test::kSkalaLimitow)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    kod = p.exitCode();
    return p.readAllStandardError().toStdString();
}

TEST(EndToEndSprzet, OwnLevelUnitAndPriceLastAcrossRuns) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home;
    mkdir((home / "run").c_str(), 0700);

    int kod = -1;
    std::string err = Uruchom(service, home, "1", kod);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: equipment window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: level files opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: level added SP061X"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own unit added"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price typed 55,00"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = Uruchom(service, home, "2", kod);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: column 1 SP061X"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own unit found Koparka e2e"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price found 55,00"), std::string::npos) << err;

    const std::string cen = home / "data/lurax/kowal/CEN/";
    QProcess py;
    py.start("/usr/bin/python3",
             {"-c",
              "import sys, dbfread\n"
              "m = [r for r in dbfread.DBF(sys.argv[1], encoding='cp852') if r['INDE'].strip() == '12777+']\n"
              "c = [r for r in dbfread.DBF(sys.argv[2], encoding='cp852') if r['INDE'].strip() == '12777+']\n"
              "n = [r for r in dbfread.DBF(sys.argv[3], encoding='cp852') if r['SYMBOL'].strip() == 'SP061X']\n"
              "print(m[0]['NAZWA'].strip(), float(c[0]['CENA']), n[0]['NAZWA'].strip())\n",
              QString::fromStdString(cen + "SPRZET.DBF"), QString::fromStdString(cen + "SP061X.DBF"),
              QString::fromStdString(cen + "NAZWYPC.DBF")});
    ASSERT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.readAllStandardOutput().toStdString(), "Koparka e2e 55.0 Moje e2e\n") << py.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace lurax
