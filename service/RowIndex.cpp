/*
 * Packs a statement's rows into one byte string, unpacks pages from it, and shares a byte budget
 * among the indexes through a cache. While an index is built, Add asks Room, and through it Draw,
 * for bytes before writing; Keep then files the index under a key, and Find hands it out for
 * IndexPage to read. Put and Row mirror each other byte for byte, so a change to one needs the
 * same change in the other. Destroying an index calls Give, which locks the cache's mutex, so the
 * last reference must never go while that mutex is held.
 */
#include "RowIndex.h"

#include "QueryLimits.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lurax::service {
namespace {

void PutNumber(std::string& out, const void* value) { out.append(static_cast<const char*>(value), 8); }

// Seven bits a byte, lowest first, the high bit set on all but the last: 300 becomes AC 02.
void PutLength(std::string& out, std::size_t n) {
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

// Leaves `at` on the first byte after the length, where the cell's bytes begin.
std::size_t LengthOf(const std::string& packed, std::size_t& at) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(packed[at++]);
        n |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return n;
    }
}

}  // namespace

std::string PageHead(const std::vector<TAnswerColumn>& columns, const std::vector<std::vector<TCell>>& rows,
                     std::vector<TColumnType>& types) {
    types.resize(columns.size());
    std::string head;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        types[i] = columns[i].known ? columns[i].type : Fallback(rows, i);
        head += ColumnHead(types[i], columns[i].name);
    }
    return head;
}

TRowIndex::~TRowIndex() { budget_.Give(reserved_); }

// A fresh index asked for 100 bytes takes 65636 for cells and 4096 starts; with 8-byte starts that
// draws 98404. On false nothing in the index has changed.
bool TRowIndex::Room(std::size_t need) {
    std::size_t packedRoom = packed_.capacity(), startsRoom = starts_.capacity();
    if (packed_.size() + need > packedRoom) packedRoom = std::max(packedRoom * 2, packed_.size() + need + 65536);
    if (starts_.size() == startsRoom) startsRoom = std::max<std::size_t>(startsRoom * 2, 4096);
    // The room grows by doublings, each drawn from the budget before it is taken.
    const std::size_t room = packedRoom + startsRoom * sizeof(std::size_t);
    if (room > reserved_) {
        if (!budget_.Draw(room - reserved_, reserved_)) return false;
        // Noted before the reserves, so the destructor gives the bytes back even if one of them
        // throws.
        reserved_ = room;
        packed_.reserve(packedRoom);
        starts_.reserve(startsRoom);
    }
    return true;
}

void TRowIndex::Put(const TRawCell& cell) {
    packed_ += static_cast<char>(cell.kind);
    if (cell.kind == kCellInteger) {
        PutNumber(packed_, &cell.integer);
    } else if (cell.kind == kCellReal) {
        PutNumber(packed_, &cell.real);
    } else if (cell.kind == kCellText || cell.kind == kCellBlob) {
        PutLength(packed_, cell.size);
        packed_.append(cell.data, cell.size);
    }
}

bool TRowIndex::Add(const std::vector<TRawCell>& row) {
    std::size_t need = 0;
    // An upper bound: the kind byte, then either 8 bytes of a number or a length of at most 10
    // bytes and the data. A text of 5 bytes counts 16 and takes 7.
    for (const TRawCell& cell : row) need += 1 + std::max<std::size_t>(8, cell.size + 10);
    if (!Room(need)) return false;
    starts_.push_back(packed_.size());
    // One width serves all rows, so each row added must have the same number of cells.
    width_ = row.size();
    for (const TRawCell& cell : row) Put(cell);
    return true;
}

