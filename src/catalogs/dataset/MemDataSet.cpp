/*
 * Presents rows held in a vector as data set records. A record buffer carries only a row position:
 * GetRecord moves cursor_ and stores it there, and GetFieldData and RecNo read it back from the
 * active buffer. cursor_ runs from -1, before the first row, to the row count, after the last. A
 * bookmark is the position as decimal text, so it marks a place, and after SetRows it may lead to
 * different data.
 */
#include "catalogs/dataset/MemDataSet.h"

#include <charconv>

namespace lurax {

TField& TMemDataSet::AddMemField(const std::string& name, TFieldType type, int size) {
    return AddField(std::make_unique<TField>(*this, name, type, size));
}

void TMemDataSet::SetRows(std::vector<TRow> rows) {
    rows_ = std::move(rows);
    if (!Active()) return;
    // The old position may lie past the end of the new rows, so it is dropped before moving to the
    // first.
    cursor_ = -1;
    First();
}

int TMemDataSet::RecNo() {
    const auto* b = static_cast<TMemRecord*>(GetActiveRecordBuffer());
    return b && b->Pos >= 0 ? b->Pos + 1 : -1;
}

// Steps over rows the filter rejects until one passes or an end is reached. With 3 rows and
// cursor_ at 2, gmNext parks it at 3 and returns grEOF, and a following gmPrior starts again from
// row 2.
TGetResult TMemDataSet::GetRecord(TRecordBuffer& buffer, TGetMode mode) {
    auto& b = static_cast<TMemRecord&>(buffer);
    const int n = RowsInMemory();
    for (;;) {
        if (mode == TGetMode::gmNext) {
            if (cursor_ >= n - 1) {
                cursor_ = n;
                return TGetResult::grEOF;
            }
            ++cursor_;
        } else if (mode == TGetMode::gmPrior) {
            if (cursor_ <= 0) {
                cursor_ = -1;
                return TGetResult::grBOF;
            }
            --cursor_;
        } else if (cursor_ < 0 || cursor_ >= n) {
            return TGetResult::grError;
        }
        b.Pos = cursor_;
        b.BookmarkFlag = TBookmarkFlag::bfCurrent;
        // Counted before the filter is asked, so rejected rows are included.
        ++RecordsRead;
        if (RecordPasses(b)) break;
        // gmCurrent may not move, so a rejected row is an error; looping would test the same row
        // forever.
        if (mode == TGetMode::gmCurrent) return TGetResult::grError;
    }
    GetCalcFields(b);
    return TGetResult::grOK;
}

TBookmark TMemDataSet::GetBookmarkData(TRecordBuffer& buffer) {
    return std::to_string(static_cast<TMemRecord&>(buffer).Pos);
}

void TMemDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
    int pos = -1;
    const auto [end, ec] = std::from_chars(bookmark.data(), bookmark.data() + bookmark.size(), pos);
    // The whole text must be a number within the rows, so "12x" is refused. cursor_ is untouched
    // when this throws.
    if (ec != std::errc() || end != bookmark.data() + bookmark.size() || pos < 0 || pos >= RowsInMemory())
        throw EDatabaseError(kSRecordNotFound);
    cursor_ = pos;
}

bool TMemDataSet::GetFieldData(const TField& field, TFieldValue* value) {
    if (field.CalcOrLookup()) return TDataSet::GetFieldData(field, value);
    const auto* b = static_cast<TMemRecord*>(GetActiveRecordBuffer());
    if (!b || b->Pos < 0 || b->Pos >= RowsInMemory()) return false;
    const TRow& row = rows_[static_cast<std::size_t>(b->Pos)];
    const auto i = static_cast<std::size_t>(field.Index());
    // A row shorter than the field list reads as null in its missing fields. An Index of -1
    // becomes a huge unsigned number and ends here too.
    if (i >= row.size() || std::holds_alternative<std::monostate>(row[i])) return false;
    if (value) *value = row[i];
    return true;
}

}  // namespace lurax
