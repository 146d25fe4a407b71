// The cursor window, states and notifications of the data-set base (model in DataSet.h).
#include "catalogs/dataset/DataSet.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <algorithm>

namespace lurax {

namespace {

// Restores a temporary state (calculation, filter) also when an exception passes.
class TTempState {
public:
    // Takes the state by reference and writes it directly, so links get no EditingChanged call for
    // the short switch into the calculation or filter state.
    TTempState(TDataSetState& state, TDataSetState temp) : state_(state), saved_(state) { state_ = temp; }
    ~TTempState() { state_ = saved_; }
    TTempState(const TTempState&) = delete;
    TTempState& operator=(const TTempState&) = delete;

private:
    TDataSetState& state_;
    TDataSetState saved_;
};

}  // namespace

// ---------------------------------------------------------------- data links

TDataLink::~TDataLink() { SetDataSet(nullptr); }

// Moves the link from one data set to another. It leaves the old list before the old set counts
// buffers, so its wish no longer holds that window large, and joins the new list before the new
// set counts. Called from the destructor, ActiveChanged resolves to the empty base version,
// because the derived part is already gone.
void TDataLink::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet) return;
    if (dataSet_) {
        auto& links = dataSet_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
        dataSet_->UpdateBufferCount();
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->links_.push_back(this);
        dataSet_->UpdateBufferCount();
    }
    ActiveChanged();
}

void TDataLink::SetBufferCount(int count) {
    bufferCount_ = std::max(1, count);
    if (dataSet_) dataSet_->UpdateBufferCount();
}

bool TDataLink::Active() const { return dataSet_ && dataSet_->Active(); }

// Gives the window slot where this link's view begins, clamped so that the view holds the active
// record and does not run past the window. Example: a 5-row link on a 10-slot window with active
// slot 7 has lowest = 3 and highest = min(7, 5) = 5, so a stored 0 becomes 3. It needs an attached
// data set; its callers check Active() first.
int TDataLink::FirstRecord() const {
    const TDataSet& d = *dataSet_;
    const int lowest = std::max(0, d.activeRecord_ - bufferCount_ + 1);
    const int highest = std::max(lowest, std::min(d.activeRecord_, d.bufferCount_ - bufferCount_));
    return std::clamp(firstRecord_, lowest, highest);
}

// A distance of 0 only clamps the stored start again, which is how NotifyChanged uses it. A window
// that moved one record forward passes -1, because the same records now sit one slot lower.
void TDataLink::UpdateRange(int distance) {
    if (!Active()) return;
    firstRecord_ += distance;
    firstRecord_ = FirstRecord();
}

int TDataLink::RecordCount() const {
    if (!Active()) return 0;
    return std::clamp(dataSet_->recordCount_ - FirstRecord(), 0, bufferCount_);
}

int TDataLink::ActiveRecord() const {
    if (!Active()) return 0;
    return dataSet_->activeRecord_ - FirstRecord();
}

// Sets the slot alone: the descendant's cursor stays where it was and currentRecord_ remains true.
// An index outside the window's records is ignored.
void TDataLink::SetActiveRecord(int index) {
    if (!Active()) return;
    const int record = FirstRecord() + index;
    if (record >= 0 && record < dataSet_->recordCount_) dataSet_->activeRecord_ = record;
}

// ---------------------------------------------------------------- fields

TDataSet::TDataSet() = default;

// Walks a copy, since SetDataSet(nullptr) erases each link from links_. The descendant has to be
// closed by now: recounting the buffers of an active set can call virtual functions whose
// overrides no longer exist at this point.
TDataSet::~TDataSet() {
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SetDataSet(nullptr);
}

TField& TDataSet::Fields(int i) const {
    if (i < 0 || i >= FieldCount()) RaiseListIndexError(i);
    return *fields_[static_cast<std::size_t>(i)];
}

TField* TDataSet::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (AnsiSameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    if (!f) {
        std::string msg = kSFieldNotFound;
        ZamienTekst(msg, "%s", name, true);
        throw EDatabaseError(msg);
    }
    return *f;
}

TField& TDataSet::AddField(std::unique_ptr<TField> field) {
    fields_.push_back(std::move(field));
    return *fields_.back();
}

