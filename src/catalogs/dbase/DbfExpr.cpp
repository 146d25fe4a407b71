/*
 * Parses the key expressions and FOR conditions of index tags into trees of nodes and evaluates
 * those trees on records. Parser cuts the text into tokens and builds the tree by recursive
 * descent, checking fields and types on the way, so a bad text raises EDbfError before a record is
 * evaluated. KeyExpression and Condition keep the root: Evaluate walks it through NumberOf or
 * TextOf, Matches through Holds. Texts are compared in the file's code page, so literals and the
 * UPPER map are converted once, during parsing.
 */
#include "catalogs/dbase/DbfExpr.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace lurax::dbase {

// The zero test runs on the narrowed double, so a value that turns into -0 in the conversion is
// caught too. Otherwise two numbers that compare equal could get different key bytes.
std::string EncodeNumericKey(Extended value) {
    double v = static_cast<double>(value);
    if (v == 0) v = 0;  // one key for -0 and 0
    std::string key(kNumericKeyBytes, '\0');
    EncodeDouble(v, key.data());
    return key;
}

Extended DecodeNumericKey(std::string_view key) {
    if (key.size() != static_cast<std::size_t>(kNumericKeyBytes)) return 0;
    return DecodeDouble(key.data());
}

namespace expr {

enum class Kind { Field, Upper, Str, Concat, Sum, Compare, And, Or, Not };
enum class Op { Eq, Exact, Ne, Lt, Le, Gt, Ge };

// One node of a parsed expression, shared by pointer to const once it is built. Sum and Concat
// have two or more kids, And and Or have two, Upper, Str, Compare and Not have one, and Field has
// none.
struct Node {
    Kind kind = Kind::Field;
    bool numeric = false;
    int field = -1;
    int width = 0;     // character width of the value
    int decimals = 0;  // STR()
    Op op = Op::Eq;
    std::string literal;            // Compare with a text literal: file bytes
    Extended number = 0;            // Compare with a number
    std::array<char, 256> upper{};  // Upper: the file code page's upper-case map
    std::vector<std::shared_ptr<const Node>> kids;
};

using NodePtr = std::shared_ptr<const Node>;

}  // namespace expr

namespace {

using expr::Kind;
using expr::Node;
using expr::NodePtr;
using expr::Op;

enum class Tok { End, Ident, Number, String, Plus, LParen, RParen, Comma, Oper, And, Or, Not };

struct Token {
    Tok kind = Tok::End;
    std::string text;
};

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Upper(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Recursive descent with one token of look-ahead: tok_ is the next token not yet used and pos_
// stands just behind it. A parsing method starts on its first token and leaves tok_ on the one
// after its construct. text_ is a view, so the caller's text must outlive the parser.
class Parser {
public:
    Parser(const Table& table, std::string_view text) : table_(table), text_(text) { Advance(); }

    NodePtr Value();      // a "+" chain of terms
    NodePtr Condition();  // OR of ANDs of comparisons
    bool AtEnd() const { return tok_.kind == Tok::End; }
    [[noreturn]] void Fail() const {
        RaiseDbf(DbfErrorKind::Other, "Nieprawidłowe wyrażenie: "_cp + std::string(text_), table_.Path().string());
    }

private:
    void Advance();
    void Punctuation(char c);
    void Expect(Tok kind) {
        if (tok_.kind != kind) Fail();
        Advance();
    }
    NodePtr Term();
    NodePtr Function(const std::string& name);
    NodePtr Conjunction();
    NodePtr Comparison();
    int IntArgument();

    const Table& table_;
    std::string_view text_;
    std::size_t pos_ = 0;
    Token tok_;
};

// AND, OR and NOT (in capitals) are operators, written bare or between dots; any other word
// is an identifier.
Tok LogicalWord(const std::string& word) {
    if (word == "AND") return Tok::And;
    if (word == "OR") return Tok::Or;
    if (word == "NOT") return Tok::Not;
    return Tok::Ident;
}

void Parser::Advance() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    tok_ = Token{};
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    const std::size_t start = pos_;
    if (c == '\'' || c == '"') {
        // There is no escape: the literal runs to the next quote of the same kind, so a text with
        // an apostrophe has to stand in double quotes.
        const std::size_t close = text_.find(c, pos_ + 1);
        if (close == std::string_view::npos) Fail();
        tok_ = {Tok::String, std::string(text_.substr(pos_ + 1, close - pos_ - 1))};
        pos_ = close + 1;
        return;
    }
    // A dot before a letter opens .AND., .OR. or .NOT., while a dot before a digit starts a number
    // such as .5. Other dotted words, .T. among them, are refused.
    if (c == '.' && pos_ + 1 < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_ + 1]))) {
        const std::size_t close = text_.find('.', pos_ + 1);
        if (close == std::string_view::npos) Fail();
        tok_.kind = LogicalWord(Upper(text_.substr(pos_ + 1, close - pos_ - 1)));
        pos_ = close + 1;
        if (tok_.kind == Tok::Ident) Fail();
        return;
    }
    // A minus belongs to a number only when a digit or dot follows. There is no subtraction, so
    // any other minus outside quotes fails in Punctuation.
    const bool sign = c == '-' && pos_ + 1 < text_.size() &&
                      (std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '.');
    if (sign || std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && pos_ + 1 < text_.size())) {
        if (sign) ++pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        tok_ = {Tok::Number, std::string(text_.substr(start, pos_ - start))};
        return;
    }
    if (IsIdentChar(c)) {
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
        tok_ = {Tok::Ident, std::string(text_.substr(start, pos_ - start))};
        // Only the kind comes from the capitals; the text stays as written for the field lookup. A
        // field named AND, OR or NOT can therefore not be reached.
        tok_.kind = LogicalWord(Upper(tok_.text));
        return;
    }
    ++pos_;
    Punctuation(c);
}

