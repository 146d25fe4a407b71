// The unit price of a norm from inputs served by a query source in memory: the breakdown
// with overhead rates and the choice between the two price columns.
#include "catalogs/zbNorCen.h"

#include "ZbFake.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using test::TFakeZrodlo;
using TWiersz = TFakeZrodlo::TWiersz;

// Prices norms against a fake source: the statement that joins NORMA to its names is answered from
// the rows a test stores, other statements with an empty result. SetUp describes the columns and
// links the source to the data set; a test then stores rows, calls PokazNorme and reads the
// computed figures. gtest builds the fixture anew for each test, so rates and rows do not carry
// over.
class ZbNorCenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows carry no column names, so the order here must match the order of values in Wiersz.
        z.Kolumny = {{"SYMBOL", "string", 13},   {"WS", "string", 1},       {"IND_SR", "string", 14},
                     {"KOD_SWW", "string", 3},   {"IL_SR", "real", 8},      {"WYR", "string", 1},
                     {"SR_NAZWA", "string", 40}, {"NAZWA", "string", 59},   {"NAZWADL", "blob", 0},
                     {"SJM", "string", 3},       {"SJM_CENA", "string", 3}, {"SR_CENA1", "real", 9},
                     {"SR_CENA2", "real", 9},    {"SR_CENA3", "real", 9},   {"SR_CENA4", "real", 9}};
        // Names and catalogue look-ups find nothing; only the inputs' statement has rows.
        z.Wlasne = [](const std::string& sql) -> std::optional<TOdpowiedzZapytania> {
            if (sql.find("FROM NORMA LEFT JOIN") != std::string::npos) return std::nullopt;
            return TOdpowiedzZapytania{};
        };
        n.SetZrodlo(&z);
    }
    static TWiersz Wiersz(const char* ws, const char* il, std::optional<std::string> c1 = {},
                          std::optional<std::string> c2 = {}) {
        const bool material = std::string(ws) == "B";
        return {"990101010010",
                ws,
                material ? "1" : "",
                "060",
                il,
                "",
                {},
                {},
                {},
                {},
                material ? std::optional<std::string>("060") : std::nullopt,
                c1,
                c2,
                {},
                {}};
    }

    TFakeZrodlo z;
    // Declared after the source it points to, so it is destroyed before it.
    TZbNorCen n;
};

TEST_F(ZbNorCenTest, BreakdownWithOverheadRates) {
    z.Wiersze = {Wiersz("A", "2"), Wiersz("B", "1.5", "10")};
    n.SetStawkaR(20);
    n.SetStawkaKz(0.1F);
    n.SetStawkaKo(0.5F);
    n.SetStawkaZ(0.1F);
    ASSERT_TRUE(n.PokazNorme("9901-01-01-01-00 "));
    // Labour is 2 x 20 = 40 and material 1.5 x 10 = 15. The rates add 0.1 x 15 = 1.5, 0.5 x 40 =
    // 20 and 0.1 x (40 + 20) = 6, which makes 82.5; the 15 appears at both 2 and 3 but is summed
    // once.
    const double expected[] = {40, 15, 15, 0, 1.5, 20, 6, 82.5};
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(static_cast<double>(n.CenaSkladnika(k)), expected[k - 1], 1e-9) << k;
    EXPECT_NEAR(static_cast<double>(n.CenaSkladnika(0)), 82.5, 1e-9);  // 0 is the total too
    EXPECT_TRUE(n.CenaKompletna());
    EXPECT_EQ(n.SymbolPoliczony(), "990101010100 ");  // display order, without dashes
}

TEST_F(ZbNorCenTest, TheSecondColumnStandsInForAMissingFirst) {
    // A zero first price counts as missing, just like a null: "0" and "7" give 7, and 2 x 7 = 14.
    // With neither price usable the result is 0 and the norm is marked incomplete.
    struct TCase {
        std::optional<std::string> c1, c2;
        double cena, wartosc;
        bool kompletna;
    } cases[] = {{"0", "7", 7, 14, true},
                 {std::nullopt, "7", 7, 14, true},
                 {"3", "7", 3, 6, true},
                 {"0", "0", 0, 0, false},
                 {std::nullopt, std::nullopt, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cena);
        z.Wiersze = {Wiersz("B", "2", c.c1, c.c2)};
        // Each case asks for the same symbol, so the previous result is dropped to let the new
        // rows count.
        n.Uniewaznij();
        ASSERT_TRUE(n.PokazNorme("9901-01-01-01-00"));
        ASSERT_TRUE(n.JestDaneSrodka());
        EXPECT_NEAR(static_cast<double>(n.CenaSrodka()), c.cena, 1e-9);
        EXPECT_NEAR(static_cast<double>(n.WartoscSrodka()), c.wartosc, 1e-9);
        EXPECT_EQ(n.CenaKompletna(), c.kompletna);
        EXPECT_TRUE(n.OstatniWRodzaju());
    }
}

TEST_F(ZbNorCenTest, NothingToComputeOnAClosedSet) {
    EXPECT_EQ(n.CenaSkladnika(TZbNorCen::kRazem), 0);
    EXPECT_FALSE(n.CenaKompletna());
    EXPECT_FALSE(n.JestDaneSrodka());
    // Reading figures before any PokazNorme must not send a statement.
    EXPECT_TRUE(z.Wyslane.empty());
}

}  // namespace
}  // namespace lurax
