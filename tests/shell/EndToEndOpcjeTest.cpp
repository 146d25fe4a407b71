// The print options' defaults in the whole program under a virtual X server against the
// reference service: lines per page set to 70 and accepted in one run come back in the next
// from the settings file the program sent at its end. Bounded to 30 s a run; skipped without
// xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndOpcje : public test::E2eTest {};

TEST_F(EndToEndOpcje, DefaultLinesPerPageTravelInTheSettingsFile) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_OPCJE, "1", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: print options window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: accepted 70"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_OPCJE, "2", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: lines per page at start 70"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
