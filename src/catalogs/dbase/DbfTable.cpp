/*
 * Keeps one table file, its header and its optional memo file in step, and shares them with other
 * processes through byte locks. Open locks the file and loads the header; Build makes a new pair
 * of files under temporary names, which Create or CommitReplacement moves to their final ones.
 * Records travel through Record buffers: memos are written first, because their block numbers go
 * into the record, then the record, then the header count. Inside an append batch, records gather
 * in batchBuffer_ under one header lock, and record numbers run on from batchBase_. After changes
 * through an open table the observer, if set, is told, and Flush stamps the date and syncs the
 * files.
 */
#include "catalogs/dbase/DbfTable.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"
#include "core/Granice.h"

#include <atomic>
#include <cerrno>
#include <cctype>
#include <ctime>
#include <unistd.h>

namespace lurax::dbase {
namespace fs = std::filesystem;
namespace {

// Appended records are written in pieces of about this size.
constexpr std::size_t kBatchBytes = 1 << 20;

// A name with any extension is left alone: KLIENCI becomes KLIENCI.DBF, while KLIENCI.TMP stays as
// it is.
fs::path WithDbfExtension(const fs::path& path) {
    fs::path p = path;
    if (!p.has_extension()) p += ".DBF";
    return p;
}

CodePage CodePageOfDriver(std::uint8_t driver) {
    switch (driver) {
        case kLanguageDriver852: return CodePage::Cp852;
        case kLanguageDriver1250: return CodePage::Cp1250;
        default: return kDefaultFileCodePage;
    }
}

void Today(int& year, int& month, int& day) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
}

// Only the three date bytes are kept. The record count follows them in the header, and writing it
// from here could undo an append made by another process.
std::string TodayBytes() {
    int y, m, d;
    Today(y, m, d);
    return UpdateBytes(y, m, d, 0).substr(0, 3);
}

// Reads the count from bytes 4 to 7, lowest byte first, so 2C 01 00 00 is 300. Going to the file
// instead of the cached header shows records appended by others.
std::uint32_t ReadCount(const DbfFile& file, const TableHeader& h) {
    unsigned char b[4];
    file.ReadAt(4, b, sizeof b);
    const std::uint32_t n = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    const auto rozmiar = static_cast<std::int64_t>(file.Size());
    // The header length is compared first, so the subtraction cannot go negative. A count whose
    // records would not fit in the rest of the file is refused before offsets are computed from
    // it.
    if (h.headerLength > rozmiar || !MiesciSie(n, h.recordLength, rozmiar - h.headerLength))
        RaiseDbf(DbfErrorKind::Damaged, "Liczba rekordów przekracza rozmiar pliku"_cp, file.Name());
    return n;
}

// The name lies in the target's own directory, because a link or rename cannot cross file systems.
// Process id and counter keep parallel creations apart, as in ~KLIENCI.4711-0.$db.
fs::path TempName(const fs::path& target, const char* ext) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return dir / ("~" + target.stem().string() + "." + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1)) + ext);
}

void UnlinkQuietly(const fs::path& p) {
    if (!p.empty()) ::unlink(p.c_str());
}

}  // namespace

// A replacement that was not committed is thrown away: its files still have temporary names, so
// they are unlinked instead of going through Close, which would raise for them.
Table::~Table() {
    try {
        if (!replaceTarget_.empty()) {
            UnlinkQuietly(file_.Path());
            if (memo_.IsOpen()) UnlinkQuietly(memoPath_);
            file_.Close();
            memo_ = MemoFile();
        } else {
            Close();
        }
    } catch (...) {
        // Closing must not throw; what could not be written is lost with the object.
    }
}

bool Table::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(ResolveCaseInsensitive(WithDbfExtension(path)), ec);
}

std::unique_ptr<Table> Table::Open(const fs::path& path, OpenOptions options) {
    if (options.exclusive && options.readOnly)
        RaiseDbf(DbfErrorKind::Other, "Otwarcie na wyłączność wymaga zapisu"_cp, path.string());
    const fs::path p = ResolveCaseInsensitive(WithDbfExtension(path));
    std::unique_ptr<Table> t(new Table());
    t->file_ = DbfFile::Open(p, !options.readOnly);
    // The lock is taken before Load, so the header is read only once the sharing mode is granted.
    // Shared openings coexist; an exclusive one excludes the rest.
    if (!t->file_.TryLock(kOpenLockOffset, options.exclusive))
        RaiseDbf(DbfErrorKind::Locked, "Zbiór jest zablokowany przez innego użytkownika"_cp, p.string());
    t->Load(options);
    return t;
}

