// Catalogue data sets: table paths, keys, ranges, update brackets, the free-SQL data set and
// the shared value cache, against a query source in memory.
#include "catalogs/zb.h"

#include "ZbFake.h"
#include "core/CpLiteral.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace lurax {
namespace {

using test::TFakeZrodlo;

// Drives catalogue data sets over a query source in memory and compares the SQL they send with the
// expected text. Nowe() hands over the statements sent since its previous call, so tests call it
// once to discard the earlier ones and again to see what a step caused. Numer is the record number
// the source gives back when a key's position is asked for. The value cache belongs to no single
// data set, so its tests empty it before and after.
class TKat : public TZbior {
public:
    // DefiniujPola is called here because a base constructor would not reach this override. The
    // source is kept by pointer and must outlive the data set.
    explicit TKat(TFakeZrodlo& z) {
        SetZrodlo(&z);
        DefiniujPola();
        UstawSciezke("KNR\\T");
    }
    void DefiniujPola() override {
        DodajPoleStr("KAT", 4);
        DodajPoleStr("ROZ", 2);
        DodajPoleStr("NAZWA", 20);
    }
    std::string Poziom;
    std::string WarunekPoziomu() override { return Poziom; }
};

// Rows stand in KAT,ROZ order and are numbered from 0, so the key 0201, 05 is record 1.
TFakeZrodlo KatRows() {
    TFakeZrodlo z;
    z.Kolumny = {{"KAT", "string", 4}, {"ROZ", "string", 2}, {"NAZWA", "string", 20}};
    z.Wiersze = {{std::string("0201"), std::string("01"), std::string("Cement")},
                 {std::string("0201"), std::string("05"), "Żwir"_cp},
                 {std::string("0202"), std::string("01"), std::string("O'Brien")}};
    return z;
}

TEST(Zb, PathsAndSameTableAgain) {
    TFakeZrodlo z = KatRows();
    TKat d(z);
    d.SetZbiorKatalog("CEN");
    d.SetZbiorTabela("mater");
    EXPECT_EQ(d.Sciezka(), "CEN\\mater");
    EXPECT_EQ(d.TableName, "mater");
    EXPECT_EQ(d.ZbiorKatalog(), "CEN");
    d.Open();
    // Discards what Open sent, so the next check sees only whether setting the same table again
    // causes a query.
    z.Nowe();
    d.SetZbiorTabela("mater");
    EXPECT_TRUE(z.Nowe().empty());
    EXPECT_EQ(d.ZbiorTabela(), "mater");
}

TEST(Zb, KeyStatements) {
    TFakeZrodlo z = KatRows();
    TKat d(z);
    d.Open();
    // With substring set, the length is that of the given values: 4 + 2 = 6 for two, and only KAT
    // with 4 when the second is left out. Values lose trailing spaces, follow the upper() of the
    // key and have quotes doubled.
    struct {
        const char* fields;
        bool substring;
        std::vector<std::string> values;
        const char* condition;
    } cases[] = {
        {"KAT,ROZ", false, {"0201", "05"}, "(KAT||ROZ)<=('020105')"},
        {"KAT,ROZ", true, {"0201", "05"}, "(substring(KAT||ROZ,1,6))<=('020105')"},
        {"KAT,ROZ", true, {"0201"}, "(substring(KAT,1,4))<=('0201')"},
        {"upper(NAZWA)", false, {"żwir  "}, "(upper(NAZWA))<=('ŻWIR')"},
        {"NAZWA", false, {"O'Brien"}, "(NAZWA)<=('O''Brien')"},
    };
    for (const auto& c : cases) {
        d.UstawKlucz("X", c.fields, c.substring);
        z.Nowe();
        z.Numer = 1;
        std::vector<std::string> values;
        for (const auto& v : c.values) values.push_back(FromUtf8(v));
        d.FindKey(values);
        auto sent = z.Nowe();
        ASSERT_FALSE(sent.empty());
        // The position is counted under the key's condition; a count takes no ORDER BY, which
        // PostgreSQL refuses inside COUNT(*).
        EXPECT_NE(sent[0].find(std::string(" WHERE (") + FromUtf8(c.condition) + ")"), std::string::npos) << sent[0];
        EXPECT_EQ(sent[0].find("ORDER BY"), std::string::npos) << sent[0];
    }
    // Found when the record reached carries the key (compared trimmed and upper-cased).
    d.UstawKlucz("X", "upper(NAZWA)");
    // Record 1 holds Żwir, so the search succeeds; with 0 it lands on Cement, which is not D, and
    // fails.
    z.Numer = 1;
    EXPECT_TRUE(d.FindKey({"żwir"_cp})) << d.Pole(3).AsString();
    EXPECT_EQ(d.Pole(2).AsString(), "05");
    z.Numer = 0;
    EXPECT_FALSE(d.FindKey({"D"}));
    z.Numer = -1;  // before every record: record 0
    EXPECT_FALSE(d.FindKey({"A"}));
    EXPECT_EQ(d.ActiveRecNo(), 0);
}

TEST(Zb, Ranges) {
    TFakeZrodlo z = KatRows();
    TKat d(z);
    d.UstawKlucz("X", "KAT,ROZ");
    d.SetRange({"0201", "05"}, {"0201", "05"});
    EXPECT_EQ(d.IndexFilter(), "(T.KAT||T.ROZ >= '020105') AND (T.KAT||T.ROZ <= '020105')");
    d.Poziom = "LENGTH(KAT) IN (4)";
    d.SetRange({"02"}, {"02"});
    // The value 02 is shorter than KAT's width of 4, so the upper bound is filled with two 0xFF
    // bytes and takes in 0201 and 0202. A value of full width gets no filling.
    EXPECT_EQ(d.IndexFilter(), "(LENGTH(T.KAT) IN (4)) AND (T.KAT >= '02') AND (T.KAT <= '02\xFF\xFF')");
    d.Poziom.clear();
    d.Open();
    z.Nowe();
    EXPECT_TRUE(d.FiltrujKlucz({"0202"}));
    EXPECT_EQ(z.Nowe(), std::vector<std::string>{"SELECT T.KAT,T.ROZ,T.NAZWA  FROM  T  WHERE ((T.KAT >= '0202') AND "
                                                 "(T.KAT <= '0202')) ORDER BY T.KAT,T.ROZ LIMIT 0,50"});
}

TEST(Zb, UpdateBracketsReopenOnTheKey) {
    TFakeZrodlo z = KatRows();
    TKat d(z);
    d.BeginUpdate(true);
    d.EndUpdate();
    EXPECT_FALSE(d.Active());
    EXPECT_TRUE(z.Nowe().empty());

    d.UstawKlucz("X", "KAT,ROZ");
    d.Open();
    d.Next();
    z.Nowe();
    d.BeginUpdate(true);
    EXPECT_FALSE(d.Active());
    d.BeginUpdate(true);  // already closed: does not count
    d.SetIndexFields("ROZ");
    EXPECT_TRUE(z.Nowe().empty());
    // Next stood on record 1 (0201, 05). EndUpdate opens again with one statement and looks for
    // that record by its old key with the second, although the index fields changed meanwhile.
    z.Numer = 1;
    d.EndUpdate();
    EXPECT_TRUE(d.Active());
    auto sent = z.Nowe();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("((KAT||ROZ)<=('020105'))"), std::string::npos) << sent[1];
    // Belongs to the BeginUpdate that did not count, so it must do nothing.
    d.EndUpdate();
    EXPECT_TRUE(z.Nowe().empty());
    EXPECT_FALSE(d.ControlsDisabled());
}

