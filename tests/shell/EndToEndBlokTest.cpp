// The operations on marked estimates in the whole program under a virtual X server against
// the reference service: F6 copies an object's estimates out as zipped estimates that
// Debian's unzip reads, F5 finds a group inside an estimate and opens the estimate at it.
// Bounded to 45 s; skipped without xvfb-run.
#include "E2eRun.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndBlok : public test::E2eTest {};

TEST_F(EndToEndBlok, CopyOutAndSearchFromTheEstimateTree) {
    test::TempDir cel;
    int kod = -1;
    const std::string err =
        test::UruchomE2e(service, home, LURAX_E2E_BLOK, "1", kod, 45000,
                         {{"LURAX_E2E_USER", "blok"}, {"LURAX_E2E_DIR", QString::fromStdString(cel.Path())}});
    EXPECT_EQ(kod, 0) << err;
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
