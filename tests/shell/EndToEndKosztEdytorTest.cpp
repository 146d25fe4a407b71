// A position's content corrected in place, by keys, in the whole program under a virtual X
// server against the reference service: a new estimate with a catalogue position, then Enter
// on the position's labour row, its price typed and written; the values panel and the stored
// estimate follow. Screenshots are kept ($LURAX_SHOTS_DIR, else the build's shots folder).
// Bounded to 90 s; skipped without xvfb-run.
#include "E2eRun.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace lurax {
namespace {

class EndToEndKosztEdytor : public test::E2eTest {};

TEST_F(EndToEndKosztEdytor, AResourcePriceCorrectedInPlaceByKeys) {
    const char* shots = std::getenv("LURAX_SHOTS_DIR");
    const QString shotDir = QString::fromUtf8(shots && *shots ? shots : LURAX_SHOTS_DEFAULT);
    QDir().mkpath(shotDir);
    qputenv("LURAX_E2E_SHOT", (shotDir + "/row-editor-keys.png").toUtf8());
    int kod = -1;
    const std::string err = test::UruchomE2e(service, home, LURAX_E2E_KOSZT_EDYTOR, "1", kod, 90000);
    qunsetenv("LURAX_E2E_SHOT");
    EXPECT_EQ(kod, 0) << err;
    for (const char* krok : {"E2E: standing on row kind 5", "E2E: editing the labour in place, field 1",
                             "E2E: price field 6 holds", "E2E: stored: labour price 40,00", "E2E: closed"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    // The panel showed the new total, and the stored estimate has it.
    std::smatch przed, po, zapisany;
    ASSERT_TRUE(std::regex_search(err, przed, std::regex("position added, values panel (\\S+)"))) << err;
    ASSERT_TRUE(std::regex_search(err, po, std::regex("price written, values panel (\\S+)"))) << err;
    ASSERT_TRUE(std::regex_search(err, zapisany, std::regex("labour price 40,00, total (\\S+)"))) << err;
    EXPECT_NE(przed[1], po[1]);
    EXPECT_EQ(zapisany[1], po[1]);
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
}

}  // namespace
}  // namespace lurax
