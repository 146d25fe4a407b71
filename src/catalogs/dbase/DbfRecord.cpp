/*
 * Converts between the raw bytes of one record and typed values. Getters read a field's slot in
 * the record buffer, setters write into it, and nothing reaches the file until the table writes
 * the record. Memo fields differ: a new value waits in memos_ while the slot keeps the old block
 * pointer, and readers prefer the waiting value. Field numbers pass through Fd, which raises when
 * one is out of range. Text enters and leaves as cp1250 and is translated to the file's code page
 * when the table says so for that field.
 */
#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfTable.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace lurax::dbase {
namespace {

// NUL counts as a blank, so a slot filled with zero bytes reads as empty just like one filled with
// spaces.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// The kinds stored as bytes rather than text. Their null is all zero bytes, so SetNull must not
// fill them with blanks.
bool IsBinaryKind(char type) { return type == 'I' || type == '+' || type == 'O' || type == '@'; }

// Gives the shortest text that reads back as the same double, so 0.1 stays 0.1 without trailing
// digits. Such a text has at most 24 characters, well within the buffer.
std::string ShortestText(double v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

const FieldDescriptor& Record::Fd(int field) const {
    if (field < 0 || field >= table_->FieldCount())
        RaiseDbf(DbfErrorKind::Other, "Odwołanie do pola o numerze "_cp + std::to_string(field),
                 table_->Path().string());
    return table_->Fields()[static_cast<std::size_t>(field)];
}

// The view points into buf_ and holds only while the buffer is neither resized nor replaced.
std::string_view Record::Slot(int field) const {
    const auto& f = Fd(field);
    return std::string_view(buf_).substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.length));
}

char* Record::SlotPtr(int field) { return buf_.data() + Fd(field).offset; }

std::string Record::MemoBytes(int field) const {
    // An engaged entry is a value not yet written, possibly empty; a disengaged one means the
    // field is untouched and the stored blocks still count.
    const auto& pending = memos_[static_cast<std::size_t>(field)];
    if (pending) return *pending;
    return table_->MemoRead(*this, field);
}

[[noreturn]] static void Mismatch(const Table& t, const FieldDescriptor& f) {
    RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy typ wartości dla pola "_cp + f.name, t.Path().string());
}

[[noreturn]] static void BadValue(const Table& t, const FieldDescriptor& f, std::string_view text) {
    RaiseDbf(DbfErrorKind::Other, "Nieprawidłowa wartość pola "_cp + f.name + " (\"" + std::string(text) + "\")",
             t.Path().string());
}

// Text that does not parse as a number or date counts as null too, so callers that ask here first
// get an empty result instead of an error.
bool Record::IsNull(int field) const {
    const auto& f = Fd(field);
    const std::string_view s = Slot(field);
    switch (f.type) {
        case 'C': return TrimBlanks(s).empty();
        case 'N':
        case 'F': return !ParseNumberText(s);
        case 'D': return !ParseDateText(s);
        case 'L': return s[0] == ' ' || s[0] == '?' || s[0] == '\0';
        case 'M':
        case 'B':
        case 'G': {
            const auto& pending = memos_[static_cast<std::size_t>(field)];
            return pending ? pending->empty() : ParseMemoPointer(s, table_->Path().string()) == 0;
        }
        default: return IsZeroBytes(s.data(), s.size());
    }
}

std::string Record::GetRaw(int field) const {
    if (Fd(field).IsMemo()) return MemoBytes(field);
    return std::string(Slot(field));
}

// Only trailing blanks are dropped from character fields, since leading ones may belong to the
// value; numbers and dates lose both. Binary memo kinds are returned untranslated.
std::string Record::GetString(int field) const {
    const auto& f = Fd(field);
    const bool translate = table_->Translates(field);
    const CodePage cp = table_->FileCodePage();
    switch (f.type) {
        case 'C': {
            const std::string_view s = TrimRight(Slot(field));
            return translate ? Translate(s, cp, CodePage::Cp1250) : std::string(s);
        }
        case 'M': return translate ? Translate(MemoBytes(field), cp, CodePage::Cp1250) : MemoBytes(field);
        case 'B':
        case 'G': return MemoBytes(field);
        case 'N':
        case 'F':
        case 'D': return std::string(TrimBlanks(Slot(field)));
        case 'L': return IsNull(field) ? std::string() : GetBool(field) ? "T" : "F";
        case 'I':
        case '+': return IsNull(field) ? std::string() : std::to_string(GetInteger(field));
        case 'O': return IsNull(field) ? std::string() : ShortestText(DecodeDouble(Slot(field).data()));
        default: return IsNull(field) ? std::string() : FormatDateText(GetDate(field));
    }
}

