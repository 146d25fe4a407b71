/*
 * Trims a formula, drops one operator left open at its end and lets a fresh TMathParser compute
 * the rest, turning its syntax error into a plain Exception.
 */
#include "core/ext_Wzor.h"

#include "core/CpLiteral.h"
#include "core/MathParser.h"

#include <string>

namespace lurax {
namespace {

bool JestOdstep(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view PrzytnijWzor(std::string_view s) {
    while (!s.empty() && JestOdstep(s.front())) s.remove_prefix(1);
    while (!s.empty() && JestOdstep(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

Extended ObliczWzor(std::string_view text) {
    const std::string_view trimmed = PrzytnijWzor(text);
    if (trimmed.empty()) return 0.0L;
    std::string wzor(trimmed);
    const char last = wzor.back();
    if (last == '*' || last == '+' || last == '-' || last == '/') wzor.pop_back();
    try {
        // Trimmed again because the dropped operator may have had a blank before it: "2 +" has
        // become "2 ".
        return TMathParser().Calculate(PrzytnijWzor(wzor));
    } catch (const EParserError&) {
        throw Exception("Błąd we wzorze: \""_cp + wzor + "\"");
    }
}

}  // namespace lurax