void Table::Load(OpenOptions options) {
    options_ = options;
    header_ = ReadHeader(file_);
    bool hasMemo = false;
    for (const auto& f : header_.fields) hasMemo = hasMemo || f.IsMemo();
    if (hasMemo) {
        MemoLayout layout = header_.Memo();
        if (layout == MemoLayout::None) layout = MemoLayout::Level3;  // memo fields without the memo bit: old writers
        memoPath_ = CompanionFile(file_.Path(), ".DBT");
        if (!fs::exists(memoPath_)) RaiseDbf(DbfErrorKind::NotFound, "Brak pliku memo"_cp, memoPath_.string());
        memo_ = MemoFile::Open(DbfFile::Open(memoPath_, !options.readOnly), layout);
    }
    // A code page given by the caller wins over the driver byte, which helps with files whose byte
    // is wrong or unset.
    codePage_ = options.fileCodePage.value_or(CodePageOfDriver(header_.languageDriver));
    translate_.assign(header_.fields.size(), false);
    for (std::size_t i = 0; i < header_.fields.size(); ++i) translate_[i] = header_.fields[i].IsText();
}

// Writes an empty table, and a memo file if a field needs one, under the given temporary names.
// The caller gives them their final names and removes them if this raises.
std::unique_ptr<Table> Table::Build(const fs::path& dbfTemp, const fs::path& dbtTemp,
                                    std::vector<FieldDescriptor> fields, const CreateOptions& options) {
    if (options.memoBlockSize < 16 || options.memoBlockSize > 0xFFFF)
        RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy rozmiar bloku memo"_cp, "");
    TableHeader h;
    // LayOutFields has to run before the fields are moved into the header.
    h.recordLength = static_cast<std::uint32_t>(LayOutFields(fields));
    bool hasMemo = false;
    for (const auto& f : fields) hasMemo = hasMemo || f.IsMemo();
    h.version = hasMemo ? kLevel5VersionWithMemo : kLevel5Version;
    Today(h.year, h.month, h.day);
    h.productionIndex = options.productionIndex ? 1 : 0;
    h.languageDriver = options.languageDriver;
    h.fields = std::move(fields);

    std::unique_ptr<Table> t(new Table());
    t->file_ = DbfFile::CreateNew(dbfTemp);
    t->file_.TryLock(kOpenLockOffset, true);  // a file nobody else can know yet
    std::string bytes = BuildHeader(h);
    // The header length is taken from the bytes actually built. The end mark behind them stands
    // where record 1 will go, so the first append overwrites it.
    h.headerLength = static_cast<std::uint32_t>(bytes.size());
    bytes += kEndOfFile;
    t->file_.WriteAt(0, bytes.data(), bytes.size());
    if (hasMemo) {
        t->memoPath_ = dbtTemp;
        t->memo_ = MemoFile::Create(DbfFile::CreateNew(dbtTemp), options.memoBlockSize, "");
    }
    t->header_ = std::move(h);
    t->options_.exclusive = true;
    t->codePage_ = CodePageOfDriver(options.languageDriver);
    t->translate_.assign(t->header_.fields.size(), false);
    for (std::size_t i = 0; i < t->header_.fields.size(); ++i) t->translate_[i] = t->header_.fields[i].IsText();
    return t;
}

std::unique_ptr<Table> Table::Create(const fs::path& path, std::vector<FieldDescriptor> fields, CreateOptions options) {
    const fs::path wanted = WithDbfExtension(path);
    const fs::path target = ResolveCaseInsensitive(wanted);
    // An early refusal that saves building the files; LinkAs below decides if another process
    // takes the name in between.
    if (fs::exists(target)) RaiseDbf(DbfErrorKind::AlreadyExists, "Plik już istnieje"_cp, target.string());
    const fs::path dbfTemp = TempName(target, ".$db");
    const fs::path dbtTemp = TempName(target, ".$dt");
    std::unique_ptr<Table> t;
    bool linked = false;
    try {
        t = Build(dbfTemp, dbtTemp, std::move(fields), options);
        t->file_.LinkAs(target);  // the atomic claim of the name: fails when someone was faster
        linked = true;
        if (t->memo_.IsOpen()) {
            t->memoPath_ = CompanionFile(target, ".DBT");
            t->memo_.File().Rename(t->memoPath_);
        }
    } catch (...) {
        // Once linked, the table goes by the target name, so that name must be removed; before
        // that, the target may be someone else's file and only the temporary one is touched.
        UnlinkQuietly(linked ? target : dbfTemp);
        UnlinkQuietly(dbtTemp);
        // With the file closed, Close returns at once when the destructor calls it.
        if (t) t->file_.Close();
        throw;
    }
    return t;
}