// Refused while open because the Calc slots of the buffers are sized and indexed by field
// position.
void TDataSet::DestroyFields() {
    if (Active()) throw EDatabaseError(kSDataSetOpen);
    fields_.clear();
}

// ---------------------------------------------------------------- opening and closing

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError(kSDataSetClosed);
}

// InternalOpen has to create the fields before it returns, since AllocateBuffers sizes Calc from
// them, and has to leave the cursor before the first record, since nothing here calls
// InternalFirst. It runs outside the try, so when it throws itself InternalClose is not called; a
// later failure undoes the opening and passes on.
void TDataSet::Open() {
    if (Active()) return;
    DoBeforeOpen();
    InternalOpen();
    try {
        int wanted = 1;
        for (TDataLink* link : links_) wanted = std::max(wanted, link->BufferCount());
        AllocateBuffers(wanted);
        ClearBuffers();
        state_ = TDataSetState::dsBrowse;
        GetNextRecords();
        // Reading the first record cleared both flags; a newly opened set reports Bof, and Eof as
        // well only when it has no records.
        bof_ = true;
        eof_ = recordCount_ == 0;
    } catch (...) {
        state_ = TDataSetState::dsInactive;
        FreeBuffers();
        InternalClose();
        throw;
    }
    NotifyActive();
    DoAfterOpen();
}

// An unfinished edit is cancelled, not posted. BeforeClose still sees an active set, while
// AfterClose and the links see a closed one.
void TDataSet::Close() {
    if (!Active()) return;
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    DoBeforeClose();
    state_ = TDataSetState::dsInactive;
    ClearBuffers();
    FreeBuffers();
    InternalClose();
    NotifyActive();
    DoAfterClose();
}

// Only adds buffers, up to count plus the spare. Existing ones keep their records, and
// UpdateBufferCount trims the surplus itself.
void TDataSet::AllocateBuffers(int count) {
    bufferCount_ = count;
    while (static_cast<int>(buffers_.size()) < count + 1) {
        auto buffer = AllocRecordBuffer();
        buffer->Calc.assign(fields_.size(), TFieldValue{});
        buffers_.push_back(std::move(buffer));
    }
}

void TDataSet::FreeBuffers() {
    for (auto& b : buffers_) FreeRecordBuffer(*b);
    buffers_.clear();
    bufferCount_ = 0;
}

// Fits the window to the largest wish among the links, at least 1. Attaching, detaching or
// resizing a link comes here.
void TDataSet::UpdateBufferCount() {
    if (!Active()) return;
    int wanted = 1;
    for (TDataLink* link : links_) wanted = std::max(wanted, link->BufferCount());
    if (wanted == bufferCount_) return;
    if (wanted > bufferCount_) {
        AllocateBuffers(wanted);
    } else {
        // Keep the active record within the smaller window.
        int drop = std::max(0, activeRecord_ - (wanted - 1));
        // Leading records are rotated to the back so that the kept ones start at slot 0. Example:
        // 10 records, active slot 7, 5 wanted: drop = 7 - 4 = 3, the active record lands in slot
        // 4, recordCount_ = min(7, 5) = 5, and the loop below pops buffers until 6 remain.
        for (int i = 0; i < drop; ++i) MoveBuffer(0, static_cast<int>(buffers_.size()) - 1);
        activeRecord_ -= drop;
        recordCount_ = std::min(recordCount_ - drop, wanted);
        bufferCount_ = wanted;
        // The slots were renumbered, so the remembered slot of the cursor no longer means the same
        // record.
        CursorPosChanged();
        while (static_cast<int>(buffers_.size()) > wanted + 1) {
            FreeRecordBuffer(*buffers_.back());
            buffers_.pop_back();
        }
    }
    // Reading happens only in browse state. During an edit or insertion the enlarged window stays
    // partly filled until the DoResync of Post or Cancel.
    if (state_ == TDataSetState::dsBrowse && recordCount_ > 0) {
        GetNextRecords();
        GetPriorRecords();
    }
    NotifyChanged();
}

// ---------------------------------------------------------------- the window

void TDataSet::ClearBuffers() {
    recordCount_ = 0;
    activeRecord_ = 0;
    currentRecord_ = -1;
    bof_ = true;
    eof_ = true;
}

void TDataSet::ActivateBuffers() {
    recordCount_ = 1;
    activeRecord_ = 0;
    currentRecord_ = 0;
    bof_ = false;
    eof_ = false;
}

