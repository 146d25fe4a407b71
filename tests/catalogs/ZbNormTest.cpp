// Norm data sets against a query source in memory: symbol forms, the statements of the
// searches, level patterns and lists.
#include "catalogs/zbNorm.h"

#include "ZbFake.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using test::TFakeZrodlo;

// Checks how norm data sets turn symbols between display and key form, and which statements their
// searches and level lists send. A fake source holds the keys given here as a one-column table and
// records the SQL; TNorm and TNazwy attach it to a data set. Nowe hands over the statements
// recorded since its last call, so tests call it first to discard earlier traffic. Numer sets the
// record position the source reports to a search.
TFakeZrodlo ZrodloSymboli(std::vector<std::string> keys) {
    TFakeZrodlo z;
    z.Kolumny = {{"SYMBOL", "string", 13}};
    for (auto& k : keys) z.Wiersze.push_back({k});
    return z;
}

struct TNorm : TZbNorm {
    explicit TNorm(TFakeZrodlo& z) {
        SetZrodlo(&z);
        UstawSciezke("KNR\\NORMA");
    }
};

TEST(ZbNorm, SymbolForms) {
    TFakeZrodlo z = ZrodloSymboli({"02010501a031+", "0201"});
    TNorm n(z);
    n.Open();
    // The key keeps the table variant before the column, the display form after it: 0201 05 01 a
    // 03 1 + reads 0201-05-01-03-a1+.
    EXPECT_EQ(n.SymbolPelny(), "0201-05-01-03-a1+");
    EXPECT_EQ(n.SymbolBezKresek(), "0201050103a1+");
    EXPECT_EQ(n.SymbolKlucza(), "02010501a031+");
    EXPECT_EQ(n.CzescSymbolu(5), "03");
    // A symbol has seven parts, so a number past them gives an empty text.
    EXPECT_EQ(n.CzescSymbolu(8), "");
    EXPECT_TRUE(n.MaWarianty());
    n.Next();
    // Parts missing from a short key show as blanks here, while CzescSymbolu gives an empty text
    // for them.
    EXPECT_EQ(n.SymbolPelny(), "0201-  -  -  -   ");
    EXPECT_EQ(n.CzescSymbolu(2), "");
    EXPECT_FALSE(n.MaWarianty());
    EXPECT_THROW(n.UstawCzescSymbolu(1, "0202"), EDatabaseError);  // the catalogue is read-only
}

TEST(ZbNorm, FindingStatements) {
    TFakeZrodlo z = ZrodloSymboli({"020201030010", "020201030010+", "020201030020"});
    TNorm n(z);
    n.Open();
    z.Nowe();
    z.Numer = 0;
    EXPECT_TRUE(n.SzukajNormy("0202-01-03-01-00", true));
    z.Numer = 1;
    EXPECT_TRUE(n.SzukajNormy("0202-01-03-01-00+", false));
    EXPECT_EQ(n.SymbolPelny(), "0202-01-03-01-00+");
    auto sent = z.Nowe();
    ASSERT_EQ(sent.size(), 2u);
    // Counting the keys up to and including the one sought, less one, gives its zero-based
    // position; the search succeeds if the record there has that key.
    EXPECT_EQ(sent[0], "SELECT COUNT(*)-1  AS C FROM  NORMA   WHERE ((SYMBOL)<=('020201030010')) ");
    // Not found: the "+" copy is tried next.
    z.Numer = 0;
    // Position 0 holds 020201030010, which matches neither 020201030015 nor its "+" form, so both
    // attempts fail.
    EXPECT_FALSE(n.SzukajNormy("0202-01-03-01-05", true));
    sent = z.Nowe();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("((SYMBOL)<=('020201030015+'))"), std::string::npos);

    // The seven parts; a blank table variant becomes "0", a short symbol takes them as they fall.
    for (auto [symbol, key] : {std::pair{"0201-05-01-03- ", "02010501003"}, std::pair{"0201-05-01-03", "0201050103"}}) {
        // In the first symbol the blank variant moves ahead of column 03 as "0", giving 0201 05 01
        // 0 03. The second has no variant at all, so nothing is put in.
        std::string found;
        n.SzukajSymbolu(symbol, found);
        EXPECT_NE(z.Nowe().back().find(std::string("((KAT||ROZ||TAB||WAR1||KOL||WAR2||PLUS)<=('") + key + "'))"),
                  std::string::npos)
            << symbol;
    }
}