// The target may exist and is not touched while the new table is filled. The caller ends with
// CommitReplacement, or drops the object to discard the new files; Close raises until the commit.
std::unique_ptr<Table> Table::CreateReplacement(const fs::path& target, std::vector<FieldDescriptor> fields,
                                                CreateOptions options) {
    const fs::path resolved = ResolveCaseInsensitive(WithDbfExtension(target));
    const fs::path dbfTemp = TempName(resolved, ".$db");
    const fs::path dbtTemp = TempName(resolved, ".$dt");
    try {
        auto t = Build(dbfTemp, dbtTemp, std::move(fields), options);
        t->replaceTarget_ = resolved;
        return t;
    } catch (...) {
        UnlinkQuietly(dbfTemp);
        UnlinkQuietly(dbtTemp);
        throw;
    }
}

void Table::CommitReplacement() {
    if (replaceTarget_.empty()) RaiseDbf(DbfErrorKind::Other, "Tabela nie jest tabelą zastępczą"_cp, Path().string());
    // Buffered records must be in the file before it takes over the target's name.
    Flush();
    const fs::path dbt = CompanionFile(replaceTarget_, ".DBT");
    if (memo_.IsOpen()) {
        memo_.File().Rename(dbt);
        memoPath_ = dbt;
    } else if (fs::exists(dbt)) {
        UnlinkQuietly(dbt);  // the old table's memos would otherwise lie about as an orphan
    }
    file_.Rename(replaceTarget_);
    // From here on the object is an ordinary table: Close accepts it and the destructor no longer
    // deletes its files.
    replaceTarget_.clear();
}

void Table::Remove(const fs::path& path) {
    const fs::path p = ResolveCaseInsensitive(WithDbfExtension(path));
    // The header is not read: a damaged table must be removable too.
    DbfFile f = DbfFile::Open(p, true);
    // The exclusive lock fails while anyone has the table open, and it is held until the files are
    // gone.
    if (!f.TryLock(kOpenLockOffset, true))
        RaiseDbf(DbfErrorKind::Locked, "Zbiór jest zablokowany przez innego użytkownika"_cp, p.string());
    // The companions go first and the table last, so if one cannot be deleted the table is still
    // there and the removal can be repeated.
    for (const char* ext : {".DBT", ".MDX"}) {
        const fs::path c = CompanionFile(p, ext);
        if (fs::exists(c) && ::unlink(c.c_str()) != 0) RaiseSystem("Nie można usunąć pliku"_cp, c.string(), errno);
    }
    if (::unlink(p.c_str()) != 0) RaiseSystem("Nie można usunąć pliku"_cp, p.string(), errno);
}

// Works without an open Table. A file that cannot be opened, or is too short to hold the flag
// byte, is left alone without an error.
void Table::SetProductionIndexFlag(const fs::path& path, bool present) {
    const fs::path p = ResolveCaseInsensitive(WithDbfExtension(path));
    DbfFile f;
    try {
        f = DbfFile::Open(p, true);
    } catch (const EDbfError&) {
        return;
    }
    if (f.Size() <= static_cast<std::uint64_t>(kProductionIndexFlagOffset)) return;
    ScopedLock lock(f, kHeaderLockOffset);
    char b = 0;
    f.ReadAt(kProductionIndexFlagOffset, &b, 1);
    const char want = present ? 1 : 0;
    // Any nonzero byte counts as set, and the file is written only when the state changes.
    if ((b != 0) != present) f.WriteAt(kProductionIndexFlagOffset, &want, 1);
}

void Table::SetProductionIndex(bool present) {
    CheckWritable();
    ScopedLock lock(file_, kHeaderLockOffset);
    const char b = present ? 1 : 0;
    file_.WriteAt(kProductionIndexFlagOffset, &b, 1);
    header_.productionIndex = static_cast<std::uint8_t>(b);
}

