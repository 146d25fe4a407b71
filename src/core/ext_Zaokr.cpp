#include "core/ext_Zaokr.h"

#include "core/SysUtils.h"

#include <cmath>

namespace lurax {
namespace {

// 10^-N for N = 0..9. There is deliberately no eleventh entry.
constexpr Extended kKrokMiejsc[10] = {1.0L,    0.1L,     0.01L,     0.001L,     0.0001L,
                                      0.00001L, 0.000001L, 0.0000001L, 0.00000001L, 0.000000001L};

// Steps of three significant digits for 4 to 9 digits before the point.
constexpr Extended kKrokZnaczacy[6] = {10.0L, 100.0L, 1000.0L, 10000.0L, 100000.0L, 1000000.0L};

// Powers of ten bounding 1 to 8 digits before the point.
constexpr Extended kGranicaCyfr[8] = {1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L};

// The rounding margin, in units of the step, and the equality tolerance of amounts.
constexpr Extended kMargines = 1e-6L;
constexpr Extended kMinusMargines = -1e-6L;
constexpr Extended kTolerancja = 1e-6L;

// 2^63: from here on every extended is a whole number.
constexpr Extended kCale = 9223372036854775808.0L;

// Truncation toward zero, exactly std::trunc (sign of zero, infinities and NaN included),
// without it: on x87 std::trunc switches the control word twice, which stalls the unit, and
// rounding was a fifth of a whole calculation. Adding and taking away 2^63 leaves a whole
// number next to |q| (in any rounding mode); one step down when it came out above |q|.
inline Extended Obetnij(Extended q) {
    const Extended a = std::fabs(q);
    if (!(a < kCale) || a == 0) return q;
    Extended n = (a + kCale) - kCale;
    if (n > a) n -= 1.0L;
    return q < 0 ? -n : n;
}

}  // namespace

void ZaokraglijDo(Extended& X, Extended step) {
    if (step == 0.0L) return;
    const Extended q = X / step;
    Extended n = Obetnij(q);
    const Extended f = q - n;
    // Compared as f - 0.5 and f + 0.5 in extended precision, never as f against 0.499999:
    // that is how amounts have always been rounded, down to the last bit.
    if (f - 0.5L > kMinusMargines)
        n += 1.0L;
    else if (f + 0.5L < kMargines)
        n -= 1.0L;
    // Adding +0 turns a negative zero (-0.4 rounded to 1) into a plain zero.
    X = n * step + 0.0L;
}

void ZaokraglijDoSingle(Single& X, Extended step) {
    Extended wide = X;
    ZaokraglijDo(wide, step);
    X = static_cast<Single>(wide);
}

Extended ZaokraglonaDo(Single value, Extended step) {
    Extended wide = value;
    ZaokraglijDo(wide, step);
    return wide;
}

void ZaokraglijDoMiejsc(Extended& X, int N) {
    const int n = N < 0 ? 0 : N > 9 ? 9 : N;
    ZaokraglijDo(X, kKrokMiejsc[n]);
}

void ZaokraglijKwote(Extended& X, bool wholeUnits) {
    ZaokraglijDo(X, wholeUnits ? kKrokMiejsc[0] : kKrokMiejsc[2]);
}

void ZaokraglijZnaczace(Extended& X) {
    const int d = LiczbaCyfr(X);
    ZaokraglijDo(X, d >= 4 ? kKrokZnaczacy[d - 4] : 1.0L);
}

int LiczbaCyfr(Extended x) {
    const Extended a = std::fabs(x);
    for (int i = 0; i < 8; ++i)
        if (a < kGranicaCyfr[i]) return i + 1;
    return 9;
}

bool Rowne(Extended a, Extended b) {
    return (a > b ? a - b : b - a) < kTolerancja;
}

bool Rozne(Extended a, Extended b) { return !Rowne(a, b); }

std::int32_t IntMin(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
std::int32_t IntMax(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

void IncExt(Extended& X, Extended value) { X = X + value; }
void MulExt(Extended& X, Extended value) { X = X * value; }

std::int32_t StrToIntOrZero(std::string_view text) {
    return text.empty() ? 0 : StrToInt(text);
}

Extended StrToFloatOrZero(std::string_view text) {
    return text.empty() ? 0.0L : StrToFloat(text);
}

}  // namespace lurax
