/*
 * Checks the table of units of measure and the functions that look up, convert, filter and list
 * its entries. The table is addressed by numbers starting at 1, while most functions take a
 * three-character code; NrJednostki turns a code into its number, or -1 when it is unknown.
 * Conversion and compatibility depend on which unit comes first, so several pairs are tried both
 * ways round. Each test builds its own data, so their order does not matter.
 */
#include "core/units/zbiorJednos.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <set>

using namespace lurax;

TEST(UnitsOfMeasure, TableIsConsistent) {
    std::set<std::string> kody;
    for (int i = 1; i <= kLiczbaJednostek; ++i) {
        const TJednostka& j = Jednostka(i);
        EXPECT_TRUE(kody.insert(j.Kod).second) << j.Kod;
        EXPECT_EQ(NrJednostki(j.Kod), i);
        EXPECT_LE(std::string(j.Nazwa).size(), 8u) << j.Kod;
        // Every base code names a unit of the same group.
        const int b = NrJednostki(j.Podstawa);
        // Must stop the test here: with b at -1 the next line would index outside the table.
        ASSERT_GT(b, 0) << j.Kod;
        EXPECT_EQ(Jednostka(b).Grupa, j.Grupa) << j.Kod;
    }
    EXPECT_EQ(Jednostka(1).Kod, std::string("020"));
    EXPECT_EQ(Jednostka(35).Kod, std::string("149"));
}

TEST(UnitsOfMeasure, LookupsOfKnownAndUnknownCodes) {
    EXPECT_EQ(NrJednostki("033"), 8);
    EXPECT_EQ(NrJednostki("999"), -1);
    // Exact comparison: no padding, no prefix or extension of a known code.
    for (const char* kod : {" 33", "33", "0330", "", "033 ", "0a3"}) EXPECT_EQ(NrJednostki(kod), -1) << kod;
    // The view is four characters long, so a comparison that stopped at the NUL would wrongly find
    // 033.
    EXPECT_EQ(NrJednostki(std::string_view("033\0", 4)), -1);
    EXPECT_TRUE(JednostkaNieznana("999"));
    EXPECT_EQ(NazwaJednostki("999"), "brak");
    EXPECT_EQ(NazwaJednostki("050"), "m\xB2");
    // An unknown code comes back unchanged, just as 034 does for being its own base, so the result
    // alone does not tell whether the unit exists.
    EXPECT_EQ(JednostkaPodstawowa("999"), "999");
    EXPECT_EQ(JednostkaPodstawowa("044"), "043");
    EXPECT_EQ(JednostkaPodstawowa("034"), "034");  // Mg is its own base although power 3
}

TEST(UnitsOfMeasure, ConversionsBothWays) {
    struct Case {
        const char* z;
        const char* na;
        // Turns the factor round, as a price per unit needs: 2500 kg are 2.5 Mg, but 2.5 per kg is
        // 2500 per Mg.
        bool odwrotnie;
        Extended ilosc, wynik;
    } cases[] = {
        {"033", "034", false, 2500.0L, 2.5L},                                     // kg -> Mg
        {"046", "040", false, 150.0L, 1.5L},                                      // cm -> m
        {"033", "034", true, 2.5L, 2500.0L},                                      // a price per kg -> per Mg
        {"021", "020", false, 5.0L, 50.0L},                                       // 10 szt -> szt
        {"021", "020", true, 50.0L, 5.0L},    {"044", "046", false, 1.0L, 1e7L},  // 100 km in cm
        {"149", "033", false, 7.0L, 7.0L},  // special unit first: allowed, powers 0
        {"020", "099", false, 3.0L, 3.0L},  // count -> general unit
        {"099", "020", false, 3.0L, 3.0L},    {"053", "053", true, 4.25L, 4.25L},  // the same unit: unchanged
    };
    // EXPECT_EQ has no tolerance here, so the arithmetic must give exactly these long double
    // values; multiplying by a rounded 0.001 instead of dividing by 1000 could miss one.
    for (const auto& c : cases)
        EXPECT_EQ(PrzeliczJednostke(c.z, c.na, c.odwrotnie, c.ilosc), c.wynik) << c.z << "->" << c.na;
}