void Table::SetFieldIndexFlag(int field, bool tagged) {
    CheckWritable();
    if (field < 0 || field >= FieldCount())
        RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy numer pola"_cp, Path().string());
    // The flag is byte 37 of a 48-byte descriptor in level 7 and byte 31 of a 32-byte one
    // otherwise. For field 2 that gives 32 + 36 + 96 + 37 = 201 or 32 + 64 + 31 = 127.
    const std::uint64_t at = header_.Level7() ? kHeaderSize + kLevel7HeaderExtra +
                                                    static_cast<std::uint64_t>(field) * kLevel7DescriptorSize + 37
                                              : kHeaderSize + static_cast<std::uint64_t>(field) * kDescriptorSize + 31;
    ScopedLock lock(file_, kHeaderLockOffset);
    const char b = tagged ? 1 : 0;
    file_.WriteAt(at, &b, 1);
    header_.fields[static_cast<std::size_t>(field)].indexFlag = tagged;
}

void Table::Close() {
    if (!file_.IsOpen()) return;
    if (!replaceTarget_.empty())
        RaiseDbf(DbfErrorKind::Other, "Tabela zastępcza nie została zatwierdzona"_cp, Path().string());
    while (batchDepth_ > 0) EndAppendBatch();
    if (TableObserver* o = observer_) {
        // The pointer is cleared before the call, so the Flush below no longer notifies an
        // observer that has been told of the closing. The file is still open during the call.
        observer_ = nullptr;
        o->TableClosing();
    }
    Flush();
    file_.Close();
    memo_ = MemoFile();
}

void Table::Flush() {
    if (!file_.IsOpen() || options_.readOnly) return;
    // Comes before the test of modified_, so buffered records are written out in either case.
    FlushBatch();
    if (!modified_) return;
    {
        ScopedLock lock(file_, kHeaderLockOffset);
        const std::string date = TodayBytes();
        file_.WriteAt(1, date.data(), date.size());
    }
    // The memo file is synced before the table, so records are not forced to disk ahead of the
    // blocks they point to.
    if (memo_.IsOpen()) memo_.File().Sync();
    file_.Sync();
    modified_ = false;
    if (observer_) observer_->FileWritten();
}

// Compares names without regard to case and returns the first match, or -1. The casts to unsigned
// char are needed because toupper is undefined for negative values, which bytes from 0x80 up can
// give.
int Table::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < header_.fields.size(); ++i) {
        const std::string& n = header_.fields[i].name;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < n.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(n[k])) == std::toupper(static_cast<unsigned char>(name[k]));
        if (same) return static_cast<int>(i);
    }
    return -1;
}

void Table::SetTranslation(int field, bool on) {
    if (field < 0 || field >= FieldCount())
        RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy numer pola"_cp, Path().string());
    translate_[static_cast<std::size_t>(field)] = on;
}

// Has no range check of its own; Record calls Fd on the field number before asking.
bool Table::Translates(int field) const { return translate_[static_cast<std::size_t>(field)]; }

void Table::CheckWritable() const {
    if (options_.readOnly) RaiseDbf(DbfErrorKind::Other, "Tabela otwarta tylko do odczytu"_cp, Path().string());
}

// In a batch, the buffered records count as well: with a base of 100, records of 50 bytes and 150
// bytes buffered, the result is 103. Otherwise the file is read again, since other processes may
// have appended.
std::uint32_t Table::RecordCount() {
    if (batchDepth_ > 0) return batchBase_ + static_cast<std::uint32_t>(batchBuffer_.size() / header_.recordLength);
    header_.recordCount = ReadCount(file_, header_);
    return header_.recordCount;
}

void Table::CheckRecNo(std::uint32_t recno) {
    // The cached count spares a file read for records already known; only a number beyond it, or
    // an open batch, leads to a fresh count.
    if (recno >= 1 && recno <= header_.recordCount && batchDepth_ == 0) return;
    if (recno < 1 || recno > RecordCount())
        RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy numer rekordu "_cp + std::to_string(recno), Path().string());
    // The record exists only in the buffer so far, so it is written out before the caller reads or
    // changes it at its file offset.
    if (batchDepth_ > 0 && recno > batchBase_) FlushBatch();
}

// Record numbers start at 1. With a header of 97 bytes and records of 50, record 3 begins at 97 +
// 2 * 50 = 197. The product is taken in 64 bits, as 32 would overflow in large tables.
std::uint64_t Table::RecordOffset(std::uint32_t recno) const {
    return header_.headerLength + static_cast<std::uint64_t>(recno - 1) * header_.recordLength;
}

