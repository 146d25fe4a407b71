// Unit prices of norms against the reference service and its sample catalogue: the price
// columns of the inputs' query, per-input prices and values, the breakdown with and without
// overhead rates, auxiliary-material surcharges, unit conversion of material prices, unknown
// price lists and the cache of norm totals.
#include "catalogs/zbNorCen.h"
#include "catalogs/zbWyk.h"

#include "core/CpLiteral.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class ZbNorCenServiceTest : public test::ZbServiceFixture {
protected:
    // Column 1: the contractor's materials and equipment lists; column 2: the investor's
    // materials list, used where column 1 has no price.
    static void Cenniki(TZbNorCen& n) {
        n.SetCennik(1, TZbNorCen::kMaterialy, "MA241R");
        n.SetCennik(1, TZbNorCen::kSprzet, "SP241R");
        n.SetCennik(2, TZbNorCen::kMaterialy, "MA241M");
    }
    static void Stawki(TZbNorCen& n, Single r, Single kz, Single ko, Single z) {
        n.SetStawkaR(r);
        n.SetStawkaKz(kz);
        n.SetStawkaKo(ko);
        n.SetStawkaZ(z);
    }
};

void ExpectSkladniki(TZbNorCen& n, const std::vector<double>& expected) {
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(static_cast<double>(n.CenaSkladnika(k)), expected[static_cast<std::size_t>(k - 1)], 1e-9);
    }
}

TEST_F(ZbNorCenServiceTest, PriceColumnsOfTheInputs) {
    TZbNorCen n;
    Cenniki(n);
    EXPECT_FALSE(n.CenyDostepne());  // no query built yet
    ASSERT_TRUE(n.PokazNorme("0202-01-03-01-00 "));
    EXPECT_TRUE(n.CenyDostepne());
    const std::string& sql = n.LastSql();
    EXPECT_NE(sql.find(", CASE  WHEN NORMA.WS in ('B', 'D', 'E') THEN   (SELECT MATER.SJM FROM MATER WHERE "
                       "MATER.INDE=NORMA.IND_SR)  ELSE NULL END AS SJM_CENA, CASE  WHEN NORMA.WS IN ('B', 'D', 'E') "
                       "THEN (SELECT MA241R.CENA FROM MA241R WHERE MA241R.INDE=NORMA.IND_SR)  WHEN NORMA.WS = 'F' THEN "
                       "(SELECT SP241R.CENA FROM SP241R WHERE SP241R.INDE=NORMA.IND_SR)  ELSE CAST(NULL AS "
                       "DECIMAL(9,2)) END AS SR_CENA1, CASE  WHEN NORMA.WS IN ('B', 'D', 'E') THEN (SELECT "
                       "MA241M.CENA FROM MA241M WHERE MA241M.INDE=NORMA.IND_SR)  WHEN NORMA.WS = 'F' THEN "
                       "CAST(NULL AS DECIMAL(9,2))  ELSE CAST(NULL AS DECIMAL(9,2)) END AS SR_CENA2, CAST(NULL AS "
                       "DECIMAL(9,2)) AS SR_CENA3, CAST(NULL AS DECIMAL(9,2)) AS SR_CENA4 FROM NORMA LEFT JOIN"),
              std::string::npos)
        << sql;

    struct TWiersz {
        const char* Indeks;
        const char* Jm;
        double Cena1, Cena2;  // -1: NULL
    };
    const TWiersz expected[] = {
        {"", "", -1, -1},   {"1510101", "033", 0.55, 0.6}, {"1520101", "060", 85, -1}, {"1540101", "060", 10, -1},
        {"%M", "", -1, -1}, {"1530101", "020", 1.2, -1},   {"21101", "", 40, -1}};
    int i = 0;
    for (n.First(); !n.Eof(); n.Next(), ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(i, 7);
        EXPECT_EQ(n.FieldByName("IND_SR").AsString(), expected[i].Indeks);
        EXPECT_EQ(n.FieldByName("SJM_CENA").AsString(), expected[i].Jm);
        auto cena = [&](const char* f) {
            TField& field = n.FieldByName(f);
            return field.IsNull() ? -1.0 : static_cast<double>(field.AsFloat());
        };
        EXPECT_NEAR(cena("SR_CENA1"), expected[i].Cena1, 1e-9);
        EXPECT_NEAR(cena("SR_CENA2"), expected[i].Cena2, 1e-9);
        EXPECT_TRUE(n.FieldByName("SR_CENA3").IsNull());
    }
    EXPECT_EQ(i, 7);
}

