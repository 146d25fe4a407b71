// The estimate window worked by keys in the whole program under a virtual X server against
// the reference service: a new estimate whose first group starts by itself, a catalogue
// position with its quantity, the values panel equal to the engine's total of the stored
// estimate, Ctrl+S, a close without a question, the position deleted and brought back from
// the undo list, and the stored estimate read back. Screenshots are kept ($LURAX_SHOTS_DIR,
// else the build's shots folder). Bounded to 90 s; skipped without xvfb-run.
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/SkalaLimitow.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

TEST(EndToEndKosztorys, AnEstimateWorkedByKeys) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::TServiceProcess service;
    ASSERT_GT(service.Port(), 0);
    test::TempDir home;
    mkdir((home / "run").c_str(), 0700);
    const char* shots = std::getenv("LURAX_SHOTS_DIR");
    const QString shotDir = QString::fromUtf8(shots && *shots ? shots : LURAX_SHOTS_DEFAULT);
    QDir().mkpath(shotDir);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home / "run"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
    env.insert("XDG_STATE_HOME", QString::fromStdString(home / "state"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home / "data"));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.remove("http_proxy");
    env.insert("LURAX_E2E_USER", "kosztorys");
    env.insert("LURAX_E2E_PASSWORD", "Tajne!123");
    env.insert("LURAX_E2E_SHOT", shotDir + "/estimate-keys.png");
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
            {"-a", "-s", "-screen 0 1280x1024x24", LURAX_E2E_KOSZTORYS, QString::fromStdString("url=" + service.Url())});
    ASSERT_TRUE(p.waitForStarted(5000));
    if (!p.waitForFinished(90000 * lurax::test::kSkalaLimitow)) {
        ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err;
    for (const char* krok : {"E2E: estimate window opened in mode 10", "E2E: price levels RO241R NA241R", "E2E: first group started",
                             "E2E: next row a position, field 1",
                             "E2E: symbol accepted, name \"", "E2E: quantity field 7", "E2E: next add ended",
                             "equal yes", "E2E: closed without a question, the tree lists it",
                             "E2E: position deleted", "E2E: position back",
                             "E2E: stored: groups 1, group 1, position 10 \"0202-01-03-01-00\" quantity 12,5",
                             "E2E: closed again", "E2E: screenshot dopisana saved"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    // The resources came from the catalogue, and the total came back with the position.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, std::regex("position written with (\\d+) resources"))) << err;
    EXPECT_GT(std::stoi(m[1]), 0);
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(err, a, std::regex("next add ended, values panel (\\S+)"))) << err;
    ASSERT_TRUE(std::regex_search(err, b, std::regex("position back, values panel (\\S+)"))) << err;
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
