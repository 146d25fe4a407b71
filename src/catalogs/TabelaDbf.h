// A data set over one local dBASE table of our engine: the table named by a folder
// (`DatabaseName`) and a table name, browsed in natural order or in the order of a tag of
// its production index, with key searches, key ranges, filters, bookmarks, editing that
// writes through to the file (and so to every tag), and field objects made from the file's
// fields at every open. Text fields and memos reach the program as cp1250 (the file keeps
// code page 852); `UstawTlumaczenie` switches a field to raw bytes.
// Threads: a table belongs to the thread that made it (in this program the main thread).
#pragma once

#include "catalogs/dataset/DataSet.h"
#include "catalogs/dbase/DbfCursor.h"
#include "catalogs/dbase/DbfIndex.h"
#include "catalogs/dbase/DbfTable.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lurax {

class TTabelaDbf : public TDataSet {
public:
    TTabelaDbf();
    ~TTabelaDbf() override;

    // The folder of the table: empty (the process's current folder), "." or a folder path
    // ("\" and "/" both separate). Set while closed.
    std::string DatabaseName;
    // The file name; a missing extension means ".DBF". It may carry a folder of its own.
    std::string TableName;
    bool Exclusive = false;
    bool ReadOnly = false;

    // The ".DBF" file the names lead to (resolved without regard to case when it exists).
    std::filesystem::path SciezkaPliku() const;

    // ---- index order. An empty name is the natural order (record numbers).
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& tag);
    // The tags of the open table's production index, in the order of the file.
    std::vector<dbase::TagDefinition> IndexDefs() const;

    // ---- searches in the current tag (a tag must be current). A single value is a (partial)
    // key; several values are joined as texts in order, for keys built from several fields.
    bool FindKey(const std::vector<TFieldValue>& values);
    void FindNearest(const std::vector<TFieldValue>& values);
    // The key buffer: a blank record whose fields make a full key through the tag's
    // expression. SetKey empties it, EditKey keeps what it holds.
    void SetKey();
    void EditKey();
    void UstawPoleKlucza(std::string_view field, const TFieldValue& value);
    bool GotoKey();      // exact search for the buffer's key
    void GotoNearest();  // nearest record for the buffer's key

    // ---- ranges in the current tag: keys from `low` to `high` (compared over their own
    // length, so a partial key bounds every key that begins with it); an empty vector leaves
    // that end open. The data set moves to the first record of the range.
    void SetRange(const std::vector<TFieldValue>& low, const std::vector<TFieldValue>& high);
    // The same with full keys made by the key buffer from field values (name, value).
    void SetRangeKeys(const std::vector<std::pair<std::string, TFieldValue>>& low,
                      const std::vector<std::pair<std::string, TFieldValue>>& high);
    void CancelRange();
    bool HasRange() const { return rangeLow_ || rangeHigh_; }

    // ---- filters: `Filter` (comparisons such as "TAB='01'", see dbase::Filter) and
    // `OnFilterRecord` apply while `Filtered` is set. These setters re-read the data set;
    // plain assignments to the members take effect at the next move.
    void SetFilterText(const std::string& text);
    void SetFiltered(bool on);

    // ---- counts and positions
    int RecordCount() override;  // records the data set shows (deleted, filtered out and out-of-range ones left out)
    int RecNo() override;        // physical record number of the active record, -1 when none

    // ---- blobs and text translation
    std::string BlobData(const TField& field);
    void SetBlobData(TField& field, const std::string& bytes);
    void UstawTlumaczenie(const TField& field, bool on);

    // ---- the engine underneath (null while closed)
    dbase::Table* Tabela() const { return table_.get(); }
    dbase::ProductionIndex* Indeks() const { return index_.get(); }
    dbase::Cursor* Kursor() const { return cursor_.get(); }
    // The table's column of a data field, -1 for calculated and lookup fields.
    int Kolumna(const TField& field) const;

protected:
    struct TBuforDbf : TRecordBuffer {
        std::optional<dbase::Record> Rekord;
        std::uint32_t Zakladka = 0;  // the record it holds, or the one it was inserted before
    };

    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override;
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return cursor_ != nullptr; }
    void InternalFirst() override;
    void InternalLast() override;
    void InternalSetToRecord(TRecordBuffer& buffer) override;
    void InternalInitRecord(TRecordBuffer& buffer) override;
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    TBookmark GetBookmarkData(TRecordBuffer& buffer) override;
    void SetBookmarkData(TRecordBuffer& buffer, const TBookmark& data) override;
    bool GetCanModify() override { return !ReadOnly; }
    int GetRecordCount() override { return RecordCount(); }
    void InternalEdit() override;
    void InternalPost() override;
    void InternalCancel() override;
    void InternalDelete() override;
    bool GetFieldData(const TField& field, TFieldValue* value) override;
    void SetFieldData(const TField& field, const TFieldValue& value) override;

    // Opens the engine's table and production index (the index is opened as the file has
    // it). Descendants that prepare the files first do so before calling Open.
    virtual dbase::OpenOptions OpcjeOtwarcia() const;
    // The tags the data set relies on; a read-only table whose index file lacks them (or is
    // damaged) gets them built in memory, since its files must not change.
    virtual std::vector<dbase::TagDefinition> IndeksyDeklarowane() const { return {}; }

private:
    enum class TPozycja { PrzedPierwszym, NaRekordzie, ZaOstatnim };

    std::unique_ptr<dbase::RecordOrder> NowyPorzadek();
    std::optional<dbase::Filter> NowyFiltr();
    void ZastosujPorzadek();
    void SynchronizujFiltr();
    dbase::IndexOrder& BiezacyTag();
    std::string KluczZWartosci(const std::vector<TFieldValue>& values);
    std::string KluczZBufora();
    void UtworzPola();
    static std::uint32_t NumerZBufora(const TRecordBuffer& buffer);
    dbase::Record& Bufor(TRecordBuffer& buffer);

    std::unique_ptr<dbase::Table> table_;
    std::unique_ptr<dbase::ProductionIndex> index_;
    std::unique_ptr<dbase::Cursor> cursor_;
    std::vector<int> kolumny_;   // table column of each data-set field, -1 for calculated ones
    bool polaDomyslne_ = false;  // the fields were made from the file at opening
    std::string indexName_;
    std::optional<std::string> rangeLow_;
    std::optional<std::string> rangeHigh_;
    std::optional<dbase::Record> klucz_;
    std::string appliedFilter_;
    bool appliedFiltered_ = false;
    bool appliedHandler_ = false;
    TPozycja pozycja_ = TPozycja::PrzedPierwszym;
};

}  // namespace lurax
