// Text-to-number conversions of the platform, as the program has always used them: fixed
// formats that never follow the system locale. Integers are decimal with an optional sign, or
// "$" and hexadecimal digits; reals use the program's decimal comma and may carry an exponent.
// Any thread may call these.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lurax {

// "'%s' is not a valid integer value" / "'%s' is not a valid floating point value"
inline constexpr const char* kSInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* kSInvalidFloat = "'%s' is not a valid floating point value";

// Integers: leading blanks, an optional "+" or "-", then decimal digits or "$" and hexadecimal
// digits, and nothing after them. A decimal value must fit the type; a hexadecimal one may use
// all its bits (so "$FFFFFFFF" is -1 as a 32-bit integer, as a bit pattern). Anything else,
// overflow included, is refused.
bool TryStrToInt(std::string_view text, std::int32_t& value);
bool TryStrToInt64(std::string_view text, std::int64_t& value);
// The same, raising EConvertError with kSInvalidInteger.
std::int32_t StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);

// Reals: blanks around, an optional sign, digits with at most one decimal separator (digits on
// at least one side of it), then optionally "E" or "e", an optional sign and digits. The result
// is the nearest extended value. A value too large for the extended type is refused; one too
// small becomes 0 (or the nearest denormal).
bool TextToFloat(std::string_view text, Extended& value, char decimalSeparator);
// With the program's decimal comma (FormatSettings.DecimalSeparator).
bool TryStrToFloat(std::string_view text, Extended& value);
// The same, raising EConvertError with kSInvalidFloat.
Extended StrToFloat(std::string_view text);

}  // namespace lurax
