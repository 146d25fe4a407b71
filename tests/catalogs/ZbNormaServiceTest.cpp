// The inputs of norms against the reference service and its sample catalogue: the inputs'
// statement, the order of the inputs, the names of norms and resources, the kinds, and the
// moves between groups of the hierarchy.
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorma.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class ZbNormaServiceTest : public test::ZbServiceFixture {};

const char* const kSelect =
    "SELECT NORMA.SYMBOL, NORMA.WS, NORMA.IND_SR, NORMA.KOD_SWW, NORMA.IL_SR, NORMA.WYR, CASE   WHEN NORMA.WS='F'    "
    "THEN (SELECT SPRZET.NAZWA FROM SPRZET WHERE SPRZET.INDE=NORMA.IND_SR)  WHEN NORMA.WS='B' OR NORMA.WS='D' OR "
    "NORMA.WS='E'    THEN (SELECT MATER.NAZWA FROM MATER WHERE MATER.INDE=NORMA.IND_SR)  ELSE 'BRAK'  END AS "
    "SR_NAZWA, NAZNORM2.NAZWA, NAZNORM2.NAZWADL, NAZNORM2.SJM FROM NORMA LEFT JOIN NAZNORM2 ON "
    "NORMA.SYMBOL=NAZNORM2.SYMBOL WHERE NORMA.SYMBOL='020201030010' ORDER BY NORMA.WS,NORMA.IND_SR  LIMIT 0,50";

struct TWejscie {
    std::string Ws, Indeks, Rodzaj, Nazwa;
};

std::vector<TWejscie> Wejscia(TZbNorma& n) {
    std::vector<TWejscie> out;
    for (n.First(); !n.Eof(); n.Next())
        out.push_back(
            {n.FieldByName("WS").AsString(), n.FieldByName("IND_SR").AsString(), n.RodzajSrodka(), n.NazwaSrodka()});
    return out;
}

TEST_F(ZbNormaServiceTest, TheInputsOfANormInOrderWithTheirNames) {
    TZbNorma n;
    EXPECT_EQ(n.NazwaNormy(), std::string(59, '.'));  // closed
    ASSERT_TRUE(n.PokazNorme("0202-01-03-01-00"));
    EXPECT_EQ(n.LastSql(), kSelect);

    const auto w = Wejscia(n);
    const std::vector<std::vector<std::string>> expected = {
        {"A", "", "R", "Robotnik budowlany"},
        {"B", "1510101", "M", "Cement portlandzki CEM I 32,5"},
        {"B", "1520101", "M", "Piasek do zapraw"},
        {"B", "1540101", "M", "Woda"},
        {"D", "%M", "M", "Materiały pomocnicze"_cp},
        {"E", "1530101", "M", "Cegła budowlana pełna kl. 15"_cp},
        {"F", "21101", "S", "Betoniarka wolnospadowa 150 dm3"},
    };
    ASSERT_EQ(w.size(), expected.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i].Ws, expected[i][0]);
        EXPECT_EQ(w[i].Indeks, expected[i][1]);
        EXPECT_EQ(w[i].Rodzaj, expected[i][2]);
        EXPECT_TRUE(w[i].Nazwa.starts_with(expected[i][3])) << w[i].Nazwa;
    }

    // The norm's names come in the program's letter code; the long name wins.
    n.First();
    EXPECT_EQ(n.FieldByName("NAZWA").AsString(), NaKodWewn("Ściany z cegieł pełnych grub. 1 ceg."_cp));
    EXPECT_EQ(n.NazwaNormy(), NaKodWewn("Ściany budynków jednokondygnacyjnych z cegieł pełnych na zaprawie "
                                        "cementowo-wapiennej, grubość 1 cegły"_cp));
    EXPECT_EQ(n.FieldByName("SJM").AsString(), "050");
    EXPECT_FALSE(n.JestPomocniczy());
    n.MoveBy(4);
    EXPECT_TRUE(n.JestPomocniczy());
}

