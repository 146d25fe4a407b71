// The estimate window worked by keys in the whole program under a virtual X server against
// the reference service: a new estimate whose first group starts by itself, a catalogue
// position with its quantity, the values panel equal to the engine's total of the stored
// estimate, Ctrl+S, a close without a question, the position deleted and brought back from
// the undo list, and the stored estimate read back. Screenshots are kept ($LURAX_SHOTS_DIR,
// else the build's shots folder). Bounded to 90 s; skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

#include <regex>

namespace lurax {
namespace {

class EndToEndKosztorys : public test::E2eTest {};

TEST_F(EndToEndKosztorys, AnEstimateWorkedByKeys) {
    int kod = -1;
    const std::string err = test::UruchomE2e(
        service, home, LURAX_E2E_KOSZTORYS, "1", kod, 90000,
        {{"LURAX_E2E_USER", "kosztorys"}, {"LURAX_E2E_SHOT", test::KatalogZdjec() + "/estimate-keys.png"}});
    EXPECT_EQ(kod, 0) << err;
    for (const char* krok :
         {"E2E: estimate window opened in mode 10", "E2E: price levels RO241R NA241R", "E2E: first group started",
          "E2E: next row a position, field 1", "E2E: symbol accepted, name \"", "E2E: quantity field 7",
          "E2E: next add ended", "equal yes", "E2E: closed without a question, the tree lists it",
          "E2E: position deleted", "E2E: position back",
          "E2E: stored: groups 1, group 1, position 10 \"0202-01-03-01-00\" quantity 12,5", "E2E: closed again",
          "E2E: screenshot dopisana saved"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    // The resources came from the catalogue, and the total came back with the position.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, std::regex("position written with (\\d+) resources"))) << err;
    EXPECT_GT(std::stoi(m[1]), 0);
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(err, a, std::regex("next add ended, values panel (\\S+)"))) << err;
    ASSERT_TRUE(std::regex_search(err, b, std::regex("position back, values panel (\\S+)"))) << err;
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
