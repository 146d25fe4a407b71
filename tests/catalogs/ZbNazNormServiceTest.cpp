// Norm names against the reference service and its sample catalogue: level conditions of the
// extended modes, names and full names, the name cache and the works price column.
#include "catalogs/zbNazNorm2.h"

#include "core/CpLiteral.h"
#include "core/units/zbiorJednos.h"
#include "core/ext_Kody.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class ZbNazNormServiceTest : public test::ZbServiceFixture {};

std::vector<std::string> Symbole(TZbNazNorm& n) {
    std::vector<std::string> out;
    for (n.First(); !n.Eof(); n.Next()) out.push_back(n.PoleStr(1));
    return out;
}

TEST_F(ZbNazNormServiceTest, ViewGroupsNarrowTheLevels) {
    TZbNazNorm n;
    n.Open();
    n.ZmienTryb(20014, "");  // chapters holding composite norms
    EXPECT_EQ(Symbole(n), (std::vector<std::string>{"A00101", "A30000", "A30010", "A30101"}));
    n.ZmienTryb(20018, "");  // chapters holding ordinary norms
    EXPECT_EQ(Symbole(n), (std::vector<std::string>{" 20101", " 20102", "020102", "020201", "020202"}));
    n.ZmienTryb(20009, "");  // catalogues of composite elements only
    EXPECT_EQ(Symbole(n), (std::vector<std::string>{"A001", "A300", "A301"}));
    n.ZmienTryb(20026, "");  // catalogues and chapters without them
    EXPECT_EQ(Symbole(n),
              (std::vector<std::string>{" 201", " 20101", " 20102", "0201", "020102", "0202", "020201", "020202"}));
}

TEST_F(ZbNazNormServiceTest, NamesFullNamesAndTheCache) {
    TZbNazNorm n;
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-01-00", false));
    EXPECT_EQ(n.Nazwa(), "Ściany z cegieł pełnych grub. 1 ceg."_cp);
    EXPECT_EQ(n.NazwaPelna().rfind("Ściany budynków jednokondygnacyjnych"_cp, 0), 0u);
    n.DrugieNazwy = true;
    EXPECT_EQ(n.Nazwa(), "Ściany z cegieł pełnych"_cp);
    EXPECT_EQ(n.NazwaPelna(), "Ściany z cegieł pełnych"_cp);

    // Continuation lines take their head lines from the earlier norms of the same table, and
    // the data set stays where it was.
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-03-00", false));
    EXPECT_EQ(n.NazwaPelna(), "Ściany z cegieł pełnych grubość 1,5 cegły na zaprawie cementowej"_cp);
    EXPECT_EQ(n.SymbolPelny(), "0202-01-03-03-00 ");
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-02-00", false));
    EXPECT_EQ(n.NazwaPelna(), "Ściany z cegieł pełnych grubość 1,5 cegły"_cp);
    // A table record has no column part: its second name as it stands, else its name.
    ASSERT_TRUE(n.FindKey({"02020103"}));
    EXPECT_EQ(n.NazwaPelna(), "Ściany z cegieł"_cp);
    // The main name ignores the second names.
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-02-00", false));
    EXPECT_EQ(n.NazwaGlowna(), "Ściany z cegieł pełnych grub. 1,5 ceg."_cp);
    EXPECT_FALSE(n.DrugieNazwy);

    // A record without a second name (composite catalogues have none) shows its name.
    ASSERT_TRUE(n.ZnajdzNorme("A301-01-01-01-00", false));
    n.DrugieNazwy = true;
    EXPECT_EQ(n.Nazwa(), "Kanał z rur z podsypką"_cp);
    n.DrugieNazwy = false;

    // The look-up leaves the long memo out of its query.
    std::vector<std::string> pages;
    n.AfterScroll = [&](TDataSet&) { pages.push_back(n.LastSql()); };
    long long before = Queries();
    EXPECT_EQ(n.NazwaSymbolu("0202-01-03-02-00"), "Ściany z cegieł pełnych grub. 1,5 ceg."_cp);
    EXPECT_GT(Queries(), before);
    n.AfterScroll = nullptr;
    bool lookup = false;
    for (const auto& sql : pages) {
        if (sql.find("'020201030020'") == std::string::npos) continue;
        lookup = true;
        EXPECT_EQ(sql.find("NAZWADL"), std::string::npos) << sql;
    }
    EXPECT_TRUE(lookup);
    before = Queries();
    EXPECT_EQ(n.NazwaSymbolu("0202-01-03-02-00"), "Ściany z cegieł pełnych grub. 1,5 ceg."_cp);
    EXPECT_EQ(n.NazwaSymbolu("0999-01-01-01-00"), std::string(59, '.'));
    EXPECT_EQ(n.NazwaSymbolu("0999-01-01-01-00"), std::string(59, '.'));
    EXPECT_GT(Queries(), before);
    before = Queries();
    n.NazwaSymbolu("0999-01-01-01-00");
    n.NazwaSymbolu("0202-01-03-02-00");
    EXPECT_EQ(Queries(), before);
    EXPECT_TRUE(n.FieldByName("NAZWADL").Visible);
}

