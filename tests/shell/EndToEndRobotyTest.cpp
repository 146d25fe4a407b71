// The works price list in the whole program under a virtual X server against the reference
// service: an own works level added in the level-files window and a norm's price typed into
// it in one run are in the ordinary column in the next. Bounded to 30 s a run; skipped
// without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndRoboty : public test::E2eTest {};

TEST_F(EndToEndRoboty, OwnWorksLevelAndPriceLastAcrossRuns) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_ROBOTY, "1", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: works window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: level files opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: level added CR061T"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price editor open"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price typed 77,00"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_ROBOTY, "2", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: column CR061T"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: price found 77,00"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
