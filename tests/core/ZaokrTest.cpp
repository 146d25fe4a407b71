/*
 * Checks rounding to a multiple of a step, first on hand-picked cases and then bit for bit against
 * a plain model of the rule over a large set of values. The variants for singles, decimal places,
 * amounts and significant digits follow, then digit counting, tolerant comparison and text
 * conversion. ZaokraglijDo and its in-place relatives overwrite their argument, so the tests work
 * on a copy and keep the input for the failure text. The bit comparison relies on Extended being
 * the 80-bit format.
 */
#include "core/ext_Zaokr.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace lurax;

namespace {

// The expected result as a count of steps: the rounded value is exactly that count times the
// step, computed in extended precision.
struct StepCase {
    Extended x;
    Extended step;
    Extended steps;
};

}  // namespace

TEST(ZaokraglijDo, HalfAwayFromZeroWithMarginOfOneMillionthOfAStep) {
    // At step 1, 2.4999995 is 5e-7 short of the half, inside the margin, and goes up to 3;
    // 2.499998 is 2e-6 short and stays at 2. With step 0.01, 1.005 is 100.5 steps and becomes 101,
    // while 1.0049 is 100.49 steps and becomes 100.
    const StepCase cases[] = {
        {2.5L, 1.0L, 3},
        {-2.5L, 1.0L, -3},
        {2.4999995L, 1.0L, 3},
        {2.499998L, 1.0L, 2},
        {-2.4999995L, 1.0L, -3},
        {-2.499998L, 1.0L, -2},
        {1.005L, 0.01L, 101},
        {0.125L, 0.01L, 13},
        {-1.005L, 0.01L, -101},
        {1.0049L, 0.01L, 100},
        {2.0L, 1.0L, 2},
        {-2.0000001L, 1.0L, -2},
        {0.0L, 0.01L, 0},
        {1234.5L, 10.0L, 123},
        {1235.0L, 10.0L, 124},
        {1e15L + 0.5L, 1.0L, 1e15L + 1},
        // The margin is relative to the step: at step 100, 49.99995 is within 1e-6 of half.
        {49.99995L, 100.0L, 1},
        {49.9998L, 100.0L, 0},
    };
    for (const auto& c : cases) {
        Extended x = c.x;
        ZaokraglijDo(x, c.step);
        // The expected value is a product because a decimal literal such as 1.01L may differ from
        // 101 * 0.01L in the last bit.
        EXPECT_EQ(x, c.steps * c.step) << "x=" << static_cast<double>(c.x) << " step=" << static_cast<double>(c.step);
    }
}

TEST(ZaokraglijDo, NoNegativeZeroAndZeroStepLeavesValue) {
    Extended x = -0.4L;
    ZaokraglijDo(x, 1.0L);
    // Truncating -0.4 gives minus zero, which compares equal to zero, so only the sign bit can
    // reveal it.
    EXPECT_FALSE(std::signbit(x));
    x = 3.7L;
    ZaokraglijDo(x, 0.0L);
    EXPECT_EQ(x, 3.7L);
}

namespace {

// The rule exactly as it reads, truncating with the library: the routine must agree with it
// to the last bit, whatever way it truncates.
Extended WedlugRegulyZTrunc(Extended x, Extended step) {
    // A zero step means no rounding, and returning here also keeps the division below from
    // running.
    if (step == 0.0L) return x;
    const Extended q = x / step;
    Extended n = std::trunc(q);
    const Extended f = q - n;
    // For q = -2.4999995, n is -2 and f is -0.4999995; f + 0.5 is 5e-7, below the margin, so n
    // becomes -3. An infinite q makes f a NaN, both comparisons fail, and the infinity passes
    // through.
    if (f - 0.5L > -1e-6L) n += 1.0L;
    else if (f + 0.5L < 1e-6L) n -= 1.0L;
    // Adding positive zero turns a minus zero into plus zero and changes no other value.
    return n * step + 0.0L;
}

// Two NaNs count as the same whatever their payload. Everything else is compared as bytes, which
// tells minus zero from zero where == would not.
bool TeSameBity(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, 10) == 0;  // the 80 bits; the padding is not the value
}

}  // namespace

