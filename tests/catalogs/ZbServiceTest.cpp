// The catalogue data sets against the reference service and its sample catalogue: nothing
// below HTTP is replaced.
#include "catalogs/zbNorm.h"

#include "core/CpLiteral.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class ZbServiceTest : public test::ZbServiceFixture {};

// Materials as the level browser shows them: branches, groups and assortments, with the
// second name lines the long names are made of.
class TMaterialy : public TZbior {
public:
    TMaterialy() {
        DefiniujPola();
        UstawSciezke("CEN\\MATER");
    }
    void DefiniujPola() override {
        DodajPoleStr("INDE", 8);
        DodajPoleStr("NAZWA", 40);
        DodajPoleStr("NAZWA2", 80);
    }
    std::string WarunekPoziomu() override { return "LENGTH(INDE) IN (2,3,5)"; }
};

TEST_F(ZbServiceTest, MaterialsByLevel) {
    TMaterialy m;
    m.UstawKlucz("XIND", "INDE", false, true);
    m.Open();
    std::vector<std::string> rows;
    for (; !m.Eof(); m.Next()) rows.push_back(m.PoleStr(1) + "|" + m.PoleStr(3));
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], "15|");
    EXPECT_EQ(rows[1], "151|Spoiwa mineralne");
    EXPECT_EQ(rows[2], "15101|- cementy"_cp);
    EXPECT_EQ(m.RecordCount(), 13);

    EXPECT_TRUE(m.FindKey({"15301"}));
    EXPECT_EQ(m.ActiveRecNo(), 6);
    EXPECT_EQ(m.PoleStr(2), "Cegły"_cp);
    EXPECT_FALSE(m.FindKey({"15300"}));  // stands on the key before
    EXPECT_EQ(m.PoleStr(1), "153");

    // Names compared in upper case, Polish letters included, on the service's side as well.
    m.UstawKlucz("XNAZ", "upper(NAZWA)", false, true);
    EXPECT_TRUE(m.FindKey({"cegły"_cp}));
    EXPECT_EQ(m.PoleStr(1), "15301");

    // A range on the key: the assortments of group 153.
    m.UstawKlucz("XIND", "INDE", false, true);
    m.SetRange({"153"}, {"153"});
    std::vector<std::string> range;
    for (m.First(); !m.Eof(); m.Next()) range.push_back(m.PoleStr(1));
    EXPECT_EQ(range, (std::vector<std::string>{"153", "15301"}));
}

// Norm names keyed by the symbol; its modes re-query with their level condition.
class TNazwySerwisu : public TZbNorm {
public:
    TNazwySerwisu() {
        DodajPola();  // the symbol comes with the norm data set
        UstawSciezke("KNR\\NAZNORM2");
    }
    void DefiniujPola() override {
        TZbNorm::DefiniujPola();
        DodajPola();
    }
    void DodajPola() {
        DodajPoleStr("NAZWA", 59);
        DodajPoleStr("SJM", 3);
    }
    void setZbiorTryb(int mode) override {
        TZbNorm::setZbiorTryb(mode);
        UstawKlucz("XSYMB", "SYMBOL", false, true);
    }
    void PodajOpis(TZbiorIdx::TWpis& e) override {
        e.Nazwa = PoleStr(2);
        e.Jm = PoleStr(3);
    }
};

TEST_F(ZbServiceTest, ChaptersOfACatalogue) {
    TNazwySerwisu names;
    names.setZbiorTryb(TZbNorm::kRozdzialy);
    names.UstawPoziom(names, "0202");
    std::vector<std::string> got;
    std::string symbol, name, unit;
    while (names.NastepnaGrupa(symbol, name, unit)) got.push_back(symbol + "|" + name);
    EXPECT_EQ(got, (std::vector<std::string>{"0202-01|Roboty murowe", "0202-02|Konstrukcje betonowe"}));
}