// Takes the buffer out and puts it back so that it ends at index `to`, shifting those between by
// one. Only the owning pointers move, so a reference to a record buffer stays valid.
void TDataSet::MoveBuffer(int from, int to) {
    if (from == to) return;
    auto b = std::move(buffers_[static_cast<std::size_t>(from)]);
    buffers_.erase(buffers_.begin() + from);
    buffers_.insert(buffers_.begin() + to, std::move(b));
}

// Null only without buffers. In an empty window it returns slot 0, whose contents mean nothing, so
// callers test recordCount_ or the state first.
TRecordBuffer* TDataSet::ActiveBuffer() const {
    if (buffers_.empty()) return nullptr;
    return buffers_[static_cast<std::size_t>(activeRecord_)].get();
}

// Puts the descendant's cursor on the record of a slot, or does nothing when it already stands
// there. A buffer flagged bfBOF (Insert into an empty set) or bfEOF (Append) has no stored record
// behind it, so the cursor goes to that end instead.
void TDataSet::SetCurrentRecord(int index) {
    if (currentRecord_ == index) return;
    TRecordBuffer& b = *buffers_[static_cast<std::size_t>(index)];
    switch (GetBookmarkFlag(b)) {
        case TBookmarkFlag::bfCurrent:
        case TBookmarkFlag::bfInserted: InternalSetToRecord(b); break;
        case TBookmarkFlag::bfBOF: InternalFirst(); break;
        case TBookmarkFlag::bfEOF: InternalLast(); break;
    }
    currentRecord_ = index;
}

void TDataSet::UpdateCursorPos() {
    if (recordCount_ > 0) SetCurrentRecord(activeRecord_);
}

// Reads the record after the window's last one into the spare at index recordCount_. On failure
// the window is unchanged, but the cursor may have moved, so its slot becomes unknown. With an
// empty window it reads on from wherever the cursor stands.
bool TDataSet::GetNextRecord() {
    TGetMode mode = TGetMode::gmNext;
    if (recordCount_ > 0) {
        SetCurrentRecord(recordCount_ - 1);
        // An inserted buffer carries the bookmark of the record it was put before. When it is last
        // in the window, that record itself comes next, and gmNext would skip it.
        if (state_ == TDataSetState::dsInsert && currentRecord_ == activeRecord_ &&
            GetBookmarkFlag(*ActiveBuffer()) == TBookmarkFlag::bfCurrent)
            mode = TGetMode::gmCurrent;
    }
    TRecordBuffer& spare = *buffers_[static_cast<std::size_t>(recordCount_)];
    if (GetRecord(spare, mode) != TGetResult::grOK) {
        CursorPosChanged();
        return false;
    }
    if (recordCount_ == 0) {
        ActivateBuffers();
    } else if (recordCount_ < bufferCount_) {
        ++recordCount_;
    } else {
        // Full window: the oldest buffer goes to the end and becomes the spare, and the new record
        // takes slot recordCount_ - 1. activeRecord_ is not changed here; MoveBy accounts for the
        // shift.
        MoveBuffer(0, recordCount_);
    }
    currentRecord_ = recordCount_ - 1;
    return true;
}

bool TDataSet::GetPriorRecord() {
    if (recordCount_ > 0) SetCurrentRecord(0);
    TRecordBuffer& spare = *buffers_[static_cast<std::size_t>(recordCount_)];
    if (GetRecord(spare, TGetMode::gmPrior) != TGetResult::grOK) {
        CursorPosChanged();
        return false;
    }
    if (recordCount_ == 0) {
        ActivateBuffers();
    } else {
        // The spare goes to the front and all others move up one slot. In a full window the last
        // record thereby becomes the spare; otherwise the window grows and activeRecord_ rises
        // with it, staying on the same record.
        MoveBuffer(recordCount_, 0);
        if (recordCount_ < bufferCount_) {
            ++recordCount_;
            ++activeRecord_;
        }
    }
    currentRecord_ = 0;
    return true;
}

int TDataSet::GetNextRecords() {
    int n = 0;
    while (recordCount_ < bufferCount_ && GetNextRecord()) ++n;
    return n;
}

int TDataSet::GetPriorRecords() {
    int n = 0;
    while (recordCount_ < bufferCount_ && GetPriorRecord()) ++n;
    return n;
}