TEST(ZaokraglijDo, BitForBitTheRuleWithLibraryTruncation) {
    // Powers of ten below one have no exact binary form, while 0.5, 0.25 and the whole steps do,
    // so both exact and inexact quotients are covered.
    const Extended kroki[] = {1.0L,  0.1L,  0.01L,  0.001L, 0.0001L, 0.00001L, 0.000001L,
                              1e-9L, 10.0L, 100.0L, 1e6L,   0.5L,    0.25L};
    // The large entries sit at the edges of integer ranges: 2^62 + 0.5 lies in the last range
    // where a half can still be stored, and 2^63 - 1, 2^63 and 2^64 - 1 surround the limits of
    // 64-bit integers, where truncation through an integer would go wrong. The largest finite
    // value overflows to infinity when divided by a step below one, and both sides must agree
    // there too.
    std::vector<Extended> wartosci = {0.0L,
                                      -0.0L,
                                      0.5L,
                                      -0.5L,
                                      1.5L,
                                      -1.5L,
                                      0.4999995L,
                                      -0.4999995L,
                                      0.499999L,
                                      1.005L,
                                      -1.005L,
                                      0.125L,
                                      2.675L,
                                      1e15L + 0.5L,
                                      4611686018427387904.5L,
                                      9223372036854775807.0L,
                                      9223372036854775808.0L,
                                      -9223372036854775808.0L,
                                      18446744073709551615.0L,
                                      1e30L,
                                      -1e30L,
                                      std::numeric_limits<Extended>::denorm_min(),
                                      std::numeric_limits<Extended>::min(),
                                      std::numeric_limits<Extended>::max(),
                                      std::numeric_limits<Extended>::infinity(),
                                      -std::numeric_limits<Extended>::infinity(),
                                      std::numeric_limits<Extended>::quiet_NaN()};
    // Amounts as the calculation makes them: products of decimal quantities and prices at
    // every magnitude, and values a hair either side of half a step.
    std::mt19937_64 los(20261213);
    std::uniform_int_distribution<int> wykladnik(-12, 20);
    std::uniform_int_distribution<long long> cyfry(-99999999, 99999999);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes run from zero up to about 1e33, far beyond the point where an extended value
        // can still hold a fraction.
        const Extended x = cyfry(los) * std::pow(10.0L, wykladnik(los)) * (cyfry(los) / 1000.0L);
        wartosci.push_back(x);
        wartosci.push_back(std::nextafter(x, 0.0L));
        const Extended pol = std::trunc(x) + 0.5L;
        // The targets 1e40 and -1e40 lie beyond any generated value, so these two lines move up
        // and down respectively by one representable number.
        wartosci.push_back(std::nextafter(pol, 1e40L));
        wartosci.push_back(std::nextafter(pol, -1e40L));
        // At step 1 this is the edge of the margin itself, where the strict comparison decides.
        wartosci.push_back(pol - 1e-6L);
    }
    int rozne = 0;
    for (Extended krok : kroki) {
        for (Extended x : wartosci) {
            Extended y = x;
            ZaokraglijDo(y, krok);
            const Extended oczekiwana = WedlugRegulyZTrunc(x, krok);
            // The counter rises only on a mismatch, because && skips it otherwise. The first ten
            // are printed and the rest only counted, since the loops make about 1.3 million
            // comparisons.
            if (!TeSameBity(y, oczekiwana) && ++rozne <= 10)
                ADD_FAILURE() << std::hexfloat << "x=" << x << " step=" << krok << ": " << y << " != " << oczekiwana;
        }
    }
    EXPECT_EQ(rozne, 0);
}

TEST(ZaokraglijDo, SinglesAreWidenedBeforeRounding) {
    // 1.005f is 1.00499999523...: within the margin of half a cent once widened; 2.675f is
    // 2.67499995... and that is too far below half.
    Single s = 1.005f;
    // In steps, 1.005f is about 100.4999995, which is 5e-7 below the half and gives 101; 2.675f is
    // about 267.499995, which is 5e-6 below and gives 267.
    ZaokraglijDoSingle(s, 0.01L);
    EXPECT_EQ(s, static_cast<Single>(101 * 0.01L));
    s = 2.675f;
    ZaokraglijDoSingle(s, 0.01L);
    EXPECT_EQ(s, static_cast<Single>(267 * 0.01L));
    const Extended wide = ZaokraglonaDo(1.005f, 0.01L);
    EXPECT_EQ(wide, 101 * 0.01L);  // not narrowed to a single
    // Shows that the check above means something: the value has no exact single form, so narrowing
    // would have changed it.
    EXPECT_NE(wide, static_cast<Extended>(static_cast<Single>(wide)));
}

// Places below 0 act as 0 and places above 9 as 9: 1234.5 with -3 gives 1235, not 1000.
TEST(ZaokraglijDoMiejsc, PlacesFromTheTableAndClampedOutsideIt) {
    struct Case {
        Extended x;
        int n;
        Extended expected;
    } const cases[] = {
        {1234.5678L, 2, 1234.57L}, {1234.5L, 0, 1235.0L},  {1.23456789012L, 9, 1.234567890L},
        {0.33333L, 4, 0.3333L},    {1234.5L, -3, 1235.0L}, {1.23456789012L, 12, 1.234567890L},
    };
    for (const auto& c : cases) {
        Extended x = c.x;
        ZaokraglijDoMiejsc(x, c.n);
        // Rowne alone would accept an error of nearly a millionth, too coarse for nine places,
        // hence the tighter check after it.
        EXPECT_TRUE(Rowne(x, c.expected)) << c.n << ": " << static_cast<double>(x);
        // Exactly the multiple of the table's step, with no error beyond the last digit.
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(c.expected), 1e-12);
    }
}

