// Rows copied between two estimate windows in the whole program under a virtual X server
// against the reference service: the recent list opens an estimate, Ctrl+C puts two windows
// side by side, a right click marks a position, Ctrl+V pastes it into the other estimate,
// which is saved with it; the main window's side-by-side command then opens a second view.
// Bounded to 90 s; skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndPrzerzut : public test::E2eTest {};

TEST_F(EndToEndPrzerzut, RowsCopiedBetweenTwoWindowsSideBySide) {
    int kod = -1;
    const std::string err = test::UruchomE2e(service, home, LURAX_E2E_PRZERZUT, "1", kod, 90000);
    EXPECT_EQ(kod, 0) << err;
    for (const char* krok : {"E2E: first estimate opened from the tree", "first PRZ-01-001",
                             "E2E: reopened from the recent list: PRZ01001", "E2E: second window opened",
                             "E2E: side by side yes, marking on", "E2E: position marked yes",
                             "E2E: pasted: positions 2, last number 20 \"KNR 2-02 0102-01\", source positions 2",
                             "E2E: stored positions 2", "E2E: second view: windows 2, views of another 1", "E2E: done"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
