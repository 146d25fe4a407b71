// Conditions and expressions of the data sets' statements evaluated over an own row must give
// what SQLite (the reference service's engine) gives over the same row.
#include "catalogs/zb_SqlLokalny.h"
#include "core/CpLiteral.h"

#include "ZbSqlite.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Evaluates SQL expressions twice over the same single row, once by SQLite and once by
// SqlParsujWyrazenie and SqlOblicz, and expects equal results. The local side asks this class for
// column values, while SQLite reads them from table T, so the values here and in the INSERT below
// must stay the same. A second test checks only the parser: what it takes out of whole statements
// and which texts it refuses.
class TWierszSql : public ISqlWiersz {
public:
    TSqlWartosc Kolumna(std::string_view tabela, std::string_view nazwa) const override {
        // An unqualified name or the qualifier T finds the row; another table name gives an empty
        // value, the same one that stands for the NULL in column C.
        if (!tabela.empty() && tabela != "T") return {};
        TSqlWartosc w;
        if (nazwa == "A") w = TSqlWartosc::Z("Ściana 12"_cp);
        else if (nazwa == "B") w = TSqlWartosc::Z(2.5L);
        else if (nazwa == "D") w = TSqlWartosc::Z(std::string("0201"));
        else if (nazwa == "C") return {};
        // The affinity copies the declared column types, REAL for B and TEXT for the rest, because
        // comparisons depend on it: B = '2.5' compares numbers and holds, while D = 201 turns 201
        // into the text '201', which differs from '0201'.
        w.powinowactwo = nazwa == "B" ? TSqlWartosc::Powinowactwo::Liczba : TSqlWartosc::Powinowactwo::Tekst;
        return w;
    }
};

TEST(ZbSqlLokalny, ExpressionsAsTheServiceEvaluatesThem) {
    test::TSqliteZrodlo sqlite;
    sqlite.Sql("CREATE TABLE T (A TEXT, B REAL, C TEXT, D TEXT); INSERT INTO T VALUES ('Ściana 12"_cp +
               "', 2.5, NULL, '0201');");
    const std::vector<std::string> wyrazenia = {
        "A"_cp,
        "UPPER(A)"_cp,
        "LOWER(A)"_cp,
        "LENGTH(A)"_cp,
        "SUBSTR(A,2,3)"_cp,
        "substring(A,-2)"_cp,
        "SUBSTR(A,0,2)"_cp,
        "A LIKE 'ś%'"_cp,
        "A LIKE 'Ś_iana%'"_cp,
        "A LIKE 'ś%' "_cp,
        "D LIKE '02__'"_cp,
        "D NOT LIKE '03%'"_cp,
        "LENGTH(D) IN (2,4)"_cp,
        "D IN ('0201','0202')"_cp,
        "D NOT IN ('0201')"_cp,
        "D IN (201)"_cp,
        "C IN ('a')"_cp,
        "D = 201"_cp,
        "B = '2.5'"_cp,
        "B > 2"_cp,
        "B BETWEEN 2 AND 3"_cp,
        "B NOT BETWEEN 2 AND 3"_cp,
        "D||'-'||A"_cp,
        "C IS NULL"_cp,
        "C IS NOT NULL"_cp,
        "C = 'x' OR D = '0201'"_cp,
        "C = 'x' AND D = '0201'"_cp,
        "NOT (C = 'x')"_cp,
        "COALESCE(C, D)"_cp,
        "IFNULL(C, 'brak')"_cp,
        "B * 2 + 1"_cp,
        "7 / 2"_cp,
        "7.0 / 2"_cp,
        "-B"_cp,
        "A < 'Z'"_cp,
        "A > 'Ą'"_cp,
        "CASE WHEN B > 3 THEN 'duże' WHEN B > 2 THEN 'średnie' ELSE 'małe' END"_cp,
        "CASE D WHEN '0201' THEN 1 ELSE 0 END"_cp,
        "TRIM('  x  ')"_cp,
        "RTRIM(A)"_cp,
        "(D||'05') <= '020105'"_cp,
        "substring(D||A,1,6) <= '0201Śc'"_cp,
    };
    TWierszSql wiersz;
    for (const auto& e : wyrazenia) {
        SCOPED_TRACE(e);
        const auto a = sqlite.Wykonaj("SELECT " + e + " AS V FROM T", true, false);
        ASSERT_TRUE(a && !a->Blad) << (a ? a->TekstBledu : std::string());
        const TSqlWartosc v = SqlOblicz(*SqlParsujWyrazenie(e), wiersz);
        const auto& cell = a->Dane.at(0).at(0);
        // NULL must match first, since a NULL has no text to compare. C = 'x' AND D = '0201' comes
        // out NULL here, but the same with OR gives 1, because one true side is enough.
        EXPECT_EQ(v.JestNull(), !cell.has_value());
        if (cell && !v.JestNull()) {
            // SQLite writes reals with ".0"; compare numbers as numbers.
            if (v.typ == TSqlWartosc::Typ::Liczba) EXPECT_EQ(v.liczba, std::strtold(cell->c_str(), nullptr));
            else EXPECT_EQ(v.tekst, *cell);
        }
    }
}

TEST(ZbSqlLokalny, StatementsOfTheDataSetsAreRead) {
    const TSqlZapytanie z = SqlParsujZapytanie(
        "SELECT DISTINCT MATER.INDE,MA241R.CENA AS CENA1  FROM  MATER  LEFT JOIN MA241R ON (MA241R.INDE=MATER.INDE) "
        "WHERE (LENGTH(MATER.INDE) IN (7,8)) ORDER BY UPPER(MATER.NAZWA) DESC, MATER.INDE LIMIT 50,25");
    EXPECT_TRUE(z.distinct);
    EXPECT_EQ(z.tabela, "MATER");
    ASSERT_EQ(z.kolumny.size(), 2u);
    EXPECT_EQ(z.kolumny[1].alias, "CENA1");
    EXPECT_EQ(z.kolumny[1].tabela, "MA241R");
    ASSERT_EQ(z.zlaczenia.size(), 1u);
    EXPECT_EQ(z.zlaczenia[0].pary, (std::vector<std::pair<std::string, std::string>>{{"INDE", "INDE"}}));
    ASSERT_EQ(z.porzadek.size(), 2u);
    EXPECT_TRUE(z.porzadek[0].malejaco);
    // od and do_ are offsets into tekst with the end excluded, so the slice holds the sorted
    // expression alone, without DESC.
    EXPECT_EQ(z.tekst.substr(z.porzadek[0].od, z.porzadek[0].do_ - z.porzadek[0].od), "UPPER(MATER.NAZWA)");
    EXPECT_EQ(z.offset, 50);
    EXPECT_EQ(z.limit, 25);

    const TSqlZapytanie c =
        SqlParsujZapytanie("SELECT COUNT(*)-1  AS C FROM  MATER  WHERE (A) AND ((INDE)<=('x')) ORDER BY MATER.INDE ");
    EXPECT_TRUE(c.agregat);
    EXPECT_EQ(c.tekst.substr(c.licznikOd, c.licznikDo - c.licznikOd), "COUNT(*)");
    // Not a SELECT, no table name, an unclosed bracket and a second statement after a semicolon.
    for (const char* zly :
         {"DELETE FROM MATER", "SELECT A FROM", "SELECT A FROM T WHERE (B", "SELECT A FROM T; DROP TABLE T"})
        EXPECT_THROW(SqlParsujZapytanie(zly), ESqlLokalny) << zly;
}

}  // namespace
}  // namespace lurax