TEST(ZaokraglijKwote, WholeUnitsOrHundredths) {
    Extended x = 1234.5L;
    // The flag picks the step: 1 when true, 0.01 when false.
    ZaokraglijKwote(x, true);
    EXPECT_EQ(x, 1235.0L);
    x = 1234.5L;
    ZaokraglijKwote(x, false);
    EXPECT_EQ(x, 123450 * 0.01L);
    x = 0.125L;
    ZaokraglijKwote(x, false);
    EXPECT_EQ(x, 13 * 0.01L);
}

TEST(ZaokraglijZnaczace, ThreeSignificantDigitsFromAThousand) {
    // The step follows from the digit count: 12345 has five digits, so the step is 100 and 123.45
    // steps become 123. Below a thousand the step stays 1, so 45.5 gives 46. The count stops at
    // nine, so 1234567890123 is rounded to a step of 1e6 and keeps more than three digits.
    const std::pair<Extended, Extended> cases[] = {
        {12345.0L, 12300.0L}, {1234.5L, 1230.0L},
        {999.6L, 1000.0L},    {45.5L, 46.0L},
        {0.0L, 0.0L},         {-12355.0L, -12400.0L},
        {9999.0L, 10000.0L},  {123456789.0L, 123000000.0L},
        {1e12L, 1e12L},       {1234567890123.0L, 1234568000000.0L},
    };
    for (const auto& [in, expected] : cases) {
        Extended x = in;
        ZaokraglijZnaczace(x);
        EXPECT_EQ(x, expected) << static_cast<double>(in);
    }
}

TEST(LiczbaCyfr, DigitsBeforeThePointCappedAtNine) {
    // The sign is ignored, zero has one digit, and nothing is rounded up first: 9.999999 still
    // counts as one digit.
    const std::pair<Extended, int> cases[] = {
        {0.0L, 1},    {-9.99L, 1},      {9.999999L, 1}, {10.0L, 2},        {99.5L, 2},
        {-100.0L, 3}, {99999999.0L, 8}, {1e8L, 9},      {123456789.0L, 9}, {1e12L, 9},
    };
    for (const auto& [x, digits] : cases) EXPECT_EQ(LiczbaCyfr(x), digits) << static_cast<double>(x);
}

TEST(Rowne, AbsoluteToleranceOfOneMillionth) {
    // The tolerance does not grow with the values: at 1e15 a difference of 1 still means unequal.
    const struct {
        Extended a, b;
        bool equal;
    } cases[] = {
        {1.0L, 1.0000009L, true},  {1.0L, 1.000002L, false},  {1.0000009L, 1.0L, true},  {-1.0L, -1.000002L, false},
        {0.0L, -0.0000005L, true}, {1e15L, 1e15L + 1, false}, {0.1L + 0.2L, 0.3L, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rowne(c.a, c.b), c.equal) << static_cast<double>(c.a) << " " << static_cast<double>(c.b);
        EXPECT_EQ(Rozne(c.a, c.b), !c.equal);
    }
}

TEST(SmallHelpers, MinMaxIncMul) {
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
    // The extremes would catch a comparison done by subtraction, which overflows here.
    EXPECT_EQ(IntMin(INT32_MIN, INT32_MAX), INT32_MIN);
    Extended x = 1.5L;
    IncExt(x, 2.25L);
    EXPECT_EQ(x, 3.75L);
    MulExt(x, -2.0L);
    EXPECT_EQ(x, -7.5L);
}

TEST(StrToOrZero, EmptyIsZeroElseConversion) {
    EXPECT_EQ(StrToIntOrZero(""), 0);
    EXPECT_EQ(StrToIntOrZero("$FF"), 255);
    EXPECT_EQ(StrToIntOrZero("-17"), -17);
    // Only truly empty text gives zero; a lone blank goes to the conversion and fails.
    EXPECT_THROW(StrToIntOrZero(" "), EConvertError);
    EXPECT_THROW(StrToIntOrZero("1x"), EConvertError);
    EXPECT_EQ(StrToFloatOrZero(""), 0.0L);
    EXPECT_EQ(StrToFloatOrZero("2,5"), 2.5L);
    // A decimal point is refused here, although ObliczWzor accepts both separators.
    EXPECT_THROW(StrToFloatOrZero("2.5"), EConvertError);
    EXPECT_THROW(StrToFloatOrZero("abc"), EConvertError);
}
