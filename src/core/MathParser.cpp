/*
 * Computes a formula directly while reading it from left to right, without building a tree. Each
 * precedence level is one method that calls the next tighter one: sums call products, products
 * call powers, powers call single operands, and a parenthesis or function argument starts again at
 * the sum level. All of them advance the same position in the text, and each leaves it just after
 * the part it used. Errors leave by exception, so an evaluation gives either a complete result or
 * none.
 */
#include "core/MathParser.h"

#include "core/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace lurax {
namespace {

enum class Func {
    ArcTan,
    Cos,
    Sin,
    Tan,
    Abs,
    Exp,
    Ln,
    Log,
    Sqrt,
    Sqr,
    Int,
    Frac,
    Trunc,
    Round,
    ArcSin,
    ArcCos,
    Sign,
    Not
};

struct FuncName {
    std::string_view name;
    Func func;
};

// Names must be upper case and consist of letters alone, because `Name` collects nothing but
// letters and raises their case before it searches here.
constexpr FuncName kFunctions[] = {
    {"ARCTAN", Func::ArcTan}, {"COS", Func::Cos},     {"SIN", Func::Sin},       {"TAN", Func::Tan},
    {"ABS", Func::Abs},       {"EXP", Func::Exp},     {"LN", Func::Ln},         {"LOG", Func::Log},
    {"SQRT", Func::Sqrt},     {"SQR", Func::Sqr},     {"INT", Func::Int},       {"FRAC", Func::Frac},
    {"TRUNC", Func::Trunc},   {"ROUND", Func::Round}, {"ARCSIN", Func::ArcSin}, {"ARCCOS", Func::ArcCos},
    {"SIGN", Func::Sign},     {"NOT", Func::Not},
};

// The cast matters where `char` is signed: bytes from 0x80 up would be negative there and would
// pass as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsPoint(char c) { return c == '.' || c == ','; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    const char u = Upper(c);
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// The FPU's exceptions are masked here, so every result is checked: nothing infinite or
// undefined may reach an amount.
Extended Checked(Extended v) {
    if (std::isnan(v)) throw EInvalidOp(kSInvalidOp);
    if (std::isinf(v)) throw EOverflow(kSOverflow);
    return v;
}

// One evaluation: a recursive descent over the text, computing as it goes.
class Evaluator {
public:
    explicit Evaluator(std::string_view text) : s_(text) {}

