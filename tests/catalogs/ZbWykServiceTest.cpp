// The catalogue list and the ATH symbol mapping against the reference service and its sample
// catalogue.
#include "catalogs/zbWyk.h"

#include "core/CpLiteral.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class ZbWykServiceTest : public test::ZbServiceFixture {};

TEST_F(ZbWykServiceTest, CatalogueListWithGroupHeaders) {
    TZbWyk wyk;
    TWykLista& l = wyk.GetLista();
    EXPECT_EQ(&wyk.GetLista(), &l);
    ASSERT_EQ(l.Licznik(), 9);
    EXPECT_EQ(l.Rekord(0)->Nazwa, "Katalogi Nakładów Rzeczowych"_cp);
    EXPECT_EQ(l.IndeksKatalogu("0201"), 1);
    EXPECT_EQ(l.IndeksKatalogu("A001"), 4);
    EXPECT_EQ(l.IndeksKatalogu("  W1"), 6);
    EXPECT_LT(l.IndeksKatalogu("W1"), 0);  // codes are looked up padded
    EXPECT_LT(l.IndeksKatalogu("0999"), 0);
    EXPECT_EQ(l.IndeksNaglowka(2), 0);
    EXPECT_EQ(l.IndeksNaglowka(4), 3);
    EXPECT_EQ(l.IndeksNaglowka(0), -1);
    EXPECT_EQ(l.IndeksNaglowka(99), -1);
    EXPECT_EQ(l.Rekord(-1), nullptr);

    // Each group header is handed out once.
    int pos = 0, head = 0;
    TWykLista::TWpis* h = l.NaglowekKatalogu("0202", pos, head);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(head, 0);
    EXPECT_EQ(l.NaglowekKatalogu("0201", pos, head), nullptr);
    EXPECT_EQ(pos, 1);
    ASSERT_NE(l.NaglowekKatalogu("A001", pos, head), nullptr);
    EXPECT_EQ(l.Rekord(head)->Nazwa, "Elementy scalone");
    EXPECT_EQ(l.NaglowekKatalogu("0999", pos, head), nullptr);
    l.KasujZnaczniki();
    EXPECT_EQ(l.NaglowekKatalogu("0201", pos, head), h);
}

TEST_F(ZbWykServiceTest, CoefficientsTypesAndMarkedCatalogues) {
    TZbWyk wyk;
    std::vector<std::string> marked;
    wyk.KatalogiOznaczone(marked);
    EXPECT_EQ(marked, (std::vector<std::string>{"  W1", "A001"}));

    EXPECT_EQ(wyk.WspolczynnikKatalogu("0201-02-01-01-00"), 1.1L);
    EXPECT_EQ(wyk.WspolczynnikKatalogu("0202-01-03-01-00"), 1.0L);
    EXPECT_EQ(wyk.WspolczynnikKatalogu("0999-01-01-01-00"), 1.0L);
    EXPECT_EQ(wyk.WspolczynnikKatalogu("W1  -01-01-01-00"), 1.25L);
    EXPECT_EQ(wyk.TypKatalogu("W1  -01-01-01-00"), "KNRW");
    EXPECT_EQ(wyk.TypKatalogu("0999-01-01-01-00"), "KNR");
    // The restriction of the last look-up stays in force.
    wyk.TypKatalogu("A001-01-01-01-00");
    wyk.KatalogiOznaczone(marked);
    EXPECT_EQ(marked, (std::vector<std::string>{"A001"}));

    // A list opened in another order finds the catalogue all the same.
    TZbWyk other;
    other.GetLista();
    EXPECT_EQ(other.TrybWyk(), TZbWyk::kWgWierszy);
    EXPECT_EQ(other.WspolczynnikKatalogu("0201-02-01-01-00"), 1.1L);
    EXPECT_EQ(other.TrybWyk(), TZbWyk::kWgKodu);
}

TEST_F(ZbWykServiceTest, AthSymbolsToOwnSymbols) {
    TZbWykAth ath;
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"KNR 2-02 0103-01", "0202-01-03-01-0."},
        {"KNR 0202-0103-01", "0202-01-03-01-0."},  // compact spelling
        {"KNR 2-02 103-1", "0202-01-03-01-0."},    // short table and column
        {"knr 2-02 0103-01", "0202-01-03-01-0."},
        {"KNR 2-01 0217-01", "0201-02-17-01-.."},  // the range row
        {"KNR 2-01 0250-03", "0201-02-50-03-.."},
        {"KNR 2-02 0103", "0202-01-03-"},
        {"KNR 2-02", "0202-"},
        {"KNR 9-99 0101-01", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ath.SymbolZAth(c.in), c.out) << c.in;
}

TEST_F(ZbWykServiceTest, OwnSymbolsToAthSymbols) {
    TZbWykAth ath;
    EXPECT_EQ(ath.SymbolDoAth("0202-01-03-01-00"), "KNR 2-02 0103-01");
    EXPECT_EQ(ath.SymbolDoAth("0201-02-17-01-00"), "KNR 2-01 0217-01");
    EXPECT_EQ(ath.SymbolDoAth("0201-02-01-05-00"), "KNR 2-01 0201-05");
    EXPECT_EQ(ath.SymbolDoAth("0999-01-01-01-00"), "");
    EXPECT_EQ(ath.Tryb(), TZbWykAth::kXLUR);
    // Both ways on one object: the index follows the direction.
    EXPECT_EQ(ath.SymbolZAth("KNR 2-01 0217-01"), "0201-02-17-01-..");
    EXPECT_EQ(ath.Tryb(), TZbWykAth::kXATH);
}

}  // namespace
}  // namespace lurax
