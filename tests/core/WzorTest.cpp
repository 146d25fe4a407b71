/*
 * Feeds formula strings to ObliczWzor and checks the three ways a call can end: a value, a message
 * quoting the formula when its syntax is wrong, or an arithmetic exception that passes through
 * unchanged. ErrorOf turns the last two into text, and Quoted builds the message to compare it
 * with. The closing tests call TMathParser::Calculate directly, where bad input surfaces as
 * EParserError and blank text is an error instead of zero.
 */
#include "core/ext_Wzor.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/MathParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace lurax;

namespace {

struct ValueCase {
    const char* formula;
    Extended value;
};

// The arithmetic handler stands first so that such a fault yields a fixed text which no quoted
// message can equal. An accepted formula gives "no error", so it fails the comparison as well.
std::string ErrorOf(std::string_view formula) {
    try {
        ObliczWzor(formula);
    } catch (const EMathError&) {
        return "arithmetic fault";
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

// Only the prefix goes through _cp; the formula is appended byte for byte, so a caller with Polish
// letters must pass it already converted.
std::string Quoted(const std::string& text) { return "Błąd we wzorze: \""_cp + text + "\""; }

}  // namespace

TEST(ObliczWzor, ValuesOfValidFormulas) {
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and a leading minus applies after the
    // power, so -2^2 is -4. One trailing operator is ignored: "2*3+" gives 6. Comma and point both
    // mark decimals. Halves round away from zero, while not(0,5) gives 1 as if the fraction were
    // cut off first.
    const ValueCase cases[] = {
        {"", 0},
        {"  \t\r\n ", 0},
        {"2*3+", 6},
        {"(2+3)*1,5", 7.5L},
        {"(2+3)*1.5", 7.5L},
        {"2^3", 8},
        {"sqrt(16)", 4},
        {"-4+1", -3},
        {"+4-1", 3},
        {" 2 *\t3 ", 6},
        {"2*3-", 6},
        {"12/", 12},
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2*3^2", 18},
        {"10-4-3", 3},
        {"100/10/5", 2},
        {"2^3^2", 64},
        {"-2^2", -4},
        {"2*(-3)", -6},
        {"2^(-1)", 0.5L},
        {".5+,25", 0.75L},
        {"5.*2", 10},
        {"1E3", 1000},
        {"1,5e-2*100", 1.5L},
        {"2E+2", 200},
        {"$FF", 255},
        {"$ffffffff", 4294967295.0L},
        {"$A+1", 11},
        {"((((1))))", 1},
        {"abs(-2,5)", 2.5L},
        {"SQR(3)", 9},
        {"int(2,7)", 2},
        {"trunc(-2,7)", -2},
        {"frac(-2,75)", -0.75L},
        {"round(2,5)", 3},
        {"round(-2,5)", -3},
        {"round(2,4)", 2},
        {"sign(-3)", -1},
        {"sign(0)", 0},
        {"sign(0,1)", 1},
        {"not(0)", 1},
        {"not(0,5)", 1},
        {"not(3)", 0},
        {"log(1000)", 3},
        {"ln(e)", 1},
        {"exp(0)", 1},
        {"Sin ( 0 )", 0},
        {"cos(0)", 1},
        {"tan(0)", 0},
        {"arctan(0)", 0},
        {"arcsin(1)*2", std::numbers::pi_v<Extended>},
        {"arccos(1)", 0},
        {"pi", std::numbers::pi_v<Extended>},
        {"2*PI", 2 * std::numbers::pi_v<Extended>},
        {"0^0", 1},
        {"(-2)^3", -8},
        {"1 / 3 * 3", 1},
    };
    for (const auto& c : cases) {
        const Extended got = ObliczWzor(c.formula);
        // Both sides are narrowed to double. From 8 upwards neighbouring doubles lie further apart
        // than 1e-15, so there the check amounts to equality; the slack matters only for small
        // results such as 1 / 3 * 3.
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.value), 1e-15) << c.formula;
    }
    // Decimal values are the nearest extended ones, as typed amounts must be.
    EXPECT_EQ(ObliczWzor("0,1"), 0.1L);
    // No narrowing here: a parser that collected the digits in a double would miss 1234.56L in the
    // low bits.
    EXPECT_EQ(ObliczWzor("1234,56"), 1234.56L);
}

TEST(ObliczWzor, AnOperandAfterAnOperatorMayCarryASign) {
    // Measurement lines substitute negative variable values into formulas as they stand.
    EXPECT_EQ(ObliczWzor("3*-2,00"), -6.0L);
    // The first minus subtracts and the second belongs to the operand: 2 - (-3) = 5.
    EXPECT_EQ(ObliczWzor("2--3"), 5.0L);
    EXPECT_EQ(ObliczWzor("2+-3"), -1.0L);
    EXPECT_EQ(ObliczWzor("2^-1"), 0.5L);
    EXPECT_EQ(ObliczWzor("2*-3^2"), -18.0L);  // the sign binds looser than the power
    // Zero to a negative power counts as an invalid operation, not as a division by zero.
    EXPECT_THROW(ObliczWzor("0^-1"), EInvalidOp);
}

