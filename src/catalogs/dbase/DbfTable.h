// A dBASE table: the ".DBF" file with its ".DBT" memo file, shared by several copies of the
// program. Records are read and written by their 1-based number; text fields and memos are
// translated between the file's code page (852) and the program's cp1250 unless the caller
// switches a field to raw bytes. A Table and its Records belong to one thread.
#pragma once

#include "catalogs/dbase/DbfFile.h"
#include "catalogs/dbase/DbfHeader.h"
#include "catalogs/dbase/DbfMemo.h"
#include "catalogs/dbase/DbfSettings.h"
#include "core/Types.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::dbase {

class Table;

struct OpenOptions {
    bool exclusive = false;  // refuses (Locked) while anyone has the table open, and keeps others out
    bool readOnly = false;   // shared reading only; every write raises
    std::optional<CodePage> fileCodePage = std::nullopt;  // instead of the one the language driver byte names
};

struct CreateOptions {
    int memoBlockSize = kMemoBlockSize;
    std::uint8_t languageDriver = kLanguageDriver852;
    bool productionIndex = false;
};

// One record's bytes with the memo values set but not yet written. Field numbers are
// 0-based positions in Table::Fields(). A Record refers to its table, which must outlive it.
class Record {
public:
    std::uint32_t RecNo() const { return recno_; }  // 0 until appended
    bool Deleted() const { return !buf_.empty() && buf_[0] == kDeletedFlag; }
    const Table& Owner() const { return *table_; }

    bool IsNull(int field) const;
    // The field as text: character fields translated and without trailing blanks, numbers
    // as stored (trimmed), dates as YYYYMMDD, logical values "T"/"F", memos their content.
    std::string GetString(int field) const;
    // The bytes as stored (for memo fields: the memo's bytes), never translated.
    std::string GetRaw(int field) const;
    Extended GetNumber(int field) const;  // 0 when empty
    std::int64_t GetInteger(int field) const;
    TDateTime GetDate(int field) const;  // 0 when empty
    bool GetBool(int field) const;

    void SetString(int field, std::string_view text);
    void SetRaw(int field, std::string_view bytes);
    void SetNumber(int field, Extended value);
    void SetInteger(int field, std::int64_t value);
    void SetDate(int field, TDateTime date);
    void SetBool(int field, bool value);
    void SetNull(int field);

    const std::string& Bytes() const { return buf_; }

private:
    friend class Table;
    explicit Record(Table* table) : table_(table) {}
    const FieldDescriptor& Fd(int field) const;
    std::string_view Slot(int field) const;
    char* SlotPtr(int field);
    void PutText(int field, std::string_view fileBytes);
    void PutNumber(int field, std::optional<Extended> value);
    std::string MemoBytes(int field) const;

    Table* table_;
    std::uint32_t recno_ = 0;
    std::string buf_;
    std::vector<std::optional<std::string>> memos_;  // pending memo values, file bytes
};

// Told by a table of every change it makes, so that what is kept beside the table (its
// production index) keeps up. Called on the table's thread, after the change is in the file
// (for appends inside a batch: when the record is taken into the batch).
class TableObserver {
public:
    virtual ~TableObserver() = default;
    // A record was written or appended (it carries its number).
    virtual void RecordWritten(const Record& record) = 0;
    // A record was deleted or recalled.
    virtual void RecordFlagged(std::uint32_t recno, bool deleted) = 0;
    // Bytes of this table reached the file (a write, an append, a batch written out).
    virtual void FileWritten() = 0;
    // The table is being closed (still readable); the observer is detached right after.
    virtual void TableClosing() {}
};

class Table {
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens an existing table (file name resolved without regard to case).
    static std::unique_ptr<Table> Open(const std::filesystem::path& path, OpenOptions options = {});
    // Creates a new level 5 table and returns it opened exclusively. Never replaces an
    // existing file (AlreadyExists).
    static std::unique_ptr<Table> Create(const std::filesystem::path& path, std::vector<FieldDescriptor> fields,
                                         CreateOptions options = {});
    // Creates a table under a temporary name beside `target`, to be filled and then put in
    // place by CommitReplacement. Dropped without commit, the temporary files are removed.
    static std::unique_ptr<Table> CreateReplacement(const std::filesystem::path& target,
                                                    std::vector<FieldDescriptor> fields, CreateOptions options = {});
    // Renames the replacement's files over the target's (memo file first); the table stays
    // open, exclusively, under the target's name.
    void CommitReplacement();

