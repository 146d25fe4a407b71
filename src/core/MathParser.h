// Our evaluator of quantity formulas, the one behind ObliczWzor. Stored formulas of
// estimates rely on its syntax:
//   - blanks and control characters between the parts of a formula are ignored; letters are
//     case-insensitive;
//   - decimal numbers with "." or "," as the point, which may lead (".5"), and an optional
//     exponent "E" with a sign; "$" and 1 to 8 hexadecimal digits is a non-negative integer;
//     a number must be followed by a blank, the end, ")", "*", "+", "-", "/" or "^";
//   - the constants PI and E; the functions ARCTAN COS SIN TAN ABS EXP LN LOG SQRT SQR INT
//     FRAC TRUNC ROUND ARCSIN ARCCOS SIGN NOT, each with one argument in parentheses;
//   - "+" "-" (lowest), "*" "/", "^" (highest), each binding left to right ("2^3^2" is 64);
//   - a "+" or "-" is a sign only at the start of a formula or of a parenthesised part or a
//     function argument, and it applies to the first term ("-2^2" is -4, "-4+1" is -3);
//     the operand right after an operator may carry one sign of its own ("2*-3" is -6,
//     "2^-1" is 0.5), because measurement lines substitute negative values as they stand.
// Every syntax error, an unbalanced parenthesis, nesting deeper than kMaxNesting, LN and LOG of
// a value not above 0 and SQRT of a negative value raise EParserError. Arithmetic faults raise
// EZeroDivide (a division by zero), EOverflow (a result beyond the extended range) and
// EInvalidOp (no defined result: ARCSIN(2), 0^-1, a negative base to a fractional power), so
// no infinity or NaN ever leaves the evaluator.
// No state beyond one evaluation: any thread may use its own parser object.
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <string_view>

namespace lurax {

// A syntax error of a formula. Its text is for developers; users see the caller's message.
LURAX_EXCEPTION(EParserError, Exception);

class TMathParser {
public:
    // Parentheses and function calls nested deeper than this are refused as a syntax error,
    // so a hostile or damaged formula cannot exhaust the stack.
    static constexpr int kMaxNesting = 100;

    // Evaluates the whole text; an empty text is a syntax error.
    Extended Calculate(std::string_view formula) const;
};

}  // namespace lurax