    Extended Formula() {
        const Extended v = Expression();
        // A complete expression may end before the text does: "1 2" stops at the "2", which is
        // refused here instead of being ignored.
        if (Peek() != '\0') Fail("operator or end expected");
        return v;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
    // Counts the parentheses and function calls open now, not their total: "(1)+(2)" never gets
    // past 1. It is not restored when an error is raised, which is harmless as the evaluator
    // serves one formula.
    int depth_ = 0;

    [[noreturn]] void Fail(const char* what) const {
        throw EParserError(std::string(what) + " at position " + std::to_string(pos_ + 1));
    }

    // The next character after blanks, or '\0' at the end (a NUL inside the text is a control
    // character and skipped as a blank).
    char Peek() {
        while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
        return pos_ < s_.size() ? s_[pos_] : '\0';
    }

    void Expect(char c, const char* what) {
        if (Peek() != c) Fail(what);
        ++pos_;
    }

    // [sign] term { ("+" | "-") term }
    Extended Expression() {
        const char first = Peek();
        const bool negative = first == '-';
        if (first == '+' || first == '-') ++pos_;
        Extended v = Term();
        // The sign is applied after the whole first term is computed and before anything is added:
        // "-2*3+10" gives 6, then -6, then 4.
        if (negative) v = -v;
        for (;;) {
            const char op = Peek();
            if (op != '+' && op != '-') return v;
            ++pos_;
            const Extended r = SignedTerm();
            v = Checked(op == '+' ? v + r : v - r);
        }
    }

    // An operand right after an operator may carry its own sign ("2*-3", "2^-1"): measurement
    // lines put negative variable values into formulas as they stand.
    template <typename Operand>
    Extended Signed(Operand operand) {
        // Takes one sign at most, so "2--3" is 5 but "2---3" fails in `Primary`. How far the sign
        // reaches depends on the operand passed in: a term after "+" or "-", a power after "*" or
        // "/", a primary after "^".
        const char c = Peek();
        if (c != '+' && c != '-') return operand();
        ++pos_;
        const Extended v = operand();
        return c == '-' ? -v : v;
    }

    Extended SignedTerm() {
        return Signed([this] { return Term(); });
    }

    // power { ("*" | "/") power }
    Extended Term() {
        Extended v = Power();
        for (;;) {
            const char op = Peek();
            if (op != '*' && op != '/') return v;
            ++pos_;
            // The sign covers the whole power: "2*-3^2" computes 3^2 = 9, negates it and gives
            // -18.
            const Extended r = Signed([this] { return Power(); });
            if (op == '*') {
                v = Checked(v * r);
            } else {
                // Tested before dividing, because the division itself would give an infinity or a
                // NaN, and `Checked` would report that as an overflow or an invalid operation.
                if (r == 0.0L) throw EZeroDivide(kSZeroDivide);
                v = Checked(v / r);
            }
        }
    }

    // primary { "^" primary }, left to right
    Extended Power() {
        Extended v = Primary();
        while (Peek() == '^') {
            ++pos_;
            // The sign belongs to this one exponent: "2^-1^2" first gives 0.5 and then 0.25.
            const Extended e = Signed([this] { return Primary(); });
            // `std::pow` gives an infinity here, which `Checked` would report as an overflow, so
            // the case is caught first.
            if (v == 0.0L && e < 0.0L) throw EInvalidOp(kSInvalidOp);
            v = Checked(std::pow(v, e));
        }
        return v;
    }

    Extended Primary() {
        const char c = Peek();
        if (IsDigit(c) || IsPoint(c)) return Number();
        if (c == '$') return HexNumber();
        if (c == '(') {
            Enter();
            ++pos_;
            const Extended v = Expression();
            Expect(')', "\")\" expected");
            --depth_;
            return v;
        }
        if (IsLetter(c)) return Name();
        Fail(c == '\0' ? "unexpected end of formula" : "number, name or \"(\" expected");
    }

    void Enter() {
        // Called before the recursion goes deeper, so the limit bounds the stack: 100 open levels
        // pass, the 101st is refused.
        if (++depth_ > TMathParser::kMaxNesting) Fail("parentheses nested too deeply");
    }

    // What may stand right after a number (no blank skipped before the check). A blank inside
    // a number ("1 2") leaves the second part where an operator must stand: an error.
    void CheckNumberEnd() {
        // Looks at the raw next character, not through `Peek`. There is no implied multiplication:
        // "2(3)" and "2PI" are refused here.
        if (pos_ == s_.size()) return;
        const char c = s_[pos_];
        if (IsBlank(c) || c == ')' || c == '*' || c == '+' || c == '-' || c == '/' || c == '^') return;
        Fail("invalid character after a number");
    }

    Extended Number() {
        // Rebuilt with "." whichever point was typed, so "1,5" becomes "1.5" and the conversion
        // below does not depend on the regional separator.
        std::string ascii;
        size_t digits = 0;
        for (; pos_ < s_.size() && IsDigit(s_[pos_]); ++pos_, ++digits) ascii += s_[pos_];
        if (pos_ < s_.size() && IsPoint(s_[pos_])) {
            ascii += '.';
            for (++pos_; pos_ < s_.size() && IsDigit(s_[pos_]); ++pos_, ++digits) ascii += s_[pos_];
        }
        // Digits on both sides of the point are counted together, so ".5" and "5." pass and a lone
        // point does not.
        if (digits == 0) Fail("digits expected");
        // An "E" touching the digits is read as an exponent, not as the constant: "2E" fails for
        // lack of exponent digits, while "2*E" multiplies.
        if (pos_ < s_.size() && Upper(s_[pos_]) == 'E') {
            ascii += 'e';
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ascii += s_[pos_++];
            size_t expDigits = 0;
            for (; pos_ < s_.size() && IsDigit(s_[pos_]); ++pos_, ++expDigits) ascii += s_[pos_];
            if (expDigits == 0) Fail("exponent digits expected");
        }
        CheckNumberEnd();
        Extended v = 0;
        // The syntax is already checked: the conversion fails only beyond the extended range.
        if (!TextToFloat(ascii, v, '.')) throw EOverflow(kSOverflow);
        return v;
    }

    Extended HexNumber() {
        ++pos_;  // "$"
        std::uint32_t v = 0;
        int digits = 0;
        for (int d; pos_ < s_.size() && (d = HexValue(s_[pos_])) >= 0; ++pos_) {
            // Eight digits fill the 32 bits exactly, so the sum below cannot overflow. Leading
            // zeros count towards the limit. For example, "$1F" gives 1, then 1*16+15 = 31.
            if (++digits > 8) Fail("more than 8 hexadecimal digits");
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        if (digits == 0) Fail("hexadecimal digits expected");
        CheckNumberEnd();
        return v;
    }

    Extended Name() {
        std::string name;
        while (pos_ < s_.size() && IsLetter(s_[pos_])) name += Upper(s_[pos_++]);
        // The whole run of letters is compared, so "EXP" is not mistaken for the constant E.
        if (name == "PI") return std::numbers::pi_v<Extended>;
        if (name == "E") return std::numbers::e_v<Extended>;
        for (const auto& f : kFunctions)
            if (f.name == name) return Call(f.func);
        Fail("unknown name");
    }

    Extended Call(Func func) {
        Expect('(', "\"(\" expected after a function name");
        Enter();
        const Extended x = Expression();
        Expect(')', "\")\" expected");
        --depth_;
        // The argument is checked after its parenthesis is closed, so an error in it is placed
        // just past the ")": "LN(0)" reports position 6.
        return Apply(func, x);
    }

    Extended Apply(Func func, Extended x) {
        switch (func) {
            case Func::ArcTan: return std::atan(x);
            case Func::Cos: return Checked(std::cos(x));
            case Func::Sin: return Checked(std::sin(x));
            case Func::Tan: return Checked(std::tan(x));
            case Func::Abs: return std::fabs(x);
            case Func::Exp: return Checked(std::exp(x));
            case Func::Ln:
                if (x <= 0.0L) Fail("LN needs a positive argument");
                return std::log(x);
            case Func::Log:
                if (x <= 0.0L) Fail("LOG needs a positive argument");
                return std::log10(x);
            case Func::Sqrt:
                if (x < 0.0L) Fail("SQRT needs a non-negative argument");
                return std::sqrt(x);
            case Func::Sqr: return Checked(x * x);
            case Func::Int:
            case Func::Trunc: return std::trunc(x);
            // Keeps the sign of the argument: FRAC(-2.75) is -2.75 - (-2) = -0.75.
            case Func::Frac: return x - std::trunc(x);
            case Func::Round: return std::round(x);  // half away from zero, as every amount of the program
            case Func::ArcSin: return Checked(std::asin(x));
            case Func::ArcCos: return Checked(std::acos(x));
            case Func::Sign: return x > 0.0L ? 1.0L : x < 0.0L ? -1.0L : 0.0L;
            // The fraction is cut off first, so NOT(0.7) and NOT(-0.5) give 1 and NOT(2) gives 0.
            case Func::Not: return std::trunc(x) == 0.0L ? 1.0L : 0.0L;
        }
        Fail("unknown function");
    }
};

}  // namespace

// A new evaluator for each call starts with fresh position and depth, so a formula that failed
// leaves nothing behind for the next one.
Extended TMathParser::Calculate(std::string_view formula) const { return Evaluator(formula).Formula(); }

}  // namespace lurax
