// The works rules without windows: the level of a symbol, the symbol column's text, which
// level a price column takes, prices in the shown unit, base texts read back, and the
// computed entries of block levels.
#include "prices/CenCennikRob.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(CenCennikRob, LevelOfASymbol) {
    // A trailing "+" leaves the level as it was, and blanks after the last dash count as no part,
    // so "0202-01-   " is still kCRRozdzialy. Length alone does not decide: "0202-01-03" falls
    // back to kCRKatalogi, and a letter as the last character turns a full-length norm symbol into
    // kCRTablice.
    const std::pair<const char*, int> przypadki[] = {{"0202", kCRKatalogi},
                                                     {"0202-01", kCRRozdzialy},
                                                     {"0202-01+", kCRRozdzialy},
                                                     {"0202-01-03", kCRKatalogi},
                                                     {"0202-01-03-..-1.", kCRTablice},
                                                     {"0202-01-03-..-1.+", kCRTablice},
                                                     {"0202-01-03-01-0", kCRNormy},
                                                     {"0202-01-03-01-00", kCRNormy},
                                                     {"0202-01-03-01-00+", kCRNormy},
                                                     {"0202-01-03-01-0a", kCRTablice},
                                                     {"0202-01-   ", kCRRozdzialy},
                                                     {"", kCRKatalogi}};
    for (const auto& [s, poziom] : przypadki) EXPECT_EQ(RodzajSymbolu(s), poziom) << s;
}

TEST(CenCennikRob, SymbolColumnKeepsFixedWidths) {
    // The fourth part is printed after the fifth: "a" with a blank fifth and sixth part gives
    // "-..-a.", where dots stand in for the blanks. With the fourth part blank as well, the whole
    // tail is dropped. The last part, a blank or "+", closes the text at every depth, and the
    // leading blank of " 201" is kept.
    const std::pair<TCzesciNormy, const char*> przypadki[] = {
        {{"0202", "01", "03", "0", "01", "0", " "}, "0202-01-03-01-00 "},
        {{"0202", "01", "03", "0", "01", "0", "+"}, "0202-01-03-01-00+"},
        {{"0202", "01", "03", "a", "  ", " ", " "}, "0202-01-03-..-a. "},
        {{"0202", "01", "03", " ", "  ", " ", "+"}, "0202-01-03+"},
        {{" 201", "01", "  ", " ", "  ", " ", " "}, " 201-01 "},
        {{"A001", "  ", "  ", " ", "  ", " ", " "}, "A001 "}};
    for (const auto& [c, tekst] : przypadki) EXPECT_EQ(TekstSymboluCR(c), tekst);
}

TEST(CenCennikRob, ColumnLevelsByEnding) {
    struct P {
        int kol;
        const char* symbol;
        const char* zwykla;
        const char* scalona;
        bool inw;
    };
    // Each row starts from ordinary CR241T and composite CR241S.
    const P przypadki[] = {{kKolumnaZwykla, "CR053I", "CR053I", "CR241S", true},
                           {kKolumnaZwykla, "CR053T", "CR053T", "CR241S", false},
                           {kKolumnaZwykla, "CR053S", "", "CR241S", false},
                           {kKolumnaZwykla, "BRAK", "", "CR241S", false},
                           {kKolumnaZwykla, " KOSZT ", "CR241T", "CR241S", false},
                           {kKolumnaZwykla, "CR053X", "", "CR241S", false},
                           {kKolumnaZwykla, "MA053T", "", "CR241S", false},
                           {kKolumnaScalona, "CR053T", "CR241T", "", false},
                           {kKolumnaScalona, "CR053I", "CR241T", "", false},
                           {kKolumnaScalona, " CR053S ", "CR241T", "CR053S", false},
                           {kKolumnaScalona, "KOSZT", "CR241T", "CR241S", false}};
    for (const P& p : przypadki) {
        TKolumnyCR k;
        // A new object for each row, so that no level or investor flag carries over from the row
        // before.
        k.UstawPoziom(kKolumnaZwykla, "CR241T");
        k.UstawPoziom(kKolumnaScalona, "CR241S");
        // Must follow the two starting levels: the KOSZT rows expect to find them still in place.
        k.UstawPoziom(p.kol, p.symbol);
        EXPECT_EQ(k.Poziom(kKolumnaZwykla), p.zwykla) << p.symbol;
        EXPECT_EQ(k.Poziom(kKolumnaScalona), p.scalona) << p.symbol;
        EXPECT_EQ(k.Inwestorska(), p.inw) << p.symbol;
    }
    TKolumnyCR k;
    // An empty column is captioned with the same word that empties it when given as a level.
    EXPECT_EQ(k.Podpis(kKolumnaZwykla), "BRAK");
}

