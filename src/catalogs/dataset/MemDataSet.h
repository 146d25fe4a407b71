// A read-only data set over rows kept in memory: lists the program builds itself and shows
// in a data grid, and the stand-in catalogue of tests and benchmarks. Positions are the
// bookmarks; `RecordsRead` counts the records copied into the window, so a caller can see
// how much a move or a repaint read.
// Threads: as every data set, the thread that made it.
#pragma once

#include "catalogs/dataset/DataSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

class TMemDataSet : public TDataSet {
public:
    using TRow = std::vector<TFieldValue>;

    TField& AddMemField(const std::string& name, TFieldType type, int size = 0);
    // Rows may be given while the data set is closed; an open one is resynchronised.
    void SetRows(std::vector<TRow> rows);
    void AppendRow(TRow row) { rows_.push_back(std::move(row)); }
    int RowsInMemory() const { return static_cast<int>(rows_.size()); }

    int RecordCount() override { return Filtered && OnFilterRecord ? -1 : RowsInMemory(); }
    // The 1-based position of the active record, -1 when there is none.
    int RecNo() override;

    std::int64_t RecordsRead = 0;

protected:
    struct TMemRecord : TRecordBuffer {
        int Pos = -1;
    };
    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override { return std::make_unique<TMemRecord>(); }
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode) override;
    void InternalOpen() override {
        open_ = true;
        cursor_ = -1;
    }
    void InternalClose() override { open_ = false; }
    bool IsCursorOpen() const override { return open_; }
    void InternalFirst() override { cursor_ = -1; }
    void InternalLast() override { cursor_ = RowsInMemory(); }
    void InternalSetToRecord(TRecordBuffer& buffer) override { cursor_ = static_cast<TMemRecord&>(buffer).Pos; }
    void InternalInitRecord(TRecordBuffer& buffer) override { static_cast<TMemRecord&>(buffer).Pos = -1; }
    TBookmark GetBookmarkData(TRecordBuffer& buffer) override;
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    bool GetCanModify() override { return false; }
    bool GetFieldData(const TField& field, TFieldValue* value) override;

private:
    std::vector<TRow> rows_;
    bool open_ = false;
    int cursor_ = -1;
};

}  // namespace lurax
