// The norm-keyed table base on a small catalogue: symbol forms, the search by displayed
// symbol, and the level list with its memory.
#include "catalogs/zbioryNor.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <tuple>

namespace lurax {
namespace {

// 1 names table of the test: the key and a name; the name of a group is its first record's.
class TNormyTest : public TZbiorNormowyDBF {
public:
    TNormyTest() {
        TableName = "NORMY";
        Pola.Dodaj(TPoleDBF("NAZWA", TFieldType::ftString, 20, 0));
    }
    void PodajNazweNormy(const std::string& klucz) override {
        ++pytania;
        Biezacy->Nazwa = klucz + ":" + PoleStr(8);
        Biezacy->Jm = "m2";
    }
    int pytania = 0;
};

class ZbioryNorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(t.DatabaseName, dir.Path() + "/");
        t.UtworzZbior();
        t.Aktywuj();
        // Display symbols (KAT-ROZ-TAB-KOL-WAR1 WAR2 PLUS; variants are digits, as the lists
        // range them up to "9") with their names, in no order.
        const std::pair<const char*, const char*> normy[] = {
            {"0202-02-01-01-1", "r2"},  {"0202-01-01-02-1", "t1a k2"}, {"0202-01-01-01-1", "t1a k1"},
            {"0202-01-01-01-2", "t1b"}, {"0202-01-03-05", "t3"},       {"0202-01-02-01  +", "wlasna"},
            {"0203-01-01-01", "inny"},  {"0202-03-01-01", "r3"},
        };
        for (const auto& [s, n] : normy) {
            t.Append();
            t.UstawSymbolWyswietlany(s);
            t.UstawPoleStr(8, n);
            t.Post();
        }
    }
    void TearDown() override { ResetProgramState(); }

    std::vector<std::string> Lista(const std::string& prefiks) {
        t.WykazRestart(prefiks);
        std::vector<std::string> out;
        std::string s, n, j;
        while (t.WykazNastepny(s, n, j)) out.push_back(s + "|" + n);
        EXPECT_TRUE(t.Koniec);
        EXPECT_FALSE(t.WykazNastepny(s, n, j));
        EXPECT_TRUE(s.empty() && n.empty());
        return out;
    }

    // The norm folder is set before the table is made: the table takes it in its constructor.
    struct TFolder {
        explicit TFolder(const test::TempDir& d) { KatalogNorm = d.Path() + "/"; }
    };
    test::TempDir dir;
    TFolder folder{dir};
    TNormyTest t;
};

TEST_F(ZbioryNorTest, SymbolFormsAndSearch) {
    ASSERT_TRUE(t.ZnajdzKlucz("0202-01-01-02-1"));
    EXPECT_EQ(t.PoleStr(8), "t1a k2");
    EXPECT_EQ(t.SymbolWyswietlany(), "0202-01-01-02-1  ");
    EXPECT_EQ(t.SymbolPelny(), "02020101021  ");
    EXPECT_EQ(t.SymbolKlucza(), "02020101102  ");

    // Partial or absent symbols are not found (the nearest record does not count).
    EXPECT_FALSE(t.ZnajdzKlucz("0202-01-01-02"));
    EXPECT_FALSE(t.ZnajdzKlucz("0202-01-01-03-1"));
    EXPECT_FALSE(t.ZnajdzKlucz("9999-01-01-01"));
    EXPECT_TRUE(t.ZnajdzKlucz("0202-01-03-05"));

    // 1 user's norm: its "+" stands last; a "+" given earlier is moved there.
    EXPECT_FALSE(t.ZnajdzKlucz("0202-01-02-01"));
    EXPECT_TRUE(t.ZnajdzKlucz("0202-01-02-01+"));
    EXPECT_EQ(t.PoleStr(7), "+");
    EXPECT_FALSE(t.SzukajNormy(0, "0202-01-02-01", false));
    EXPECT_TRUE(t.SzukajNormy(0, "0202-01-02-01", true));
    EXPECT_EQ(t.PoleStr(8), "wlasna");
}

