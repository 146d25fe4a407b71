// The rows of a paged catalogue statement kept in their order, so that a page at any depth is
// cut out of memory in the time of its own rows instead of stepping the statement to it from
// its first row: a grid's jumps (Ctrl+End, a dragged scroll bar, paging upward) each cost one
// page. The catalogue does not change while the service runs, so kept rows stay true.
// Rows are packed one after another (a kind byte, then the value) beside the place where
// each row starts: about the size of the cells' own bytes. Every index, being built or kept,
// draws on one budget of bytes; past it the least recently used kept index goes, and a
// statement whose rows do not fit is paged by stepping as before.
// Threads: an index being built belongs to one thread; a kept one is read-only and shared;
// the cache is guarded.
#pragma once

#include "Catalog.h"
#include "QueryText.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace lurax::service {

class TRowIndexCache;
struct TQueryLimits;

// A column of a statement's answer: its name and, when the catalogue's metadata names it,
// its type (otherwise judged from the cells of each page).
struct TAnswerColumn {
    std::string name;
    bool known = false;
    TColumnType type;
};

// The head (<c> elements) of a page and the types its cells are written with.
std::string PageHead(const std::vector<TAnswerColumn>& columns, const std::vector<std::vector<TCell>>& rows,
                     std::vector<TColumnType>& types);

class TRowIndex {
public:
    explicit TRowIndex(TRowIndexCache& budget) : budget_(budget) {}
    ~TRowIndex();
    TRowIndex(const TRowIndex&) = delete;
    TRowIndex& operator=(const TRowIndex&) = delete;

    // A cell as the statement gives it, its bytes not copied.
    struct TRawCell {
        int kind = kCellNull;
        long long integer = 0;
        double real = 0;
        const char* data = nullptr;
        std::size_t size = 0;
    };
    // Appends the next row; false when it does not fit in the budget (the index is then of no
    // further use).
    bool Add(const std::vector<TCell>& row);
    bool Add(const std::vector<TRawCell>& row);
    std::size_t Count() const { return starts_.size(); }
    std::vector<TCell> Row(std::size_t at) const;

    std::vector<TAnswerColumn> columns;

private:
    // Room for a row of at most `need` packed bytes, drawn from the budget first.
    bool Room(std::size_t need);
    void Put(const TRawCell& cell);

    TRowIndexCache& budget_;
    std::string packed_;
    std::vector<std::size_t> starts_;
    std::size_t width_ = 0;     // cells of a row
    std::size_t reserved_ = 0;  // drawn from the budget
};

// The answer document of the page [offset, offset + count) cut from a complete index; false
// with the refusal when the page passes a cap of the answer.
bool IndexPage(const TRowIndex& index, long long offset, long long count, const TQueryLimits& limits, std::string& xml,
               std::string& refusal);

class TRowIndexCache {
public:
    // `budget` bytes for all indexes; one index takes at most a quarter of it.
    explicit TRowIndexCache(std::size_t budget) : budget_(budget) {}
    TRowIndexCache(const TRowIndexCache&) = delete;
    TRowIndexCache& operator=(const TRowIndexCache&) = delete;

    // A new index to build, or none when the budget is switched off.
    std::unique_ptr<TRowIndex> Start();
    // The complete index kept for the owner's statement, or none.
    std::shared_ptr<const TRowIndex> Find(const std::string& key);
    // Keeps a complete index (its bytes stay drawn until the last user lets it go).
    void Keep(const std::string& key, std::unique_ptr<TRowIndex> index);

private:
    friend class TRowIndex;
    // Draws bytes for an index that already has `held`, putting away the least recently used
    // kept indexes when needed; false when they do not fit.
    bool Draw(std::size_t bytes, std::size_t held);
    void Give(std::size_t bytes);

    struct TKept {
        std::shared_ptr<const TRowIndex> index;
        std::list<std::string>::iterator use;
    };
    std::size_t budget_;
    std::mutex mutex_;
    std::size_t drawn_ = 0;
    std::unordered_map<std::string, TKept> kept_;
    std::list<std::string> uses_;  // least recently used first
};

}  // namespace lurax::service
