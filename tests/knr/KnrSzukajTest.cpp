/*
 * Tests the norm search at both ends: the SQL planned for a scope, mode, text and restriction, and
 * the tree of lines made from the rows found. PlanSzukania gives the steps, with an auxiliary one
 * standing before the step that needs its keys; PaczkiKluczy cuts keys into quoted lists, and
 * SqlPaczki sets one such list into a step. TKnrSearchResults has to be filled by Wypelnij first,
 * after which its lines are read by index, walked from hit to hit and asked for their names. No
 * database is opened: the tests supply the rows and answer the name queries themselves.
 */
#include "knr/KnrSearchResults.h"
#include "knr/KnrSzukajSql.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

struct PlanCase {
    int scope, mode;
    std::string text, restriction;
    std::vector<std::string> sql;  // each step's text, the batch place shown as "#"
};

// Puts "#" where a batch of keys would go, so steps compare as fixed text, and marks auxiliary
// steps with "aux: ", since the SQL alone does not tell whether its rows are keys or hits.
std::string Show(const TKrokSzukania& step) {
    std::string sql = SqlPaczki(step, "#");
    return (step.Cel == TKrokSzukania::Pomocnicze ? "aux: " : "") + sql;
}

TEST(KnrSzukajSql, EachScopeAndModeGivesItsStatements) {
    // Words of the text are joined by AND, a quote is doubled and the LIKE signs are escaped:
    // "o'reilly 5%_x" becomes '%o''reilly%' and '%5\%\_x%'. A four-character restriction turns
    // into KAT = '0201', while the single letter A in mode 11 is padded to LIKE 'A___'.
    const std::vector<PlanCase> cases = {
        {kZakresNormy,
         3,
         "wykop koparka",
         "",
         {"SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS FROM NAZNORM2 WHERE ((("
          " (lower(nazwa) LIKE '%wykop%' ESCAPE '\\') AND (lower(nazwa) LIKE '%koparka%' ESCAPE '\\')) OR ("
          " (lower(nazwadl) LIKE '%wykop%' ESCAPE '\\') AND (lower(nazwadl) LIKE '%koparka%' ESCAPE '\\')))  AND "
          "NORMA='T')"}},
        {kZakresNazwy,
         3,
         "o'reilly 5%_x",
         "0201",
         {"SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS FROM NAZNORM2 WHERE ((KAT = '0201') AND (("
          " (lower(nazwa) LIKE '%o''reilly%' ESCAPE '\\') AND (lower(nazwa) LIKE '%5\\%\\_x%' ESCAPE '\\')) OR ("
          " (lower(nazwadl) LIKE '%o''reilly%' ESCAPE '\\') AND (lower(nazwadl) LIKE '%5\\%\\_x%' ESCAPE '\\'))) )"}},
        {kZakresScalone,
         3,
         "rura",
         "A",
         {"SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS FROM NAZNORM2 WHERE ((( (lower(nazwa) LIKE '%rura%' ESCAPE '\\')) OR ("
          " (lower(nazwadl) LIKE '%rura%' ESCAPE '\\')))  AND NORMAS='T')"}},
        {kZakresNormy,
         11,
         "1234567",
         "A",
         {"SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS,IND_SR FROM NORMA WHERE ((KAT LIKE 'A___') AND "
          "(WS IN ('B','D','E')) AND (IND_SR LIKE '1234567%' ESCAPE '\\'))"}},
        {kZakresNormy,
         12,
         "12345",
         "",
         {"SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS,IND_SR FROM NORMA WHERE ((WS = 'F') AND (IND_SR LIKE '12345%' ESCAPE "
          "'\\'))"}},
        {kZakresNormy,
         15,
         "koparka",
         "0201",
         {"aux: SELECT INDE FROM SPRZET WHERE ( (lower(nazwa) LIKE '%koparka%' ESCAPE '\\'))",
          "SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS,IND_SR FROM NORMA WHERE ((KAT = '0201') AND (WS = 'F') AND (IND_SR IN "
          "(#)))"}},
        {kZakresScalone,
         10,
         "0201_",
         "",
         {"SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS,LP1,LP2,LP3 FROM NORS WHERE ((TYP='' OR TYP='A' OR TYP='W') AND "
          "(LP1 <> '') AND (SYMB LIKE '0201\\_%' ESCAPE '\\'))"}},
        {kZakresScalone,
         13,
         "beton",
         "A300",
         {"SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS,LP1,LP2,LP3 FROM NORSN WHERE ((KAT = 'A300') AND "
          " (lower(nazwa) LIKE '%beton%' ESCAPE '\\'))",
          "aux: SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS FROM NAZNORM2 WHERE ( (lower(nazwa) LIKE '%beton%' ESCAPE '\\'))",
          "SELECT KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS,LP1,LP2,LP3 FROM NORS WHERE ((KAT = 'A300') AND "
          "(TYP='' OR TYP='A' OR TYP='W') AND (LP1 <> '') AND (SYMB IN (#)))"}},
        {kZakresNazwy, 11, "1234567", "", {}},
        {kZakresNormy, 10, "0201", "", {}},
    };
    // The last two cases pair a scope with a mode it has no statement for; the plan is then empty
    // rather than an exception.
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& step : PlanSzukania(c.scope, c.mode, c.text, c.restriction)) got.push_back(Show(step));
        EXPECT_EQ(got, c.sql) << "scope " << c.scope << " mode " << c.mode << " text " << c.text;
    }
}