// A token of one character, or a comparison of one or two.
void Parser::Punctuation(char c) {
    switch (c) {
        case '+': tok_.kind = Tok::Plus; return;
        case '(': tok_.kind = Tok::LParen; return;
        case ')': tok_.kind = Tok::RParen; return;
        case ',': tok_.kind = Tok::Comma; return;
        case '#': tok_ = {Tok::Oper, "#"}; return;
        case '=':
        case '<':
        case '>':
        case '!': {
            std::string op(1, c);
            // pos_ is already behind c here. A second character joins only as "=" or as the ">" of
            // "<>", so "=>" becomes two tokens and Comparison then fails on the second.
            if (pos_ < text_.size() && (text_[pos_] == '=' || (c == '<' && text_[pos_] == '>'))) op += text_[pos_++];
            if (op == "!") Fail();
            tok_ = {Tok::Oper, op};
            return;
        }
        default: Fail();
    }
}

// A single term is returned without a chain around it, which lets KeyExpression::Parse recognise a
// plain field. In a chain the first term sets the type that the others must share.
NodePtr Parser::Value() {
    NodePtr first = Term();
    if (tok_.kind != Tok::Plus) return first;
    auto chain = std::make_shared<Node>();
    chain->numeric = first->numeric;
    chain->kind = first->numeric ? Kind::Sum : Kind::Concat;
    chain->width = first->width;
    chain->kids.push_back(first);
    while (tok_.kind == Tok::Plus) {
        Advance();
        NodePtr next = Term();
        // dBASE refuses "+" between a text and a number: build such keys with STR().
        if (next->numeric != chain->numeric) Fail();
        // The widths add up to the fixed key length: a character field of 10 joined with STR(N,5)
        // gives 15 bytes.
        chain->width += next->width;
        chain->kids.push_back(next);
    }
    return chain;
}

NodePtr Parser::Term() {
    if (tok_.kind == Tok::LParen) {
        Advance();
        NodePtr inner = Value();
        Expect(Tok::RParen);
        return inner;
    }
    if (tok_.kind != Tok::Ident) Fail();
    const std::string name = tok_.text;
    Advance();
    if (tok_.kind == Tok::LParen) return Function(Upper(name));
    const int field = table_.FieldIndex(name);
    if (field < 0) Fail();
    const FieldDescriptor& fd = table_.Fields()[static_cast<std::size_t>(field)];
    auto node = std::make_shared<Node>();
    node->kind = Kind::Field;
    node->field = field;
    node->width = fd.length;
    switch (fd.type) {
        case 'C': break;
        case 'N':
        case 'F':
        case 'I':
        case '+':
        case 'O': node->numeric = true; break;
        default: Fail();  // dates, logical values and memos make no key here
    }
    return node;
}

int Parser::IntArgument() {
    if (tok_.kind != Tok::Number) Fail();
    const auto v = ParseNumberText(tok_.text);
    if (!v || *v < 0 || *v > kMaxCharacterWidth || *v != std::trunc(*v)) Fail();
    Advance();
    return static_cast<int>(*v);
}

