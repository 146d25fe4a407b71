// The user's own norms in the whole program under a virtual X server against the reference
// service: a norm named in the names window and given an input in the norms window in one run
// is found by a word of its name in the next. Bounded to 45 s a run; skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndKnr : public test::E2eTest {};

TEST_F(EndToEndKnr, AnOwnNormNamedAndFilledIsFoundByANameWordAfterARestart) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_KNR, "1", kod, 45000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: Normy/Nazwy norm enabled"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: named 0202-01-03-09-00+"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: inputs 1"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_KNR, "2", kod, 45000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: hits 1"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: shown 0202-01-03-09-00+"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
