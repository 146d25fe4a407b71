/*
 * Converts field values between the bytes kept in a record and the program's day counts, numbers
 * and text. Dates go through one pair of calendar routines that count from 1970; kEpoch shifts
 * them so that day 0 is 1899-12-30. The text parsers give nothing for input they cannot read in
 * full, and FormatNumberText gives nothing for a value that does not fit. The binary kinds pass
 * through LoadBe and StoreBe, which trust the caller to supply enough bytes. Translate keeps the
 * shared state, a set of byte tables built under a mutex.
 */
#include "catalogs/dbase/DbfValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace lurax::dbase {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day comes last in its year and shifts no other
    // month. For 1899-12-30 the result is -25569.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Integer division truncates toward zero, so a negative day number is lowered first to land in
    // the era that contains it.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

const std::int64_t kEpoch = DaysFromCivil(1899, 12, 30);
// Julian day number of 1899-12-30.
constexpr std::int64_t kJulianOfEpoch = 2415019;

// The month must be 1 to 12, because it indexes the array unchecked.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

std::string_view TrimPola(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '*' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '*' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

std::uint64_t LoadBe(const char* p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

void StoreBe(std::uint64_t v, char* p, int n) {
    for (int i = n - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<char>(v & 0xFF);
}

}  // namespace

TDateTime DateFromYmd(int year, int month, int day) {
    return static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                  kEpoch);
}

void YmdFromDate(TDateTime date, int& year, int& month, int& day) {
    // The floor drops the time of day toward the earlier date, also before the epoch: -0.25
    // belongs to 1899-12-29.
    CivilFromDays(static_cast<std::int64_t>(std::floor(date)) + kEpoch, year, month, day);
}

std::optional<TDateTime> ParseDateText(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    int v[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < widths[i]; ++k, ++at) {
            if (text[at] < '0' || text[at] > '9') return std::nullopt;
            v[i] = v[i] * 10 + (text[at] - '0');
        }
    }
    // The month is tested before DaysInMonth uses it as an index. "19000229" is refused here and
    // "20000229" accepted.
    if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > DaysInMonth(v[0], v[1])) return std::nullopt;
    return DateFromYmd(v[0], v[1], v[2]);
}

std::string FormatDateText(TDateTime date) {
    int y, m, d;
    YmdFromDate(date, y, m, d);
    if (y < 0 || y > 9999) return std::string(8, ' ');
    char buf[9];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return std::string(buf, 8);
}

std::optional<Extended> ParseNumberText(std::string_view text) {
    const std::string_view t = TrimPola(text);
    if (t.empty()) return std::nullopt;
    std::string s(t);
    for (auto& c : s)
        if (c == ',') c = '.';
    const char* begin = s.data();
    // std::from_chars accepts a minus sign but no leading plus, so the plus is skipped by hand.
    if (*begin == '+') ++begin;
    Extended v = 0;
    const auto res = std::from_chars(begin, s.data() + s.size(), v);
    // The whole text must be consumed: "1,234.5" becomes "1.234.5", stops at the second point and
    // gives nothing.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::string> FormatNumberText(Extended value, int width, int decimals) {
    if (!std::isfinite(value)) return std::nullopt;
    Extended scaled = value;
    for (int i = 0; i < decimals; ++i) scaled *= 10;
    // Half away from zero, where "half" allows for the binary error of a decimal value
    // (x.4999...97 that stands for x.5, also when it came from a double): a relative margin
    // of 1e-15, never more than 1e-7 of the last digit.
    const Extended whole = std::trunc(scaled);
    // For 1.005 with 2 decimals, scaled is about 100.49999999999999 and the margin about 1e-13, so
    // it counts as a half and gives "1.01".
    const Extended margin = std::min(1e-7L, std::max<Extended>(1, std::fabs(scaled)) * 1e-15L);
    scaled = std::fabs(scaled - whole) >= 0.5L - margin ? whole + std::copysign(1.0L, scaled) : whole;
    if (std::fabs(scaled) >= 1e19L) return std::nullopt;
    const auto n = static_cast<long long>(scaled);
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (decimals > 0) {
        // Leading zeros guarantee a digit before the point: 0.05 with 2 decimals is "5", then
        // "005", then "0.05".
        if (digits.size() <= static_cast<std::size_t>(decimals))
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    // The sign comes from the rounded number, so -0.004 with 2 decimals is written "0.00" without
    // a minus.
    if (n < 0) digits.insert(0, 1, '-');
    if (digits.size() > static_cast<std::size_t>(width)) return std::nullopt;
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::int32_t DecodeInt32(const char* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadBe(p, 4)) ^ 0x80000000u);
}

// Flipping the sign bit makes unsigned byte order follow the values: -1 is stored as 7FFFFFFF, 0
// as 80000000 and 1 as 80000001.
void EncodeInt32(std::int32_t v, char* p) { StoreBe(static_cast<std::uint32_t>(v) ^ 0x80000000u, p, 4); }

double DecodeDouble(const char* p) {
    std::uint64_t bits = LoadBe(p, 8);
    bits = (bits & (1ull << 63)) ? bits ^ (1ull << 63) : ~bits;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void EncodeDouble(double v, char* p) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Negative doubles have all bits inverted, not just the sign, because their magnitude bits
    // grow as the value falls. DecodeDouble tells the two cases apart by the stored top bit, which
    // is set for non-negative values.
    bits = (bits & (1ull << 63)) ? ~bits : bits ^ (1ull << 63);
    StoreBe(bits, p, 8);
}

bool IsZeroBytes(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

TDateTime DecodeTimestamp(const char* p) {
    const auto day = static_cast<std::int64_t>(LoadBe(p, 4));
    const auto ms = static_cast<std::int64_t>(LoadBe(p + 4, 4));
    return static_cast<TDateTime>(day - kJulianOfEpoch) + static_cast<TDateTime>(ms) / 86400000.0;
}

void EncodeTimestamp(TDateTime t, char* p) {
    // The floor keeps the milliseconds non-negative before the epoch too: -0.25 becomes day -1 and
    // 64800000 ms.
    const double days = std::floor(t);
    const auto ms = static_cast<std::int64_t>(std::llround((t - days) * 86400000.0));
    StoreBe(static_cast<std::uint64_t>(static_cast<std::int64_t>(days) + kJulianOfEpoch), p, 4);
    // Rounding can reach 86400000 ms, a full day; the cap keeps the time within the day already
    // stored.
    StoreBe(static_cast<std::uint64_t>(std::min<std::int64_t>(ms, 86399999)), p + 4, 4);
}

std::string Translate(std::string_view text, CodePage from, CodePage to) {
    if (from == to) return std::string(text);
    using Table = std::array<char, 256>;
    static std::mutex mutex;
    static std::array<std::array<std::optional<Table>, 3>, 3> tables;
    const Table* table;
    {
        std::lock_guard lock(mutex);
        // The code page values index a 3 by 3 array, so they must lie between 0 and 2.
        auto& slot = tables[static_cast<int>(from)][static_cast<int>(to)];
        if (!slot) {
            Table t;
            for (int b = 0; b < 256; ++b) {
                const int out = FromUnicode(to, ToUnicode(from, static_cast<unsigned char>(b)));
                t[b] = static_cast<char>(out < 0 ? '?' : out);
            }
            slot = t;
        }
        // A filled slot is not changed again, so the table can be read after the lock is released.
        table = &*slot;
    }
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = (*table)[static_cast<unsigned char>(text[i])];
    return out;
}

}  // namespace lurax::dbase
