/*
 * Turns numbers into digits and words, and converts dates between calendar fields and a day count.
 * Number formatting goes from ToDecimal through FixedDigits to FormatNumber, which the FixStr and
 * NumStr families call; KwotaSlownie starts from the text of FixStr2, so words and figures round
 * alike. A TDateTime holds whole days from 1899-12-30 plus a fraction of a day, and both decoders
 * go through SplitDateTime. Separators are read from the shared FormatSettings at each call, so a
 * change affects later results.
 */
#include "ext_Liczby.h"

#include "CpLiteral.h"
#include "Exceptions.h"
#include "FormatSettings.h"
#include "ext_Tekst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace lurax {
namespace {

constexpr int kPrecision = 18;
constexpr int kMaxDecimals = 18;

// The value's decimal expansion correctly rounded to 18 significant digits:
// |x| = 0.d1d2...d18 x 10^pointPos.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// absX must be finite and not negative, because the parsing below expects plain digits and an
// exponent; FormatNumber sees to both.
Decimal ToDecimal(Extended absX) {
    char buf[64];
    // The %e form prints one digit before the point, hence one less than kPrecision after it.
    std::snprintf(buf, sizeof buf, "%.*Le", kPrecision - 1, absX);
    // "d.ddddddddddddddddde+XX"
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    // %e puts the point after the first digit, while Decimal puts it before, hence the 1. For
    // 123.45 the text is "1.2345...e+02", so the digits are "12345..." and pointPos is 3.
    d.pointPos = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return d;
}

// Adds one unit in the last place of a digit string; returns false when the carry runs out
// of the front (all nines), leaving the string all zeros.
bool Increment(std::string& digits) {
    // Works from the last digit towards the front: "199" becomes "200", while "999" becomes "000"
    // and returns false, so the caller has to put a 1 in front.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

// The integer digits and exactly `decimals` fraction digits of |x|, rounded half away
// from zero at the last kept decimal.
void FixedDigits(Extended absX, int decimals, std::string& intPart, std::string& fracPart) {
    const Decimal d = ToDecimal(absX);
    const int n = static_cast<int>(d.digits.size());
    if (d.pointPos > 0) {
        intPart = d.digits.substr(0, std::min(d.pointPos, n));
        // A number with more integer digits than the 18 known ones is filled with zeros: 1e20 has
        // pointPos 21, so three zeros follow.
        intPart.append(std::max(0, d.pointPos - n), '0');
        fracPart = d.pointPos < n ? d.digits.substr(d.pointPos) : std::string();
    } else {
        intPart = "0";
        // Below 0.1 the zeros after the point are not among the digits: 0.00123 has pointPos -2,
        // which puts "00" before "123...".
        fracPart = std::string(-d.pointPos, '0') + d.digits;
    }
    // The first dropped digit must be read before the resize below cuts it off. The resize also
    // adds zeros when there are fewer digits than asked for.
    const bool roundUp = static_cast<int>(fracPart.size()) > decimals && fracPart[decimals] >= '5';
    fracPart.resize(decimals, '0');
    if (!roundUp) return;
    // Joining both parts lets a carry cross the decimal point. For 9.995 at two decimals "999"
    // turns into "000", the inserted 1 makes "1000", and the split by length gives "10" and "00".
    std::string all = intPart + fracPart;
    if (!Increment(all)) all.insert(all.begin(), '1');
    intPart = all.substr(0, all.size() - decimals);
    fracPart = all.substr(all.size() - decimals);
}

std::string GroupThousands(const std::string& intPart) {
    std::string out;
    out.reserve(intPart.size() + intPart.size() / 3);
    const size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes wherever the number of digits left is a multiple of three: "1234567"
        // gets one before the 2 and one before the 5. The test on i keeps "123" from starting with
        // one.
        if (i > 0 && (n - i) % 3 == 0) out += FormatSettings.ThousandSeparator;
        out += intPart[i];
    }
    return out;
}

std::string FormatNumber(int decimals, Extended x, bool thousands) {
    // NaN and infinities have no digits to split, so they must leave before FixedDigits.
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string intPart, fracPart;
    FixedDigits(std::fabs(x), decimals, intPart, fracPart);
    // Tested on the rounded digits, not on x, so that -0.004 at two decimals comes out as zero
    // without a minus sign.
    const bool zero =
        intPart.find_first_not_of('0') == std::string::npos && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (std::signbit(x) && !zero) out += '-';
    out += thousands ? GroupThousands(intPart) : intPart;
    if (decimals > 0) {
        out += FormatSettings.DecimalSeparator;
        out += fracPart;
    }
    return out;
}

// ---- Words.

constexpr std::string_view kJednosci[] = {""_cpv,     "jeden"_cpv, "dwa"_cpv,    "trzy"_cpv,  "cztery"_cpv,
                                          "pięć"_cpv, "sześć"_cpv, "siedem"_cpv, "osiem"_cpv, "dziewięć"_cpv};
constexpr std::string_view kNastki[] = {"dziesięć"_cpv,    "jedenaście"_cpv,    "dwanaście"_cpv,  "trzynaście"_cpv,
                                        "czternaście"_cpv, "piętnaście"_cpv,    "szesnaście"_cpv, "siedemnaście"_cpv,
                                        "osiemnaście"_cpv, "dziewiętnaście"_cpv};
constexpr std::string_view kDziesiatki[] = {""_cpv,
                                            ""_cpv,
                                            "dwadzieścia"_cpv,
                                            "trzydzieści"_cpv,
                                            "czterdzieści"_cpv,
                                            "pięćdziesiąt"_cpv,
                                            "sześćdziesiąt"_cpv,
                                            "siedemdziesiąt"_cpv,
                                            "osiemdziesiąt"_cpv,
                                            "dziewięćdziesiąt"_cpv};
constexpr std::string_view kSetki[] = {""_cpv,          "sto"_cpv,        "dwieście"_cpv, "trzysta"_cpv,
                                       "czterysta"_cpv, "pięćset"_cpv,    "sześćset"_cpv, "siedemset"_cpv,
                                       "osiemset"_cpv,  "dziewięćset"_cpv};
// Forms for 1, for 2-4 and for 5+ of the orders thousand, million, billion.
constexpr std::string_view kRzedy[][3] = {{""_cpv, ""_cpv, ""_cpv},
                                          {"tysiąc"_cpv, "tysiące"_cpv, "tysięcy"_cpv},
                                          {"milion"_cpv, "miliony"_cpv, "milionów"_cpv},
                                          {"miliard"_cpv, "miliardy"_cpv, "miliardów"_cpv}};

// The words for one group of three digits; g must lie in 0 to 999, as it indexes the tables
// directly. Zero contributes only empty words.
std::string SlownieGrupy(int g) {
    std::string s;
    DolaczPo(s, std::string(kSetki[g / 100]));
    const int tens = g / 10 % 10;
    const int units = g % 10;
    // 10 to 19 are single words, so the units digit selects from kNastki and is not spoken again:
    // 215 is "dwieście" and "piętnaście".
    if (tens == 1) {
        DolaczPo(s, std::string(kNastki[units]));
    } else {
        DolaczPo(s, std::string(kDziesiatki[tens]));
        DolaczPo(s, std::string(kJednosci[units]));
    }
    return s;
}

// The order name for a group value: only exactly one takes the singular ("sto jeden
// tysięcy", not "tysiąc"); 2-4 by the last digit, except 12-14, take the second form.
std::string_view FormaRzedu(int order, int g) {
    if (g == 1) return kRzedy[order][0];
    const int r10 = g % 10;
    const int r100 = g % 100;
    if (r10 >= 2 && r10 <= 4 && !(r100 >= 12 && r100 <= 14)) return kRzedy[order][1];
    return kRzedy[order][2];
}

// Takes groups of three digits from the lowest up and puts each in front of the words so far.
// kRzedy ends at billions, so the argument must stay below 10^12; WholePartOf keeps it far lower.
std::string Slownie(long long whole) {
    if (whole == 0) return "zero";
    std::string words;
    for (int i = 0; whole > 0 || i == 0; ++i, whole /= 1000) {
        const int g = static_cast<int>(whole % 1000);
        // An empty higher group must not leave its order name behind: 2000000 is "dwa miliony",
        // with no "tysięcy" in between.
        if (g == 0 && i > 0) continue;
        // The order name goes in first because the group's words are then put before it: 15000
        // gives "tysięcy", then "piętnaście tysięcy".
        DolaczPrzed(words, std::string(FormaRzedu(i, g)));
        DolaczPrzed(words, SlownieGrupy(g));
    }
    return words;
}

long long WholePartOf(const std::string& text) {
    constexpr long long kMaxInt = 2147483647;
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // The length is tested before std::stoll is called, so the conversion cannot overflow. The
    // largest value accepted is 2147483647.
    if (!digitsOnly || text.size() > 10 || std::stoll(text) > kMaxInt)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return std::stoll(text);
}

// ---- Dates.

constexpr long long kMsPerDay = 86400000;

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the previous one and the
    // leap day falls at the very end.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399. Each era of 400 years
    // has 146097 days.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year with 1 March as 0; 1 January is therefore day 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same eras and March-based years. For z = 0, doe is
// 135080, yoe 369 and doy 306, which leads back to 1970-01-01.
void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365; otherwise the last days of a year could fall
    // into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous year, so they get the 1 back.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Day zero of TDateTime on the scale of DaysFromCivil, which is -25569. EncodeDate subtracts it
// and DecodeDate adds it.
const long long kDay0 = DaysFromCivil(1899, 12, 30);

// The month must already be known to lie in 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The date rounded to the millisecond: whole days (towards zero) and the milliseconds of
// the day counted forward from midnight.
void SplitDateTime(TDateTime dt, long long& days, long long& msOfDay) {
    // Beyond the years 1 to 9999 (and for NaN) a day count is garbage, not a date.
    if (!(dt > -693595.0 && dt < 2958466.0)) throw EConvertError("Invalid argument to date decode");
    // Rounding comes before the split, so a time less than half a millisecond short of midnight
    // moves to the next day at 00:00 and hours never reach 24.
    const long long ms = std::llround(dt * static_cast<double>(kMsPerDay));
    days = ms / kMsPerDay;
    // The fraction of a negative value still counts forward: -1.25 gives day -1 and 21600000 ms,
    // which is 06:00 on 1899-12-29.
    msOfDay = (ms < 0 ? -ms : ms) % kMsPerDay;
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string FixStr(int decimals, Extended x) { return FormatNumber(decimals, x, false); }
std::string FixStr0(Extended x) { return FixStr(0, x); }
std::string FixStr1(Extended x) { return FixStr(1, x); }
std::string FixStr2(Extended x) { return FixStr(2, x); }
std::string FixStr3(Extended x) { return FixStr(3, x); }
std::string FixStr4(Extended x) { return FixStr(4, x); }
std::string FixStr5(Extended x) { return FixStr(5, x); }

std::string NumStr(int decimals, Extended x) { return FormatNumber(decimals, x, true); }
std::string NumStr0(Extended x) { return NumStr(0, x); }
std::string NumStr2(Extended x) { return NumStr(2, x); }
std::string NumStr3(Extended x) { return NumStr(3, x); }

// Without grosze the amount is rounded to whole units, so 12.5 gives "13,- ", including the
// trailing space.
std::string KwotaStr(bool zGroszami, Extended x) { return zGroszami ? FixStr2(x) : FixStr0(x) + ",- "; }

std::string ObetnijZera(std::string_view text) {
    const size_t comma = text.find(FormatSettings.DecimalSeparator);
    // Without a decimal separator the zeros belong to the integer part and must stay: "100" is
    // returned as it is.
    if (comma == std::string_view::npos) return std::string(text);
    size_t end = text.size();
    while (end > comma + 1 && text[end - 1] == '0') --end;
    // When no decimals are left the separator goes too: "2,00" becomes "2", while "1,50" becomes
    // "1,5".
    if (end == comma + 1) end = comma;
    return std::string(text.substr(0, end));
}

std::string KwotaSlownie(Extended x) {
    const std::string t = FixStr2(std::fabs(x));
    // The shortest amount, such as "0,00", has four characters. "NAN" and "INF" have three, so
    // this test turns them away.
    if (t.size() < 4) throw EConvertError("'" + t + "' is not a valid integer value");
    // The last three characters are the separator and two decimals: "1234,50" gives whole 1234 and
    // grosze 50, written as "50/100" after the words.
    const long long whole = WholePartOf(t.substr(0, t.size() - 3));
    const int grosze = (t[t.size() - 2] - '0') * 10 + (t[t.size() - 1] - '0');
    // An amount that rounds to zero grosze is not written as "minus zero".
    const std::string sign = !(x >= 0) && (whole > 0 || grosze > 0) ? "minus " : "";
    return sign + Slownie(whole) + ' ' + TwoDigits(grosze) + "/100";
}

std::string Odmiana(long long n, std::string_view form1, std::string_view form2, std::string_view form5) {
    // The last two digits decide first, because 12 to 14 take form5 although they end in 2 to 4.
    // From 20 up the last digit decides: 22 takes form2, 21 and 25 take form5. Zero and negative
    // numbers end up with form5.
    const long long r = n % 100;
    if (r == 1) return std::string(form1);
    if (r >= 2 && r <= 4) return std::string(form2);
    if (r >= 5 && r <= 19) return std::string(form5);
    const long long r10 = n % 10;
    return std::string(r10 >= 2 && r10 <= 4 ? form2 : form5);
}

void Odmiana(long long n, std::string_view form1, std::string_view form2, std::string_view form5, std::string& result) {
    result = Odmiana(n, form1, form2, form5);
}

// Larger units appear only once they are reached: 45 gives "45s" and 3725 gives "1g 02m 05s".
// Hours are not split into days, so 90000 gives "25g 00m 00s".
std::string CzasTrwaniaStr(long long seconds) {
    std::string s = TwoDigits(static_cast<int>(seconds % 60)) + "s";
    if (seconds >= 60) s = TwoDigits(static_cast<int>(seconds / 60 % 60)) + "m " + s;
    if (seconds >= 3600) s = std::to_string(seconds / 3600) + "g " + s;
    return s;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

TDateTime EncodeDate(int year, int month, int day) {
    // The month is tested before DaysInMonth runs, and the short-circuit order protects its table
    // index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError("Invalid argument to date encode");
    return static_cast<TDateTime>(DaysFromCivil(year, month, day) - kDay0);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // The 60LL makes the sum 64-bit, and the cast before the division keeps the fraction: 06:00 is
    // 21600000 ms, or 0.25 of a day.
    return static_cast<TDateTime>(((hour * 60LL + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    long long days = 0, ms = 0;
    SplitDateTime(date, days, ms);
    CivilFromDays(days + kDay0, year, month, day);
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
    long long days = 0, ms = 0;
    SplitDateTime(time, days, ms);
    msec = static_cast<int>(ms % 1000);
    sec = static_cast<int>(ms / 1000 % 60);
    min = static_cast<int>(ms / 60000 % 60);
    // Needs no upper limit, because SplitDateTime returns less than one day of milliseconds.
    hour = static_cast<int>(ms / 3600000);
}

TDateTime Now() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    const time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    // struct tm counts years from 1900 and months from 0. A leap second may be reported as 60,
    // which EncodeTime refuses, hence the limit of 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(tv.tv_usec / 1000));
}

std::string DataStr(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", d, FormatSettings.DateSeparator, m, FormatSettings.DateSeparator,
                  y);
    return buf;
}

std::string DateTimeStr(TDateTime date) {
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(date, h, mi, s, ms);
    // The date and the time come from the same rounded value, so they change together at midnight.
    // Milliseconds are dropped, not rounded: 12:00:00.900 shows as 12:00:00.
    return DataStr(date) + ' ' + TwoDigits(h) + ':' + TwoDigits(mi) + ':' + TwoDigits(s);
}

}  // namespace lurax