TEST(KnrSzukajSql, RestrictionOutsideItsAlphabetIsRefused) {
    // Refused in turn: a quote, lower case letters, a fifth character and a LIKE wildcard. "A 1"
    // below passes, so a blank inside the restriction is allowed.
    for (std::string bad : {"02'1", "abcd", "01234", "0%"})
        EXPECT_THROW(PlanSzukania(kZakresNormy, 3, "x y z", bad), EKnrSzukaj) << bad;
    EXPECT_NO_THROW(PlanSzukania(kZakresNormy, 3, "x y z", "A 1"));
}

TEST(KnrSzukajSql, KeysAreBatchedByCountAndLength) {
    std::vector<std::string> keys;
    // Keys 1000 to 1599 take 7 characters each with quotes and comma. The count limit closes the
    // first batch at 512 keys (511 commas, 3583 characters), so the second starts at 1000 + 512 =
    // 1512.
    for (int i = 0; i < 600; ++i) keys.push_back(std::to_string(1000 + i));
    auto batches = PaczkiKluczy(keys);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].substr(0, 14), "'1000','1001',");
    EXPECT_EQ(std::count(batches[0].begin(), batches[0].end(), ','), 511);
    EXPECT_EQ(batches[1].substr(0, 6), "'1512'");

    // Here length decides: a key of 60 takes 63 characters with quotes and comma, so 100 of them
    // cannot fit in 3900. The first batch takes 61 long keys and 'it''s', 3850 characters in all.
    std::vector<std::string> longKeys(100, std::string(60, 'x'));
    longKeys[3] = "it's";
    auto byLength = PaczkiKluczy(longKeys);
    ASSERT_EQ(byLength.size(), 2u);
    EXPECT_LE(byLength[0].size(), 3900u);
    // A batch may close only when the next key does not fit, so less than one long key's room is
    // left unused.
    EXPECT_GT(byLength[0].size(), 3900u - 64u);
    EXPECT_NE(byLength[0].find("'it''s'"), std::string::npos);
    EXPECT_TRUE(PaczkiKluczy({}).empty());
}

