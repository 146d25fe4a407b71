/*
 * Chooses the step or the width for the inline ZaokraglijDo, which does the rounding itself, and
 * adds small helpers for whole numbers, extendeds and texts. ZaokraglijZnaczace depends on
 * LiczbaCyfr, whose result selects the step.
 */
#include "core/ext_Zaokr.h"

#include "core/SysUtils.h"

#include <cmath>

namespace lurax {
namespace {

// Steps of three significant digits for 4 to 9 digits before the point.
constexpr Extended kKrokZnaczacy[6] = {10.0L, 100.0L, 1000.0L, 10000.0L, 100000.0L, 1000000.0L};

// Powers of ten bounding 1 to 8 digits before the point.
constexpr Extended kGranicaCyfr[8] = {1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L};

}  // namespace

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

void ZaokraglijKwote(Extended& X, bool wholeUnits) {
    ZaokraglijDo(X, wholeUnits ? zaokr::kKrokMiejsc[0] : zaokr::kKrokMiejsc[2]);
}

void ZaokraglijZnaczace(Extended& X) {
    const int d = LiczbaCyfr(X);
    // 12345 has 5 digits, so entry 1 gives the step 100 and the result 12300. The largest count,
    // 9, picks entry 5, the last one.
    ZaokraglijDo(X, d >= 4 ? kKrokZnaczacy[d - 4] : 1.0L);
}

int LiczbaCyfr(Extended x) {
    const Extended a = std::fabs(x);
    for (int i = 0; i < 8; ++i)
        if (a < kGranicaCyfr[i]) return i + 1;
    // Also the answer for infinity and NaN, which are below no bound; the table index in
    // ZaokraglijZnaczace stays in range for them.
    return 9;
}

std::int32_t IntMin(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
std::int32_t IntMax(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

void IncExt(Extended& X, Extended value) { X = X + value; }
void MulExt(Extended& X, Extended value) { X = X * value; }

std::int32_t StrToIntOrZero(std::string_view text) { return text.empty() ? 0 : StrToInt(text); }

Extended StrToFloatOrZero(std::string_view text) { return text.empty() ? 0.0L : StrToFloat(text); }

}  // namespace lurax