TEST(ZbNorm, Variants) {
    TFakeZrodlo z = ZrodloSymboli({});
    TNorm n(z);
    std::string s = "0201-05-01-..-..";
    EXPECT_EQ(n.SzukajWariantow(s), 0);
    // The argument is also an output: with no match its dots become zeros, otherwise it receives
    // the first symbol found.
    EXPECT_EQ(s, "0201-05-01-00-00");
    EXPECT_EQ(z.Nowe(), (std::vector<std::string>{
                            " SELECT DISTINCT SYMBOL FROM NORMA WHERE SYMBOL LIKE '02010501____%' LIMIT 0,0",
                            " SELECT DISTINCT SYMBOL FROM NORMA WHERE SYMBOL LIKE '02010501____%' LIMIT 0,50"}));
    // Assigning to the same object keeps the pointer held by the data set valid.
    z = ZrodloSymboli({"020201030010", "020201030010+", "020201030020"});
    s = "0202-01-03-..-..";
    EXPECT_EQ(n.SzukajWariantow(s), 3);
    EXPECT_EQ(s, "0202-01-03-01-00 ");
    // The first symbol is too short; the second has the full length but a blank where a dash
    // belongs.
    for (std::string bad : {"0202-01-03", "0202-01 03-..-.."}) {
        try {
            n.SzukajWariantow(bad);
            ADD_FAILURE() << bad;
        } catch (const EZbiory& e) {
            EXPECT_EQ(e.Message(), "TZbiorNormowy.SzukajWariantow\rPodano niepełny symbol: \""_cp + bad + "\"");
        }
    }
}

TEST(ZbNorm, LevelPatterns) {
    struct {
        int mode;
        const char* pattern;
        const char* key;
    } cases[] = {
        {TZbNorm::kKatalogi, "", ""},
        {TZbNorm::kRozdzialy, "0202", "0202"},
        {TZbNorm::kTablice, "0202-01", "020201"},
        {TZbNorm::kWariantyTablic, "0202-01-.", "020201"},
        {TZbNorm::kNormyWariantu, "0202-01-03-  -a", "02020103a"},
        {TZbNorm::kKolumny, "0202-01-03-  -..", "02020103"},
    };
    for (const auto& c : cases) {
        const std::string pattern = TZbNorm::WzorPoziomu(c.mode, "0202-01-03-01-a0");
        EXPECT_EQ(pattern, c.pattern) << c.mode;
        // The key drops dashes, dots and blanks, so "0202-01-03-  -a" becomes 02020103a, with the
        // variant straight after the table.
        EXPECT_EQ(TZbNorm::KluczPoziomu(pattern), c.key) << c.mode;
    }
}

// A names data set whose modes re-query with their level condition.
struct TNazwy : TZbNorm {
    explicit TNazwy(TFakeZrodlo& z) {
        SetZrodlo(&z);
        UstawSciezke("KNR\\NAZNORM2");
    }
    void setZbiorTryb(int mode) override {
        // The mode is set first, so that setting the key works with the new level.
        TZbNorm::setZbiorTryb(mode);
        UstawKlucz("XSYMB", "SYMBOL", false, true);
    }
    // A name built from the key shows which row each list entry came from.
    void PodajOpis(TZbiorIdx::TWpis& e) override { e.Nazwa = "n" + e.Klucz; }
};

TEST(ZbNorm, LevelListIsReadOnce) {
    TFakeZrodlo z = ZrodloSymboli({"020201", "020202"});
    TNazwy names(z);
    names.setZbiorTryb(TZbNorm::kRozdzialy);
    z.Nowe();
    names.UstawPoziom(names, "0202");
    auto sent = z.Nowe();
    ASSERT_FALSE(sent.empty());
    // Chapters of catalogue 0202 are its keys with two more digits, hence the range from 020200 to
    // 020299.
    EXPECT_NE(sent.back().find("WHERE (NAZNORM2.SYMBOL  BETWEEN '020200' AND '020299') AND (TYP_REKORDU IN ('R'))"),
              std::string::npos)
        << sent.back();
    std::string symbol, name, unit;
    std::vector<std::string> got;
    while (names.NastepnaGrupa(symbol, name, unit)) got.push_back(symbol + "|" + name);
    EXPECT_EQ(got, (std::vector<std::string>{"0202-01|n020201", "0202-02|n020202"}));
    // An exhausted list keeps returning false until UstawPoziom starts it again from the first
    // entry.
    EXPECT_FALSE(names.NastepnaGrupa(symbol, name, unit));
    names.UstawPoziom(names, "0202");  // served from the list
    EXPECT_TRUE(names.NastepnaGrupa(symbol, name, unit));
    EXPECT_EQ(symbol, "0202-01");
    names.KasujIndeks("0202-01", false);  // a chapter symbol drops the chapter list of its catalogue
    // Discards what was sent so far, so the next check sees just the statements of the list being
    // read again.
    z.Nowe();
    names.UstawPoziom(names, "0202");
    EXPECT_FALSE(z.Nowe().empty());

    names.setZbiorTryb(TZbNorm::kNormy);
    // In this mode a complete symbol is refused as a level.
    EXPECT_THROW(names.UstawPoziom(names, "0202-01-03-01-00+"), EZbiory);
}

}  // namespace
}  // namespace lurax