TEST(UnitsOfMeasure, RefusedConversions) {
    auto blad = [](const char* z, const char* na) -> std::string {
        try {
            PrzeliczJednostke(z, na, false, 1.0L);
        } catch (const EJednosError& e) {
            return e.Message();
        }
        return "no error";
    };
    EXPECT_EQ(blad("033", "040"), "Niezgodność jednostek:\r \"033: kg\" -> \"040: metr\""_cp);
    // The special case looks at the first unit only.
    EXPECT_EQ(blad("033", "149"), "Niezgodność jednostek:\r \"033: kg\" -> \"149: r-godz\""_cp);
    EXPECT_EQ(blad("040", "099"), "Niezgodność jednostek:\r \"040: metr\" -> \"099: jednos\""_cp);
    // Exponent bytes are shown as digits.
    EXPECT_EQ(blad("050", "060"), "Niezgodność jednostek:\r \"050: m2\" -> \"060: m3\""_cp);
    // The first unit is looked up first, so with both unknown, as in the last call, the message
    // names 777.
    EXPECT_EQ(blad("777", "040"), "Brak jednostki miary: \"777\"");
    EXPECT_EQ(blad("040", "888"), "Brak jednostki miary: \"888\"");
    EXPECT_EQ(blad("777", "888"), "Brak jednostki miary: \"777\"");
}

TEST(UnitsOfMeasure, Compatibility) {
    EXPECT_TRUE(ZgodneJednostki(NrJednostki("020"), NrJednostki("099")));
    EXPECT_TRUE(ZgodneJednostki(NrJednostki("148"), NrJednostki("060")));
    // The pair above turned round fails: 148 passes as the first unit but not as the second.
    EXPECT_FALSE(ZgodneJednostki(NrJednostki("060"), NrJednostki("148")));
    EXPECT_FALSE(ZgodneJednostki(NrJednostki("070"), NrJednostki("040")));  // mp is a group of its own
    EXPECT_TRUE(ZgodneJednostki(NrJednostki("150"), NrJednostki("050")));
}

TEST(UnitsOfMeasure, Filters) {
    struct Case {
        // An empty filter accepts every known code, "R" takes 149 and the counts 020 and 099, and
        // a single digit is compared with the first character. A full code behaves like the first
        // unit of a compatibility check, so 149 lets 060 through.
        const char* filtr;
        const char* kod;
        bool pasuje;
    } cases[] =
        {
            {"R", "149", true},   {"R", "020", true},    {"R", "099", true},   {"R", "148", false},
            {"", "060", true},    {"", "999", false},    {"1", "150", true},   {"1", "050", false},
            {"1", "199", false},  // first character fits, but the code is unknown
            {"033", "034", true}, {"033", "040", false}, {"020", "099", true}, {"999", "020", false},
            {"149", "060", true},
        };
    for (const auto& c : cases)
        EXPECT_EQ(JednostkaPasuje(c.filtr, c.kod), c.pasuje) << '"' << c.filtr << "\" " << c.kod;
}

TEST(UnitsOfMeasure, ExponentDigitsForMessages) {
    EXPECT_EQ(PotegiNaCyfry("m\xB2"), "m2");
    // The expected literal is split because a hex escape takes in every hex digit after it:
    // unsplit, \xB2 followed by 3 would be read as one escape.
    EXPECT_EQ(PotegiNaCyfry("\xB2\xB2\xB3\xB3"),
              "2\xB2"
              "3\xB3");  // only the first of each
}

TEST(UnitsOfMeasure, UnitsFromExchangeNames) {
    struct Case {
        // Case is ignored and the exponent may be a digit or \xB2, but the name must match as a
        // whole: "szt." and "metry" give an empty code, not an error.
        const char* nazwa;
        const char* kod;
    } cases[] = {
        {"m", "040"},      {"kpl", "090"}, {"Kg", "033"},     {"szt", "020"},   {"szt.", ""},
        {"10szt", "021"},  {"m2", "050"},  {"M3", "060"},     {"m\xB2", "050"}, {"100 M2", "055"},
        {"1000m3", "061"}, {"ha", "052"},  {"r-godz", "149"}, {"", ""},         {"metry", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(JednostkaZNazwy(c.nazwa), c.kod) << c.nazwa;
}

TEST(UnitsOfMeasure, ChooserLists) {
    // The stale entry shows that ListaJednostek replaces what the list held instead of appending
    // to it.
    std::vector<TPozycjaJednostki> lista{{"stare", true}};
    ListaJednostek(lista, "R");
    EXPECT_EQ(lista,
              (std::vector<TPozycjaJednostki>{{"020 - szt", false}, {"099 - jednos", false}, {"149 - r-godz", true}}));
    ListaJednostek(lista, "034");  // mass units, sorted by code
    EXPECT_EQ(lista, (std::vector<TPozycjaJednostki>{
                         {"032 - 10 kg", false}, {"033 - kg", true}, {"034 - Mg", true}, {"039 - 100 kg", false}}));
    ListaJednostek(lista, "");
    EXPECT_EQ(lista.size(), 35u);
    EXPECT_EQ(lista[30].Tekst, "099 - jednos");  // table position 33 sorts among the 0xx codes
    EXPECT_EQ(lista[31].Tekst, "148 - m-godz");
    ListaJednostek(lista, "xyz");
    EXPECT_TRUE(lista.empty());
}
