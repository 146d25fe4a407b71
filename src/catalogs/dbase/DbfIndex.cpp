/*
 * Keeps a tag as a sorted set of key and record number, with `pos_` leading from a record number
 * straight to its place in the set, so stepping from a record needs no key search. BuildAll fills
 * tags from the whole table and Update then replaces single entries; the set and `pos_` have to
 * change together. IndexOrder lays optional bounds over a tag and answers 0 once a step leaves
 * them. Its searches ask the tag for a record and then let the cursor move there.
 */
#include "catalogs/dbase/DbfIndex.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"

#include <algorithm>
#include <cctype>

namespace lurax::dbase {
namespace {

// The result points into the caller's text, so it must be copied before that text goes away.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

[[noreturn]] void BadTag(const Table& table, const TagDefinition& def, const std::string& why) {
    std::string text = def.expression;
    if (!def.condition.empty()) text += "|" + def.condition;
    RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy indeks "_cp + def.name + " (" + text + "): " + why,
             table.Path().string());
}

}  // namespace

// Both splits take the first mark, so later ones stay in the text: "kod = KOD | TYP=1" gives the
// name "KOD", the expression "KOD" and the condition "TYP=1".
TagDefinition TagDefinition::FromLine(std::string_view line) {
    TagDefinition d;
    const std::size_t eq = line.find('=');
    d.name = UpperAscii(TrimSpaces(line.substr(0, eq)));
    if (eq == std::string_view::npos) return d;  // no expression: refused when parsed
    const std::string_view rest = line.substr(eq + 1);
    const std::size_t bar = rest.find('|');
    d.expression = std::string(TrimSpaces(rest.substr(0, bar)));
    if (bar != std::string_view::npos) d.condition = std::string(TrimSpaces(rest.substr(bar + 1)));
    return d;
}

// ---- IndexTag ----

IndexTag::IndexTag(const Table& table, TagDefinition definition) : def_(std::move(definition)) {
    // Repeated here because a definition need not come from FromLine.
    def_.name = UpperAscii(TrimSpaces(def_.name));
    codePage_ = table.FileCodePage();
    if (def_.name.empty() || def_.name.size() > static_cast<std::size_t>(kMaxTagName))
        BadTag(table, def_, "nazwa indeksu"_cp);
    for (char c : def_.name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') BadTag(table, def_, "nazwa indeksu"_cp);
    // The parser's error is replaced by one that shows the tag's name and its whole text.
    try {
        expr_ = KeyExpression::Parse(table, def_.expression);
        cond_ = Condition::Parse(table, def_.condition);
    } catch (const EDbfError&) {
        BadTag(table, def_, "nie można rozpoznać wyrażenia"_cp);
    }
}

// Stored keys compare as strings of bytes, so a number has to be encoded before it can be searched
// for.
std::string IndexTag::KeyFromText(std::string_view text) const {
    if (Type() == KeyType::Character) return Translate(text, CodePage::Cp1250, codePage_);
    const auto v = ParseNumberText(text);
    if (!v) RaiseDbf(DbfErrorKind::Other, "Nieprawidłowa wartość klucza: "_cp + std::string(text), def_.name);
    return EncodeNumericKey(*v);
}

bool IndexTag::Contains(std::uint32_t recno) const { return StoredKey(recno) != nullptr; }

// A record is absent either because `pos_` does not reach it or because its slot holds end(). The
// pointer is good only until the record's entry is dropped or the tag is cleared or rebuilt.
const std::string* IndexTag::StoredKey(std::uint32_t recno) const {
    if (recno >= pos_.size() || pos_[recno] == entries_.end()) return nullptr;
    return &pos_[recno]->key;
}

void IndexTag::Clear() {
    entries_.clear();
    pos_.clear();
}

// The slot must go back to end() after the erase, or the next call would use an iterator to an
// entry that is gone. Other slots stay valid, as a set keeps its remaining iterators.
void IndexTag::Drop(std::uint32_t recno) {
    if (recno >= pos_.size() || pos_[recno] == entries_.end()) return;
    entries_.erase(pos_[recno]);
    pos_[recno] = entries_.end();
}

void IndexTag::Update(const Record& record) {
    const std::uint32_t recno = record.RecNo();
    if (recno == 0) return;
    // Grows by half at least, so that appending records one by one does not resize each time: with
    // 100 slots, record 100 makes it 150. New slots hold end(), meaning not held.
    if (pos_.size() <= recno) pos_.resize(std::max<std::size_t>(recno + 1, pos_.size() * 3 / 2), entries_.end());
    const bool member = cond_.Matches(record);
    std::string key = member ? KeyOf(record) : std::string();
    // An unchanged key leaves the entry where it is. A changed one is dropped and inserted anew,
    // since entries in a set cannot be altered in place.
    if (pos_[recno] != entries_.end() && member && pos_[recno]->key == key) return;
    Drop(recno);
    if (!member) return;
    pos_[recno] = entries_.insert(Entry{std::move(key), recno}).first;
}

// Each record is read once for all the tags, and whatever they held before is replaced.
void IndexTag::BuildAll(Table& table, const std::vector<IndexTag*>& tags) {
    if (tags.empty()) return;
    const std::uint32_t n = table.RecordCount();
    std::vector<std::vector<Entry>> sorted(tags.size());
    for (auto& s : sorted) s.reserve(n);
    Record r = table.NewRecord();
    for (std::uint32_t recno = 1; recno <= n; ++recno) {
        table.ReadInto(recno, r);
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i]->cond_.Matches(r)) sorted[i].push_back(Entry{tags[i]->KeyOf(r), recno});
    }
    for (std::size_t i = 0; i < tags.size(); ++i) {
        IndexTag& t = *tags[i];
        std::sort(sorted[i].begin(), sorted[i].end(), Less());
        // Built from a sorted range, the set is made in linear time.
        t.entries_ = Set(std::make_move_iterator(sorted[i].begin()), std::make_move_iterator(sorted[i].end()));
        // Has to follow the assignment of the new set, whose end() marks the empty slots. Slot 0
        // stays unused, as records count from 1.
        t.pos_.assign(static_cast<std::size_t>(n) + 1, t.entries_.end());
        for (auto it = t.entries_.begin(); it != t.entries_.end(); ++it) t.pos_[it->recno] = it;
    }
}

