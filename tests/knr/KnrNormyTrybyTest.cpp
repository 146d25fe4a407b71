// The level rules of the norms window: the level a typed symbol opens, the moves between
// levels, the row patterns of the level lists and their order, and the choice key.
#include "knr/uKnrNormyTryby.h"

#include "catalogs/zbNorm.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using N = TZbNorm;

TEST(KnrNormyTryby, TypedAndFoundSymbolsChooseTheLevel) {
    struct Case {
        const char* typed;  // as the user typed it
        const char* found;  // the nearest existing symbol the search gave
        bool warianty;
        bool otworz;
        int mode;
        bool exact;
    };
    const Case cases[] = {
        // Nothing of the catalogue matches: the catalogue list.
        {"0299", "0202-01-03-01-00", false, true, N::kKatalogi, false},
        // A catalogue alone opens its chapters, a chapter its tables.
        {"0202", "0202-01-03-01-00", false, true, N::kRozdzialy, false},
        {"0202-03", "0202-02-01-01-00", false, true, N::kRozdzialy, false},
        {"0202-01", "0202-01-03-01-00", false, true, N::kTablice, false},
        {"0202-01", "0202-01-03-01-00", true, true, N::kWariantyTablic, false},
        // A table: without variants its norms' list of tables, with them its columns (the
        // column is tested before the column variant).
        {"0202-01-03", "0202-01-03-01-00", false, true, N::kTablice, false},
        {"0202-01-03", "0202-01-03-01-00", true, true, N::kKolumny, false},
        {"0202-01-04-02-2", "0202-01-04-01-10", true, true, N::kKolumny, false},
        // A column: the norms of the table, or with variants the variants of that column.
        {"0202-01-03-05-00", "0202-01-03-03-00", false, true, N::kNormyWariantu, false},
        {"0202-01-04-01-15", "0202-01-04-01-10", true, true, N::kKolumna, false},
        // A whole symbol found exactly: the inputs, or the norms list when not asked to open.
        {"0202-01-03-01-00", "0202-01-03-01-00 ", false, true, N::kNormy, true},
        {"0202-01-03-01-00", "0202-01-03-01-00 ", false, false, N::kNormyWariantu, true},
        {"0202-01-03-01-00", "0202-01-03-01-00 ", true, false, N::kNormy, true},
        // A column typed without its variants is the column's norm, not its table.
        {"0202-01-03-02", "0202-01-03-02-00", false, true, N::kNormy, true},
        {"0202-01-03-02", "0202-01-03-02-00", false, false, N::kNormyWariantu, true},
        // Only the plus differs: the found norm's inputs, not an exact hit.
        {"0202-01-03-01-00", "0202-01-03-01-00+", false, false, N::kNormy, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.warianty ? " with variants" : ""));
        bool exact = true;
        const std::string typed = SymbolDoSzukania(c.typed, c.warianty);
        EXPECT_EQ(TrybDlaSymbolu(typed, c.found, c.warianty, c.otworz, exact), c.mode);
        EXPECT_EQ(exact, c.exact);
    }
}

TEST(KnrNormyTryby, OnlyAWholeOwnSymbolNotFoundIsANewNorm) {
    const struct {
        const char* typed;
        const char* found;
        bool nowa;
    } cases[] = {
        {"0202-01-03-09-00+", "0202-01-03-03-00 ", true},
        {"0202-01-03-01-00+", "0202-01-03-01-00 ", true},   // the maker's norm of that symbol
        {"0202-01-03-01-00+", "0202-01-03-01-00+", false},  // found: the own norm itself
        {"0202-01-03-09-00 ", "0202-01-03-03-00 ", false},  // the maker's symbols are not made here
        {"0202-01-03-  -   ", "0202-01-03-03-00 ", false},  // no column
        {"0202-01-  -09-00+", "0202-01-03-03-00 ", false},  // no table
    };
    for (const auto& c : cases) EXPECT_EQ(NowaNormaWlasna(c.typed, c.found), c.nowa) << c.typed << " / " << c.found;
}