TEST_F(ZbNorCenServiceTest, UnitPriceWithAndWithoutOverheads) {
    TZbNorCen n;
    Cenniki(n);
    Stawki(n, 30, 0.08F, 0.65F, 0.12F);
    int policzone = 0;
    n.OnPoliczona = [&](TDataSet&) { ++policzone; };
    ASSERT_TRUE(n.PokazNorme("0202-01-03-01-00"));
    n.MoveBy(3);  // any input of the norm will do; the cursor stays where it was
    // R 2.5 x 30; M: cement 0.012 t at 0.55 per kg, sand, water (kept out of the surcharge
    // base), bricks, and 2 % of the base 135.65; S 0.04 x 40.
    ExpectSkladniki(n, {75, 138.66, 135.95, 1.6, 11.09, 49.79, 15.17, 291.31});
    EXPECT_TRUE(n.CenaKompletna());
    EXPECT_EQ(n.FieldByName("IND_SR").AsString(), "1540101");
    EXPECT_EQ(policzone, 1);

    struct TDane {
        const char* Indeks;
        double Cena, Wartosc;
        bool Ostatni;
    };
    const TDane dane[] = {{"", 30, 75, true},          {"1510101", 550, 6.6, false}, {"1520101", 85, 4.25, false},
                          {"1540101", 10, 0.3, false}, {"%M", 0, 2.71, false},       {"1530101", 1.2, 124.8, true},
                          {"21101", 40, 1.6, true}};
    int i = 0;
    for (n.First(); !n.Eof(); n.Next(), ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(n.JestDaneSrodka());
        EXPECT_EQ(n.FieldByName("IND_SR").AsString(), dane[i].Indeks);
        EXPECT_NEAR(static_cast<double>(n.CenaSrodka()), dane[i].Cena, 1e-9);
        EXPECT_NEAR(static_cast<double>(n.WartoscSrodka()), dane[i].Wartosc, 1e-9);
        EXPECT_EQ(n.OstatniWRodzaju(), dane[i].Ostatni);
    }
    EXPECT_EQ(policzone, 1);  // reading on the same norm computes nothing again

    // Without overheads (the bill of quantities): only R, M and S.
    Stawki(n, 30, 0, 0, 0);
    ExpectSkladniki(n, {75, 138.66, 135.95, 1.6, 0, 0, 0, 215.26});
    // Without a labour rate the labour input has no price: incomplete, the rest still summed.
    n.SetStawkaR(0);
    ExpectSkladniki(n, {0, 138.66, 135.95, 1.6, 0, 0, 0, 140.26});
    EXPECT_FALSE(n.CenaKompletna());
}

TEST_F(ZbNorCenServiceTest, SurchargesMissingPricesAndUnits) {
    TZbNorCen n;
    Cenniki(n);
    Stawki(n, 30, 0, 0, 0);

    // 5 % of R as auxiliary materials, 3 % of M' (before both surcharges) as "%N"; a
    // material missing from every list leaves the price incomplete.
    ASSERT_TRUE(n.PokazNorme("0299-01-01-01-00"));
    ExpectSkladniki(n, {60, 134.33, 127.5, 20, 0, 0, 0, 214.33});
    EXPECT_FALSE(n.CenaKompletna());
    n.First();
    n.MoveBy(2);
    EXPECT_EQ(n.CenaSrodka(), 0);
    EXPECT_EQ(n.WartoscSrodka(), 0);
    n.Next();
    EXPECT_EQ(n.FieldByName("IND_SR").AsString(), "%N");
    EXPECT_NEAR(static_cast<double>(n.WartoscSrodka()), 3.83, 1e-9);
    n.Next();
    EXPECT_NEAR(static_cast<double>(n.WartoscSrodka()), 3.0, 1e-9);

    // Concrete has a price only in column 2.
    ASSERT_TRUE(n.PokazNorme("0202-02-01-01-00"));
    ExpectSkladniki(n, {54, 418.2, 418.2, 12, 0, 0, 0, 484.2});
    EXPECT_TRUE(n.CenaKompletna());

    // Cement priced per kg and used in pieces: incompatible units.
    ASSERT_TRUE(n.PokazNorme("0202-02-01-02-00"));
    EXPECT_FALSE(n.CenaKompletna());
    EXPECT_NEAR(static_cast<double>(n.CenaSkladnika(TZbNorCen::kR)), 54, 1e-9);
}

