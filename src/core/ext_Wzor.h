// Evaluation of quantity formulas typed by the user (measurement lines, norm inputs, quantity
// fields). No state: any thread may call it.
#pragma once

#include "core/Types.h"

#include <string_view>

namespace lurax {

// The value of a formula (cp1250 text; syntax in core/MathParser.h). The text is trimmed of
// blanks and control characters; an empty text gives 0. One trailing "*", "+", "-" or "/" is
// dropped, so a formula left open is accepted. A syntax error raises a plain Exception
// "Błąd we wzorze: \"%s\"" quoting the text after that drop; arithmetic faults (EZeroDivide,
// EOverflow, EInvalidOp) pass through unchanged.
Extended ObliczWzor(std::string_view text);

}  // namespace lurax
