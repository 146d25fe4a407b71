/*
 * Walks a table's records in an exchangeable order and shows only those that pass the deleted mark
 * and the filter. The order hands out record numbers, with 0 meaning none; Seek reads each into
 * scratch_ and swaps it with current_ once one is visible. A failed step thus leaves current_
 * intact, but the order has moved, so Locate must bring it back. Filter text is parsed once into a
 * predicate that is then run on each record read.
 */
#include "catalogs/dbase/DbfCursor.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"

#include <cctype>

namespace lurax::dbase {

std::uint32_t NaturalOrder::First() { return table_.RecordCount() > 0 ? 1 : 0; }

// The count doubles as the last record number; for an empty table it is 0, which already means no
// record.
std::uint32_t NaturalOrder::Last() { return table_.RecordCount(); }

std::uint32_t NaturalOrder::Next(std::uint32_t recno) {
    // The count is re-read only at the known end, so that a scan costs no extra reads.
    if (recno < table_.KnownRecordCount() || recno < table_.RecordCount()) return recno + 1;
    return 0;
}

std::uint32_t NaturalOrder::Prior(std::uint32_t recno) { return recno > 1 ? recno - 1 : 0; }

bool NaturalOrder::Locate(std::uint32_t recno, const Record&) { return recno >= 1; }

// ---- Filter ----

namespace {

enum class FiltrOp { Eq, Ne, Lt, Le, Gt, Ge };

[[noreturn]] void BadFilter(std::string_view expression) {
    RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy filtr: "_cp + std::string(expression), "");
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view TrimRightBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Uses only == and < of the type, deriving the other operators by swapping or negating: a <= b is
// tested as !(b < a).
template <typename T>
bool Spelnia(FiltrOp op, const T& a, const T& b) {
    switch (op) {
        case FiltrOp::Eq: return a == b;
        case FiltrOp::Ne: return !(a == b);
        case FiltrOp::Lt: return a < b;
        case FiltrOp::Le: return !(b < a);
        case FiltrOp::Gt: return b < a;
        case FiltrOp::Ge: return !(a < b);
    }
    return false;
}

FiltrOp ParseOp(std::string_view& rest, std::string_view expression) {
    // The first match wins, so two-character operators must stand before their one-character
    // beginnings. Otherwise "<=5" would match "<" and leave "=5" as the literal.
    static const std::pair<std::string_view, FiltrOp> ops[] = {
        {"==", FiltrOp::Eq}, {"<>", FiltrOp::Ne}, {"!=", FiltrOp::Ne}, {"<=", FiltrOp::Le}, {">=", FiltrOp::Ge},
        {"=", FiltrOp::Eq},  {"#", FiltrOp::Ne},  {"<", FiltrOp::Lt},  {">", FiltrOp::Gt}};
    for (const auto& [text, op] : ops) {
        if (rest.substr(0, text.size()) == text) {
            rest.remove_prefix(text.size());
            return op;
        }
    }
    BadFilter(expression);
}

}  // namespace

Filter Filter::Predicate(std::function<bool(const Record&)> test, std::string text) {
    Filter f;
    f.test_ = std::move(test);
    f.text_ = std::move(text);
    return f;
}

// Accepts a field name, an operator and a literal. NAME = 'AB*' gives the index of NAME, Eq and
// the prefix AB, so a value ABC matches. The predicate keeps the field index, not the name, so it
// fits only tables with the same field layout.
Filter Filter::Parse(const Table& table, std::string_view expression) {
    std::string_view rest = Trim(expression);
    std::size_t n = 0;
    while (n < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[n])) || rest[n] == '_')) ++n;
    const int field = table.FieldIndex(rest.substr(0, n));
    if (n == 0 || field < 0) BadFilter(expression);
    rest = Trim(rest.substr(n));
    const FiltrOp op = ParseOp(rest, expression);
    rest = Trim(rest);
    if (rest.empty()) BadFilter(expression);

    const FieldDescriptor& fd = table.Fields()[static_cast<std::size_t>(field)];
    const bool quoted = rest.front() == '\'' || rest.front() == '"';
    if (quoted) {
        // A single quote character alone is its own first and last character, so the length has to
        // be checked too.
        if (rest.size() < 2 || rest.back() != rest.front()) BadFilter(expression);
        std::string literal(rest.substr(1, rest.size() - 2));
        // The star is a wildcard only for equality and inequality; with < or > it stays an
        // ordinary character. A lone '*' leaves an empty prefix, which = matches on every value
        // and <> on none.
        const bool prefix = !literal.empty() && literal.back() == '*' && (op == FiltrOp::Eq || op == FiltrOp::Ne);
        if (prefix) literal.pop_back();
        literal = std::string(TrimRightBlanks(literal));
        return Predicate(
            [field, op, prefix, literal](const Record& r) {
                const std::string value = r.GetString(field);
                const std::string_view v = TrimRightBlanks(value);
                // Comparing the two truth values turns the result round for Ne.
                if (prefix) return (v.substr(0, literal.size()) == literal) == (op == FiltrOp::Eq);
                return Spelnia(op, v, std::string_view(literal));
            },
            std::string(expression));
    }
    const auto number = ParseNumberText(rest);
    if (!number) BadFilter(expression);
    // Dates and memos can be compared only with a quoted literal, as text.
    if (fd.type == 'D' || fd.IsMemo()) BadFilter(expression);
    const Extended literal = *number;
    return Predicate([field, op, literal](const Record& r) { return Spelnia(op, r.GetNumber(field), literal); },
                     std::string(expression));
}

