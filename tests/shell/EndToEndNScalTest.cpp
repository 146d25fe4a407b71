// The user's own composite elements in the whole program under a virtual X server against the
// reference service: an element made from a pattern, with a norm item changed into its own
// copy, is there with its copy after a restart. Bounded to 45 s a run; skipped without
// xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndNScal : public test::E2eTest {};

TEST_F(EndToEndNScal, AnOwnElementAndItsModifiedItemAreThereAfterARestart) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_NSCAL, "1", kod, 45000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: Normy/Elementy scalone enabled"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: made A301-01-01-08-00+ with 7 items"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: asked: Potwierdź modyfikację pozycji"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: item A001 modified"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_NSCAL, "2", kod, 45000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: shown A301-01-01-08-00+ with 7 items"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: mark of A001 [M]"), std::string::npos) << err;
    // The norm 0202-01-03-01-00 has seven inputs in the sample catalogue.
    EXPECT_NE(err.find("E2E: own inputs 7"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