TEST(KnrNormyTryby, ShortSymbolsAreNormalisedAndGetTableVariantZero) {
    EXPECT_EQ(SymbolDoSzukania("0202", false), "0202-  -  -  -   ");
    EXPECT_EQ(SymbolDoSzukania("020201", false), "0202-01-  -  -   ");
    EXPECT_EQ(SymbolDoSzukania("0202-01-03", true), "0202-01-03-  -0  ");
    EXPECT_EQ(SymbolDoSzukania("0202-01-03-01-2", true), "0202-01-03-01-2  ");
    EXPECT_EQ(SymbolDoSzukania("0202-01-03-01-00+", true), "0202-01-03-01-00+");
}

TEST(KnrNormyTryby, MovesDownUpAndByTab) {
    struct Case {
        int mode;
        bool warianty;
        int down, up;
    };
    const Case cases[] = {
        {N::kKatalogi, false, N::kRozdzialy, N::kKatalogi},      {N::kRozdzialy, false, N::kTablice, N::kKatalogi},
        {N::kRozdzialy, true, N::kWariantyTablic, N::kKatalogi}, {N::kTablice, false, N::kNormyWariantu, N::kRozdzialy},
        {N::kWariantyTablic, true, N::kKolumny, N::kRozdzialy},  {N::kNormyWariantu, false, N::kNormy, N::kTablice},
        {N::kKolumny, true, N::kKolumna, N::kWariantyTablic},    {N::kKolumna, true, N::kNormy, N::kKolumny},
        {N::kNormy, false, N::kRozdzialy, N::kNormyWariantu},    {N::kNormy, true, N::kRozdzialy, N::kKolumna},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(TrybWejdz(c.mode, c.warianty), c.down);
        EXPECT_EQ(TrybWstecz(c.mode, c.warianty), c.up);
        // Every level the moves reach sits on the tab that shows it.
        EXPECT_EQ(TrybZakladki(ZakladkaTrybu(c.mode, c.warianty), c.warianty), c.mode);
    }
    EXPECT_EQ(TrybZakladki(4, false), N::kNormy);
    EXPECT_EQ(TrybZakladki(4, true), N::kKolumna);
    EXPECT_EQ(TrybZakladki(5, true), N::kNormy);
    // Variants switched off on the tab "Warianty" (moved to "Kolumny"): both variants become 0.
    EXPECT_EQ(ParametrBezWariantow("0202-01-04-01-21", 3), "0202-01-04-01-01");
    EXPECT_EQ(ParametrBezWariantow("0202-01-04-01-21", 4), "0202-01-04-01-00");
    EXPECT_EQ(ParametrBezWariantow("0202-01-04", 2), "0202-01-04");
}

TEST(KnrNormyTryby, RowsAreCutToTheirLevelsPattern) {
    const std::string s = "0202-01-04-01-21";
    EXPECT_EQ(WzorWiersza(s, N::kKatalogi), "0202");
    EXPECT_EQ(WzorWiersza(s, N::kRozdzialy), "0202-01");
    EXPECT_EQ(WzorWiersza(s, N::kTablice), "0202-01-04-..-2.");
    EXPECT_EQ(WzorWiersza(s, N::kWariantyTablic), "0202-01-04-..-..");
    EXPECT_EQ(WzorWiersza(s, N::kKolumny), "0202-01-04-01-..");
    // A norm's row is the whole symbol: an own norm's "+" stays, so going up from it selects
    // its own row and not the catalogue's norm of the same number.
    for (int m : {N::kNormyWariantu, N::kKolumna, N::kNormy}) {
        EXPECT_EQ(WzorWiersza(s + "+", m), s + "+");
        EXPECT_EQ(WzorWiersza(s + " ", m), s);
    }
    EXPECT_TRUE(WierszPasuje(s + "+", WzorWiersza(s + "+", N::kNormy)));
    EXPECT_FALSE(WierszPasuje(s, WzorWiersza(s + "+", N::kNormy)));
    EXPECT_FALSE(WierszPasuje(s + "+", WzorWiersza(s + " ", N::kNormy)));
    // Table rows without a table variant stand for the table whatever its variant.
    EXPECT_TRUE(WierszPasuje("0202-01-04-..-.", "0202-01-04-..-2."));
    EXPECT_TRUE(WierszPasuje("0202-01-04-..-2.", "0202-01-04-..-2."));
    EXPECT_FALSE(WierszPasuje("0202-01-04-..-1.", "0202-01-04-..-2."));
    EXPECT_FALSE(WierszPasuje("0202-01-05-..-.", "0202-01-04-..-2."));
    EXPECT_FALSE(WierszPasuje("0202-01", "0202-01-04-..-2."));
    EXPECT_TRUE(WierszPasuje(" 201", " 201"));
}

