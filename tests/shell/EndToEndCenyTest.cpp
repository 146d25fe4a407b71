// The resource prices window in the whole program under a virtual X server against the
// reference service: an estimate whose levels name empty material and equipment lists gets
// preset 0 in the price levels window (labour rate 30,00 of RO241R row 01, MA241R and SP241R,
// purchase costs 8 %, indirect costs 65 % of R+S, profit 12 % of R+S+Ko); accepting continues
// into the prices window, whose question about the new prices is answered Tak, and "Dalej"
// accepts it; the saved estimate read back has the prices and totals worked by hand. Bounded
// to 45 s; skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class EndToEndCeny : public test::E2eTest {};

TEST_F(EndToEndCeny, NewLevelsTakenIntoThePricesAndSaved) {
    int kod = -1;
    const std::string err = test::UruchomE2e(service, home, LURAX_E2E_CENY, "1", kod, 45000);
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: estimate open"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: question: Zmieniono poziom cen materiałów i sprzętu. Czy mam pobrać nowe ceny ?"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("E2E: prices window shown"), std::string::npos) << err;
    EXPECT_NE(err.find("header MA 000W|SP  000W"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: values panel closed"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: prices window closed"), std::string::npos) << err;
    // Source 1 shows the first lists, the user's own; labour at the new rate without a
    // question, the material from the second list (the own one lacks it), the equipment from
    // SP241R.
    EXPECT_NE(err.find("E2E: read back prices R 30,00 M 85,00 S 180,00"), std::string::npos) << err;
    // R 1.5 x 2 x 30 = 90, M 3 x 2 x 85 = 510, Kz 8 % = 40.80, S 0.5 x 2 x 180 = 180,
    // Ko 0.65 x 270 = 175.50, Z 0.12 x 445.50 = 53.46: 1049.76, no VAT.
    EXPECT_NE(err.find("E2E: read back R 90,00 net 1049,76 gross 1049,76"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