// ---------------------------------------------------------------- moving

void TDataSet::First() {
    // Pending changes are posted first, and an error there stops the move before the window is
    // touched.
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalFirst();
        if (GetNextRecord()) GetNextRecords();
    } catch (...) {
        bof_ = true;
        NotifyChanged();
        throw;
    }
    bof_ = true;
    eof_ = recordCount_ == 0;
    NotifyChanged();
    DoAfterScroll();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalLast();
        // Each prior record read into a part-filled window raises activeRecord_, so the active
        // record ends in the last slot, on the last record.
        if (GetPriorRecord()) GetPriorRecords();
    } catch (...) {
        eof_ = true;
        NotifyChanged();
        throw;
    }
    eof_ = true;
    bof_ = recordCount_ == 0;
    NotifyChanged();
    DoAfterScroll();
}

void TDataSet::Next() {
    if (!eof_) MoveBy(1);
}

void TDataSet::Prior() {
    if (!bof_) MoveBy(-1);
}

// Returns the signed number of steps made, which is smaller than asked when an end is met.
// Example: a full window of 3, active slot 2, one record left, MoveBy(2): the first step shifts
// the window and keeps slot 2, the second fails and sets Eof, and the result is 1 with scroll -1.
// The scroll events fire even when no step was possible.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int result = 0;
    DoBeforeScroll();
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = false;
        eof_ = false;
        const int oldCount = recordCount_;
        int scroll = 0;
        try {
            for (; distance > 0; --distance, ++result) {
                if (activeRecord_ < recordCount_ - 1) {
                    ++activeRecord_;
                } else {
                    // Taken before the read, because a successful read may fill the window and
                    // change recordCount_.
                    int shift = recordCount_ < bufferCount_ ? 0 : 1;
                    if (!GetNextRecord()) {
                        eof_ = true;
                        break;
                    }
                    scroll -= shift;
                    if (recordCount_ > 0) activeRecord_ = std::min(activeRecord_ + 1 - shift, recordCount_ - 1);
                }
            }
            for (; distance < 0; ++distance, --result) {
                if (activeRecord_ > 0) {
                    --activeRecord_;
                } else {
                    int shift = recordCount_ < bufferCount_ ? 0 : 1;
                    if (!GetPriorRecord()) {
                        bof_ = true;
                        break;
                    }
                    scroll += shift;
                    if (shift == 0 && activeRecord_ > 0) --activeRecord_;  // it moved up with the window
                }
            }
        } catch (...) {
            NotifyChanged();
            throw;
        }
        // A changed record count means the links must read everything again; otherwise they follow
        // the shift, which is 0 when only the active slot moved.
        if (recordCount_ != oldCount) NotifyChanged();
        else NotifyScrolled(scroll);
    }
    DoAfterScroll();
    return result;
}

bool TDataSet::IsEmpty() const { return recordCount_ == 0 && state_ != TDataSetState::dsInsert; }

// Rebuilds the window from where the descendant's cursor stands, so callers position it first.
// Without rmExact a vanished record is replaced by the next one, or else the prior one, which is
// how the set settles after Delete; with rmExact it raises an error.
void TDataSet::DoResync(unsigned mode) {
    CheckActive();
    TRecordBuffer& spare = *buffers_[static_cast<std::size_t>(recordCount_)];
    if (mode & rmExact) {
        CursorPosChanged();
        if (GetRecord(spare, TGetMode::gmCurrent) != TGetResult::grOK) throw EDatabaseError(kSRecordNotFound);
    } else if (GetRecord(spare, TGetMode::gmCurrent) != TGetResult::grOK &&
               GetRecord(spare, TGetMode::gmNext) != TGetResult::grOK &&
               GetRecord(spare, TGetMode::gmPrior) != TGetResult::grOK) {
        ClearBuffers();
        NotifyChanged();
        return;
    }
    // The number of records wanted before the active one, read before ActivateBuffers resets
    // activeRecord_ to 0. Centred in 10 slots it is 9 / 2 = 4.
    int count = (mode & rmCenter) ? (bufferCount_ - 1) / 2 : activeRecord_;
    MoveBuffer(recordCount_, 0);
    ActivateBuffers();
    while (count > 0 && GetPriorRecord()) --count;
    // Fills the slots after the active record; if the data ends early, the following call uses the
    // rest for earlier records.
    GetNextRecords();
    GetPriorRecords();
    NotifyChanged();
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    UpdateCursorPos();
    DoResync(0);
}