Record Table::NewRecord() {
    Record r(this);
    // The blanks also set the first byte, the deletion flag, to active. Binary kinds are then
    // zeroed, because zero bytes are their null.
    r.buf_.assign(header_.recordLength, ' ');
    for (std::size_t i = 0; i < header_.fields.size(); ++i) {
        const auto& f = header_.fields[i];
        if (f.type == 'I' || f.type == '+' || f.type == 'O' || f.type == '@')
            r.buf_.replace(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.length),
                           static_cast<std::size_t>(f.length), '\0');
    }
    r.memos_.assign(header_.fields.size(), std::nullopt);
    return r;
}

Record Table::Read(std::uint32_t recno) {
    Record r(this);
    ReadInto(recno, r);
    return r;
}

// Replaces the whole state of the record, dropping memo values not yet written. Reusing one Record
// in a loop avoids a new buffer for each read.
void Table::ReadInto(std::uint32_t recno, Record& record) {
    CheckRecNo(recno);
    record.table_ = this;
    record.buf_.resize(header_.recordLength);
    file_.ReadAt(RecordOffset(recno), record.buf_.data(), record.buf_.size());
    record.recno_ = recno;
    record.memos_.assign(header_.fields.size(), std::nullopt);
}

// Stores the waiting memo values and puts their block numbers into the record buffer, so it must
// run before the buffer is written. Fields without a waiting value keep their pointer.
void Table::WriteMemos(Record& record) {
    for (std::size_t i = 0; i < header_.fields.size(); ++i) {
        if (!record.memos_[i]) continue;
        if (!memo_.IsOpen()) RaiseDbf(DbfErrorKind::NotFound, "Brak pliku memo"_cp, Path().string());
        const auto& f = header_.fields[i];
        // A new record passes 0 as its old block, so blocks belonging to a record it was copied
        // from are not reused.
        const std::uint32_t old =
            record.recno_ == 0 ? 0 : ParseMemoPointer(record.Slot(static_cast<int>(i)), Path().string());
        const std::uint32_t block = memo_.Write(*record.memos_[i], old);
        const std::string ptr = FormatMemoPointer(block);
        record.buf_.replace(static_cast<std::size_t>(f.offset), ptr.size(), ptr);
        // The value is now in the memo file, and later reads go there through the new pointer.
        record.memos_[i].reset();
    }
}

void Table::Write(Record& record) {
    CheckWritable();
    if (record.table_ != this) RaiseDbf(DbfErrorKind::Other, "Rekord innej tabeli"_cp, Path().string());
    if (record.recno_ == 0) {
        Append(record);
        return;
    }
    CheckRecNo(record.recno_);
    // Locks this record's byte alone, so writers of other records are not held up.
    ScopedLock lock(file_, kRecordLockBase + record.recno_);
    WriteMemos(record);
    file_.WriteAt(RecordOffset(record.recno_), record.buf_.data(), record.buf_.size());
    modified_ = true;
    if (observer_) {
        observer_->FileWritten();
        observer_->RecordWritten(record);
    }
}

std::uint32_t Table::Append(Record& record) {
    CheckWritable();
    if (record.table_ != this) RaiseDbf(DbfErrorKind::Other, "Rekord innej tabeli"_cp, Path().string());
    // A copy of another record must not share that record's memo blocks: each memo is
    // written anew.
    for (std::size_t i = 0; i < header_.fields.size(); ++i)
        if (header_.fields[i].IsMemo() && !record.memos_[i]) record.memos_[i] = record.MemoBytes(static_cast<int>(i));
    // Zero makes WriteMemos ignore the old pointers, which may belong to the record this one was
    // copied from.
    record.recno_ = 0;
    WriteMemos(record);
    if (batchDepth_ > 0) {
        batchBuffer_ += record.buf_;
        // The buffer already includes this record, so the count is its number. The flush comes
        // after, and does not change the number.
        record.recno_ = RecordCount();
        if (batchBuffer_.size() >= kBatchBytes) FlushBatch();
        modified_ = true;
        if (observer_) observer_->RecordWritten(record);
        return record.recno_;
    }
    ScopedLock lock(file_, kHeaderLockOffset);
    // The count is read under the lock, so two processes cannot pick the same number.
    const std::uint32_t n = ReadCount(file_, header_);
    std::string bytes = record.buf_;
    bytes += kEndOfFile;
    // The record overwrites the old end mark and brings a new one. The header count is raised only
    // afterwards, so a write that fails here leaves the count as it was.
    file_.WriteAt(RecordOffset(n + 1), bytes.data(), bytes.size());
    int y, m, d;
    Today(y, m, d);
    const std::string upd = UpdateBytes(y, m, d, n + 1);
    file_.WriteAt(1, upd.data(), upd.size());
    header_.recordCount = n + 1;
    record.recno_ = n + 1;
    modified_ = true;
    if (observer_) {
        observer_->FileWritten();
        observer_->RecordWritten(record);
    }
    return record.recno_;
}