bool TRowIndex::Add(const std::vector<TCell>& row) {
    std::vector<TRawCell> raw(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        raw[i] = TRawCell{row[i].kind, row[i].integer, row[i].real, row[i].bytes.data(), row[i].bytes.size()};
    return Add(raw);
}

// `at` must be below Count(); it is not checked here.
std::vector<TCell> TRowIndex::Row(std::size_t at) const {
    std::vector<TCell> row(width_);
    std::size_t p = starts_[at];
    for (TCell& cell : row) {
        cell.kind = static_cast<unsigned char>(packed_[p++]);
        if (cell.kind == kCellInteger) {
            // Copied rather than read in place, as a packed number may start at any address.
            std::memcpy(&cell.integer, packed_.data() + p, 8);
            p += 8;
        } else if (cell.kind == kCellReal) {
            std::memcpy(&cell.real, packed_.data() + p, 8);
            p += 8;
        } else if (cell.kind == kCellText || cell.kind == kCellBlob) {
            const std::size_t n = LengthOf(packed_, p);
            cell.bytes.assign(packed_, p, n);
            p += n;
            // As a text cell read from the statement carries it.
            if (cell.kind == kCellText) cell.real = std::strtod(cell.bytes.c_str(), nullptr);
        }
    }
    return row;
}

bool IndexPage(const TRowIndex& index, long long offset, long long count, const TQueryLimits& limits, std::string& xml,
               std::string& refusal) {
    std::vector<std::vector<TCell>> rows;
    std::size_t answerBytes = 0;
    const auto total = static_cast<long long>(index.Count());
    // The count runs from the offset as given, even below zero: offset -5 with count 10 yields
    // rows 0 to 4.
    for (long long at = std::max(offset, 0LL); at < total && at - offset < count; ++at) {
        if (rows.size() >= limits.maxRows) {
            refusal = "Zapytanie zwraca zbyt wiele wierszy";
            return false;
        }
        std::vector<TCell> row = index.Row(static_cast<std::size_t>(at));
        answerBytes += RowOverhead(row.size());
        for (const TCell& cell : row)
            if (cell.kind == kCellText || cell.kind == kCellBlob) answerBytes += CellOverhead(cell.bytes.size());
        // Checked row by row, so an oversized page stops before its document is built.
        if (answerBytes > limits.maxAnswer) {
            refusal = "Odpowiedź na zapytanie byłaby zbyt duża";
            return false;
        }
        rows.push_back(std::move(row));
    }
    std::vector<TColumnType> types;
    const std::string head = PageHead(index.columns, rows, types);
    xml = AnswerDocument(head, rows, types, total);
    return true;
}

std::unique_ptr<TRowIndex> TRowIndexCache::Start() {
    if (budget_ == 0) return nullptr;
    return std::make_unique<TRowIndex>(*this);
}

std::shared_ptr<const TRowIndex> TRowIndexCache::Find(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = kept_.find(key);
    if (it == kept_.end()) return nullptr;
    // Moves the list node itself, so the iterator stored in the entry stays valid.
    uses_.splice(uses_.end(), uses_, it->second.use);
    return it->second.index;
}

void TRowIndexCache::Keep(const std::string& key, std::unique_ptr<TRowIndex> index) {
    std::shared_ptr<const TRowIndex> replaced;  // let go outside the lock: it gives its bytes back
    std::lock_guard lock(mutex_);
    // The old entry must go first, since emplace leaves an existing key as it was.
    if (const auto it = kept_.find(key); it != kept_.end()) {
        replaced = std::move(it->second.index);
        uses_.erase(it->second.use);
        kept_.erase(it);
    }
    uses_.push_back(key);
    kept_.emplace(key, TKept{std::shared_ptr<const TRowIndex>(std::move(index)), std::prev(uses_.end())});
}

bool TRowIndexCache::Draw(std::size_t bytes, std::size_t held) {
    // With a budget of 400, an index holding 60 may draw 40 more but not 41.
    if (held + bytes > budget_ / 4) return false;
    while (true) {
        std::shared_ptr<const TRowIndex> oldest;  // let go outside the lock
        {
            std::lock_guard lock(mutex_);
            if (drawn_ + bytes <= budget_) {
                drawn_ += bytes;
                return true;
            }
            // An evicted index still in use returns its bytes only later, so the loop may put away
            // several, and even all of them, and still fail.
            if (uses_.empty()) return false;
            const auto it = kept_.find(uses_.front());
            oldest = std::move(it->second.index);
            kept_.erase(it);
            uses_.pop_front();
        }
    }
}

void TRowIndexCache::Give(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    drawn_ -= std::min(drawn_, bytes);
}

}  // namespace lurax::service
