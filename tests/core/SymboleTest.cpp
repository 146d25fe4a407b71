/*
 * Checks how estimate and norm symbols are validated, split with dashes, turned into keys and
 * matched against patterns. The part lengths of estimate symbols are global, set through
 * SetSymbKos, while the norm symbol functions are tested with one fixed layout.
 */
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// Resets before and after each test, because SetSymbKos changes global lengths that would
// otherwise reach the next one.
class Symbole : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

// With lengths 3 and 2 the first three characters may be letters or digits, the next two must be
// digits, and of the last three only the final one may be a letter. The total is always eight, so
// "ABCD1234" fits only after the first part grows to 4.
TEST_F(Symbole, EstimateSymbolIsCheckedByItsParts) {
    const std::pair<const char*, bool> cases[] = {
        {"ABC12345", true},  {"AB112345", true},  {"ABC1234X", true}, {"abc1234x", true},
        {"12345678", true},  {"ABC1D345", false}, {"ABC1234", false}, {"ABC123456", false},
        {"ABCD1234", false}, {"ABC-1234", false}, {"", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(SymbKosPoprawny(text), ok) << text;
    SetSymbKos(4, 2);
    EXPECT_TRUE(SymbKosPoprawny("ABCD1234"));
    EXPECT_FALSE(SymbKosPoprawny("ABCD1E34"));
}

TEST_F(Symbole, MaskFollowsThePartLengths) {
    EXPECT_EQ(SymbKosMaska(), ">aaa-99-99a");
    SetSymbKos(4, 2);
    EXPECT_EQ(SymbKosMaska(), ">aaaa-99-9a");
    EXPECT_EQ(MaskaSymbolu(), SymbKosMaska());
}

// A dash is added only when something follows it: "ABC" stays bare, "ABC1" gets one.
TEST_F(Symbole, EstimateSymbolDashesComeAndGo) {
    const std::pair<const char*, const char*> cases[] = {
        {"ABC12345", "ABC-12-345"}, {"ABC123", "ABC-12-3"}, {"ABC12", "ABC-12"},
        {"ABC1", "ABC-1"},          {"ABC", "ABC"},         {"", ""},
    };
    for (const auto& [plain, dashed] : cases) EXPECT_EQ(SymbKosZKreskami(plain), dashed) << plain;
    EXPECT_EQ(SymbKosBezKresek("ABC-12-345"), "ABC12345");
    EXPECT_EQ(SymbKosBezKresek("ABC-12"), "ABC12");
    EXPECT_EQ(SymbKosBezKresek("AB"), "AB");
    SetSymbKos(2, 3);
    EXPECT_EQ(SymbKosZKreskami("AB123456"), "AB-123-456");
    EXPECT_EQ(SymbKosBezKresek("AB-123-456"), "AB123456");
}

TEST_F(Symbole, NormSymbolDashesComeAndGo) {
    const std::string dashed = SymbNormyZKreskami("KATARRTTKKwvp");
    EXPECT_EQ(dashed, "KATA-RR-TT-KK-wvp");
    ASSERT_EQ(dashed.size(), 17u);
    // Positions count from 1, hence the -1 for the index.
    for (size_t pos : {5u, 8u, 11u, 14u}) EXPECT_EQ(dashed[pos - 1], '-') << pos;
    EXPECT_EQ(SymbNormyBezKresek(dashed), "KATARRTTKKwvp");
    EXPECT_EQ(SymbNormyZKreskami("KATARRTT"), "KATA-RR-TT");
    EXPECT_EQ(SymbNormyZKreskami("KATAR"), "KATA-R");
    EXPECT_EQ(SymbNormyZKreskami("KATA"), "KATA");
    EXPECT_EQ(SymbNormyBezKresek("KATA-RR"), "KATARR");
}

// The eleventh character moves in front of the two-character column, and 0 stands in when it is
// missing. An incomplete column is dropped, so "KATARRTTK" ends after eight characters.
TEST_F(Symbole, NormKeyPutsTheVariantBeforeTheColumn) {
    const std::pair<const char*, const char*> cases[] = {
        {"KATARRTTKKw", "KATARRTTwKK"},     {"KATARRTTKK", "KATARRTT0KK"}, {"KATARRTTK", "KATARRTT"},
        {"KATARRTTKKwvp", "KATARRTTwKKvp"}, {"KATARRTTK    ", "KATARRTT"}, {"KATA", "KATA"},
    };
    for (const auto& [symbol, key] : cases) EXPECT_EQ(SymbNormyNaKlucz(symbol), key) << symbol;
}

// Once the variant after the last dash is given, a blank column becomes two dots and the place
// after the variant one dot. With no variant, or with all three last characters filled, the text
// stays unchanged.
TEST_F(Symbole, SearchPatternGetsDots) {
    EXPECT_EQ(SymbNormyKropki("KATA-RR-TT-KK-w"), "KATA-RR-TT-KK-w.");
    EXPECT_EQ(SymbNormyKropki("KATA-RR-TT-  -1  "), "KATA-RR-TT-..-1. ");
    EXPECT_EQ(SymbNormyKropki("KATA-RR-TT-  -   "), "KATA-RR-TT-  -   ");
    EXPECT_EQ(SymbNormyKropki("KATA-RR-TT-KK-wvp"), "KATA-RR-TT-KK-wvp");
    EXPECT_EQ(SymbNormyKropki("KATA-RR"), "KATA-RR");
}

// A shorter pattern matches each symbol it begins, so the empty one matches too.
TEST_F(Symbole, SymbolMatchesAPatternByItsKey) {
    const std::pair<const char*, bool> cases[] = {
        {"KATA-RR", true},  {"KATA-RR-TT-KK-w", true},  {"KATA-RR-TT-KK-wvp", true}, {"", true},
        {"KATA-RX", false}, {"KATA-RR-TT-KK-x", false}, {"KATA-RR-TT-KX", false},
    };
    for (const auto& [pattern, match] : cases)
        EXPECT_EQ(SymbNormyPasuje("KATA-RR-TT-KK-wvp", pattern), match) << pattern;
}

}  // namespace