// ---- Cursor ----

Cursor::Cursor(Table& table) : Cursor(table, std::make_unique<NaturalOrder>(table)) {}

Cursor::Cursor(Table& table, std::unique_ptr<RecordOrder> order)
    : table_(table), order_(std::move(order)), current_(table.NewRecord()), scratch_(table.NewRecord()) {}

// Keeps the current record if the new order can find it, otherwise goes to the first visible one.
void Cursor::SetOrder(std::unique_ptr<RecordOrder> order) {
    order_ = std::move(order);
    if (HasRecord() && !order_->Locate(current_.RecNo(), current_)) First();
}

std::unique_ptr<RecordOrder> Cursor::ExchangeOrder(std::unique_ptr<RecordOrder> order) {
    // Taken out before SetOrder, which would destroy the old order by assigning over it.
    std::unique_ptr<RecordOrder> old = std::move(order_);
    SetOrder(std::move(order));
    return old;
}

// Does not move the cursor: a current record the new filter hides stays current until the next
// move.
void Cursor::SetFilter(std::optional<Filter> filter) { filter_ = std::move(filter); }

void Cursor::SetFilterText(std::string_view expression) {
    // Parse raises before the assignment, so a bad expression leaves the previous filter in force.
    if (Trim(expression).empty()) filter_.reset();
    else filter_ = Filter::Parse(table_, expression);
}

bool Cursor::Visible(const Record& record) const {
    if (!showDeleted_ && record.Deleted()) return false;
    return !filter_ || filter_->Matches(record);
}

// Reads records from `recno` on in the given direction until a visible one.
bool Cursor::Seek(std::uint32_t recno, bool forward) {
    while (recno != 0) {
        table_.ReadInto(recno, scratch_);
        if (Visible(scratch_)) {
            // The swap avoids copying, and the former current record becomes the buffer for the
            // next read.
            std::swap(current_, scratch_);
            return true;
        }
        recno = forward ? order_->Next(recno) : order_->Prior(recno);
    }
    return false;
}

// bof_ is set at once, while eof_ is set only if nothing is visible, so an empty view has both.
// Last mirrors this.
bool Cursor::First() {
    const bool found = Seek(order_->First(), true);
    if (!found) current_ = table_.NewRecord();
    eof_ = !found;
    bof_ = true;
    return found;
}

bool Cursor::Last() {
    const bool found = Seek(order_->Last(), false);
    if (!found) current_ = table_.NewRecord();
    eof_ = true;
    bof_ = !found;
    return found;
}

bool Cursor::Next() {
    if (!HasRecord()) return First();
    const bool found = Seek(order_->Next(current_.RecNo()), true);
    eof_ = !found;
    // A failed step leaves bof_ alone, so with a single visible record First and then Next end
    // with both flags set.
    if (found) bof_ = false;
    // The order may have moved past the record it stands on: bring it back.
    if (!found) order_->Locate(current_.RecNo(), current_);
    return found;
}

bool Cursor::Prior() {
    if (!HasRecord()) return Last();
    const bool found = Seek(order_->Prior(current_.RecNo()), false);
    bof_ = !found;
    if (found) eof_ = false;
    if (!found) order_->Locate(current_.RecNo(), current_);
    return found;
}

void Cursor::Post() {
    if (!HasRecord()) RaiseDbf(DbfErrorKind::Other, "Brak bieżącego rekordu"_cp, table_.Path().string());
    table_.Write(current_);
}

// Reads over current_ itself, so changes not yet posted are lost. Visibility is not tested again.
void Cursor::Refresh() {
    if (HasRecord()) table_.ReadInto(current_.RecNo(), current_);
}

bool Cursor::GotoRecNo(std::uint32_t recno) {
    if (recno == 0 || recno > table_.RecordCount()) return false;
    table_.ReadInto(recno, scratch_);
    // Locate both tests whether the order contains the record and moves the order to it, so it
    // runs only for a visible one.
    if (!Visible(scratch_) || !order_->Locate(recno, scratch_)) {
        // The failed attempt may have moved the order, and the next step must start from the
        // record still shown.
        if (HasRecord()) order_->Locate(current_.RecNo(), current_);
        return false;
    }
    std::swap(current_, scratch_);
    eof_ = bof_ = false;
    return true;
}

// The given record is itself the first candidate. In natural order, with 5 hidden and 6 visible,
// moving forward to 5 lands on 6. If none is visible, the current record and both flags stay as
// they were.
bool Cursor::MoveTo(std::uint32_t recno, bool forward) {
    if (Seek(recno, forward)) {
        eof_ = bof_ = false;
        return true;
    }
    if (HasRecord()) order_->Locate(current_.RecNo(), current_);
    return false;
}

bool Cursor::GotoBookmark(const Bookmark& bookmark) { return GotoRecNo(bookmark.recno); }

}  // namespace lurax::dbase
