/*
 * Checks number, amount and date text: fixed and grouped numbers with a decimal comma, amounts in
 * Polish words, word forms chosen by count, durations, and dates held as a day number plus a
 * fraction of a day. Most tests run a table of inputs through one loop and stream the input into
 * the message, so a failing row names itself. Functions that return Polish words are compared
 * through ToUtf8, because the expected literals are UTF-8. The tests share no state and can run in
 * any order.
 */
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Liczby.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

using namespace lurax;

namespace {

// One row for the FixStr and NumStr tables. `value` is Extended so that an L literal keeps its
// full precision; without the L the number is rounded to double first and only then widened, which
// is what separates the two 1.005 rows.
struct NumCase {
    int decimals;
    Extended value;
    const char* expected;
};

// Rounding takes two steps: the value becomes text of 18 significant digits, and that text is then
// rounded at the wanted decimal. Digits past the eighteenth are therefore zeros:
// 12345678901234567890123 turns into 123456789012345679 followed by five zeros.
TEST(FixStr, RoundsTheEighteenDigitTextHalfAwayFromZero) {
    const NumCase cases[] = {
        {2, 0.125L, "0,13"},  // an exact binary tie rounds away from zero
        {2, -0.125L, "-0,13"},
        {2, 1.005L, "1,01"},  // not exact in binary, but 1.00500000000000000 at 18 digits
        {2, 1.005, "1,00"},   // the double is 1.00499999999999989 at 18 digits
        {0, 2.5L, "3"},
        {0, -2.5L, "-3"},
        {2, 9.995L, "10,00"},  // the carry runs into the integer part
        {0, 999.5L, "1000"},
        {5, 1.0L / 3, "0,33333"},
        {4, 123.45678L, "123,4568"},
        {3, 0.0005L, "0,001"},
        {2, 1e-20L, "0,00"},
        {18, 0.1L, "0,100000000000000000"},
        {40, 0.1L, "0,100000000000000000"},  // decimals beyond 18 are clamped
        {-1, 7.6L, "8"},
        {1, 123456789012345678.0L, "123456789012345678,0"},
        {0, 1e20L, "100000000000000000000"},  // large values keep all integer digits
        {2, 12345678901234567890123.0L, "12345678901234567900000,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixStr(c.decimals, c.value), c.expected) << c.decimals << " " << (double)c.value;
}

// The sign is decided after rounding: -0.001 at two decimals leaves only zeros and loses its
// minus. Negative infinity is not rounded away and keeps it.
TEST(FixStr, ZeroAndSpecialValuesPrintWithoutAMinus) {
    EXPECT_EQ(FixStr2(-0.0L), "0,00");
    EXPECT_EQ(FixStr2(-0.001L), "0,00");
    EXPECT_EQ(FixStr0(-0.4L), "0");
    EXPECT_EQ(FixStr0(0), "0");
    EXPECT_EQ(FixStr2(std::numeric_limits<Extended>::quiet_NaN()), "NAN");
    EXPECT_EQ(FixStr2(std::numeric_limits<Extended>::infinity()), "INF");
    EXPECT_EQ(NumStr2(-std::numeric_limits<Extended>::infinity()), "-INF");
}

TEST(FixStr, ShortcutsUseTheirDecimals) {
    const Extended x = 1.234567L;
    EXPECT_EQ(FixStr0(x), "1");
    EXPECT_EQ(FixStr1(x), "1,2");
    EXPECT_EQ(FixStr2(x), "1,23");
    EXPECT_EQ(FixStr3(x), "1,235");
    EXPECT_EQ(FixStr4(x), "1,2346");
    EXPECT_EQ(FixStr5(x), "1,23457");
    // Rounding comes before grouping here too: 1234.5 becomes 1235, then gets its blank.
    EXPECT_EQ(NumStr0(1234.5L), "1 235");
    EXPECT_EQ(NumStr3(1234.5L), "1 234,500");
}

// Groups are counted on the rounded digits, so a carry can add one: 999999.995 becomes 1000000,00
// and needs two blanks. The minus does not count as a digit, and the decimals are not grouped.
TEST(NumStr, GroupsThousandsWithABlank) {
    const NumCase cases[] = {
        {2, 1234567.891L, "1 234 567,89"},
        {0, 999, "999"},
        {0, 1000, "1 000"},
        {0, 100000, "100 000"},
        {0, -1234567, "-1 234 567"},
        {3, 0.5L, "0,500"},
        {2, 999999.995L, "1 000 000,00"},
        {2, -999.999L, "-1 000,00"},
        {0, 1e21L, "1 000 000 000 000 000 000 000"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumStr(c.decimals, c.value), c.expected) << (double)c.value;
}

// Without grosze the amount is rounded to a whole number and ends in ",- " with a trailing blank;
// with them it has two decimals. Neither form groups thousands.
TEST(KwotaStr, WithAndWithoutGrosze) {
    EXPECT_EQ(KwotaStr(false, 1234), "1234,- ");
    EXPECT_EQ(KwotaStr(false, 1234.5L), "1235,- ");
    EXPECT_EQ(KwotaStr(true, 1234), "1234,00");
    EXPECT_EQ(KwotaStr(true, 1234567.891L), "1234567,89");
}

// Zeros go only when a comma stands before them, so "100" and "1 200" stay whole. The comma goes
// too once nothing follows it, which turns ",00" into empty text.
TEST(ObetnijZera, DropsTrailingZerosAfterTheComma) {
    const std::pair<const char*, const char*> cases[] = {
        {"12,500", "12,5"}, {"12,000", "12"},   {"1 200", "1 200"}, {"100", "100"},
        {"0,0", "0"},       {"10,01", "10,01"}, {",00", ""},        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ObetnijZera(in), out) << in;
}

TEST(KwotaSlownie, WritesTheAmountInWords) {
    const std::pair<Extended, const char*> cases[] = {
        {1234.5L, "jeden tysiąc dwieście trzydzieści cztery 50/100"},
        {0.07L, "zero 07/100"},
        {-12, "minus dwanaście 00/100"},
        {2000000, "dwa miliony 00/100"},
        {0, "zero 00/100"},
        {-0.001L, "zero 00/100"},  // rounds to nothing: no "minus zero"
        {0.995L, "jeden 00/100"},
        {19.99L, "dziewiętnaście 99/100"},
        {110, "sto dziesięć 00/100"},
        {999, "dziewięćset dziewięćdziesiąt dziewięć 00/100"},
        {1000001, "jeden milion jeden 00/100"},
        {5000000, "pięć milionów 00/100"},
        {1000000000, "jeden miliard 00/100"},
        {2147483647.99L,
         "dwa miliardy sto czterdzieści siedem milionów czterysta osiemdziesiąt trzy "
         "tysiące sześćset czterdzieści siedem 99/100"},
    };
    for (const auto& [x, words] : cases) EXPECT_EQ(ToUtf8(KwotaSlownie(x)), words) << (double)x;
}

// The singular order name is used only for a group of exactly one: 1000 gives "tysiąc", but 101000
// gives "tysięcy" and 21000000 "milionów". Groups ending in 2 to 4 take the second form, except
// the teens such as 12 and 112.
TEST(KwotaSlownie, OrderNamesFollowPolishGrammar) {
    const std::pair<Extended, const char*> cases[] = {
        {1000, "jeden tysiąc 00/100"},
        {2000, "dwa tysiące 00/100"},
        {5000, "pięć tysięcy 00/100"},
        {12000, "dwanaście tysięcy 00/100"},
        {14000, "czternaście tysięcy 00/100"},
        {22000, "dwadzieścia dwa tysiące 00/100"},
        {101000, "sto jeden tysięcy 00/100"},
        {112000, "sto dwanaście tysięcy 00/100"},
        {1234000, "jeden milion dwieście trzydzieści cztery tysiące 00/100"},
        {21000000, "dwadzieścia jeden milionów 00/100"},
    };
    for (const auto& [x, words] : cases) EXPECT_EQ(ToUtf8(KwotaSlownie(x)), words) << (double)x;
}

// The limit applies to the whole part after rounding and is the same on both sides of zero:
// -2147483648 raises too, although a 32-bit integer could hold it.
TEST(KwotaSlownie, WholePartsAboveTheIntegerRangeRaise) {
    EXPECT_THROW(KwotaSlownie(2147483648.0L), EConvertError);
    EXPECT_THROW(KwotaSlownie(-2147483648.0L), EConvertError);
    EXPECT_THROW(KwotaSlownie(2147483647.995L), EConvertError);  // rounds up past the limit
    EXPECT_THROW(KwotaSlownie(1e30L), EConvertError);
    EXPECT_THROW(KwotaSlownie(std::numeric_limits<Extended>::quiet_NaN()), EConvertError);
    EXPECT_THROW(KwotaSlownie(std::numeric_limits<Extended>::infinity()), EConvertError);
}

// Last digits 2 to 4 pick the second form unless the number ends in a teen, so 22 and 104 get it
// but 12 does not. 101 takes the first form here, while KwotaSlownie writes 101000 with "tysięcy";
// the two rules are not interchangeable.
TEST(Odmiana, PicksTheFormByTheLastDigits) {
    const std::pair<long long, const char*> cases[] = {
        {1, "tysiąc"},   {2, "tysiące"},   {3, "tysiące"},   {4, "tysiące"},  {5, "tysięcy"},
        {12, "tysięcy"}, {19, "tysięcy"},  {20, "tysięcy"},  {22, "tysiące"}, {25, "tysięcy"},
        {101, "tysiąc"}, {111, "tysięcy"}, {104, "tysiące"}, {0, "tysięcy"},  {1000002, "tysiące"},
    };
    for (const auto& [n, form] : cases)
        EXPECT_EQ(ToUtf8(Odmiana(n, "tysiąc"_cp, "tysiące"_cp, "tysięcy"_cp)), form) << n;
    // This overload hands the chosen form back through its last argument instead of returning it.
    std::string out;
    Odmiana(3, "plik", "pliki", "plików", out);
    EXPECT_EQ(out, "pliki");
}

// Larger units appear at 60 and 3600 seconds, and the units below them are then padded to two
// digits: 3725 = 3600 + 2 * 60 + 5. Hours are the largest unit, so 90061 seconds show 25 hours
// rather than a day.
TEST(CzasTrwaniaStr, MinutesAndHoursAppearWhenReached) {
    const std::pair<long long, const char*> cases[] = {
        {0, "00s"},        {5, "05s"},           {59, "59s"},          {60, "01m 00s"},        {65, "01m 05s"},
        {3599, "59m 59s"}, {3600, "1g 00m 00s"}, {3725, "1g 02m 05s"}, {90061, "25g 01m 01s"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(CzasTrwaniaStr(s), text) << s;
}

// Day 0 is 30-12-1899, so 31-12-1899 is day 1 and 01-01-1900 is day 2. Earlier dates have negative
// numbers, down to 01-01-0001.
TEST(Dates, DayZeroIsTheLastDayOf1899) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(DataStr(0), "30-12-1899");
    EXPECT_EQ(DataStr(-1), "29-12-1899");
    EXPECT_EQ(DataStr(EncodeDate(1, 1, 1)), "01-01-0001");
    EXPECT_EQ(DataStr(EncodeDate(9999, 12, 31)), "31-12-9999");
}

TEST(Dates, EveryDayOfTheRangeSurvivesARoundTrip) {
    const long long first = static_cast<long long>(EncodeDate(1, 1, 1));
    const long long last = static_cast<long long>(EncodeDate(9999, 12, 31));
    int y = 0, m = 0, d = 0;
    // Starts as 31 December of year 0, so that the first day, 01-01-0001, passes the year-change
    // branch below like any other New Year.
    int prevY = 0, prevM = 12, prevD = 31;
    for (long long day = first; day <= last; ++day) {
        DecodeDate(static_cast<TDateTime>(day), y, m, d);
        // ASSERT rather than EXPECT: the loop covers over three million days, and one wrong rule
        // would otherwise report a failure for a great many of them.
        ASSERT_EQ(EncodeDate(y, m, d), day) << y << "-" << m << "-" << d;
        // Consecutive days: the next day of the month, or the first of the next month.
        const bool next = (y == prevY && m == prevM && d == prevD + 1) ||
                          (d == 1 && ((y == prevY && m == prevM + 1) || (y == prevY + 1 && m == 1 && prevM == 12)));
        ASSERT_TRUE(next) << y << "-" << m << "-" << d;
        prevY = y, prevM = m, prevD = d;
    }
}

TEST(Dates, LeapYearsAndInvalidPartsAreChecked) {
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    // Counting across the end of February shows whether the 29th exists: two days in 2024, one in
    // 2100, which divides by 100 but not by 400.
    EXPECT_EQ(EncodeDate(2024, 3, 1) - EncodeDate(2024, 2, 28), 2);
    EXPECT_EQ(EncodeDate(2100, 3, 1) - EncodeDate(2100, 2, 28), 1);
    // Only the first row spells out std::tuple; the list takes its element type from it and the
    // other rows convert to that type.
    for (auto [y, m, d] : {std::tuple{1900, 2, 29},
                           {2100, 2, 29},
                           {2023, 2, 29},
                           {2023, 4, 31},
                           {2023, 13, 1},
                           {2023, 0, 1},
                           {2023, 1, 0},
                           {0, 1, 1},
                           {10000, 1, 1}})
        EXPECT_THROW(EncodeDate(y, m, d), EConvertError) << y << "-" << m << "-" << d;
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    // Neither value can be turned into a date: NaN has no day, and 1e12 days lies far past the
    // year 9999.
    EXPECT_THROW(DataStr(std::nan("")), EConvertError);
    EXPECT_THROW(DataStr(1e12), EConvertError);
}

TEST(Dates, TimeOfDayCountsForwardEvenBefore1899) {
    int h = 0, mi = 0, s = 0, ms = 0;
    const TDateTime t = EncodeTime(13, 45, 30, 250);
    DecodeTime(EncodeDate(2024, 2, 29) + t, h, mi, s, ms);
    EXPECT_EQ((std::tuple{h, mi, s, ms}), (std::tuple{13, 45, 30, 250}));
    EXPECT_EQ(DateTimeStr(EncodeDate(2024, 2, 29) + t), "29-02-2024 13:45:30");
    // The whole part picks the day and the size of the fraction gives the time: -1 is 29-12-1899,
    // and 0.25 of a day after its midnight is 06:00.
    EXPECT_EQ(DateTimeStr(-1.25), "29-12-1899 06:00:00");
    // Milliseconds are cut off, not rounded, so 999 of them do not push the text into the new
    // year.
    EXPECT_EQ(DateTimeStr(EncodeDate(2023, 12, 31) + EncodeTime(23, 59, 59, 999)), "31-12-2023 23:59:59");
    // A fraction within half a millisecond of midnight belongs to the next day.
    EXPECT_EQ(DateTimeStr(EncodeDate(2023, 12, 31) + 0.9999999999), "01-01-2024 00:00:00");
}

TEST(Dates, NowIsTheLocalTime) {
    const time_t secs = time(nullptr);
    tm local{};
    localtime_r(&secs, &local);
    const TDateTime expected = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                               EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    // Days are the unit, so the tolerance is five seconds; the clock is read again inside Now(),
    // later than `secs`.
    EXPECT_NEAR(Now(), expected, 5.0 / 86400);
}

// ---- lurtool slownie

}  // namespace