NodePtr Parser::Function(const std::string& name) {
    Advance();  // "("
    auto node = std::make_shared<Node>();
    NodePtr arg = Value();
    if (name == "UPPER") {
        if (arg->numeric) Fail();
        node->kind = Kind::Upper;
        node->width = arg->width;
        const CodePage cp = table_.FileCodePage();
        // Each byte goes from the file's code page to cp1250, is upper-cased and goes back, so
        // evaluation needs one look-up per byte. A byte whose result is not exactly one byte long
        // maps to itself, which keeps the key width unchanged.
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(b));
            const std::string up = Translate(AnsiUpperCase(Translate(one, cp, CodePage::Cp1250)), CodePage::Cp1250, cp);
            node->upper[static_cast<std::size_t>(b)] = up.size() == 1 ? up[0] : static_cast<char>(b);
        }
    } else if (name == "STR") {
        if (!arg->numeric) Fail();
        node->kind = Kind::Str;
        node->width = 10;
        if (tok_.kind == Tok::Comma) {
            Advance();
            node->width = IntArgument();
            if (tok_.kind == Tok::Comma) {
                Advance();
                node->decimals = IntArgument();
            }
        }
        // The decimals must be fewer than the width: STR(N,5,2) passes, STR(N,2,2) fails, and so
        // does a width of 0.
        if (node->width < 1 || node->decimals >= node->width) Fail();
    } else {
        Fail();
    }
    Expect(Tok::RParen);
    node->kids.push_back(arg);
    return node;
}

// Calling Conjunction for each side makes AND bind tighter than OR: for conditions a, b and c, "a
// OR b AND c" means "a OR (b AND c)".
NodePtr Parser::Condition() {
    NodePtr left = Conjunction();
    while (tok_.kind == Tok::Or) {
        Advance();
        auto node = std::make_shared<Node>();
        node->kind = Kind::Or;
        node->kids = {left, Conjunction()};
        left = node;
    }
    return left;
}

NodePtr Parser::Conjunction() {
    NodePtr left = Comparison();
    while (tok_.kind == Tok::And) {
        Advance();
        auto node = std::make_shared<Node>();
        node->kind = Kind::And;
        node->kids = {left, Comparison()};
        left = node;
    }
    return left;
}

NodePtr Parser::Comparison() {
    // NOT takes just the next comparison or parenthesised condition: NOT A="1" AND B="2" negates
    // the first comparison only.
    if (tok_.kind == Tok::Not) {
        Advance();
        auto node = std::make_shared<Node>();
        node->kind = Kind::Not;
        node->kids = {Comparison()};
        return node;
    }
    if (tok_.kind == Tok::LParen) {
        // A parenthesis opens either a nested condition or a value; try the condition.
        const std::size_t savedPos = pos_;
        const Token savedTok = tok_;
        Advance();
        // For (NAME+CODE)="X" the attempt reads NAME+CODE, finds ")" where a comparison operator
        // has to be, and fails. The saved state is then put back and Value reads the parenthesis
        // again. Position and token must be restored together, since pos_ already lies behind the
        // token in tok_.
        try {
            NodePtr inner = Condition();
            if (tok_.kind == Tok::RParen) {
                Advance();
                if (tok_.kind != Tok::Oper) return inner;
            }
        } catch (const EDbfError&) {}
        pos_ = savedPos;
        tok_ = savedTok;
    }
    NodePtr left = Value();
    if (tok_.kind != Tok::Oper) Fail();
    static const std::pair<const char*, Op> ops[] = {{"=", Op::Eq},  {"==", Op::Exact}, {"<>", Op::Ne},
                                                     {"#", Op::Ne},  {"!=", Op::Ne},    {"<", Op::Lt},
                                                     {"<=", Op::Le}, {">", Op::Gt},     {">=", Op::Ge}};
    auto node = std::make_shared<Node>();
    node->kind = Kind::Compare;
    bool known = false;
    for (const auto& [text, op] : ops)
        if (tok_.text == text) node->op = op, known = true;
    if (!known) Fail();
    Advance();
    node->numeric = left->numeric;
    if (left->numeric) {
        if (tok_.kind != Tok::Number) Fail();
        const auto v = ParseNumberText(tok_.text);
        if (!v) Fail();
        node->number = *v;
    } else {
        if (tok_.kind != Tok::String) Fail();
        node->literal = Translate(tok_.text, CodePage::Cp1250, table_.FileCodePage());
    }
    Advance();
    node->kids = {left};
    return node;
}

// ---- evaluation ----

