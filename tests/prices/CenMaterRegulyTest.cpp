// The materials window's rules without a window: the level a price column shows, the form
// of a typed index and its key, and the coefficient stack of the price multiplication.
#include "core/CpLiteral.h"
#include "prices/CenMatLicz.h"
#include "prices/CenMater.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(CenMaterReguly, PriceColumnLevelByListAndRequest) {
    struct Case {
        std::vector<std::string> lista;
        int n;
        const char* symbol;
        const char* wynik;
    };
    const std::vector<std::string> dwa = {"MA241R", "MA241M"}, trzy = {"MA0000", "MA241R", "MA241M"};
    const Case cases[] = {
        // "?" with two levels: column 1 stays off, 2 and 3 take the first and second.
        {dwa, 1, "?", ""},
        {dwa, 2, "?", "MA241R"},
        {dwa, 3, "?", "MA241M"},
        // With three or more: the third-last, second-last and last.
        {trzy, 1, "?", "MA0000"},
        {trzy, 3, "?", "MA241M"},
        // A known symbol stays, an unknown one defaults, "BRAK" and empty switch off.
        {trzy, 1, "MA241M", "MA241M"},
        {trzy, 2, "MA9999", "MA241R"},
        {trzy, 2, "BRAK", ""},
        {trzy, 2, "", ""},
        {{}, 3, "?", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + c.symbol);
        EXPECT_EQ(PoziomKolumny(c.lista, c.n, c.symbol), c.wynik);
    }
}

TEST(CenMaterReguly, TypedIndexFormAndKey) {
    struct Case {
        const char* wpisany;
        bool poprawny;
        int serwis;
        const char* klucz;
    };
    const Case cases[] = {
        {"1234567", true, 0, "1234567+"},  // an own material
        {"1234567", true, 1, "1234567"},   // the service level adds no "+"
        {"12     ", true, 0, "12"},        // a branch stays as typed
        {"123    ", true, 0, "123"},      {"12345  ", true, 0, "12345"}, {"1234   ", false, 0, ""},
        {"123456 ", false, 0, ""},        {"1      ", false, 0, ""},     {"12 45  ", false, 0, ""},
        {"       ", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wpisany);
        EXPECT_EQ(IndeksMaterialuPoprawny(c.wpisany), c.poprawny);
        if (c.poprawny) {
            EXPECT_EQ(KluczMaterialu(c.wpisany, c.serwis), c.klucz);
        }
    }
}

TEST(CenMaterReguly, LevelSymbolsNamingTables) {
    EXPECT_TRUE(SymbolPoziomuMA("MA241R"));
    EXPECT_TRUE(PoziomMAWlasny("MA000W"));
    EXPECT_FALSE(PoziomMAWlasny("MA241R"));  // no account, no file: the service's level
    for (const char* zly : {"SP241R", "MA241", "MA241R;", "ma241r", "MA24 1", "MA241R\"x"})
        EXPECT_FALSE(SymbolPoziomuMA(zly)) << zly;
}

TEST(CenMaterReguly, CoefficientStackFollowsTheLevels) {
    struct Krok {
        const char* inde;
        float w;
        float czynnik;
    };
    // Read in index order: branch, group, assortment and materials pass their coefficients down.
    const Krok kroki[] = {
        {"15", 0.0f, 1.0f},                                // nothing set yet
        {"151", 2.0f, 2.0f},                               // the group's
        {"15101", 0.0f, 2.0f},                             // inherited
        {"1510101", 0.0f, 2.0f}, {"1510102", 3.0f, 3.0f},  // a material's own takes the assortment's place...
        {"1510103", 0.0f, 3.0f},                           // ...and stays for the following materials
        {"15102", 0.0f, 2.0f},                             // another assortment: back to the group's
        {"15103", 1.5f, 1.5f},   {"1510301", 0.0f, 1.5f}, {"152", 0.0f, 1.0f},       // another group: nothing in force
        {"16", 4.0f, 4.0f},                                                          // a branch
        {"161", 5.0f, 5.0f},     {"16101", 6.0f, 6.0f},                              // three deep
        {"1610101", 7.0f, 7.0f},                                                     // a fourth overwrites the deepest
        {"1610102", 0.0f, 7.0f}, {"16102", 0.0f, 5.0f},   {"17", 0.0000001f, 1.0f},  // below the margin counts as none
    };
    TStosWspolczynnikow stos;
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.inde);
        EXPECT_FLOAT_EQ(stos.Aktualizuj(k.inde, k.w), k.czynnik);
        EXPECT_LE(stos.Glebokosc(), 3);
    }
}

}  // namespace
}  // namespace lurax
