// A new own norm made from estimate items in the whole program under a virtual X server
// against the reference service: two items marked by right clicks become, through the norms
// window and the paste window, an own norm whose merged inputs are found after a restart.
// Bounded to 70 s a run; skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lurax {
namespace {

class EndToEndWklej : public test::E2eTest {};

TEST_F(EndToEndWklej, AnOwnNormMadeFromTwoMarkedItemsIsFoundAfterARestart) {
    int kod = -1;
    std::string err = test::UruchomE2e(service, home, LURAX_E2E_WKLEJ, "1", kod, 70000);
    EXPECT_EQ(kod, 0) << err;
    // Labour and bricks of both items merge, their quantities added: four inputs of six; labour
    // keeps the symbol own norms give it.
    const std::string naklady = "inputs 4: R 999 6,100; M 1530101 260,000; M 1560101 0,110; S 21101 0,040;";
    for (const std::string& krok : std::vector<std::string>{
             "E2E: items marked 2, estimate the source yes", "E2E: Normy/Normy proste enabled", "E2E: paste hint shown",
             "E2E: paste window \"0202-01-03-09-00+ - Tworzenie NORMY z pozycji w kosztorysie\" with 4 rows, name "
             "\"Ściana 1\" unit 050",
             "E2E: Enter on the name\nE2E: Enter on the unit\nE2E: Enter on the list\nE2E: written: norm "
             "0202-01-03-09-00+ " +
                 naklady,
             "E2E: estimate marking off, source none", "E2E: done"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    err = test::UruchomE2e(service, home, LURAX_E2E_WKLEJ, "2", kod, 70000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: shown 0202-01-03-09-00+ \"Ściana 1\" " + naklady), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
