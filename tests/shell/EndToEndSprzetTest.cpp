// The equipment windows in the whole program under a virtual X server against the reference
// service: an own equipment level added in the level-files window, an own unit and its price
// typed in one run are there in the next, and Debian's dBASE reader reads the tables the run
// wrote. Bounded to 30 s a run; skipped without xvfb-run.
#include "E2eRun.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndSprzet : public test::E2eTest {};

TEST_F(EndToEndSprzet, OwnLevelUnitAndPriceLastAcrossRuns) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_SPRZET, "1", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: equipment window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: level files opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: level added SP061X"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own unit added"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price typed 55,00"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_SPRZET, "2", kod, 30000);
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
    EXPECT_EQ(py.readAllStandardOutput().toStdString(), "Koparka e2e 55.0 Moje e2e\n")
        << py.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace lurax