TEST(CenCennikRob, PriceOnlyForNormsOfTheColumnsKind) {
    const std::vector<std::string> bezCen = {"  W1", "A001"};
    EXPECT_TRUE(CenaWKolumnie("0202-01-03-01-00", kKolumnaZwykla, bezCen));
    EXPECT_FALSE(CenaWKolumnie("0202-01-03-01-00", kKolumnaScalona, bezCen));
    // The column's kind fits, but the symbol stops before the norm, so there is no price to show.
    EXPECT_FALSE(CenaWKolumnie("0202-01-03", kKolumnaZwykla, bezCen));
    EXPECT_FALSE(CenaWKolumnie("A002-01-01-01-00", kKolumnaZwykla, bezCen));
    EXPECT_TRUE(CenaWKolumnie("A002-01-01-01-00", kKolumnaScalona, bezCen));
    // Catalogues marked "!" in the catalogue list have no prices.
    EXPECT_FALSE(CenaWKolumnie("A001-01-01-01-00", kKolumnaScalona, bezCen));
    EXPECT_FALSE(CenaWKolumnie("  W1-01-01-01-00", kKolumnaZwykla, bezCen));
    // A whole catalogue is excluded, its headings too; a heading of a priced one is not.
    EXPECT_TRUE(KatalogWykluczony("  W1-01", kKolumnaZwykla, bezCen));
    // A002 is not on the list; being of the other column's kind is enough to exclude it here.
    EXPECT_TRUE(KatalogWykluczony("A002", kKolumnaZwykla, bezCen));
    // CenaWKolumnie refuses a heading too, so its false does not by itself mean that the catalogue
    // is excluded.
    EXPECT_FALSE(KatalogWykluczony("0202-01", kKolumnaZwykla, bezCen));
    EXPECT_FALSE(KatalogWykluczony("A002-01-01-01-00", kKolumnaScalona, bezCen));
}

TEST(CenCennikRob, PriceInTheShownUnit) {
    // A norm per 100 m2 shows a hundredth of its price per m2; its own unit shows it as stored.
    EXPECT_EQ(CenaWJednostce("500,00", 500, "055", "050"), "5,00");
    EXPECT_EQ(CenaWJednostce("500,00", 500, "055", "055"), "500,00");
    // The price comes back unconverted, with a question mark added to the text.
    EXPECT_EQ(CenaWJednostce("12,00", 12, "999", "050"), "12,00?");
}

TEST(CenCennikRob, BaseTextsReadBack) {
    // The bases are bits: R 1, M 2, T 4, S 8, Ko 16, with K read as Ko, so "od R+S+K" is 1 + 8 +
    // 16 = 25. A repeated letter sets its bit once ("RRR" is 1, not 3), and a text naming no base
    // gives 0.
    const std::pair<std::string, long long> przypadki[] = {{"od R+S", 9},    {"od R+S+Ko", 25},    {"od R+M+T+S", 15},
                                                           {"od R+S+K", 25}, {"od całości"_cp, 0}, {"", 0},
                                                           {"RRR", 1}};
    for (const auto& [t, n] : przypadki) EXPECT_EQ(OdCzegoZTekstu(t), n) << t;
    EXPECT_EQ(TekstOdCzego(9, 15), "od R+S");
    // The second number masks the first: 25 & 15 = 9, so Ko drops out of the text. With 31 below,
    // Ko stays.
    EXPECT_EQ(TekstOdCzego(25, 15), "od R+S");
    EXPECT_EQ(TekstOdCzego(27, 31), "od R+M+S+Ko");
}

TEST(CenCennikRob, BlockEntries) {
    const TGrupaRO ro{0.1L, 0.2L, 0.5L, 30};
    const TGrupaNA na{8, 65, 12, 9 | 16, 25 | 32};
    TWpisBloku t;
    LiczWpisBloku(t, 'T', ro, na);
    // The three rates are applied one on another, not summed: 30 * 1.1 = 33, * 1.2 = 39.6, * 1.5 =
    // 59.4. Compared with a tolerance because these fractions have no exact binary form.
    EXPECT_NEAR(static_cast<double>(t.Stawka), 1.1 * 30 * 1.2 * 1.5, 1e-9);
    EXPECT_EQ(t.Kz, 8);
    EXPECT_EQ(t.Ko, 65);
    EXPECT_EQ(t.Z, 12);
    // The group holds 9 | 16 = 25, and clearing 16 leaves 9.
    EXPECT_EQ(t.OdKo, 9);  // Ko's own bit goes
    // The group holds 25 | 32 = 57. Clearing 32 leaves 25, so Ko's bit 16 stays in the base of Z.
    EXPECT_EQ(t.OdZ, 25);  // Z's own bit goes
    // The investor's bases are fixed whatever the group says.
    TWpisBloku i;
    LiczWpisBloku(i, 'I', ro, na);
    EXPECT_EQ(i.OdKo, 9);
    // 27 is R+M+S+Ko. The group's own value would have come out as 25, so this check, unlike the
    // one for OdKo, tells the fixed base from the group's.
    EXPECT_EQ(i.OdZ, 27);
    // A missing group gives zeros.
    TWpisBloku brak;
    // Set beforehand to show that a missing group overwrites old values with zeros instead of
    // leaving them.
    brak.Ko = 5;
    LiczWpisBloku(brak, 'T', std::nullopt, std::nullopt);
    EXPECT_EQ(brak.Stawka, 0);
    EXPECT_EQ(brak.Ko, 0);
    EXPECT_EQ(brak.OdZ, 0);
    TBufor b;
    b.Wpis("T01").Stawka = 3;
    // The second call returns the entry made by the first, so the rate set there survives and the
    // count stays 1.
    b.Wpis("T01").Kz = 1;
    EXPECT_EQ(b.Count(), 1);
    // Znajdz gives null for a key without an entry, so the test must stop here before the pointer
    // is used.
    ASSERT_NE(b.Znajdz("T01"), nullptr);
    EXPECT_EQ(b.Znajdz("T01")->Stawka, 3);
    EXPECT_EQ(b.Znajdz("I01"), nullptr);
}

}  // namespace
}  // namespace lurax