TEST_F(ZbNorCenServiceTest, CatalogueCoefficientOnLabour) {
    TZbNorCen n;
    Cenniki(n);
    Stawki(n, 30, 0, 0.5F, 0);
    TZbWyk wyk;
    // Excavation by machines: 6 man-hours at 30, the catalogue's labour coefficient 1.1; the
    // machines keep their prices (2.1 x 180 and 4.2 x 150).
    ASSERT_TRUE(n.PokazNorme("0201-02-01-01-00"));
    ExpectSkladniki(n, {180, 0, 0, 1008, 0, 594, 0, 1782});
    n.ZbiorWyk = &wyk;
    n.Uniewaznij();
    ExpectSkladniki(n, {198, 0, 0, 1008, 0, 603, 0, 1809});
    // A catalogue missing from the list counts as 1.
    ASSERT_TRUE(n.PokazNorme("0299-01-01-01-00"));
    EXPECT_NEAR(static_cast<double>(n.CenaSkladnika(TZbNorCen::kR)), 60, 1e-9);
}

TEST_F(ZbNorCenServiceTest, UnknownPriceListsAndChangedColumns) {
    TZbNorCen n;
    n.SetCennik(1, TZbNorCen::kMaterialy, "MA999X");   // no such level
    n.SetCennik(1, TZbNorCen::kSprzet, "SP241R' --");  // not a symbol at all
    ASSERT_TRUE(n.PokazNorme("0202-01-03-01-00"));
    EXPECT_FALSE(n.CenyDostepne());
    EXPECT_EQ(n.LastSql().find("MA999X"), std::string::npos);
    EXPECT_EQ(n.LastSql().find("SP241R"), std::string::npos);
    for (n.First(); !n.Eof(); n.Next()) EXPECT_TRUE(n.FieldByName("SR_CENA1").IsNull());

    // A list given in the inputs' mode asks for the inputs again with the new column.
    n.SetCennik(3, TZbNorCen::kMaterialy, "MA241M");
    EXPECT_NE(n.LastSql().find("(SELECT MA241M.CENA FROM MA241M WHERE MA241M.INDE=NORMA.IND_SR)  WHEN NORMA.WS = "
                               "'F' THEN CAST(NULL AS DECIMAL(9,2))  ELSE CAST(NULL AS DECIMAL(9,2)) END AS SR_CENA3"),
              std::string::npos);
    n.First();
    n.Next();
    EXPECT_NEAR(static_cast<double>(n.FieldByName("SR_CENA3").AsFloat()), 0.6, 1e-9);

    n.WyczyscCenniki();
    EXPECT_FALSE(n.CenyDostepne());
    EXPECT_EQ(n.GetCennik(3, TZbNorCen::kMaterialy), "");
}

TEST_F(ZbNorCenServiceTest, CacheOfNormTotals) {
    TZbNorCen n;
    Cenniki(n);
    Stawki(n, 30, 0.08F, 0.65F, 0.12F);
    TNorCenCache& cache = n.Cache();
    EXPECT_EQ(cache.Cena("0202-01-03-01-00 "), 291.0L);  // 291.31 to whole units
    const long long before = Queries();
    EXPECT_EQ(cache.Cena("0202-01-03-01-00 "), 291.0L);
    // Incomplete: negated; missing: none, and not asked again.
    Stawki(n, 30, 0, 0, 0);
    EXPECT_EQ(cache.Count(), 0);  // new rates emptied it
    EXPECT_EQ(cache.Cena("0299-01-01-01-00 "), -214.0L);
    EXPECT_EQ(cache.Cena("0299-99-99-99-00 "), std::nullopt);
    const long long asked = Queries();
    EXPECT_EQ(cache.Cena("0299-99-99-99-00 "), std::nullopt);
    EXPECT_EQ(Queries(), asked);
    EXPECT_GT(asked, before);

    // The same rate again keeps the cache and the computed norm; another one clears both.
    ASSERT_TRUE(n.PokazNorme("0202-01-03-01-00 "));
    n.CenaSkladnika(TZbNorCen::kRazem);
    n.SetStawkaKz(0);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_FALSE(n.SymbolPoliczony().empty());
    n.SetStawkaKz(0.1F);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_TRUE(n.SymbolPoliczony().empty());
    cache.Cena("0202-01-03-01-00 ");
    cache.Usun("0202-01-03-01-00 ");
    EXPECT_FALSE(cache.Zawiera("0202-01-03-01-00 "));
}

}  // namespace
}  // namespace lurax