// Rows as the search gives them: KKKK RR TT KK W W P padded, then the extra text.
TEST(KnrSearchResults, RowsBecomeATreeWithNumberedHits) {
    // The first row splits into catalogue 0201 alone; the second into 0201, chapter 02, table 01,
    // column 00, variant 1 and 0, and a blank sign. Text after the 13 padded characters goes to
    // Dodatek.
    TKnrSearchResults r;
    r.Wypelnij({
        "0201         ",         // catalogue itself found
        "020102010010 1234567",  // a norm, extra text the index
        "020102010210+7654321",  // an own norm in the same table
        "02020101     ",         // a table of another catalogue, variant blank
        "020201010110 ",
    });
    struct Want {
        int level;
        std::string symbol, extra;
        int count, number;
    };
    // Headings missing among the rows are added with number 0, and hits are numbered in list
    // order. A table line includes the first variant character, so the found table with a blank
    // variant stays apart from "0202-01-01-  -1 ". LiczbaNorm counts the norms below a line: 0202
    // has 1, as the table found there is not a norm.
    const std::vector<Want> want = {
        {0, "0201", "", 2, 1},
        {1, "0201-02", "", 2, 0},
        {2, "0201-02-01-  -1 ", "", 2, 0},
        {3, "0201-02-01-00-10 ", "1234567", 0, 2},
        {3, "0201-02-01-02-10+", "7654321", 0, 3},
        {0, "0202", "", 1, 0},
        {1, "0202-01", "", 1, 0},
        {2, "0202-01-01-  -  ", "", 0, 4},
        {2, "0202-01-01-  -1 ", "", 1, 0},
        {3, "0202-01-01-01-10 ", "", 0, 5},
    };
    ASSERT_EQ(r.Count(), static_cast<int>(want.size()));
    for (int i = 0; i < r.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].Poziom, want[i].level);
        EXPECT_EQ(r[i].Symbol, want[i].symbol);
        EXPECT_EQ(r[i].Dodatek, want[i].extra);
        EXPECT_EQ(r[i].LiczbaNorm, want[i].count);
        EXPECT_EQ(r[i].Numer, want[i].number);
    }
    EXPECT_EQ(r.LiczbaTrafien, 5);
    // Filling selects nothing; the first Dalej moves to hit 1.
    EXPECT_EQ(r.Biezacy, -1);
}

TEST(KnrSearchResults, NextWrapsAndAClickStartsAtTheLine) {
    TKnrSearchResults r;
    r.Wypelnij({"020102010010 ", "020102010020 "});
    std::vector<int> walk;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(r.Dalej());
        walk.push_back(r[r.Biezacy].Numer);
    }
    EXPECT_EQ(walk, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(r.JestNastepne());
    // The walk ended on hit 1 again, with hit 2 still ahead.
    r.UstawOd(1);  // the chapter line: the first hit after it
    EXPECT_EQ(r[r.Biezacy].Numer, 1);
    r.UstawOd(4);
    EXPECT_FALSE(r.JestNastepne());

    TKnrSearchResults empty;
    empty.Wypelnij({});
    EXPECT_FALSE(empty.Dalej());
}

TEST(KnrSearchResults, NamesLoadTwentyAtATimeAndMissingOnesGetDots) {
    std::vector<std::string> asked;
    TKnrSearchResults r([&](const std::string& sql) {
        asked.push_back(sql);
        return std::vector<std::pair<std::string, std::string>>{{"0201 ", "Roboty"}, {"020102011000", "Wykopy"}};
    });
    std::vector<std::string> rows;
    for (int k = 10; k < 40; ++k) rows.push_back("0201020100" + std::to_string(k) + " ");
    r.Wypelnij(rows);
    EXPECT_EQ(r.Nazwa(0), "Roboty");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].substr(0, 79),
              "SELECT SYMBOL,NAZWA FROM NAZNORM2 WHERE (SYMBOL IN ('0201','020102','020102011'");
    EXPECT_EQ(r.Nazwa(3), "Wykopy");  // 0201-02-01-00-10 is keyed with its variant before the column
    EXPECT_EQ(r.Nazwa(19), std::string(20, '.'));
    EXPECT_EQ(asked.size(), 1u);
    r.Nazwa(20);
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
}  // namespace lurax
