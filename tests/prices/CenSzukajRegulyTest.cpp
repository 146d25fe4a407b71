// The price search's statements and hit list without a window.
#include "prices/CenSzukaj.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(CenSzukajReguly, StatementsByModeAndText) {
    const std::string m = "SELECT INDE FROM MATER WHERE ";
    struct {
        const char* tabela;
        int tryb;
        std::string tekst, sql;
    } const przypadki[] = {
        {"CEN\\MATER", kSzukajPoczatek, "Cem", m + "(LOWER(NAZWA) LIKE 'cem%' ESCAPE '\\') ORDER BY INDE"},
        // A quote is doubled; "%", "_" and "\" stand for themselves.
        {"CEN\\MATER", kSzukajPoczatek, "o'b_5%\\",
         m + "(LOWER(NAZWA) LIKE 'o''b\\_5\\%\\\\%' ESCAPE '\\') ORDER BY INDE"},
        {"CEN\\MATER", kSzukajFragment, " cement  portl ",
         m + "((LOWER(NAZWA) LIKE '%cement%' ESCAPE '\\') OR (LOWER(NAZWA2) LIKE '%cement%' ESCAPE '\\')) AND "
             "((LOWER(NAZWA) LIKE '%portl%' ESCAPE '\\') OR (LOWER(NAZWA2) LIKE '%portl%' ESCAPE '\\')) ORDER BY INDE"},
        // Equipment has no long names.
        {"CEN\\SPRZET", kSzukajFragment, "Żuraw"_cp,
         "SELECT INDE FROM SPRZET WHERE (LOWER(NAZWA) LIKE '%żuraw%' ESCAPE '\\') ORDER BY INDE"_cp},
        {"CEN\\MATER", kSzukajIndeks, "15", "SELECT INDE FROM MATER ORDER BY INDE"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(SqlSzukania(p.tabela, p.tryb, p.tekst), p.sql) << p.tekst;
    EXPECT_EQ(SqlNazw("CEN\\SPRZET", {"1", "11'"}),
              "SELECT INDE,NAZWA FROM SPRZET WHERE (INDE IN ('1','11''')) ORDER BY INDE");
}

TEST(CenSzukajReguly, HitsGroupedByLevels) {
    TSearchResults m("CEN\\MATER");
    m.Wczytaj({"151", "1510101", "1510102", "1520101"});
    // 15 (context), 151 (hit: its own name), 15101, two articles, 152, 15201, the article.
    ASSERT_EQ(m.Count(), 8);
    EXPECT_EQ(m.Trafienia(), 4);
    EXPECT_EQ(m.Wpis(1).Indeks, "151");
    EXPECT_EQ(m.Wpis(1).NrTrafienia, 1);
    EXPECT_EQ(m.Wpis(0).NrTrafienia, 0);
    // The "Grupy" tab lists branches and groups only; a matching group counts.
    EXPECT_EQ(m.DoListy(1), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(m.Nastepny(), 1);
    EXPECT_EQ(m.Nastepny(), 3);
    m.UstawBiezacy(7);
    EXPECT_EQ(m.Nastepny(), 1);  // wraps

    TSearchResults s("CEN\\SPRZET");
    s.Wczytaj({"11101", "21101"});
    ASSERT_EQ(s.Count(), 6);
    EXPECT_EQ(s.Wpis(2).Poziom, 2);
    // Names come lazily, at most 20 a query, dots for an index nobody names.
    int zapytania = 0;
    auto pobierz = [&](const std::vector<std::string>& ind) {
        ++zapytania;
        EXPECT_LE(ind.size(), 20u);
        return std::map<std::string, std::string>{{"11101", "Koparka"}};
    };
    s.Zakladka = 2;
    EXPECT_EQ(s.Nazwa(2, pobierz), "Koparka");
    EXPECT_EQ(s.Nazwa(5, pobierz), "....................");
    EXPECT_EQ(zapytania, 1);
}

}  // namespace
}  // namespace lurax
