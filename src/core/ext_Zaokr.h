// The one rounding rule of all amounts, the tolerance with which two amounts count as equal,
// and a few small numeric helpers. Amounts are extended reals; singles are widened before
// they are rounded. No state: any thread may call these. The rounding and comparison
// routines allocate nothing (they run inside the calculation of every item and total).
#pragma once

#include "core/Types.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace lurax {
namespace zaokr {

// 10^-N for N = 0..9. There is deliberately no eleventh entry.
inline constexpr Extended kKrokMiejsc[10] = {1.0L,     0.1L,      0.01L,      0.001L,      0.0001L,
                                             0.00001L, 0.000001L, 0.0000001L, 0.00000001L, 0.000000001L};

// The rounding margin, in units of the step, and the equality tolerance of amounts.
inline constexpr Extended kMargines = 1e-6L;
inline constexpr Extended kMinusMargines = -1e-6L;
inline constexpr Extended kTolerancja = 1e-6L;

// 2^63: from here on every extended is a whole number.
inline constexpr Extended kCale = 9223372036854775808.0L;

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

}  // namespace zaokr

// Rounds X to a multiple of the step: half away from zero, where a quotient whose fraction
// reaches 0.5 less one millionth of a step already counts as half (absorbs the binary error of
// decimal amounts, so 1.005 becomes 1.01 at step 0.01). A zero step leaves X as it is.
// Inline: the calculation rounds several times for every resource use, and a call passes
// and returns the extended through memory.
inline void ZaokraglijDo(Extended& X, Extended step) {
    if (step == 0.0L) return;
    // Zero (either sign) comes out a plain zero, as the division below would give it; many
    // amounts of a record are zero, and the division is the slow part.
    if (X == 0.0L) {
        X = 0.0L;
        return;
    }
    const Extended q = X / step;
    Extended n = zaokr::Obetnij(q);
    const Extended f = q - n;
    // Compared as f - 0.5 and f + 0.5 in extended precision, never as f against 0.499999:
    // that is how amounts have always been rounded, down to the last bit.
    if (f - 0.5L > zaokr::kMinusMargines) n += 1.0L;
    else if (f + 0.5L < zaokr::kMargines) n -= 1.0L;
    // Adding +0 turns a negative zero (-0.4 rounded to 1) into a plain zero.
    X = n * step + 0.0L;
}
// The single widened, rounded by ZaokraglijDo and narrowed back.
void ZaokraglijDoSingle(Single& X, Extended step);
// The single widened and rounded by ZaokraglijDo; the extended result is not narrowed.
Extended ZaokraglonaDo(Single value, Extended step);
// Rounds X to N decimal places (N = 0..9). N outside that range is clamped to it (below 0
// counts as 0, above 9 as 9): the step table has ten entries and nothing reads past it.
inline void ZaokraglijDoMiejsc(Extended& X, int N) {
    const int n = N < 0 ? 0 : N > 9 ? 9 : N;
    ZaokraglijDo(X, zaokr::kKrokMiejsc[n]);
}
// Rounds X to whole units when `wholeUnits` is set, else to hundredths.
void ZaokraglijKwote(Extended& X, bool wholeUnits);
// Rounds X to three significant digits from 1000 up, to whole units below that. The step
// is chosen before rounding, so 999.6 becomes 1000.
void ZaokraglijZnaczace(Extended& X);
// The number of digits before the decimal point of |x|: 1 below 10 ... 9 from 10^8 up.
int LiczbaCyfr(Extended x);

// True when the two amounts differ by less than 1e-6.
inline bool Rowne(Extended a, Extended b) { return (a > b ? a - b : b - a) < zaokr::kTolerancja; }
// True when they differ by 1e-6 or more (never both Rowne and Rozne).
inline bool Rozne(Extended a, Extended b) { return !Rowne(a, b); }

std::int32_t IntMin(std::int32_t a, std::int32_t b);
std::int32_t IntMax(std::int32_t a, std::int32_t b);
void IncExt(Extended& X, Extended value);  // X := X + value
void MulExt(Extended& X, Extended value);  // X := X * value

// 0 for an empty text, else StrToInt (decimal or "$" hexadecimal; EConvertError otherwise).
std::int32_t StrToIntOrZero(std::string_view text);
// 0 for an empty text, else StrToFloat with the decimal comma (EConvertError otherwise).
Extended StrToFloatOrZero(std::string_view text);

}  // namespace lurax