// Batches nest: only the outermost call takes the header lock, which then stays held until the
// matching EndAppendBatch. No other process that honours the lock can append meanwhile, so
// batchBase_ stays valid.
void Table::BeginAppendBatch() {
    CheckWritable();
    if (batchDepth_++ > 0) return;
    try {
        file_.WaitLock(kHeaderLockOffset, true);
        batchBase_ = ReadCount(file_, header_);
        header_.recordCount = batchBase_;
        batchBuffer_.clear();
    } catch (...) {
        batchDepth_ = 0;
        throw;
    }
}

// Writes the buffered records in one piece behind record batchBase_, then the count. With a base
// of 100 and 150 bytes of 50-byte records, they become 101 to 103 and the base moves to 103.
// Outside a batch the buffer is empty and nothing happens.
void Table::FlushBatch() {
    if (batchBuffer_.empty()) return;
    std::string bytes = std::move(batchBuffer_);
    // A moved-from string has no specified content, so it is emptied explicitly.
    batchBuffer_.clear();
    const auto added = static_cast<std::uint32_t>(bytes.size() / header_.recordLength);
    bytes += kEndOfFile;
    file_.WriteAt(RecordOffset(batchBase_ + 1), bytes.data(), bytes.size());
    batchBase_ += added;
    int y, m, d;
    Today(y, m, d);
    const std::string upd = UpdateBytes(y, m, d, batchBase_);
    file_.WriteAt(1, upd.data(), upd.size());
    header_.recordCount = batchBase_;
    if (observer_) observer_->FileWritten();
}

void Table::EndAppendBatch() {
    // Without an open batch this does nothing, and inner levels only count down; the write and the
    // unlock belong to the outermost one.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    try {
        FlushBatch();
    } catch (...) {
        // Records that could not be written are dropped, so that a later flush does not try them
        // again outside the lock.
        batchBuffer_.clear();
        file_.Unlock(kHeaderLockOffset);
        throw;
    }
    file_.Unlock(kHeaderLockOffset);
}

// Rewrites only the first byte of the record and leaves its fields and index keys as they are,
// which is why Recall can bring it back.
void Table::SetFlag(std::uint32_t recno, char flag) {
    CheckWritable();
    CheckRecNo(recno);
    ScopedLock lock(file_, kRecordLockBase + recno);
    file_.WriteAt(RecordOffset(recno), &flag, 1);
    modified_ = true;
    if (observer_) {
        observer_->FileWritten();
        observer_->RecordFlagged(recno, flag == kDeletedFlag);
    }
}

void Table::Delete(std::uint32_t recno) { SetFlag(recno, kDeletedFlag); }
void Table::Recall(std::uint32_t recno) { SetFlag(recno, kActiveFlag); }

// Reads the flag from the file, so deletions made by other processes are seen.
bool Table::IsDeleted(std::uint32_t recno) {
    CheckRecNo(recno);
    char flag = 0;
    file_.ReadAt(RecordOffset(recno), &flag, 1);
    return flag == kDeletedFlag;
}

std::string Table::MemoRead(const Record& record, int field) const {
    const std::uint32_t block = ParseMemoPointer(record.Slot(field), Path().string());
    // A blank pointer means an empty memo, and the memo file is not needed for it.
    if (block == 0) return {};
    if (!memo_.IsOpen()) RaiseDbf(DbfErrorKind::NotFound, "Brak pliku memo"_cp, Path().string());
    return memo_.Read(block);
}

AppendBatch::~AppendBatch() {
    if (finished_) return;
    try {
        table_.EndAppendBatch();
    } catch (...) {
        // The failure was already reported by the operation that left the scope.
    }
}

void AppendBatch::Finish() {
    // Set before the call: if EndAppendBatch raises, the destructor must not end the batch a
    // second time, which would count down an enclosing batch.
    finished_ = true;
    table_.EndAppendBatch();
}

}  // namespace lurax::dbase