// ---------------------------------------------------------------- editing

void TDataSet::CheckCanModify() {
    if (!GetCanModify()) throw EDatabaseError(kSDataSetReadOnly);
}

// Ends an edit or insertion by posting it. The moving and searching methods call this first, so
// leaving a changed record saves it.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

// The state changes only after InternalEdit succeeds, so an exception there, or in a BeforeEdit
// handler, leaves the set browsing. On an empty set it starts an insertion instead.
void TDataSet::Edit() {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    CheckActive();
    CheckCanModify();
    if (recordCount_ == 0) {
        Insert();
        return;
    }
    Fire(BeforeEdit);
    UpdateCursorPos();
    InternalEdit();
    GetCalcFields(*ActiveBuffer());
    SetState(TDataSetState::dsEdit);
    NotifyRecordChanged(nullptr);
    Fire(AfterEdit);
}

// Opens a blank record in the active slot, in front of the record that was active. In a full
// window the last record drops out and its buffer becomes the spare.
void TDataSet::Insert() {
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    DoBeforeScroll();
    UpdateCursorPos();
    // Must be read before MoveBuffer, which puts the blank buffer in the active slot. The new
    // record then carries this bookmark, so the cursor can return to the record it was put before.
    std::optional<TBookmark> current =
        recordCount_ > 0 ? std::optional(GetBookmarkData(*ActiveBuffer())) : std::nullopt;
    MoveBuffer(recordCount_, activeRecord_);
    TRecordBuffer& b = *ActiveBuffer();
    InternalInitRecord(b);
    b.Calc.assign(fields_.size(), TFieldValue{});
    if (!current) SetBookmarkFlag(b, TBookmarkFlag::bfBOF);
    else SetBookmarkData(b, *current);
    if (recordCount_ < bufferCount_) ++recordCount_;
    InternalInsert();
    SetState(TDataSetState::dsInsert);
    // Fires after the state change, so that the handler may write default values: SetFieldValue
    // refuses data fields outside edit and insert.
    Fire(OnNewRecord);
    NotifyChanged();
    Fire(AfterInsert);
    DoAfterScroll();
}

void TDataSet::Append() {
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    DoBeforeScroll();
    ClearBuffers();
    TRecordBuffer& b = *buffers_[0];
    InternalInitRecord(b);
    b.Calc.assign(fields_.size(), TFieldValue{});
    // The flag makes GetPriorRecords below start from InternalLast, so it reads the stored records
    // from the last backwards and places them before the blank one. With a window of 1 there is no
    // room and nothing is read.
    SetBookmarkFlag(b, TBookmarkFlag::bfEOF);
    recordCount_ = 1;
    bof_ = false;
    GetPriorRecords();
    InternalInsert();
    SetState(TDataSetState::dsInsert);
    Fire(OnNewRecord);
    NotifyChanged();
    Fire(AfterInsert);
    DoAfterScroll();
}

// If InternalPost throws, the state stays edit or insert and the entered values remain in the
// buffer. On success InternalPost has to leave the cursor on the saved record, as DoResync reads
// from there without positioning it.
void TDataSet::Post() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    Fire(BeforePost);
    InternalPost();
    SetState(TDataSetState::dsBrowse);
    DoResync(0);
    Fire(AfterPost);
}

void TDataSet::Cancel() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    Fire(BeforeCancel);
    // Done while the buffer still holds its bookmark or flag: after Insert the cursor goes to the
    // record the blank one preceded, after Append to the end.
    UpdateCursorPos();
    InternalCancel();
    SetState(TDataSetState::dsBrowse);
    DoResync(0);
    Fire(AfterCancel);
}

// Deleting a record that is still being inserted only cancels it. A pending edit is posted before
// the record is removed.
void TDataSet::Delete() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (recordCount_ == 0) throw EDatabaseError(kSDataSetEmpty);
    CheckBrowseMode();
    Fire(BeforeDelete);
    DoBeforeScroll();
    UpdateCursorPos();
    InternalDelete();
    SetState(TDataSetState::dsBrowse);
    DoResync(0);
    Fire(AfterDelete);
    DoAfterScroll();
}

