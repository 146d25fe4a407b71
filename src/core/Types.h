// Numeric types shared by the whole program. Any thread may include this.
#pragma once

#include <cstdint>
#include <limits>

namespace lurax {

// Amounts, quantities and prices: x87 80-bit extended precision, stored as 10 bytes.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "amounts need the 80-bit extended type with a 64-bit mantissa");
static_assert(sizeof(Extended) >= 10);

// Rates and coefficients are stored as singles and widened before any arithmetic.
using Single = float;

// Dates are day counts since 1899-12-30 (local time); the fraction is the time of day.
using TDateTime = double;

}  // namespace lurax