Extended Record::GetNumber(int field) const {
    const auto& f = Fd(field);
    // Null gives 0 for any kind but character, so even a null memo or date field returns 0 here,
    // while a filled one raises a type mismatch below.
    if (IsNull(field) && f.type != 'C') return 0;
    switch (f.type) {
        case 'N':
        case 'F': return *ParseNumberText(Slot(field));
        case 'C': {
            const std::string s = GetString(field);
            // A blank character field is 0, but other text that is not a number raises, unlike in
            // numeric fields, where it counts as null.
            if (TrimBlanks(s).empty()) return 0;
            const auto v = ParseNumberText(s);
            if (!v) BadValue(*table_, f, s);
            return *v;
        }
        case 'I':
        case '+': return DecodeInt32(Slot(field).data());
        case 'O': return DecodeDouble(Slot(field).data());
        case 'L': return GetBool(field) ? 1 : 0;
        default: Mismatch(*table_, f);
    }
}

std::int64_t Record::GetInteger(int field) const {
    const auto& f = Fd(field);
    if (f.type == 'I' || f.type == '+') return IsNull(field) ? 0 : DecodeInt32(Slot(field).data());
    const Extended v = GetNumber(field);
    // The limit lies just under the largest 64-bit integer, about 9.22e18, so llround cannot
    // overflow. Written as a negated comparison, the test also refuses NaN. Halves round away from
    // zero: 2.5 gives 3 and -2.5 gives -3.
    if (!(std::fabs(v) < 9.2e18L)) BadValue(*table_, f, GetString(field));
    return std::llround(v);
}

TDateTime Record::GetDate(int field) const {
    const auto& f = Fd(field);
    switch (f.type) {
        // A malformed date in a date field reads as 0, whereas in a character field it raises.
        case 'D': return ParseDateText(Slot(field)).value_or(0);
        case '@': return IsNull(field) ? 0 : DecodeTimestamp(Slot(field).data());
        case 'C': {
            const std::string s(TrimBlanks(Slot(field)));
            if (s.empty()) return 0;
            const auto d = ParseDateText(s);
            if (!d) BadValue(*table_, f, s);
            return *d;
        }
        default: Mismatch(*table_, f);
    }
}

bool Record::GetBool(int field) const {
    const auto& f = Fd(field);
    switch (f.type) {
        case 'L':
        case 'C': {
            // Only the first byte decides, so a character field holding Tak is true, and one that
            // begins with a blank is false.
            const char c = Slot(field)[0];
            return c == 'T' || c == 't' || c == 'Y' || c == 'y';
        }
        case 'N':
        case 'F':
        case 'I':
        case '+':
        case 'O': return GetNumber(field) != 0;
        default: Mismatch(*table_, f);
    }
}

// Fills the slot exactly: longer input is cut to the field length and shorter input is padded with
// blanks, so nothing of the old value remains. With length 5, ABCDEFG is stored as ABCDE and AB
// gets three blanks. Callers that must not lose characters have to check the length first, as
// SetNumber does through FormatNumberText.
void Record::PutText(int field, std::string_view fileBytes) {
    const auto& f = Fd(field);
    const std::size_t n = std::min(fileBytes.size(), static_cast<std::size_t>(f.length));
    char* p = SlotPtr(field);
    std::memcpy(p, fileBytes.data(), n);
    std::memset(p + n, ' ', static_cast<std::size_t>(f.length) - n);
}

void Record::SetRaw(int field, std::string_view bytes) {
    if (Fd(field).IsMemo()) {
        memos_[static_cast<std::size_t>(field)] = std::string(bytes);
        return;
    }
    PutText(field, bytes);
}