TEST(KnrNormyTryby, CatalogueRowsKeepTheCatalogueListOrderWithHeadings) {
    // Rows arrive in the data set's order; headings (" ") carry the index of their heading
    // in the catalogue list, catalogues their own index.
    std::vector<TWierszListy> rows;
    auto wstaw = [&](int key, const std::string& symbol) {
        rows.insert(rows.begin() + MiejsceWiersza(rows, key, symbol), {key, symbol});
    };
    wstaw(7, "W1");
    wstaw(5, " ");
    wstaw(4, "A001");
    wstaw(3, " ");
    wstaw(1, "0201");
    wstaw(0, " ");
    wstaw(2, "0202");
    wstaw(9, " 201");
    wstaw(8, " ");
    std::vector<std::string> order;
    for (const TWierszListy& r : rows) order.push_back(r.Symbol);
    EXPECT_EQ(order, (std::vector<std::string>{" ", "0201", "0202", " ", "A001", " ", "W1", " ", " 201"}));
    // Other levels append in arrival order.
    EXPECT_EQ(MiejsceWiersza(rows, -2, "0000"), static_cast<int>(rows.size()));
}

TEST(KnrNormyTryby, ChoiceKeyOnlyAtNormLevels) {
    TStanNorm s;
    s.Gotowe = true;
    s.Lista = true;
    for (int mode = N::kKatalogi; mode <= N::kNormy; ++mode) {
        s.Tryb = mode;
        s.PrzerzutNaKazdymPoziomie = false;
        const bool normy = mode == N::kNormyWariantu || mode == N::kKolumna || mode == N::kNormy;
        EXPECT_EQ(PrzyciskiNorm(s).Przerzut, normy) << mode;
        s.PrzerzutNaKazdymPoziomie = true;
        EXPECT_TRUE(PrzyciskiNorm(s).Przerzut) << mode;
    }
    // Not ready, or the focus outside both grids: no choice.
    s.Gotowe = false;
    EXPECT_FALSE(PrzyciskiNorm(s).Przerzut);
    s.Gotowe = true;
    s.Lista = false;
    s.Symbol = true;
    EXPECT_FALSE(PrzyciskiNorm(s).Przerzut);
    EXPECT_TRUE(PrzyciskiNorm(s).Wybor);
    // Inputs of a catalogue norm are corrected only in the service mode.
    s.Symbol = false;
    s.Naklady = true;
    EXPECT_FALSE(PrzyciskiNorm(s).PoprawDodaj);
    s.Serwis = true;
    EXPECT_TRUE(PrzyciskiNorm(s).PoprawDodaj);
}

TEST(KnrNormyTryby, RangeChooserLines) {
    const auto w = WierszeZakresu("0202", false);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[0], "0202-..");
    EXPECT_EQ(WierszeZakresu("0202-01", true)[0], "0202-01-..-..-..");
    EXPECT_EQ(WierszeZakresu("0202-01", true).size(), 6u);
}

}  // namespace
}  // namespace lurax