TEST(Zb, FreeSqlText) {
    TZbiorSql q;
    q.Select("inde,nazwa", "CEN\\MATER");
    q.DodajWarunek("INDE IN ('1234567','7654321')");
    EXPECT_EQ(q.Tekst, "SELECT INDE,NAZWA FROM MATER WHERE (INDE IN ('1234567','7654321'))");
    // A condition goes in as written, in its own brackets and joined by AND; names given to Select
    // and OrderBy are upper-cased.
    q.DodajWarunek("nazwa LIKE 'a%'");
    q.OrderBy("inde");
    EXPECT_EQ(q.Tekst,
              "SELECT INDE,NAZWA FROM MATER WHERE (INDE IN ('1234567','7654321')) AND (nazwa LIKE 'a%') "
              "ORDER BY INDE");
    EXPECT_THROW(q.Select("A", "CEN\\MA 1"), Exception);
}

TEST(Zb, ValueCacheSharedAndFetchedOnce) {
    zb_cache::Wyczysc();
    TFakeZrodlo z;
    z.Kolumny = {{"INDE", "string", 8}, {"CENA", "real", 9}};
    z.Wiersze = {{std::string("1510101"), std::string("0.55")}, {std::string("O'1"), std::string("2.00")}};
    TKat a(z), b(z);
    a.UstawSciezke("CEN\\MA241R");
    b.UstawSciezke("CEN\\MA241R");
    EXPECT_THROW(a.DodajDoCache("1"), EZbioryCache);
    a.UstawCache("INDE", "CENA");
    b.UstawCache("INDE", "CENA");
    for (const char* k : {"1510101", " 1550101 ", "O'1"}) a.DodajDoCache(k);
    // A key nobody added gives an empty text and sends nothing, even with other keys waiting.
    EXPECT_EQ(b.WartoscZCache("nikt"), "");
    EXPECT_TRUE(z.Nowe().empty());
    // The first lookup of a waiting key fetches all waiting ones together, though they were added
    // through a and are read through b.
    EXPECT_EQ(b.WartoscZCache("1510101"), "0,55");
    EXPECT_EQ(z.Nowe(), (std::vector<std::string>{
                            "SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1550101','O''1')) LIMIT 0,0",
                            "SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1550101','O''1')) LIMIT 0,100"}));
    // @ marks a key that was asked for and has no row.
    EXPECT_EQ(a.WartoscZCache("1550101"), "@");
    EXPECT_EQ(a.WartoscZCache("O'1"), "2");  // a real as the program writes it
    a.DodajDoCache("1550101");               // fetched already: stays
    EXPECT_EQ(a.WartoscZCache("1550101"), "@");
    EXPECT_TRUE(z.Nowe().empty());
    a.ZapiszWCache("9", "x");
    EXPECT_EQ(b.WartoscZCache("9"), "x");
    zb_cache::Wyczysc();
}