TEST_F(ZbioryNorTest, KeyPartsAreWrittenFromEveryForm) {
    t.Append();
    t.UstawSymbolPelny("02040203012");
    t.UstawPoleStr(8, "pelny");
    t.Post();
    EXPECT_EQ(t.SymbolWyswietlany(), "0204-02-03-01-2  ");
    t.Append();
    t.UstawSymbol("02040203012");  // index order: the variant before the column
    t.Post();
    EXPECT_EQ(t.SymbolWyswietlany(), "0204-02-03-12-0  ");
    t.Append();
    t.UstawPolaKlucza("0205", "01", "02", "03", "C", "D", "+");
    t.Post();
    EXPECT_EQ(t.SymbolWyswietlany(), "0205-01-02-03-CD+");
    t.Append();
    t.UstawSymbolWyswietlany("0206-01.01-01");  // dots count as blanks
    t.Post();
    EXPECT_EQ(t.SymbolWyswietlany(), "0206-01-01-01-   ");
}

TEST_F(ZbioryNorTest, LevelListsWalkTheCatalogue) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lista(""), (V{"0202|0202:t1a k1", "0203|0203:inny"}));
    EXPECT_EQ(Lista("0202"), (V{"0202-01|020201:t1a k1", "0202-02|020202:r2", "0202-03|020203:r3"}));
    // Tables with their variants (the column part shown as dots), then plain tables.
    EXPECT_EQ(Lista("0202-01"), (V{"0202-01-01-..-1.|02020101  1:t1a k1", "0202-01-01-..-2.|02020101  2:t1b",
                                   "0202-01-02-..- .|02020102   :wlasna", "0202-01-03-..- .|02020103   :t3"}));
    // The norms of one table variant.
    EXPECT_EQ(Lista("0202-01-01-  -1"),
              (V{"0202-01-01-01-1  |02020101011  :t1a k1", "0202-01-01-02-1  |02020101021  :t1a k2"}));
    EXPECT_THROW(t.WykazRestart("02"), EZbiory);
    try {
        t.WykazRestart("020");
    } catch (const EZbiory& e) {
        EXPECT_EQ(e.Message(), "TZbiorNormowyDBF.WykazRestart - nieprawidłowy parametr (020)"_cp);
    }
}

TEST_F(ZbioryNorTest, AColumnListFiltersOnlyItself) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lista("0202-01-01-01"),
              (V{"0202-01-01-01-1  |02020101011  :t1a k1", "0202-01-01-01-2  |02020101012  :t1b"}));
    // The next list of another level sees every column again.
    EXPECT_EQ(Lista("0202-01").size(), 4u);
}

TEST_F(ZbioryNorTest, ASecondListingReplaysTheMemory) {
    const auto pierwsza = Lista("0202");
    const int pytania = t.pytania;
    EXPECT_EQ(pytania, 3);

    // Replayed without the table: closed, it could not be read at all.
    t.WykazRestart("0202");
    t.Zamknij();
    std::vector<std::string> druga;
    std::string s, n, j;
    while (t.WykazNastepny(s, n, j)) druga.push_back(s + "|" + n);
    EXPECT_EQ(druga, pierwsza);
    EXPECT_EQ(t.pytania, pytania);

    // 1 list stopped half way goes on from the table where the memory ends.
    t.Aktywuj();
    t.WykazRestart("0203");
    ASSERT_TRUE(t.WykazNastepny(s, n, j));
    t.WykazRestart("");
    ASSERT_TRUE(t.WykazNastepny(s, n, j));
    EXPECT_EQ(s, "0202");
    t.WykazRestart("");  // only 0202 is remembered
    EXPECT_EQ(Lista(""), (std::vector<std::string>{"0202|0202:t1a k1", "0203|0203:inny"}));
}

}  // namespace
}  // namespace lurax