// EditingChanged is sent only for a real change of state. Open and Close write state_ themselves
// and announce it through NotifyActive.
void TDataSet::SetState(TDataSetState state) {
    if (state_ == state) return;
    state_ = state;
    NotifyEditing();
}

// ---------------------------------------------------------------- bookmarks

std::optional<TBookmark> TDataSet::GetBookmark() {
    if (!Active() || state_ == TDataSetState::dsInsert || recordCount_ == 0) return std::nullopt;
    TRecordBuffer& b = *ActiveBuffer();
    if (GetBookmarkFlag(b) != TBookmarkFlag::bfCurrent) return std::nullopt;
    return GetBookmarkData(b);
}

// No bookmark means no move and no events. A bookmark whose record can't be read raises the
// record-not-found error, because of rmExact.
void TDataSet::GotoBookmark(const std::optional<TBookmark>& bookmark) {
    if (!bookmark) return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(*bookmark);
    DoResync(rmExact | rmCenter);
    DoAfterScroll();
}

// ---------------------------------------------------------------- searching

std::vector<TField*> TDataSet::FieldList(const std::string& names) {
    // The first name that is blank after trimming ends the list; an unknown name raises the error
    // of FieldByName.
    std::vector<TField*> list;
    for (int i = 1;; ++i) {
        std::string name = Trim(PoleNr(names, ';', i));
        if (name.empty()) break;
        list.push_back(&FieldByName(name));
    }
    return list;
}

// Compares values as texts, so their types may differ. NULL is checked apart and matches only
// NULL; a missing value counts as NULL and surplus values are ignored. With no fields, every
// record matches.
bool TDataSet::ValuesMatch(const std::vector<TField*>& fields, const std::vector<TFieldValue>& values) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TFieldValue want = i < values.size() ? values[i] : TFieldValue{};
        const TFieldValue have = fields[i]->Value();
        if (std::holds_alternative<std::monostate>(want) != std::holds_alternative<std::monostate>(have)) return false;
        if (FieldValueText(want) != FieldValueText(have)) return false;
    }
    return true;
}

// Stays on the first match, or goes back to the starting record when there is none. The scan uses
// First and Next, so scroll events fire on the way while the links are held.
bool TDataSet::Locate(const std::string& keyFields, const std::vector<TFieldValue>& values) {
    CheckBrowseMode();
    const auto fields = FieldList(keyFields);
    auto mark = GetBookmark();
    TBezKontrolek bez(*this);
    bool found = false;
    for (First(); !Eof(); Next())
        if (ValuesMatch(fields, values)) {
            found = true;
            break;
        }
    if (!found && mark) GotoBookmark(mark);
    bez.Zwolnij();
    return found;
}

// Returns to the starting record whether or not a match was found, and gives NULL without one. The
// value is therefore read before the return.
TFieldValue TDataSet::Lookup(const std::string& keyFields, const std::vector<TFieldValue>& values,
                             const std::string& resultField) {
    CheckBrowseMode();
    const auto fields = FieldList(keyFields);
    TField& result = FieldByName(resultField);
    auto mark = GetBookmark();
    TFieldValue value;
    TBezKontrolek bez(*this);
    for (First(); !Eof(); Next())
        if (ValuesMatch(fields, values)) {
            value = result.Value();
            break;
        }
    if (mark) GotoBookmark(mark);
    bez.Zwolnij();
    return value;
}

// ---------------------------------------------------------------- field values

TRecordBuffer* TDataSet::GetActiveRecordBuffer() {
    // Chooses the record by state, which lets the same field reads serve browsing, calculation and
    // filtering. The calculation and filter pointers are used only in their own states.
    switch (state_) {
        case TDataSetState::dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert: return ActiveBuffer();
        case TDataSetState::dsCalcFields: return calcBuffer_;
        case TDataSetState::dsFilter: return filterBuffer_;
        default: return nullptr;
    }
}

bool TDataSet::GetFieldData(const TField& field, TFieldValue* value) {
    TRecordBuffer* b = GetActiveRecordBuffer();
    const auto i = static_cast<std::size_t>(field.Index());
    if (!b || i >= b->Calc.size() || std::holds_alternative<std::monostate>(b->Calc[i])) return false;
    if (value) *value = b->Calc[i];
    return true;
}