TEST(ObliczWzor, SyntaxErrorsQuoteTheFormulaAfterTheTrailingOperatorIsDropped) {
    // Each pair holds the input and the text expected between the quotes. Outer blanks go, then a
    // single trailing operator: "2*3++" is quoted as "2*3+", which is still wrong. Logarithms and
    // roots outside their domain are reported this way too, unlike arcsin(2), which raises an
    // arithmetic fault.
    const std::pair<const char*, const char*> cases[] = {
        {"2*3++", "2*3+"},
        {"2*(3", "2*(3"},
        {"2*3)", "2*3)"},
        {"  2**3 ", "2**3"},
        {"2*--3", "2*--3"},
        {"--3", "--3"},
        {"-", ""},
        {"2(3)", "2(3)"},
        {"(2)(3)", "(2)(3)"},
        {"2 3", "2 3"},
        {"1,5,3", "1,5,3"},
        {"1.5.3", "1.5.3"},
        {"2x", "2x"},
        {"2PI", "2PI"},
        {"1E", "1E"},
        {"1E+", "1E"},
        {"$", "$"},
        {"$123456789", "$123456789"},
        {"$1G", "$1G"},
        {"foo(1)", "foo(1)"},
        {"sin 1", "sin 1"},
        {"sin()", "sin()"},
        {"pi(2)", "pi(2)"},
        {"ln(0)", "ln(0)"},
        {"log(-1)", "log(-1)"},
        {"sqrt(-1)", "sqrt(-1)"},
        {"()", "()"},
        {".", "."},
        {"2;3", "2;3"},
        {"S IN(1)", "S IN(1)"},
    };
    for (const auto& [formula, quoted] : cases) EXPECT_EQ(ErrorOf(formula), Quoted(quoted)) << formula;
    // Letters outside A..Z are no names; the cp1250 text is quoted as it is.
    EXPECT_EQ(ErrorOf("2*ł"_cp), Quoted("2*ł"_cp));
    // A formula of just "-" is empty once the operator is dropped, and shown as such.
}

TEST(ObliczWzor, ArithmeticFaultsPassThroughWithThePlatformMessages) {
    // A negative base works with a whole exponent, as (-2)^3 shows above, but (-8)^(1/3) is
    // invalid. Overflow is detected in a literal as well as in a result.
    const struct {
        const char* formula;
        const char* message;
    } cases[] = {
        {"1/0", kSZeroDivide},         {"0/0", kSZeroDivide},      {"1/(2-2)", kSZeroDivide},
        {"10^5000", kSOverflow},       {"exp(20000)", kSOverflow}, {"sqr(1e3000)", kSOverflow},
        {"1e4000*1e4000", kSOverflow}, {"1e5000", kSOverflow},     {"arcsin(2)", kSInvalidOp},
        {"arccos(-1,5)", kSInvalidOp}, {"0^(-1)", kSInvalidOp},    {"(-8)^(1/3)", kSInvalidOp},
    };
    for (const auto& c : cases) {
        try {
            const Extended v = ObliczWzor(c.formula);
            // Reached only when nothing was thrown. A syntax error is not caught below, so it
            // would escape and fail the test too.
            ADD_FAILURE() << c.formula << " gave " << static_cast<double>(v);
        } catch (const EMathError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.formula;
        }
    }
    // The loop compares messages only; these lines pin the exception class of each kind of fault.
    EXPECT_THROW(ObliczWzor("1/0"), EZeroDivide);
    EXPECT_THROW(ObliczWzor("exp(20000)"), EOverflow);
    EXPECT_THROW(ObliczWzor("arcsin(2)"), EInvalidOp);
    // Within range, extreme values stay finite and come back as they are.
    EXPECT_EQ(ObliczWzor("exp(-20000)"), 0.0L);
    // The rounded pi/2 is not exactly the pole, so the tangent is huge but finite.
    EXPECT_TRUE(std::isfinite(ObliczWzor("tan(pi/2)")));
}

TEST(MathParser, NestingIsBoundedAndReportedAsASyntaxError) {
    // nested(2, "abs(") gives "abs(abs(1))". The opening text must hold exactly one bracket, or
    // the closing ones would not balance.
    const auto nested = [](int depth, const std::string& open) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += "1";
        s += std::string(depth, ')');
        return s;
    };
    const TMathParser parser;
    // The bound itself is still accepted and one level more is refused; a function call uses up
    // one level, just as a plain bracket does.
    EXPECT_EQ(parser.Calculate(nested(TMathParser::kMaxNesting, "(")), 1.0L);
    EXPECT_EQ(parser.Calculate(nested(TMathParser::kMaxNesting, "abs(")), 1.0L);
    EXPECT_THROW(parser.Calculate(nested(TMathParser::kMaxNesting + 1, "(")), EParserError);
    // Far past the bound: refused quickly, no stack exhaustion.
    EXPECT_THROW(parser.Calculate(nested(1000000, "sin(")), EParserError);
    EXPECT_THROW(parser.Calculate(std::string(1000000, '(')), EParserError);
    EXPECT_EQ(ErrorOf(nested(5000, "(")), Quoted(nested(5000, "(")));
    // Long flat formulas are fine (loops, not recursion).
    std::string sum = "0";
    for (int i = 0; i < 100000; ++i) sum += "+1";
    EXPECT_EQ(parser.Calculate(sum), 100000.0L);
}

TEST(MathParser, EmptyTextAndControlCharacters) {
    const TMathParser parser;
    EXPECT_THROW(parser.Calculate(""), EParserError);
    EXPECT_THROW(parser.Calculate("   "), EParserError);
    // The explicit length of 5 keeps the text from ending at the embedded zero, and the literal is
    // split because "\x012" would read as one escape. Both control characters are skipped like
    // blanks, leaving 1+2.
    EXPECT_EQ(parser.Calculate(std::string("1\0+\x01"
                                           "2",
                                           5)),
              3.0L);
}
