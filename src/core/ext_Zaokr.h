// The one rounding rule of all amounts, the tolerance with which two amounts count as equal,
// and a few small numeric helpers. Amounts are extended reals; singles are widened before
// they are rounded. No state: any thread may call these. The rounding and comparison
// routines allocate nothing (they run inside the calculation of every item and total).
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string_view>

namespace lurax {

// Rounds X to a multiple of the step: half away from zero, where a quotient whose fraction
// reaches 0.5 less one millionth of a step already counts as half (absorbs the binary error of
// decimal amounts, so 1.005 becomes 1.01 at step 0.01). A zero step leaves X as it is.
void ZaokraglijDo(Extended& X, Extended step);
// The single widened, rounded by ZaokraglijDo and narrowed back.
void ZaokraglijDoSingle(Single& X, Extended step);
// The single widened and rounded by ZaokraglijDo; the extended result is not narrowed.
Extended ZaokraglonaDo(Single value, Extended step);
// Rounds X to N decimal places (N = 0..9). N outside that range is clamped to it (below 0
// counts as 0, above 9 as 9): the step table has ten entries and nothing reads past it.
void ZaokraglijDoMiejsc(Extended& X, int N);
// Rounds X to whole units when `wholeUnits` is set, else to hundredths.
void ZaokraglijKwote(Extended& X, bool wholeUnits);
// Rounds X to three significant digits from 1000 up, to whole units below that. The step
// is chosen before rounding, so 999.6 becomes 1000.
void ZaokraglijZnaczace(Extended& X);
// The number of digits before the decimal point of |x|: 1 below 10 ... 9 from 10^8 up.
int LiczbaCyfr(Extended x);

// True when the two amounts differ by less than 1e-6.
bool Rowne(Extended a, Extended b);
// True when they differ by 1e-6 or more (never both Rowne and Rozne).
bool Rozne(Extended a, Extended b);

std::int32_t IntMin(std::int32_t a, std::int32_t b);
std::int32_t IntMax(std::int32_t a, std::int32_t b);
void IncExt(Extended& X, Extended value);  // X := X + value
void MulExt(Extended& X, Extended value);  // X := X * value

// 0 for an empty text, else StrToInt (decimal or "$" hexadecimal; EConvertError otherwise).
std::int32_t StrToIntOrZero(std::string_view text);
// 0 for an empty text, else StrToFloat with the decimal comma (EConvertError otherwise).
Extended StrToFloatOrZero(std::string_view text);

}  // namespace lurax
