// Walking a table: an order of records (natural order here; index orders plug in through
// the same interface), a simple filter, and a cursor with bookmarks that hides deleted
// records. A Cursor belongs to the thread that uses its table.
#pragma once

#include "catalogs/dbase/DbfTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lurax::dbase {

// The sequence in which a cursor visits records. Every method answers a record number,
// 0 for none. An order may keep its own position (an index order does): the cursor always
// passes the record it stands on, and calls Locate after jumping to a record directly.
class RecordOrder {
public:
    virtual ~RecordOrder() = default;
    virtual std::uint32_t First() = 0;
    virtual std::uint32_t Last() = 0;
    virtual std::uint32_t Next(std::uint32_t recno) = 0;
    virtual std::uint32_t Prior(std::uint32_t recno) = 0;
    // Positions the order on `recno` (read into `record`); false when the order lacks it.
    virtual bool Locate(std::uint32_t recno, const Record& record) = 0;
};

// Records by number; sees records that other users append.
class NaturalOrder : public RecordOrder {
public:
    explicit NaturalOrder(Table& table) : table_(table) {}
    std::uint32_t First() override;
    std::uint32_t Last() override;
    std::uint32_t Next(std::uint32_t recno) override;
    std::uint32_t Prior(std::uint32_t recno) override;
    bool Locate(std::uint32_t recno, const Record& record) override;

private:
    Table& table_;
};

// A field compared with a literal: NAME op 'text' | "text" | number, op one of
// = == <> # != < <= > >=. Texts compare as the program's cp1250 bytes without trailing
// blanks; a literal ending in "*" matches by prefix. Numbers compare as numbers.
class Filter {
public:
    static Filter Parse(const Table& table, std::string_view expression);
    static Filter Predicate(std::function<bool(const Record&)> test, std::string text = {});

    bool Matches(const Record& record) const { return test_(record); }
    const std::string& Text() const { return text_; }

private:
    std::function<bool(const Record&)> test_;
    std::string text_;
};

struct Bookmark {
    std::uint32_t recno = 0;
    bool Valid() const { return recno != 0; }
};

class Cursor {
public:
    explicit Cursor(Table& table);
    Cursor(Table& table, std::unique_ptr<RecordOrder> order);

    Table& GetTable() { return table_; }
    void SetOrder(std::unique_ptr<RecordOrder> order);  // keeps the current record when the order has it
    // Sets an order and hands back the one it replaces (to be put back later).
    std::unique_ptr<RecordOrder> ExchangeOrder(std::unique_ptr<RecordOrder> order);
    RecordOrder& Order() { return *order_; }

    void SetFilter(std::optional<Filter> filter);
    void SetFilterText(std::string_view expression);  // empty text: no filter
    const Filter* CurrentFilter() const { return filter_ ? &*filter_ : nullptr; }
    void SetShowDeleted(bool show) { showDeleted_ = show; }

    // Moves; false when there was nowhere to go (then Eof or Bof is set and the cursor stays
    // on the record it had).
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool HasRecord() const { return current_.RecNo() != 0; }

    std::uint32_t RecNo() const { return current_.RecNo(); }
    const Record& Current() const { return current_; }
    Record& Current() { return current_; }
    // Writes the current record (after changes made through Current()).
    void Post();
    // Re-reads the current record (another user may have changed it).
    void Refresh();

    Bookmark GetBookmark() const { return {current_.RecNo()}; }
    // Goes to the record; false (staying put) when it is gone, deleted or filtered out.
    bool GotoBookmark(const Bookmark& bookmark);
    bool GotoRecNo(std::uint32_t recno);
    // Moves to the first record the cursor shows from `recno` on in its order (towards the
    // start when `forward` is off); false (staying put) when there is none. Searches of
    // index orders land here.
    bool MoveTo(std::uint32_t recno, bool forward = true);

    bool Visible(const Record& record) const;

private:
    bool Seek(std::uint32_t recno, bool forward);

    Table& table_;
    std::unique_ptr<RecordOrder> order_;
    std::optional<Filter> filter_;
    bool showDeleted_ = false;
    Record current_;
    Record scratch_;
    bool eof_ = true;
    bool bof_ = true;
};

}  // namespace lurax::dbase
