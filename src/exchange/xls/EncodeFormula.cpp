// Recursive descent over a small tokenizer. Function arguments are cut out of the text at the
// separators first and each is read as a whole expression, so a separator never has to be an
// operator of the grammar (the decimal comma stays free for numbers).
#include "exchange/xls/EncodeFormula.h"

#include "core/SysUtils.h"
#include "exchange/xls/ExcelFunc.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace lurax {
namespace {

std::string Quoted(std::string_view s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The colon and the dollar belong to words, so "$A$1:B2" arrives as one token that ParseReference
// can split.
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '$' || c == '_' || c == ':'; }

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// One end of a reference.
struct TCellRef {
    // Col and Row count from 0, as they are written: "B3" is column 1, row 2.
    int Col = 0;
    int Row = 0;
    bool AbsCol = false;
    bool AbsRow = false;
};

// "$A$1" style, capital letters only, column up to GZ, row 1 to 16384 (the row field has 14 bits).
bool ParseCell(std::string_view s, TCellRef& ref) {
    size_t i = 0;
    ref = {};
    if (i < s.size() && s[i] == '$') ref.AbsCol = true, ++i;
    auto cap = [&](size_t k) { return k < s.size() && s[k] >= 'A' && s[k] <= 'Z'; };
    if (!cap(i)) return false;
    if (cap(i + 1)) {
        if (s[i] > 'G') return false;
        // "AA" gives 1 * 26 + 0 = 26, right after "Z" at 25; the last column, "GZ", gives 7 * 26 +
        // 25 = 207 and so fits the one byte it is written in.
        ref.Col = (s[i] - 'A' + 1) * 26 + (s[i + 1] - 'A');
        i += 2;
    } else {
        ref.Col = s[i] - 'A';
        ++i;
    }
    if (i < s.size() && s[i] == '$') ref.AbsRow = true, ++i;
    if (i >= s.size()) return false;
    long row = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        row = row * 10 + (s[i] - '0');
        // Checked at every digit, so a long run of digits stops here before `row` can overflow.
        if (row > 16384) return false;
    }
    if (row < 1) return false;
    ref.Row = static_cast<int>(row - 1);
    return true;
}

struct TRefText {
    bool Area = false;
    TCellRef First, Last;
};

// Splits at the first colon; a second one, as in "A1:B2:C3", lands in the last cell's text and
// fails there as a non-digit. The corners are kept in the order written.
bool ParseReference(std::string_view word, TRefText& ref) {
    const size_t colon = word.find(':');
    if (colon == std::string_view::npos) {
        ref.Area = false;
        return ParseCell(word, ref.First);
    }
    ref.Area = true;
    return ParseCell(word.substr(0, colon), ref.First) && ParseCell(word.substr(colon + 1), ref.Last);
}

enum class TTok { End, String, Op, Reference, Function, Name, SheetRef, Number, Error };

class TParser {
public:
    TParser(TEncodeFormula& owner, std::string_view whole, std::string_view text, std::uint8_t* out, int capacity,
            int& length)
        : owner_(owner), whole_(whole), text_(text), out_(out), capacity_(capacity), length_(length) {}

    void Expression() {
        Next();
        Comparison();
    }

private:
    TEncodeFormula& owner_;
    std::string_view whole_;  // for messages
    std::string_view text_;
    size_t pos_ = 0;
    std::uint8_t* out_;
    int capacity_;
    // Shared by reference with the parsers of function arguments, so that nested output continues
    // at the same place in the buffer.
    int& length_;

    TTok kind_ = TTok::End;
    std::string_view tok_;    // the token's text (a string without its quotes)
    std::string_view sheet_;  // sheet name of a sheet-qualified reference
    size_t parenAt_ = 0;      // position of a function's "("

    [[noreturn]] void Fail(std::string message) { throw EFormulaError(std::move(message)); }