TEST_F(ZbServiceTest, NormsBySymbolVariantsAndUserCopies) {
    TNazwySerwisu n;
    EXPECT_TRUE(n.ZnajdzNorme("0202-01-03-01-00", false));
    EXPECT_EQ(n.SymbolPelny(), "0202-01-03-01-00 ");
    EXPECT_EQ(n.PoleStr(2), "Ściany z cegieł pełnych grub. 1 ceg."_cp);

    std::string variants = "0202-01-03-..-..";
    EXPECT_EQ(n.SzukajWariantow(variants), 3);
    EXPECT_EQ(variants, "0202-01-03-01-00 ");

    // Among the user's own norms the plain key is missing: the "+" copy is found next.
    n.Close();
    n.WyczyscWarunki(false);
    n.UstawKlucz("XSYMB", "SYMBOL");
    n.Filter = "SYMBOL LIKE '%+'";
    n.Filtered = true;
    n.Open();
    EXPECT_FALSE(n.SzukajNormy("0202-01-03-01-00", false));
    EXPECT_TRUE(n.SzukajNormy("0202-01-03-01-00", true));
    EXPECT_EQ(n.SymbolPelny(), "0202-01-03-01-00+");
}

TEST_F(ZbServiceTest, CachedLookUpsInOneBatch) {
    TZbior prices;
    prices.UstawSciezke("CEN\\MA241R");
    prices.UstawCache("INDE", "CENA");
    for (const char* k : {"1510101", "1550101", "1530101", "O'1"}) prices.DodajDoCache(k);
    const long long before = Queries();
    EXPECT_EQ(prices.WartoscZCache("1510101"), "0,55");
    EXPECT_EQ(prices.WartoscZCache("1550101"), "@");
    EXPECT_EQ(prices.WartoscZCache("1530101"), "1,2");
    EXPECT_EQ(prices.WartoscZCache("O'1"), "@");
    // The batch: its columns, then its one page of rows.
    EXPECT_EQ(Queries() - before, 2);
    EXPECT_NE(service.LastBody("runQuery").find("(INDE IN ('1510101','1550101','1530101','O''1')) LIMIT 0,100"),
              std::string::npos);
}

// More keys than one statement of the service holds: they go in several, each within the
// limit, and give what one statement would; a failed part leaves its keys pending.
TEST_F(ZbServiceTest, CachedLookUpsPastTheStatementLimit) {
    TZbior prices;
    prices.UstawSciezke("CEN\\MA241R");
    prices.UstawCache("INDE", "CENA");
    std::vector<std::string> keys{"1510101"};
    for (int i = 0; i < 9000; ++i) keys.push_back("Z" + std::to_string(1000000 + i));
    keys.insert(keys.begin() + 4500, "O'1");
    keys.push_back("1530101");
    for (const auto& k : keys) prices.DodajDoCache(k);
    std::size_t quoted = 0;
    for (const auto& k : keys) quoted += CytujSql(k).size() + 1;
    ASSERT_GT(quoted, kDlugoscZapytania);

    service.Fault("runQuery;status=500;count=1");
    EXPECT_THROW(prices.WartoscZCache("1530101"), Exception);
    EXPECT_EQ(zb_cache::Wartosc("CEN\\MA241R", "1510101"), "%");

    const long long before = Queries();
    EXPECT_EQ(prices.WartoscZCache("1530101"), "1,2");
    const long long asked = Queries() - before;
    EXPECT_GT(asked, 2);
    EXPECT_LE(asked, 2 * static_cast<long long>(keys.size() / TZbior::kKluczyWZapytaniu + 1));
    EXPECT_EQ(prices.WartoscZCache("1510101"), "0,55");
    EXPECT_EQ(prices.WartoscZCache("O'1"), "@");
    EXPECT_EQ(prices.WartoscZCache("Z1008999"), "@");
    EXPECT_EQ(Queries() - before, asked);
}

TEST_F(ZbServiceTest, ServerErrorsReachTheCaller) {
    TZbiorSql q;
    q.Select("INDE,NIEMA", "CEN\\MATER");
    try {
        q.Open();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().rfind("Błąd pobrania danych: "_cp, 0), 0u) << e.Message();
    }
}

}  // namespace
}  // namespace lurax