void TDataSet::SetFieldData(const TField& field, const TFieldValue& value) {
    TRecordBuffer* b = GetActiveRecordBuffer();
    if (!b) return;
    const auto i = static_cast<std::size_t>(field.Index());
    if (b->Calc.size() < fields_.size()) b->Calc.resize(fields_.size());
    b->Calc[i] = value;
}

TFieldValue TDataSet::GetFieldValue(const TField& field) {
    TFieldValue value;
    if (!GetFieldData(field, &value)) return TFieldValue{};
    return value;
}

// Calculated and lookup fields may also be written during calculation; such writes send no
// RecordChanged, since they are part of filling a buffer.
void TDataSet::SetFieldValue(TField& field, const TFieldValue& value) {
    const bool calcWrite = state_ == TDataSetState::dsCalcFields && field.CalcOrLookup();
    if (!calcWrite && state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(kSNotEditing);
    SetFieldData(field, value);
    if (!calcWrite) NotifyRecordChanged(&field);
}

void TDataSet::GetCalcFields(TRecordBuffer& buffer) {
    bool any = false;
    for (const auto& f : fields_) any = any || f->CalcOrLookup();
    if (!any) return;
    // Old results are cleared first, since buffers are reused for other records.
    buffer.Calc.assign(fields_.size(), TFieldValue{});
    calcBuffer_ = &buffer;
    TTempState temp(state_, TDataSetState::dsCalcFields);
    CalculateFields(buffer);
}

// Lookups run in field order, and one whose data set is absent or closed stays NULL. OnCalcFields
// comes last, so its handler can use the looked-up values or replace them.
void TDataSet::CalculateFields(TRecordBuffer& buffer) {
    for (const auto& f : fields_) {
        if (f->FieldKind != TFieldKind::fkLookup || !f->LookupDataSet || !f->LookupDataSet->Active()) continue;
        if (!ComputesLookup(*f)) continue;
        std::vector<TFieldValue> keys;
        for (TField* k : FieldList(f->KeyFields)) keys.push_back(k->Value());
        buffer.Calc[static_cast<std::size_t>(f->Index())] =
            f->LookupDataSet->Lookup(f->LookupKeyFields, keys, f->LookupResultField);
    }
    Fire(OnCalcFields);
}

// Accepts unless the handler says otherwise. The Filter text is not considered here.
bool TDataSet::RecordPasses(TRecordBuffer& buffer) {
    if (!Filtered || !OnFilterRecord) return true;
    filterBuffer_ = &buffer;
    TTempState temp(state_, TDataSetState::dsFilter);
    bool accept = true;
    OnFilterRecord(*this, accept);
    return accept;
}

// ---------------------------------------------------------------- controls

void TDataSet::DisableControls() { ++disableCount_; }

// Surplus calls are ignored. After two DisableControls the first call only lowers the count; the
// second sends a single NotifyChanged if something was held back.
void TDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        NotifyChanged();
    }
}

void TDataSet::DataSetChangedEvent() { NotifyChanged(); }

void TDataSet::NotifyChanged() {
    if (disableCount_ > 0) {
        pendingChange_ = true;
        return;
    }
    // All views are clamped before the first link is told, so handlers see consistent views. The
    // second loop uses a copy because a handler may attach or detach links.
    for (TDataLink* l : links_) l->UpdateRange(0);
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->DataSetChanged();
}

void TDataSet::NotifyScrolled(int distance) {
    if (disableCount_ > 0) {
        // The distance is not kept: a held scroll later arrives as a full change.
        pendingChange_ = true;
        return;
    }
    for (TDataLink* l : links_) l->UpdateRange(distance);
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->DataSetScrolled(distance);
}

void TDataSet::NotifyRecordChanged(TField* field) {
    if (disableCount_ > 0) {
        pendingChange_ = true;
        return;
    }
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->RecordChanged(field);
}

// Sent even while controls are disabled. Views start again at slot 0, since their old positions
// belonged to the previous window.
void TDataSet::NotifyActive() {
    for (TDataLink* l : links_) l->firstRecord_ = 0;
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->ActiveChanged();
}

void TDataSet::NotifyEditing() {
    if (disableCount_ > 0) return;
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->EditingChanged();
}

}  // namespace lurax
