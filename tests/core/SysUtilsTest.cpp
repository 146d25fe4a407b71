/*
 * Pins down which texts the integer and float conversions accept and which they refuse. The 32-bit
 * and float conversions are tried in two forms: the Try form returns false and leaves its output
 * variable untouched, while the plain form throws EConvertError with a message that quotes the
 * input. Tables drive most cases, and the text of a row is streamed so that a failure names it.
 * The locale test changes process-wide state and puts it back.
 */
#include "core/SysUtils.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

using namespace lurax;

TEST(StrToInt, DecimalAndHexadecimal) {
    // Hexadecimal digits fill the 32 bits as a raw pattern, so $FFFFFFFF gives -1, while a decimal
    // number must lie within the signed range. Leading blanks are accepted.
    const std::pair<const char*, std::int32_t> ok[] = {
        {"0", 0},
        {"42", 42},
        {"  -42", -42},
        {"+7", 7},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"-$10", -16},
        {"$7FFFFFFF", INT32_MAX},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : ok) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(StrToInt, RefusesEverythingElseWithThePlatformMessage) {
    // A trailing blank is refused although leading ones pass. 2147483648 is one above INT32_MAX,
    // and $100000000 needs a 33rd bit.
    const char* bad[] = {"",    " ",  "-",   "$",   "12 ",        "1.5",         "1e3",        "0x10",
                         "--1", "$G", "1,0", "+ 1", "2147483648", "-2147483649", "$100000000", "99999999999999999999"};
    for (const char* text : bad) {
        std::int32_t v = 123;
        EXPECT_FALSE(TryStrToInt(text, v)) << text;
        EXPECT_EQ(v, 123) << "a failed conversion leaves the variable alone";
    }
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
}

TEST(StrToInt64, FullRange) {
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    // Sixteen hexadecimal digits fill 64 bits, so this seventeen-digit value no longer fits.
    EXPECT_THROW(StrToInt64("$10000000000000000"), EConvertError);
}

TEST(StrToFloat, DecimalCommaAndExponent) {
    // Blanks pass on both sides here, unlike for integers, and digits may be missing on one side
    // of the comma.
    const std::pair<const char*, Extended> ok[] = {
        {"2,5", 2.5L},     {" -2,5 ", -2.5L},  {"+3", 3.0L},     {",5", 0.5L},  {"5,", 5.0L},
        {"1E3", 1000.0L},  {"1,5e-2", 0.015L}, {"2E+2", 200.0L}, {"0,1", 0.1L}, {"1234567,891", 1234567.891L},
        {"1e-5000", 0.0L},  // below the range: zero, not an error
    };
    for (const auto& [text, value] : ok) EXPECT_EQ(StrToFloat(text), value) << text;
    // Exact to the last bit of the extended type: the nearest value, as the compiler's.
    EXPECT_EQ(StrToFloat("0,30000000000000000001"), 0.30000000000000000001L);
}

TEST(StrToFloat, RefusesOtherFormsWithThePlatformMessage) {
    const char* bad[] = {"",      " ",   "2.5", ",",     "1,2,3",  "1E",  "1e+", "E5",
                         "1 000", "inf", "nan", "0x1p3", "1e5000", "--1", "1,5x"};
    for (const char* text : bad) {
        Extended v = 7;
        EXPECT_FALSE(TryStrToFloat(text, v)) << text;
        EXPECT_EQ(v, 7);
    }
    try {
        StrToFloat("2.5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'2.5' is not a valid floating point value");
    }
}

TEST(StrToFloat, IndependentOfTheProcessLocale) {
    // A desktop application object sets the user's locale; one with a decimal comma must not
    // change what the conversion accepts. Runs where such a locale is installed.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool tried = false;
    for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        // setlocale returns null and changes nothing when the locale is not installed.
        if (!std::setlocale(LC_ALL, name)) continue;
        tried = true;
        EXPECT_EQ(StrToFloat("2,5"), 2.5L) << name;
        Extended v = 0;
        EXPECT_TRUE(TextToFloat("2.5", v, '.')) << name;
        EXPECT_EQ(v, 2.5L);
    }
    // Restored before the skip, because GTEST_SKIP returns from the test at once.
    std::setlocale(LC_ALL, saved.c_str());
    if (!tried) GTEST_SKIP() << "no locale with a decimal comma installed";
}