TEST_F(ZbNormaServiceTest, MissingNamesShowAsDots) {
    TZbNorma n;
    // Kinds by WS, the inputs ordered A, B, D, F whatever order the table holds them in.
    ASSERT_TRUE(n.PokazNorme("0299-01-01-01-00"));
    std::string order;
    for (n.First(); !n.Eof(); n.Next()) order += n.FieldByName("WS").AsString();
    EXPECT_EQ(order, "ABBDDF");
    // A norm without a names record, a material the catalogue does not have.
    n.First();
    EXPECT_EQ(n.NazwaNormy(), std::string(59, '.'));
    n.MoveBy(2);
    ASSERT_EQ(n.FieldByName("IND_SR").AsString(), "1599999");
    EXPECT_EQ(n.NazwaSrodka(), std::string(40, '.'));
    EXPECT_EQ(n.FieldByName("SR_NAZWA").AsString(), std::string(40, '.'));
}

TEST_F(ZbNormaServiceTest, ANormWithoutInputs) {
    TZbNorma n;
    EXPECT_FALSE(n.PokazNorme("0299-99-99-99-00"));
    EXPECT_TRUE(n.IsEmpty());
    EXPECT_EQ(n.NazwaSrodka(), "");
    EXPECT_EQ(n.RodzajSrodka(), " ");
}

TEST_F(ZbNormaServiceTest, LevelListsAndMovesBetweenCatalogues) {
    TZbNorma n;
    n.ZmienTryb(TZbNorm::kRozdzialy, "0202");
    std::string symbol, name, unit;
    std::vector<std::string> chapters;
    while (n.NastepnaGrupa(symbol, name, unit)) chapters.push_back(symbol + "|" + name);
    EXPECT_EQ(chapters, (std::vector<std::string>{"0202-01|" + NaKodWewn("Roboty murowe"),
                                                  "0202-02|" + NaKodWewn("Konstrukcje betonowe")}));

    // From the first catalogue to the next; from the last one nowhere.
    n.PrzejdzDalej("0201");
    EXPECT_EQ(n.ZbiorTrybParam(), "0202");
    n.ZmienTryb(TZbNorm::kRozdzialy, "A001");
    n.PrzejdzDalej("A001");
    EXPECT_EQ(n.ZbiorTrybParam(), "A300");
    n.PrzejdzDalej("A300");
    EXPECT_EQ(n.ZbiorTrybParam(), "A301");
    n.PrzejdzDalej("A301");
    EXPECT_EQ(n.ZbiorTrybParam(), "A301");
    n.PrzejdzWstecz("A300");
    EXPECT_EQ(n.ZbiorTrybParam(), "A001");
    n.PrzejdzWstecz("A001");
    EXPECT_EQ(n.ZbiorTrybParam(), "0202");
}

// The list of a level is of that level only, whatever norm the data set stood on before: a
// catalogue without plain norms lists nothing, a catalogue lists none of another's chapters.
TEST_F(ZbNormaServiceTest, LevelListsKeepToTheirOwnCatalogue) {
    struct TPrzypadek {
        const char* norma;
        const char* katalog;
        std::vector<std::string> rozdzialy;
    };
    const std::vector<TPrzypadek> przypadki = {
        {"0201-02-01-01-00", "A001", {}},
        {"0202-01-03-01-00", "0201", {"0201-02"}},
    };
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.katalog);
        TZbNorma n;
        ASSERT_TRUE(n.PokazNorme(p.norma));
        n.ZmienTryb(TZbNorm::kRozdzialy, p.katalog);
        std::string symbol, name, unit;
        std::vector<std::string> chapters;
        while (n.NastepnaGrupa(symbol, name, unit)) chapters.push_back(symbol);
        EXPECT_EQ(chapters, p.rozdzialy);
    }
}

TEST_F(ZbNormaServiceTest, SearchBySymbolThroughTheNames) {
    TZbNorma n;
    std::string found;
    EXPECT_TRUE(n.SzukajSymbolu("0202-01-03-01-00", found));
    EXPECT_EQ(found, "0202-01-03-01-00 ");
    EXPECT_FALSE(n.SzukajSymbolu("0299-01-01-01-00", found));
}

}  // namespace
}  // namespace lurax
