// The data-set base of the catalogues: fields, a cursor over records, states, events,
// bookmarks, filters and the controls attached through data links. Server-backed data sets
// and local tables derive from it and implement the record-buffer contract below.
// Threads: a data set and its fields belong to the thread that made them (the main thread,
// or a search thread for the data sets it creates); nothing here is shared between threads.
//
// Cursor model
// ------------
// Two positions exist side by side:
//  * the descendant's cursor: where the storage underneath stands (a page row, a table
//    record). Only the descendant moves it, in `InternalFirst` (before the first record),
//    `InternalLast` (after the last), `InternalSetToRecord(buffer)` (onto the record a
//    buffer holds) and `GetRecord(buffer, mode)` (current / next / prior record copied into
//    the buffer, the cursor moving with gmNext and gmPrior);
//  * the base's window: `BufferCount()` record buffers (1 without attached controls; a grid
//    asks for as many as it shows) plus one spare. Buffers 0 .. `recordCount_`-1 hold
//    consecutive records in order; `activeRecord_` is the record the program reads and
//    writes (`ActiveBuffer`); `currentRecord_` is the window slot the descendant's cursor
//    stands on, -1 when unknown (`CursorPosChanged`). Before reading beyond an end of the
//    window the base puts the cursor back on the window's last (first) record with
//    `InternalSetToRecord`, then asks for gmNext (gmPrior) into the spare buffer, and shifts
//    the window when it is full.
// `First` empties the window, calls `InternalFirst` and reads forward; `Last` calls
// `InternalLast` and reads backward; `MoveBy(n)` moves the active record inside the window and
// reads only what lies beyond it; `Resync` re-reads the window around the active record
// (gmCurrent, then neighbours; rmCenter puts the active record in the middle of the window).
// `Bof`/`Eof` are set when a move tried to go beyond the first/last record.
// Bookmarks are opaque byte texts from `GetBookmarkData`; going to one calls
// `InternalGotoBookmark` and resynchronises centred on it.
// Records are objects derived from `TRecordBuffer`; the base keeps the values of calculated
// and lookup fields in each buffer's `Calc` slots (by field position) and computes them after
// every read (`GetCalcFields`: lookups, then `OnCalcFields`).
// Editing: `Edit`, `Insert`, `Append` need `GetCanModify`; otherwise they raise the read-only
// error and nothing changes. `Post` calls `InternalPost`, `Delete` `InternalDelete`; both then
// resynchronise. Field writes are accepted in the edit and insert states (calculated fields
// also while `OnCalcFields` runs).
// Filters: `Filter` and `Filtered` are kept for the descendant (a server data set turns the
// text into SQL); `RecordPasses(buffer)` runs `OnFilterRecord` in the filter state for
// descendants that filter records themselves.
// Controls: data links observe the data set; `DisableControls` holds their notifications
// (nested), `EnableControls` tells them once that the data changed.
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lurax {

// Errors of the data-set machinery (the platform's texts, English as the platform gave them).
LURAX_EXCEPTION(EDatabaseError, Exception);

inline constexpr const char* kSDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* kSNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* kSDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* kSDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* kSDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* kSRecordNotFound = "Record not found";
inline constexpr const char* kSFieldNotFound = "Field '%s' not found";

enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,
    ftBlob,
    ftGraphic,
    ftLargeint
};
enum class TFieldKind { fkData, fkCalculated, fkLookup };
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };
enum class TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };
enum class TGetMode { gmCurrent, gmNext, gmPrior };
enum class TGetResult { grOK, grBOF, grEOF, grError };
enum TResyncMode : unsigned { rmExact = 1, rmCenter = 2 };

// A field value: NULL, text (cp1250 bytes), integer, real or Boolean. Dates travel as reals
// (day counts).
using TFieldValue = std::variant<std::monostate, std::string, std::int64_t, Extended, bool>;
using TBookmark = std::string;

class TDataSet;

// One record of the window. Descendants derive and add their own data.
struct TRecordBuffer {
    virtual ~TRecordBuffer() = default;
    TBookmarkFlag BookmarkFlag = TBookmarkFlag::bfCurrent;
    std::vector<TFieldValue> Calc;  // calculated and lookup values, by field position
};

class TField {
public:
    TField(TDataSet& dataSet, std::string fieldName, TFieldType type, int size);