void Record::SetString(int field, std::string_view text) {
    const auto& f = Fd(field);
    const bool translate = table_->Translates(field);
    const CodePage cp = table_->FileCodePage();
    switch (f.type) {
        // Translation comes before PutText, so the cut applies to the bytes of the file's code
        // page.
        case 'C': PutText(field, translate ? Translate(text, CodePage::Cp1250, cp) : std::string(text)); return;
        case 'M':
            memos_[static_cast<std::size_t>(field)] =
                translate ? Translate(text, CodePage::Cp1250, cp) : std::string(text);
            return;
        case 'B':
        case 'G': memos_[static_cast<std::size_t>(field)] = std::string(text); return;
        case 'L':
            if (TrimBlanks(text).empty()) SetNull(field);
            else SetBool(field, text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
            return;
        default: break;
    }
    // Blank text means null for the remaining kinds. Memos have returned above, so blanks in a
    // memo are kept as its value.
    if (TrimBlanks(text).empty()) {
        SetNull(field);
    } else if (f.type == 'D' || f.type == '@') {
        const auto d = ParseDateText(TrimBlanks(text));
        if (!d) BadValue(*table_, f, text);
        SetDate(field, *d);
    } else {
        const auto v = ParseNumberText(text);
        if (!v) BadValue(*table_, f, text);
        SetNumber(field, *v);
    }
}

void Record::SetNumber(int field, Extended value) {
    const auto& f = Fd(field);
    switch (f.type) {
        case 'N':
        case 'F': {
            const auto text = FormatNumberText(value, f.length, f.decimals);
            if (!text)
                RaiseDbf(DbfErrorKind::Other, "Wartość nie mieści się w polu "_cp + f.name, table_->Path().string());
            PutText(field, *text);
            return;
        }
        case 'I':
        case '+': {
            const Extended r = std::round(value);
            // The range is tested after rounding: 2147483647.4 is stored as 2147483647, while
            // 2147483647.5 rounds up and is refused. NaN fails both comparisons and is refused as
            // well.
            if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
                RaiseDbf(DbfErrorKind::Other, "Wartość nie mieści się w polu "_cp + f.name, table_->Path().string());
            EncodeInt32(static_cast<std::int32_t>(r), SlotPtr(field));
            return;
        }
        case 'O': EncodeDouble(static_cast<double>(value), SlotPtr(field)); return;
        case 'C': SetString(field, ShortestText(static_cast<double>(value))); return;
        case 'L': SetBool(field, value != 0); return;
        default: Mismatch(*table_, f);
    }
}

void Record::SetInteger(int field, std::int64_t value) {
    const auto& f = Fd(field);
    // SetNumber would pass the value through a double, where 9007199254740993 turns into
    // 9007199254740992, so character fields get the digits directly.
    if (f.type == 'C') {
        SetString(field, std::to_string(value));
        return;
    }
    SetNumber(field, static_cast<Extended>(value));
}

void Record::SetDate(int field, TDateTime date) {
    const auto& f = Fd(field);
    switch (f.type) {
        case 'D':
        case 'C': PutText(field, FormatDateText(date)); return;
        case '@': EncodeTimestamp(date, SlotPtr(field)); return;
        default: Mismatch(*table_, f);
    }
}

void Record::SetBool(int field, bool value) {
    const auto& f = Fd(field);
    switch (f.type) {
        case 'L':
        case 'C': PutText(field, value ? "T" : "F"); return;
        case 'N':
        case 'F':
        case 'I':
        case '+':
        case 'O': SetNumber(field, value ? 1 : 0); return;
        default: Mismatch(*table_, f);
    }
}

void Record::SetNull(int field) {
    const auto& f = Fd(field);
    if (f.IsMemo()) {
        // An engaged empty string, not a disengaged entry: the latter would leave the old memo in
        // place at the next write.
        memos_[static_cast<std::size_t>(field)] = std::string();
    } else if (IsBinaryKind(f.type)) {
        std::memset(SlotPtr(field), 0, static_cast<std::size_t>(f.length));
    } else {
        std::memset(SlotPtr(field), ' ', static_cast<std::size_t>(f.length));
    }
}

}  // namespace lurax::dbase