    // Deletes the table's ".DBF", ".DBT" and ".MDX" under an exclusive lock (Locked while in use).
    static void Remove(const std::filesystem::path& path);
    // Sets or clears the production-index byte of a table's header without opening it as a
    // table; nothing happens when the file cannot be opened.
    static void SetProductionIndexFlag(const std::filesystem::path& path, bool present);
    static bool Exists(const std::filesystem::path& path);

    void Close();
    void Flush();  // writes the update date when something changed and syncs the files

    const std::filesystem::path& Path() const { return file_.Path(); }
    std::filesystem::path MemoPath() const { return memo_.IsOpen() ? memoPath_ : std::filesystem::path(); }
    bool Exclusive() const { return options_.exclusive; }
    bool ReadOnly() const { return options_.readOnly; }
    const TableHeader& Header() const { return header_; }
    CodePage FileCodePage() const { return codePage_; }
    bool ProductionIndex() const { return header_.productionIndex != 0; }
    void SetProductionIndex(bool present);
    // The descriptor byte that marks a field as carrying a production-index tag.
    void SetFieldIndexFlag(int field, bool tagged);
    int MemoBlockSize() const { return memo_.IsOpen() ? memo_.BlockSize() : 0; }

    const std::vector<FieldDescriptor>& Fields() const { return header_.fields; }
    int FieldCount() const { return static_cast<int>(header_.fields.size()); }
    // The position of the field of that name (without regard to case), -1 when none.
    int FieldIndex(std::string_view name) const;
    // Text fields and memos are translated unless switched off here.
    void SetTranslation(int field, bool on);
    bool Translates(int field) const;

    // The number of records including deleted ones, re-read from the file so that records
    // appended by other users count.
    std::uint32_t RecordCount();
    std::uint32_t KnownRecordCount() const { return header_.recordCount; }

    Record NewRecord();
    Record Read(std::uint32_t recno);
    void ReadInto(std::uint32_t recno, Record& record);
    // Writes an existing record (memos first) under a short lock of that record.
    void Write(Record& record);
    // Appends the record and returns its number (also set in the record).
    std::uint32_t Append(Record& record);
    void Delete(std::uint32_t recno);
    void Recall(std::uint32_t recno);
    bool IsDeleted(std::uint32_t recno);

    // Appends made between these two go out in large writes under one header lock.
    void BeginAppendBatch();
    void EndAppendBatch();

    // One observer at a time (not owned; null detaches). It must detach before it dies.
    void SetObserver(TableObserver* observer) { observer_ = observer; }
    TableObserver* Observer() const { return observer_; }

private:
    friend class Record;
    Table() = default;
    static std::unique_ptr<Table> Build(const std::filesystem::path& dbfTemp, const std::filesystem::path& dbtTemp,
                                        std::vector<FieldDescriptor> fields, const CreateOptions& options);
    void Load(OpenOptions options);
    void CheckWritable() const;
    void CheckRecNo(std::uint32_t recno);
    std::uint64_t RecordOffset(std::uint32_t recno) const;
    void WriteMemos(Record& record);
    void SetFlag(std::uint32_t recno, char flag);
    void FlushBatch();
    std::string MemoRead(const Record& record, int field) const;

    DbfFile file_;
    MemoFile memo_;
    std::filesystem::path memoPath_;
    TableHeader header_;
    OpenOptions options_;
    CodePage codePage_ = kDefaultFileCodePage;
    std::vector<bool> translate_;
    bool modified_ = false;

    // Replacement in progress: the names to take on commit.
    std::filesystem::path replaceTarget_;

    // Append batch: records not yet written and the count on disk before them.
    int batchDepth_ = 0;
    std::string batchBuffer_;
    std::uint32_t batchBase_ = 0;

    TableObserver* observer_ = nullptr;
};

// Holds an append batch for a scope.
// Finish() writes what is pending and reports failures; a batch left without it (an
// exception on the way) is still written, with errors swallowed.
class AppendBatch {
public:
    explicit AppendBatch(Table& table) : table_(table) { table_.BeginAppendBatch(); }
    ~AppendBatch();
    void Finish();
    AppendBatch(const AppendBatch&) = delete;
    AppendBatch& operator=(const AppendBatch&) = delete;

private:
    Table& table_;
    bool finished_ = false;
};

}  // namespace lurax::dbase
