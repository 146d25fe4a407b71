// The price levels window in the whole program under a virtual X server against the
// reference service: the worked estimate opened, its levels set from preset 0 (the offer
// block 01: RO241R row 01, NA241R row 01 with purchase costs 8 %, indirect costs 65 % of R+S,
// profit 12 % of R+S+Ko, no surcharges, no VAT) and a labour rate of 25,00 typed, accepted as
// one undo step; the saved estimate read back has the totals worked by hand. Bounded to 45 s;
// skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lurax {
namespace {

// Runs the driver against a fresh service; `zamknij` closes the program while the levels
// window is open. Gives the driver's stderr and its exit code.
std::string Uruchom(bool zamknij, int& kod) {
    test::TServiceProcess service;
    EXPECT_GT(service.Port(), 0);
    test::TempDir home;
    mkdir((home / "run").c_str(), 0700);
    if (!zamknij) return test::UruchomE2e(service, home, LURAX_E2E_POZIOMY, "1", kod, 45000);
    return test::UruchomE2e(service, home, LURAX_E2E_POZIOMY, "1", kod, 45000, {{"LURAX_E2E_ZAMKNIJ", "1"}});
}

TEST(EndToEndPoziomy, PresetAndLabourRateAcceptedAndSaved) {
    if (!test::JestXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    int kod = -1;
    const std::string err = Uruchom(false, kod);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: estimate open"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: levels window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: preset 0 applied RO241R NA241R"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: labour rate RO0000 25,00"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: levels accepted, undo 1 Zmiana poziom"), std::string::npos) << err;
    // Group 1: R 75, M 60, Kz 4.80, S 40, Ko 0.65 x 115 = 74.75, Z 0.12 x 189.75 = 22.77:
    // 277.32; group 2 (its own 50 % of R, the frozen 100.00): 100 + 50 + 18 = 168. Net and
    // gross 445.32; R 175.
    EXPECT_NE(err.find("E2E: read back R 175,00 net 445,32 gross 445,32"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
}

// Closing the program while the levels window works on the opening estimate's copy ends
// cleanly (the copy went before the window once, and the window's focus-out read it).
TEST(EndToEndPoziomy, ClosingTheProgramWithTheLevelsWindowOpenEndsCleanly) {
    if (!test::JestXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    int kod = -1;
    const std::string err = Uruchom(true, kod);
    EXPECT_NE(err.find("E2E: closing with the levels window open"), std::string::npos) << err;
    EXPECT_EQ(kod, 0) << err;
}

}  // namespace
}  // namespace lurax