    TDataSet& DataSet() const { return *dataSet_; }
    const std::string& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return type_; }
    void SetDataType(TFieldType type) { type_ = type; }
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    int Index() const;  // position in the data set's fields, from 0
    // Bytes a value of the type takes in a fixed record layout (0 for texts and blobs).
    int DataSize() const;

    int Tag = 0;
    int Precision = 0;
    std::string DisplayFormat;
    std::string DisplayLabel;  // the column caption; empty = the field name
    bool Visible = true;
    TFieldKind FieldKind = TFieldKind::fkData;
    std::string KeyFields;
    TDataSet* LookupDataSet = nullptr;
    std::string LookupKeyFields;
    std::string LookupResultField;

    bool Calculated() const { return FieldKind == TFieldKind::fkCalculated; }
    bool CalcOrLookup() const { return FieldKind != TFieldKind::fkData; }
    bool IsBlob() const;

    // Reading the record the data set's state points at.
    TFieldValue Value() const;
    bool IsNull() const;
    std::string AsString() const;
    std::int64_t AsInteger() const;
    Extended AsFloat() const;
    bool AsBoolean() const;
    // The text shown in a grid: reals by the display format ("0.00"), else `AsString`.
    std::string DisplayText() const;

    // Writing: possible in the edit and insert states only (the read-only error of a data
    // set that cannot be modified comes earlier, from `Edit`).
    void SetValue(const TFieldValue& value);
    void Clear() { SetValue(TFieldValue{}); }
    void SetAsString(const std::string& text) { SetValue(text); }
    void SetAsInteger(std::int64_t value) { SetValue(value); }
    void SetAsFloat(Extended value) { SetValue(value); }

private:
    TDataSet* dataSet_;
    std::string fieldName_;
    TFieldType type_;
    int size_;
};

// An observer of a data set (a grid, an edit control). It may ask for a larger window.
class TDataLink {
public:
    virtual ~TDataLink();
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int count);

    // The link's own view of the data set's window: at most `BufferCount` records that
    // always hold the active record, kept on the same records while the window shifts.
    bool Active() const;
    int RecordCount() const;
    int ActiveRecord() const;
    // Points the data set's active record at record `index` of the view, without any
    // notification: a control reads the fields of each row it draws this way and puts the
    // old index back.
    void SetActiveRecord(int index);

    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled(int /*distance*/) {}
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void EditingChanged() {}

private:
    friend class TDataSet;
    // Follows a shift of the window by `distance` buffers and keeps the active record inside.
    void UpdateRange(int distance);
    int FirstRecord() const;

    TDataSet* dataSet_ = nullptr;
    int bufferCount_ = 1;
    int firstRecord_ = 0;
};

class TDataSet {
public:
    using TNotify = std::function<void(TDataSet&)>;
    using TFilterRecord = std::function<void(TDataSet&, bool& accept)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    std::string Name;
    int Tag = 0;

    // ---- fields (0-based here; catalogues add 1-based access of their own)
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int i) const;
    TField* FindField(std::string_view name) const;  // case-insensitive
    TField& FieldByName(std::string_view name) const;
    TField& AddField(std::unique_ptr<TField> field);
    // Every field destroyed (only while closed).
    void DestroyFields();

    // ---- opening and closing
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    // ---- moving
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    virtual int RecordCount() { return GetRecordCount(); }
    virtual int RecNo() { return -1; }
    void Resync(unsigned mode) { DoResync(mode); }
    void Refresh();

    // ---- editing
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();
    bool CanModify() { return GetCanModify(); }

    // ---- bookmarks (none when there is no current record)
    std::optional<TBookmark> GetBookmark();
    void GotoBookmark(const std::optional<TBookmark>& bookmark);
    virtual bool BookmarkValid(const TBookmark&) { return Active(); }

    // ---- searching through the fields (a scan from the first record)
    bool Locate(const std::string& keyFields, const std::vector<TFieldValue>& values);
    TFieldValue Lookup(const std::string& keyFields, const std::vector<TFieldValue>& values,
                       const std::string& resultField);

    // ---- filters
    std::string Filter;
    bool Filtered = false;
    TFilterRecord OnFilterRecord;

    // ---- attached controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    int BufferCount() const { return bufferCount_; }

    // ---- events
    TNotify BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeScroll, AfterScroll;
    TNotify BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, BeforePost, AfterPost;
    TNotify BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, OnNewRecord, OnCalcFields;

    // Field access goes through these (used by TField).
    TFieldValue GetFieldValue(const TField& field);
    void SetFieldValue(TField& field, const TFieldValue& value);