    // ---- output
    void Emit(std::initializer_list<std::uint8_t> bytes) { EmitBytes(bytes.begin(), bytes.size()); }
    void EmitBytes(const std::uint8_t* bytes, size_t n) {
        // Tested before copying, so bytes that do not fit are not written and length_ never passes
        // capacity_.
        if (static_cast<long>(length_) + static_cast<long>(n) > capacity_) Fail("Formula buffer owerflow");
        std::memcpy(out_ + length_, bytes, n);
        length_ += static_cast<int>(n);
    }
    void Emit16(std::uint16_t v) { Emit({static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)}); }
    void EmitZeros(int n) {
        // At most 16 zeros can be asked for at once; the calls here need 8 and 12.
        static const std::uint8_t zeros[16] = {};
        EmitBytes(zeros, static_cast<size_t>(n));
    }

    // ---- tokens
    void SkipBlanks() {
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= 32) ++pos_;
    }
    char NextNonBlank(size_t from) const {
        while (from < text_.size() && static_cast<unsigned char>(text_[from]) <= 32) ++from;
        return from < text_.size() ? text_[from] : '\0';
    }
    size_t NextNonBlankAt(size_t from) const {
        while (from < text_.size() && static_cast<unsigned char>(text_[from]) <= 32) ++from;
        return from;
    }

    std::string_view ReadWord() {
        const size_t start = pos_;
        while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    void Next() {
        SkipBlanks();
        sheet_ = {};
        if (pos_ >= text_.size()) {
            kind_ = TTok::End;
            tok_ = {};
            return;
        }
        const char c = text_[pos_];
        if (c == '"') return ReadString();
        // strchr would also find a zero byte, its terminator, but SkipBlanks has passed all bytes
        // up to 32 before this point.
        if (std::strchr("&()*+-/^=", c) != nullptr || c == '<' || c == '>') return ReadOperator(c);
        if (IsLetter(c) || c == '$' || c == '_') return ReadWordToken();
        if (IsDigit(c) || c == owner_.DecimalSeparator) return ReadNumber();
        if (c == '#') return ReadError();
        Fail("Invalid character " + Quoted(text_.substr(pos_, 1)) + " in formula " + Quoted(whole_));
    }

    void ReadString() {
        const size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos) Fail("Missing right quote");
        kind_ = TTok::String;
        tok_ = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
    }

    // One character, or "<=", ">=" and "<>".
    void ReadOperator(char c) {
        size_t n = 1;
        if ((c == '<' || c == '>') && pos_ + 1 < text_.size() &&
            (text_[pos_ + 1] == '=' || (c == '<' && text_[pos_ + 1] == '>')))
            n = 2;
        kind_ = TTok::Op;
        tok_ = text_.substr(pos_, n);
        pos_ += n;
    }

    // A reference, a name (with a sheet: a reference on that sheet) or a function.
    void ReadWordToken() {
        tok_ = ReadWord();
        TRefText ref;
        // The reference test comes first, so a text like "AB12" is never looked up as a name. Only
        // capitals make a reference: "ab12" goes on to the name and function tests.
        if (ParseReference(tok_, ref)) {
            kind_ = TTok::Reference;
            return;
        }
        const char follow = NextNonBlank(pos_);
        // The next visible character decides: an operator, ")" or the end makes a name, "!" a
        // sheet, "(" a function, and anything else is an error.
        if (follow == '\0' || std::strchr("!&)*+-/<=>^", follow) != nullptr) {
            kind_ = TTok::Name;
            if (follow == '!') {
                sheet_ = tok_;
                // Steps past the "!". In "Sheet1!B2" pos_ goes from 6 to 7, and the word read
                // next, "B2", must be a cell or an area; a defined name fails here.
                pos_ = NextNonBlankAt(pos_) + 1;
                SkipBlanks();
                tok_ = ReadWord();
                if (!ParseReference(tok_, ref)) Fail("Invalid reference " + Quoted(whole_));
                kind_ = TTok::SheetRef;
            }
            return;
        }
        if (follow != '(') Fail("Invalid symbol " + Quoted(tok_) + " in formula " + Quoted(whole_));
        kind_ = TTok::Function;
        // pos_ stays behind the name; Function finds the closing bracket from here and moves pos_
        // itself.
        parenAt_ = NextNonBlankAt(pos_);
    }

    // Finds only where the number ends, taking "1e-5" whole so that its minus is not read as an
    // operator; Number does the conversion.
    void ReadNumber() {
        const size_t start = pos_;
        while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == owner_.DecimalSeparator)) ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == 'E' || text_[pos_] == 'e')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        }
        kind_ = TTok::Number;
        tok_ = text_.substr(start, pos_ - start);
    }

    // An error value such as "#DIV/0!".
    void ReadError() {
        const size_t start = pos_++;
        while (pos_ < text_.size() &&
               (IsLetter(text_[pos_]) || IsDigit(text_[pos_]) || std::strchr("!/?", text_[pos_]) != nullptr))
            ++pos_;
        kind_ = TTok::Error;
        tok_ = text_.substr(start, pos_ - start);
    }

    bool IsOp(std::string_view op) const { return kind_ == TTok::Op && tok_ == op; }

    // ---- grammar
    void Comparison() {
        // This level binds loosest; Additive, Multiplicative, Power and Unary each bind tighter
        // than the one before. The loop groups from the left: "1<2=3" writes 1, 2, 0x09, 3, 0x0B.
        Additive();
        for (;;) {
            std::uint8_t code;
            if (IsOp("=")) code = 0x0B;
            else if (IsOp("<>")) code = 0x0E;
            else if (IsOp("<")) code = 0x09;
            else if (IsOp(">")) code = 0x0D;
            else if (IsOp("<=")) code = 0x0A;
            else if (IsOp(">=")) code = 0x0C;
            else return;
            Next();
            Additive();
            Emit({code});
        }
    }

    void Additive() {
        Multiplicative();
        for (;;) {
            std::uint8_t code;
            if (IsOp("+")) code = 0x03;
            else if (IsOp("-")) code = 0x04;
            else if (IsOp("&")) code = 0x08;
            else return;
            Next();
            Multiplicative();
            Emit({code});
        }
    }

    void Multiplicative() {
        Power();
        for (;;) {
            std::uint8_t code;
            if (IsOp("*")) code = 0x05;
            else if (IsOp("/")) code = 0x06;
            else return;
            Next();
            Power();
            Emit({code});
        }
    }

    void Power() {
        // Unary is read inside Power, so a minus binds tighter than "^": "-2^2" is (-2)^2.
        // Repeated powers group from the left: "2^3^2" is (2^3)^2.
        Unary();
        while (IsOp("^")) {
            Next();
            Unary();
            Emit({0x07});
        }
    }

    void Unary() {
        if (IsOp("-")) {
            Next();
            Primary();
            Emit({0x13});
            return;
        }
        Primary();
    }

    void Primary() {
        switch (kind_) {
            case TTok::Op:
                if (tok_ == "(") {
                    Next();
                    Comparison();
                    if (!IsOp(")")) Fail("Right paranthese is missing " + Quoted(whole_));
                    Emit({0x15});
                    Next();
                    return;
                }
                break;
            // Function and the bracket case have already read the token behind them and return;
            // the other operands break to the shared Next below.
            case TTok::Function: Function(); return;
            case TTok::Name: Name(); break;
            case TTok::Number: Number(); break;
            case TTok::Error: ErrorValue(); break;
            case TTok::String: String(); break;
            case TTok::Reference: Reference(); break;
            case TTok::SheetRef: SheetReference(); break;
            case TTok::End: break;
        }
        if (kind_ == TTok::Op || kind_ == TTok::End)
            Fail("Invalid symbol " + Quoted(tok_) + " in formula " + Quoted(whole_));
        Next();
    }

    // The ")" matching the "(" at `open`, skipping strings; npos when missing.
    size_t MatchingParen(size_t open) const {
        // Counting starts at the opening bracket itself, so depth returns to 0 only at its
        // partner. In "(1+(2))" the bracket at 5 brings it back to 1 and the one at 6 to 0.
        int depth = 0;
        bool inString = false;
        for (size_t i = open; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '"') inString = !inString;
            else if (inString) continue;
            else if (c == '(') ++depth;
            else if (c == ')' && --depth == 0) return i;
        }
        return std::string_view::npos;
    }

    std::vector<std::string_view> SplitArguments(std::string_view inner) const {
        std::vector<std::string_view> parts;
        size_t i = 0;
        while (i < inner.size() && static_cast<unsigned char>(inner[i]) <= 32) ++i;
        if (i == inner.size()) return parts;  // "()": no arguments
        int depth = 0;
        bool inString = false;
        size_t start = 0;
        // Separators inside strings or nested brackets do not cut: with ";" as separator,
        // "1;SUM(2;3)" gives "1" and "SUM(2;3)". The nested call splits its own arguments later.
        for (i = 0; i < inner.size(); ++i) {
            const char c = inner[i];
            if (c == '"') inString = !inString;
            else if (inString) continue;
            else if (c == '(') ++depth;
            else if (c == ')') --depth;
            else if (c == owner_.ArgSeparator && depth == 0) {
                parts.push_back(inner.substr(start, i - start));
                start = i + 1;
            }
        }
        // Added even when empty, so "1;" gives two parts, and the empty one fails when it is
        // parsed.
        parts.push_back(inner.substr(start));
        return parts;
    }

    // Writes the arguments first and the call after them, as the postfix order asks. A name that
    // TExcelFunctions does not find is offered to OnExternFunction, and a negative answer or no
    // handler makes it unknown.
    void Function() {
        const std::string name = Upper(tok_);
        const size_t close = MatchingParen(parenAt_);
        if (close == std::string_view::npos) Fail("Right paranthese is missing " + Quoted(whole_));
        int number = TExcelFunctions::Find(name);
        int extern_ = -1;
        if (number < 0) {
            if (owner_.OnExternFunction) extern_ = owner_.OnExternFunction(name);
            if (extern_ < 0) Fail("Unknown function " + Quoted(name) + " in formula");
            // An outside function is written ahead of its arguments as an extra operand, which is
            // why the call below counts count + 1.
            Emit({0x39});
            Emit16(1);
            EmitZeros(8);
            Emit16(static_cast<std::uint16_t>(extern_ + 1));
            EmitZeros(12);
        }
        const auto args = SplitArguments(text_.substr(parenAt_ + 1, close - parenAt_ - 1));
        for (std::string_view arg : args) {
            // Each argument gets a parser with its own text and position but the same buffer and
            // length; whole_ is passed on so that messages quote the full formula.
            TParser sub(owner_, whole_, arg, out_, capacity_, length_);
            sub.Expression();
        }
        const int count = static_cast<int>(args.size());
        if (number >= 0) {
            const TExcelFunction& f = TExcelFunctions::Get(number);
            if (count < f.MinArgs) Fail("To few arguments to function " + Quoted(name));
            if (count > f.MaxArgs) Fail("To many arguments to function " + Quoted(name));
            // A fixed number of arguments follows from the function, so only a variable one has
            // its count written: 0x41 and number against 0x42, count and number.
            if (f.MinArgs == f.MaxArgs) {
                Emit({0x41});
                Emit16(static_cast<std::uint16_t>(number));
            } else {
                Emit({0x42, static_cast<std::uint8_t>(count)});
                Emit16(static_cast<std::uint16_t>(number));
            }
        } else {
            // The function itself is included in the count, which leaves room for 126 arguments.
            if (count + 1 > 0x7F) Fail("To many arguments to function " + Quoted(name));
            Emit({0x42, static_cast<std::uint8_t>(count + 1)});
            Emit16(255);
        }
        pos_ = close + 1;
        Next();
    }

    static bool SameWord(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

    void Name() {
        // Tested before the defined names, so a name spelled like either word is never asked for.
        // Case is ignored.
        if (SameWord(tok_, owner_.StrTRUE) || SameWord(tok_, owner_.StrFALSE)) {
            Emit({0x1D, static_cast<std::uint8_t>(SameWord(tok_, owner_.StrTRUE) ? 1 : 0)});
            return;
        }
        const int k = owner_.OnDefinedName ? owner_.OnDefinedName(tok_) : -1;
        if (k < 0) Fail("Unknown Name " + Quoted(tok_) + " in function " + Quoted(whole_));
        Emit({0x43});
        // One more than the handler's index: 0 is written as 1.
        Emit16(static_cast<std::uint16_t>(k + 1));
        EmitZeros(12);
    }

    void Number() {
        Extended v = 0;
        if (!TextToFloat(tok_, v, owner_.DecimalSeparator))
            Fail("Invalid number " + Quoted(tok_) + " in function " + Quoted(whole_));
        const double d = static_cast<double>(v);
        // Whole numbers up to 32767 take three bytes, others nine: 32767 is written as 1E FF 7F,
        // while 32768 goes out as a double. A leading minus never arrives here; Unary handles it.
        if (d >= 0 && d <= 32767 && std::floor(d) == d) {
            Emit({0x1E});
            Emit16(static_cast<std::uint16_t>(d));
            return;
        }
        std::uint8_t bytes[8];
        std::memcpy(bytes, &d, 8);
        Emit({0x1F});
        EmitBytes(bytes, 8);
    }

    void ErrorValue() {
        static const struct {
            const char* text;
            std::uint8_t code;
        } kErrors[] = {{"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
                       {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A}};
        for (const auto& e : kErrors)
            if (tok_ == e.text) {
                Emit({0x1C, e.code});
                return;
            }
        Fail("Unknown error value " + Quoted(tok_) + " in formula " + Quoted(whole_));
    }

    void String() {
        // The length is one byte: a longer text cannot be written truthfully.
        if (tok_.size() > 255) Fail("Invalid symbol " + Quoted(tok_) + " in formula " + Quoted(whole_));
        Emit({0x17, static_cast<std::uint8_t>(tok_.size())});
        EmitBytes(reinterpret_cast<const std::uint8_t*>(tok_.data()), tok_.size());
    }

    static std::uint16_t RowField(const TCellRef& r) {
        // The low 14 bits hold the row and the top two say what is relative: "A1" gives 0xC000,
        // "$A$1" gives 0, "B$3" gives 0x4002.
        std::uint16_t w = static_cast<std::uint16_t>(r.Row & 0x3FFF);
        if (!r.AbsRow) w |= 0x8000;
        if (!r.AbsCol) w |= 0x4000;
        return w;
    }

    // Both rows go before both columns: "A1:B2" is written as 00 C0 01 C0 00 01.
    void EmitArea(const TRefText& ref) {
        Emit16(RowField(ref.First));
        Emit16(RowField(ref.Last));
        Emit({static_cast<std::uint8_t>(ref.First.Col), static_cast<std::uint8_t>(ref.Last.Col)});
    }

    void Reference() {
        TRefText ref;
        // The result can be ignored: ReadWordToken made this token only after the same text had
        // parsed.
        ParseReference(tok_, ref);
        if (ref.Area) {
            Emit({0x25});
            EmitArea(ref);
        } else {
            Emit({0x44});
            Emit16(RowField(ref.First));
            Emit({static_cast<std::uint8_t>(ref.First.Col)});
        }
    }

    void SheetReference() {
        TRefText ref;
        ParseReference(tok_, ref);
        const int sheet = owner_.OnSheetName ? owner_.OnSheetName(sheet_) : -1;
        if (sheet < 0) Fail("Unknown Sheet " + Quoted(sheet_) + " in formula " + Quoted(whole_));
        Emit({static_cast<std::uint8_t>(ref.Area ? 0x5B : 0x5A)});
        Emit16(0xFFFF);
        EmitZeros(8);
        // The index goes out as the handler gave it, without the + 1 used for names, and twice: a
        // range of sheets whose first and last are the same.
        Emit16(static_cast<std::uint16_t>(sheet));
        Emit16(static_cast<std::uint16_t>(sheet));
        if (ref.Area) {
            EmitArea(ref);
        } else {
            Emit16(RowField(ref.First));
            Emit({static_cast<std::uint8_t>(ref.First.Col)});
        }
    }
};

}  // namespace

// Returns the number of bytes written, 0 for a blank formula and -1 without a buffer; a formula
// that cannot be encoded ends in EFormulaError instead. The text must come without a leading "=",
// which would be read as an operator with no left operand.
int TEncodeFormula::Encode(std::string_view formula, std::uint8_t* buffer, int capacity) {
    if (buffer == nullptr) return -1;
    // A blank formula has no tokens: the caller writes no cell.
    bool blank = true;
    for (char c : formula)
        if (static_cast<unsigned char>(c) > 32) blank = false;
    if (blank) return 0;
    int length = 0;
    // A negative capacity counts as 0, so the first byte written fails.
    TParser parser(*this, formula, formula, buffer, capacity < 0 ? 0 : capacity, length);
    parser.Expression();
    return length;
}

}  // namespace lurax
