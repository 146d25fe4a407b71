// The materials window in the whole program under a virtual X server against the reference
// service: an own material and its price in the own level typed in one run are there in the
// next, and Debian's dBASE reader reads both tables the run wrote. Bounded to 30 s a run;
// skipped without xvfb-run.
#include "E2eRun.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndMater : public test::E2eTest {};

TEST_F(EndToEndMater, OwnMaterialAndItsPriceLastAcrossRuns) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_MATER, "1", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: materials window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own material added"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price typed 42,50"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_MATER, "2", kod, 30000);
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
    EXPECT_EQ(py.readAllStandardOutput().toStdString(), "Kotwa e2e 020 42.5\n")
        << py.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace lurax