protected:
    // ---- the record-buffer contract
    virtual std::unique_ptr<TRecordBuffer> AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(TRecordBuffer& /*buffer*/) {}
    virtual TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode) = 0;
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalSetToRecord(TRecordBuffer& buffer) = 0;
    virtual void InternalInitRecord(TRecordBuffer& buffer) = 0;
    virtual void InternalGotoBookmark(const TBookmark& /*bookmark*/) {}
    virtual TBookmark GetBookmarkData(TRecordBuffer& /*buffer*/) { return {}; }
    virtual void SetBookmarkData(TRecordBuffer& /*buffer*/, const TBookmark& /*data*/) {}
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer& buffer) { return buffer.BookmarkFlag; }
    virtual void SetBookmarkFlag(TRecordBuffer& buffer, TBookmarkFlag flag) { buffer.BookmarkFlag = flag; }
    virtual bool GetCanModify() { return true; }
    virtual int GetRecordCount() { return -1; }
    virtual void InternalEdit() {}
    virtual void InternalInsert() {}
    virtual void InternalPost() {}
    virtual void InternalCancel() {}
    virtual void InternalDelete() {}
    virtual void InternalHandleException() {}
    // The value of a field in the record of the current state: false when it is NULL or
    // there is none; the value is written when `value` is given. The base serves
    // calculated and lookup fields from the buffer's `Calc` slots.
    virtual bool GetFieldData(const TField& field, TFieldValue* value);
    virtual void SetFieldData(const TField& field, const TFieldValue& value);
    // Whether the base computes a lookup field with `Lookup` on its lookup data set
    // (a server data set joins such columns into its SELECT instead).
    virtual bool ComputesLookup(const TField& /*field*/) { return true; }
    virtual void DoResync(unsigned mode);

    // ---- event hooks (descendants extend them, calling the base)
    virtual void DoBeforeOpen() { Fire(BeforeOpen); }
    virtual void DoAfterOpen() { Fire(AfterOpen); }
    virtual void DoBeforeClose() { Fire(BeforeClose); }
    virtual void DoAfterClose() { Fire(AfterClose); }
    virtual void DoBeforeScroll() { Fire(BeforeScroll); }
    virtual void DoAfterScroll() { Fire(AfterScroll); }

    // ---- helpers for descendants
    // The record the current state reads: browse = the active record unless the data set is
    // empty, edit/insert = the active record, calculation = the record being calculated,
    // filter = the record being tested.
    TRecordBuffer* GetActiveRecordBuffer();
    TRecordBuffer* ActiveBuffer() const;
    int ActiveRecord() const { return activeRecord_; }
    int WindowRecordCount() const { return recordCount_; }
    void GetCalcFields(TRecordBuffer& buffer);
    bool RecordPasses(TRecordBuffer& buffer);
    void CursorPosChanged() { currentRecord_ = -1; }
    void UpdateCursorPos();
    void SetState(TDataSetState state);
    void DataSetChangedEvent();
    void UpdateBufferCount();
    static void Fire(const TNotify& event, TDataSet& self) {
        if (event) event(self);
    }
    void Fire(const TNotify& event) { Fire(event, *this); }

private:
    friend class TDataLink;

    void CheckActive() const;
    void CheckCanModify();
    void ClearBuffers();
    void ActivateBuffers();
    void AllocateBuffers(int count);
    void FreeBuffers();
    void MoveBuffer(int from, int to);
    void SetCurrentRecord(int index);
    bool GetNextRecord();
    bool GetPriorRecord();
    int GetNextRecords();
    int GetPriorRecords();
    void CalculateFields(TRecordBuffer& buffer);
    void NotifyChanged();
    void NotifyScrolled(int distance);
    void NotifyRecordChanged(TField* field);
    void NotifyActive();
    void NotifyEditing();
    bool ValuesMatch(const std::vector<TField*>& fields, const std::vector<TFieldValue>& values);
    std::vector<TField*> FieldList(const std::string& names);

    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<std::unique_ptr<TRecordBuffer>> buffers_;  // window plus the spare
    std::vector<TDataLink*> links_;
    TDataSetState state_ = TDataSetState::dsInactive;
    TRecordBuffer* calcBuffer_ = nullptr;
    TRecordBuffer* filterBuffer_ = nullptr;
    int bufferCount_ = 0;
    int recordCount_ = 0;
    int activeRecord_ = 0;
    int currentRecord_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    int disableCount_ = 0;
    bool pendingChange_ = false;
};

// Field values between types, as field reads convert them.
std::string FieldValueText(const TFieldValue& value);

// Holds the controls attached to a data set for a scope (DisableControls / EnableControls).
// `Zwolnij` lets them go where a failure of their refresh (a grid re-reading a page from the
// service) must reach the caller; a scope left without it, by an exception or early return,
// lets them go in the destructor, where such a failure is dropped rather than thrown.
class TBezKontrolek {
public:
    explicit TBezKontrolek(TDataSet& d) : d_(&d) { d_->DisableControls(); }
    ~TBezKontrolek() {
        if (!d_) return;
        try {
            d_->EnableControls();
        } catch (...) {}
    }
    void Zwolnij() {
        TDataSet* d = d_;
        d_ = nullptr;
        if (d) d->EnableControls();
    }
    TBezKontrolek(const TBezKontrolek&) = delete;
    TBezKontrolek& operator=(const TBezKontrolek&) = delete;

private:
    TDataSet* d_;
};

}  // namespace lurax