TEST_F(ZbNazNormServiceTest, LevelListEntriesCarryNamesAndUnits) {
    TZbNazNorm n;
    n.ZmienTryb(TZbNorm::kKolumny, "");
    n.UstawPoziom(n, "0202-01-03-01-00");
    std::vector<std::string> got;
    std::string symbol, name, unit;
    while (n.NastepnaGrupa(symbol, name, unit)) got.push_back(symbol + "|" + ZKoduWewn(name) + "|" + unit);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "0202-01-03-01-..|Ściany z cegieł pełnych grub. 1 ceg.|"_cp + NazwaJednostki("050")) << got[0];
}

// With the variants chosen apart, the columns of a table come once each, whatever their table
// and column variants: table 0202-01-04 has column 01 in table variants 1 and 2.
TEST_F(ZbNazNormServiceTest, TheColumnsLevelListsEachColumnOnce) {
    TZbNazNorm n;
    n.ZmienTryb(TZbNorm::kKolumny, "");
    n.UstawPoziom(n, "0202-01-04-01-10");
    std::vector<std::string> got;
    std::string symbol, name, unit;
    while (n.NastepnaGrupa(symbol, name, unit)) got.push_back(symbol);
    EXPECT_EQ(got, (std::vector<std::string>{"0202-01-04-01-..", "0202-01-04-02-.."}));
}

TEST_F(ZbNazNormServiceTest, WorksPriceColumn) {
    TZbNazNorm n;
    std::vector<int> fired;
    n.OnZmianaCennika = [&](TDataSet& sender, int nr) {
        EXPECT_EQ(&sender, &n);
        fired.push_back(nr);
    };
    EXPECT_FALSE(n.FieldByName("CENA1").Visible);
    n.SetCennik("CR241T");
    EXPECT_EQ(n.Cennik(), "CR241T");
    EXPECT_TRUE(n.JestCennik(1));
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-01-00", false));
    EXPECT_EQ(n.FieldByName("CENA1").AsFloat(), 285.40L);
    EXPECT_EQ(n.CenaTekst(), n.FieldByName("CENA1").DisplayText());
    EXPECT_FALSE(n.CenaTekst().empty());
    EXPECT_NE(n.LastSql().find("LEFT JOIN CR241T ON (CR241T.SYMBOL=NAZNORM2.SYMBOL)"), std::string::npos)
        << n.LastSql();

    // A ministerial list reads WARTI.
    n.SetCennik("CR241I");
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-01-00", false));
    EXPECT_EQ(n.FieldByName("CENA1").AsFloat(), 280.0L);
    EXPECT_EQ(n.FieldByName("CENA1").DisplayLabel, "CR241I");

    // A norm missing from the list: empty in the other modes, 0 in the norm level.
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-02-00", false));
    EXPECT_TRUE(n.FieldByName("CENA1").IsNull());
    EXPECT_EQ(n.CenaTekst(), "");
    n.ZmienTryb(20008, "");
    ASSERT_TRUE(n.FindKey({"020201030020"}));
    EXPECT_FALSE(n.FieldByName("CENA1").IsNull());
    EXPECT_EQ(n.FieldByName("CENA1").AsFloat(), 0);
    ASSERT_TRUE(n.FindKey({"020201030010"}));
    EXPECT_EQ(n.FieldByName("CENA1").AsFloat(), 280.0L);
    // A table record has no variants, so no price text.
    ASSERT_TRUE(n.FindKey({"02020103"}));
    EXPECT_EQ(n.CenaTekst(), "");

    // A list of no known kind shows an empty column; the same list again changes nothing.
    n.SetCennik("CR241X");
    EXPECT_EQ(n.Cennik(), "CR241X");
    EXPECT_TRUE(n.FieldByName("CENA1").Visible);
    ASSERT_TRUE(n.FindKey({"020201030010"}));
    EXPECT_TRUE(n.FieldByName("CENA1").IsNull());
    n.SetCennik("CR241X");
    n.SetCennik("");
    EXPECT_EQ(n.Cennik(), "");
    EXPECT_FALSE(n.JestCennik(1));
    EXPECT_EQ(fired, (std::vector<int>{1, 1, 1, 1}));
    ASSERT_TRUE(n.FindKey({"020201030010"}));
    EXPECT_EQ(n.LastSql().find("CR241"), std::string::npos) << n.LastSql();
}

}  // namespace
}  // namespace lurax