std::uint32_t IndexTag::First() const { return entries_.empty() ? 0 : entries_.begin()->recno; }

std::uint32_t IndexTag::Last() const { return entries_.empty() ? 0 : std::prev(entries_.end())->recno; }

// Gives 0 both for the last entry and for a record the tag does not hold; Prior does the same at
// the other end.
std::uint32_t IndexTag::Next(std::uint32_t recno) const {
    if (recno >= pos_.size() || pos_[recno] == entries_.end()) return 0;
    auto it = std::next(pos_[recno]);
    return it == entries_.end() ? 0 : it->recno;
}

std::uint32_t IndexTag::Prior(std::uint32_t recno) const {
    if (recno >= pos_.size() || pos_[recno] == entries_.end() || pos_[recno] == entries_.begin()) return 0;
    return std::prev(pos_[recno])->recno;
}

// A shorter string sorts before the longer ones that begin with it. Among "AA", "ABC" and "ABD",
// the key "AB" therefore lands on "ABC".
std::uint32_t IndexTag::LowerBound(std::string_view key) const {
    auto it = entries_.lower_bound(LowKey{key});
    return it == entries_.end() ? 0 : it->recno;
}

// Stored keys are cut to the length of `key` first, so with "AA", "ABC" and "ABD" the key "AB"
// counts as equal to the last two and the result is "ABD".
std::uint32_t IndexTag::LastNotAbove(std::string_view key) const {
    auto it = entries_.upper_bound(HighPrefix{key});
    return it == entries_.begin() ? 0 : std::prev(it)->recno;
}

int IndexTag::ComparePrefix(std::uint32_t recno, std::string_view key) const {
    const std::string* stored = StoredKey(recno);
    // An absent record looks the same as one with a lower key; callers to whom this matters must
    // ask Contains first.
    if (!stored) return -1;
    const int c = std::string_view(*stored).substr(0, key.size()).compare(key);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- IndexOrder ----

void IndexOrder::SetRange(std::optional<std::string> low, std::optional<std::string> high) {
    // The bounds are not compared with each other; with low above high, First and Last both give
    // 0.
    low_ = std::move(low);
    high_ = std::move(high);
}

bool IndexOrder::InRange(std::uint32_t recno) const {
    if (recno == 0) return false;
    if (low_ && tag_->ComparePrefix(recno, *low_) < 0) return false;
    if (high_ && tag_->ComparePrefix(recno, *high_) > 0) return false;
    return true;
}

// The lower bound only finds the start; InRange then rejects a record already above the upper
// bound, and also the 0 of an empty result.
std::uint32_t IndexOrder::First() {
    const std::uint32_t r = low_ ? tag_->LowerBound(*low_) : tag_->First();
    return InRange(r) ? r : 0;
}

std::uint32_t IndexOrder::Last() {
    const std::uint32_t r = high_ ? tag_->LastNotAbove(*high_) : tag_->Last();
    return InRange(r) ? r : 0;
}

// One step is enough: keys are in order, so after the first one above the range no later one can
// be inside.
std::uint32_t IndexOrder::Next(std::uint32_t recno) {
    const std::uint32_t r = tag_->Next(recno);
    return InRange(r) ? r : 0;
}

std::uint32_t IndexOrder::Prior(std::uint32_t recno) {
    const std::uint32_t r = tag_->Prior(recno);
    return InRange(r) ? r : 0;
}

// Contains is needed because InRange alone would let an absent record through when there is no
// lower bound.
bool IndexOrder::Locate(std::uint32_t recno, const Record&) { return tag_->Contains(recno) && InRange(recno); }

bool IndexOrder::FindNearest(Cursor& cursor, std::string_view key) {
    std::uint32_t r = tag_->LowerBound(key);
    // A key below the range starts at the range's first record instead.
    if (r != 0 && low_ && tag_->ComparePrefix(r, *low_) < 0) r = First();
    if (InRange(r) && cursor.MoveTo(r, true)) return true;
    cursor.Last();
    return false;
}

bool IndexOrder::FindKey(Cursor& cursor, std::string_view key) {
    const std::uint32_t r = tag_->LowerBound(key);
    if (!InRange(r) || tag_->ComparePrefix(r, key) != 0) return false;
    // Taken before the move, since MoveTo may leave the cursor on another record even when the
    // search then fails.
    const Bookmark was = cursor.GetBookmark();
    // The key is compared again because the cursor can settle on a later record than `r`.
    if (cursor.MoveTo(r, true) && tag_->ComparePrefix(cursor.RecNo(), key) == 0) return true;
    // Only hidden records (deleted or filtered out) carry the key: stay where we were.
    if (was.Valid()) cursor.GotoBookmark(was);
    return false;
}

}  // namespace lurax::dbase
