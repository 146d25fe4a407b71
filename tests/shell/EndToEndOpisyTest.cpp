// The description editor in the whole program under a virtual X server against the reference
// service: a description with tables edited and accepted in one run is shown with its tables in
// the next. Bounded to 30 s a run; skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndOpisy : public test::E2eTest {};

TEST_F(EndToEndOpisy, AnEditedDescriptionIsShownAfterARestart) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_OPISY, "1", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: description window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: editing on"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: accepted, editing off"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_OPISY, "2", kod, 30000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: text begins Wstep e2e."), std::string::npos) << err;
    // The service's table was kept with the user's text.
    EXPECT_NE(err.find("E2E: tables 1"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
