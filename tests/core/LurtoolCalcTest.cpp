// lurtool's calc, round and slownie seen from outside: arguments in, UTF-8 text and exit code out.
#include "support/RunTool.h"

#include <gtest/gtest.h>

using lurax::testing::RunLurtool;

// Both comma and dot are accepted as the decimal sign. One operator left at the end of a formula
// is dropped, so "2*3+" gives 6; with two, the one that remains makes the formula fail and is
// shown in the message.
TEST(Lurtool, CalcRoundAndWords) {
    const struct {
        std::vector<std::string> args;
        const char* out;  // stdout on success, stderr on failure
        int code;
    } cases[] = {
        {{"calc", "(2+3)*1,5"}, "7,5\n", 0},
        {{"calc", "2*3+"}, "6\n", 0},
        {{"calc", "2*3++"}, "Błąd we wzorze: \"2*3+\"\n", 1},
        {{"calc", "1/0"}, "Floating point division by zero\n", 1},
        {{"calc", "1/3"}, "0,3333333333\n", 0},
        {{"round", "1,005", "0.01"}, "1,01\n", 0},
        {{"round", "-2.5", "1"}, "-3\n", 0},
        {{"round", "12x", "1"}, "'12x' is not a valid floating point value\n", 1},
        {{"slownie", "1234,5"}, "jeden tysiąc dwieście trzydzieści cztery 50/100\n", 0},
        {{"slownie", "-101000.07"}, "minus sto jeden tysięcy 07/100\n", 0},
    };
    for (const auto& c : cases) {
        const auto r = RunLurtool(c.args);
        // Only one stream is compared, chosen by the expected exit code.
        EXPECT_EQ(c.code == 0 ? r.out : r.err, c.out) << c.args[1];
        EXPECT_EQ(r.exitCode, c.code) << c.args[1];
    }
}

// Empty text and a lone minus are errors, not zero. 3000000000 is a well-formed number but its
// whole part exceeds 2147483647.
TEST(Lurtool, BadAmountsFailWithTheConversionMessage) {
    for (const char* bad : {"12x", "1,2,3", "", "-", "3000000000"}) {
        const auto r = RunLurtool({"slownie", bad});
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_NE(r.err.find("is not a valid"), std::string::npos) << r.err;
    }
}