std::string TextOf(const Node& n, const Record& r);

Extended NumberOf(const Node& n, const Record& r) {
    if (n.kind == Kind::Field) return r.GetNumber(n.field);
    Extended sum = 0;
    for (const auto& k : n.kids) sum += NumberOf(*k, r);
    return sum;
}

std::string TextOf(const Node& n, const Record& r) {
    switch (n.kind) {
        case Kind::Field: {
            std::string s = r.GetRaw(n.field);
            // Brings the raw bytes to exactly the field width, so that in a joined key the next
            // part begins at the same offset for every record.
            s.resize(static_cast<std::size_t>(n.width), ' ');
            return s;
        }
        case Kind::Upper: {
            std::string s = TextOf(*n.kids[0], r);
            for (auto& c : s) c = n.upper[static_cast<unsigned char>(c)];
            return s;
        }
        case Kind::Str: {
            // A number that gets no text in this width becomes asterisks, "***" for STR(N,3). The
            // part keeps its width, and all such records share the same key part.
            const auto s = FormatNumberText(NumberOf(*n.kids[0], r), n.width, n.decimals);
            return s ? *s : std::string(static_cast<std::size_t>(n.width), '*');
        }
        case Kind::Concat: {
            std::string s;
            s.reserve(static_cast<std::size_t>(n.width));
            for (const auto& k : n.kids) s += TextOf(*k, r);
            return s;
        }
        default: return {};
    }
}

bool Holds(const Node& n, const Record& r) {
    switch (n.kind) {
        case Kind::And: return Holds(*n.kids[0], r) && Holds(*n.kids[1], r);
        case Kind::Or: return Holds(*n.kids[0], r) || Holds(*n.kids[1], r);
        case Kind::Not: return !Holds(*n.kids[0], r);
        case Kind::Compare: break;
        default: return false;
    }
    int cmp;
    if (n.numeric) {
        const Extended v = NumberOf(*n.kids[0], r);
        cmp = v < n.number ? -1 : (v > n.number ? 1 : 0);
    } else {
        const std::string v = TextOf(*n.kids[0], r);
        if (n.op == Op::Exact) {
            // "==" compares whole texts. Blanks are cut from both sides because field values come
            // padded: "AB   " equals "AB", but "ABC" does not.
            std::string_view a = v, b = n.literal;
            while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
            while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
            return a == b;
        }
        // SET EXACT OFF: over the length of the literal.
        cmp = std::string_view(v).substr(0, n.literal.size()).compare(n.literal);
    }
    // Value "1050" against literal "10" compares only "10" with "10", so =, <= and >= hold while
    // <>, < and > do not. An empty literal compares no bytes and so equals every value.
    switch (n.op) {
        case Op::Eq:
        case Op::Exact: return cmp == 0;
        case Op::Ne: return cmp != 0;
        case Op::Lt: return cmp < 0;
        case Op::Le: return cmp <= 0;
        case Op::Gt: return cmp > 0;
        case Op::Ge: return cmp >= 0;
    }
    return false;
}

}  // namespace

KeyExpression KeyExpression::Parse(const Table& table, std::string_view text) {
    Parser p(table, text);
    if (p.AtEnd()) p.Fail();
    KeyExpression e;
    e.root_ = p.Value();
    if (!p.AtEnd()) p.Fail();
    e.text_ = std::string(text);
    e.type_ = e.root_->numeric ? KeyType::Numeric : KeyType::Character;
    e.length_ = e.root_->numeric ? kNumericKeyBytes : e.root_->width;
    // Parentheses leave no node of their own, so (NAME) counts as a plain field too; UPPER(NAME)
    // does not.
    if (e.root_->kind == Kind::Field) e.plainField_ = e.root_->field;
    if (e.length_ < 1 || e.length_ > 240) p.Fail();  // what an index page can hold
    return e;
}

std::string KeyExpression::Evaluate(const Record& record) const {
    if (type_ == KeyType::Numeric) return EncodeNumericKey(NumberOf(*root_, record));
    return TextOf(*root_, record);
}

Condition Condition::Parse(const Table& table, std::string_view text) {
    Condition c;
    c.text_ = std::string(text);
    Parser p(table, text);
    // Blank text leaves root_ null, which Matches takes as true for every record.
    if (p.AtEnd()) return c;
    c.root_ = p.Condition();
    if (!p.AtEnd()) p.Fail();
    return c;
}

bool Condition::Matches(const Record& record) const { return !root_ || Holds(*root_, record); }

}  // namespace lurax::dbase