// Data sets of several threads, each with its own source, share one cache safely.
TEST(Zb, ValueCacheAcrossThreads) {
    zb_cache::Wyczysc();
    struct TSource : IZrodloZapytan {
        std::atomic<int> sent{0};
        std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool, bool) override {
            ++sent;
            TOdpowiedzZapytania a;
            a.Kolumny = {{"INDE", "string", 8}, {"NAZWA", "string", 8}};
            // LIMIT 0,0 asks for the columns alone; other statements get all 40 rows, whichever
            // keys they name.
            if (sql.find("LIMIT 0,0") == std::string::npos)
                for (int k = 0; k < 40; ++k) a.Dane.push_back({std::to_string(k), "n" + std::to_string(k)});
            a.Wiersze = a.Wszystkie = static_cast<std::int32_t>(a.Dane.size());
            return a;
        }
        void UsunZBufora() override {}
    };
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            TSource source;
            TZbior d;
            d.SetZrodlo(&source);
            d.UstawSciezke("CEN\\MATER");
            d.UstawCache("INDE", "NAZWA");
            for (int round = 0; round < 20; ++round)
                for (int k = 0; k < 40; ++k) {
                    d.DodajDoCache(std::to_string(k));
                    if (d.WartoscZCache(std::to_string(k)) != "n" + std::to_string(k)) ++wrong;
                }
        });
    // The threads must end before wrong is read and the cache emptied.
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
    zb_cache::Wyczysc();
}

}  // namespace
}  // namespace lurax
