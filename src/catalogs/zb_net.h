// The server-backed data set: rows are pages of answers to SELECT statements that the data set
// writes from its table, fields, conditions and order (or to a free SQL text), sent to the
// online service through a query source. Values travel as texts: "$NULL$" stands for NULL,
// reals carry "." as the decimal point.
// Threads: a data set belongs to one thread. The program-wide query source may be used by
// any thread (each call reads its own answer).
#pragma once

#include "catalogs/dataset/DataSet.h"
#include "core/Classes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lurax {

// ---- SQL texts

// A value as an SQL literal: between single quotes, quotes inside doubled. Every value that
// a data set places in SQL text goes through it.
std::string CytujSql(std::string_view value);
// A table name taken into SQL: letters, digits and "_" only, starting with a letter or "_".
bool NazwaTabeliPoprawna(std::string_view name);
// A price-level symbol that may name a table: RO, NA, CR, MA, SP or SJ and four characters
// from 0-9 and A-Z.
bool SymbolCennikaPoprawny(std::string_view symbol);
// Plain ASCII upper-casing, as the statements' names and keywords are upper-cased.
std::string UpperAscii(std::string_view text);

// The longest statement the service runs, in bytes of the program's text; a longer one is
// refused whole.
inline constexpr std::size_t kDlugoscZapytania = 64 * 1024;

// A part of a key list quoted for an "IN (...)" condition: the literals joined by ",", and
// how many keys they are.
struct TListaKluczy {
    std::string Tekst;
    std::size_t Ile = 0;
};
// The keys, in their order, quoted (CytujSql) into lists of at most `budget` bytes and
// `maxKeys` keys each; a key longer than the budget gets a list of its own.
std::vector<TListaKluczy> ListyKluczy(const std::vector<std::string>& keys, std::size_t budget, std::size_t maxKeys);

// ---- the query source

struct TKolumnaOdpowiedzi {
    std::string Nazwa;
    std::string Typ;  // "string", "integer", "real", "blob" or another the data sets ignore
    int Rozmiar = 0;
};

// One answer of the service to a statement, read whole.
struct TOdpowiedzZapytania {
    bool Blad = false;
    std::string TekstBledu;  // cp1250
    std::vector<TKolumnaOdpowiedzi> Kolumny;
    std::int32_t Wiersze = 0;    // rows in this answer ("r")
    std::int32_t Wszystkie = 0;  // rows the statement matches without its LIMIT ("a")
    // Cells of the rows, as their bytes; NULL cells are empty optionals. A row may carry
    // fewer cells than columns (the data set refuses it).
    std::vector<std::vector<std::optional<std::string>>> Dane;
};

// Raised by a source when the answer is not a readable answer document.
LURAX_EXCEPTION(EOdpowiedzNieczytelna, Exception);

class IZrodloZapytan {
public:
    virtual ~IZrodloZapytan() = default;
    // Sends a statement and reads its answer. None when no answer came back. Raises
    // EOdpowiedzNieczytelna for an unreadable answer; failures of the transport pass through.
    virtual std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool useBuffer, bool addUser) = 0;
    // Drops the cached answer of the calling thread's last statement.
    virtual void UsunZBufora() = 0;
};

// The program-wide source (the online service unless replaced).
IZrodloZapytan& ZrodloZapytan();
// Replaces the program-wide source (none = the online service again). Set it before data
// sets are used from several threads.
void UstawZrodloZapytan(IZrodloZapytan* source);
// The source that sends statements to the online service.
IZrodloZapytan& ZrodloSieciowe();

// A record by column of its table: name (upper case) -> text, none for NULL; reals carry ".".
using TRekordKolumn = std::map<std::string, std::optional<std::string>>;

// ---- the data set

class TMagazynWlasny;

enum class ZbJoinMode { zbLeft, zbRight };

inline constexpr const char* kNull = "$NULL$";

class TZbiorX : public TDataSet {
public:
    explicit TZbiorX(int pageSize = 50);
    ~TZbiorX() override;

    // Properties.
    std::string TableName;
    const std::string& IndexFields() const { return indexFields_; }
    void SetIndexFields(const std::string& text);
    const std::string& IndexFilter() const { return indexFilter_; }
    void SetIndexFilter(const std::string& text);
    ZbJoinMode JoinMode = ZbJoinMode::zbLeft;
    bool IsDisitnct = false;
    bool AddUserID = false;
    bool UseBuffer = true;

    // The source this data set queries (none = the program-wide one).
    void SetZrodlo(IZrodloZapytan* source) { zrodlo_ = source; }
    IZrodloZapytan* Zrodlo() const { return zrodlo_; }

    virtual void DefiniujPola() {}
    // Clears the query conditions; the catalogues' override closes and reopens on request.
    virtual void WyczyscWarunki(bool reopen = false);

    void InicjujBufor(bool hold);
    void OpenAtRecNo();
    void ZnajdzNumerRekordu(const std::string& keyExpr, const std::string& value);
    void UstawSQL(const std::string& text);
    void IdzDoNumeru(int n);
    int NumerRekordu(const std::string& condition);

    // The statement of the current page (free SQL with its LIMIT in free-SQL mode).
    std::string ZbudujSelect() const;
    // The statement that counts the records up to a condition.
    std::string ZbudujNumerRekordu(const std::string& condition) const;
    // Column of a field among the selected fields; the count of them when it has none.
    int NumerKolumny(const TField& field) const;
    bool PoleWybrane(const TField& field) const;

    int GetRecordSize() const;
    std::unique_ptr<TMemoryStream> CreateBlobStream(const TField& field);

    // State of the page, for callers and tests.
    int PageSize() const { return pageSize_; }
    int PageOffset() const { return offset_; }
    int PageRows() const { return rows_; }
    int TotalRows() const { return total_; }
    bool PageValid() const { return pageValid_; }
    bool LastPage() const { return lastPage_; }
    bool FreeSqlMode() const { return freeSql_; }
    const std::string& LastSql() const { return lastSql_; }
    int RememberedRecNo() const { return rememberedRecNo_; }
    // Absolute number (from 0) of the active record, -1 when there is none.
    int ActiveRecNo();

protected:
    struct TRekord : TRecordBuffer {
        bool First = false;
        bool Last = false;
        std::int32_t Index = -1;
        std::int32_t Numer = -1;
        std::int32_t Offset = 0;
        std::vector<std::string> Wartosci;
    };

    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& buffer) override;
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return cursorOpen_; }
    void InternalFirst() override;
    void InternalLast() override;
    void InternalSetToRecord(TRecordBuffer& buffer) override;
    void InternalInitRecord(TRecordBuffer& buffer) override;
    // Writable only where the user's own records have a store (zbWlasne.h); the store
    // refuses writes to the maker's records.
    bool GetCanModify() override;
    void InternalEdit() override;
    void InternalPost() override;
    void InternalCancel() override { przedEdycja_.reset(); }
    void InternalDelete() override;
    // The table's columns of a record (lookup and calculated fields left out); with the
    // lookup columns too when `zLookup`.
    TRekordKolumn RekordKolumn(const std::vector<std::string>& wartosci, bool zLookup = false) const;
    const std::vector<std::string>* WartosciAktywne() const;
    // The values the record had when its editing began (none for an insert).
    const std::optional<std::vector<std::string>>& PrzedEdycja() const { return przedEdycja_; }
    // Re-reads the page after a write, so that the change shows.
    void PoZapisie();
    void StanNaZapisanym(const TRekordKolumn& nowy);
    void ZapiszLookupy(TMagazynWlasny& m, const std::vector<std::string>& w, const TRekordKolumn& nowy);
    int GetRecordCount() override { return total_; }
    bool GetFieldData(const TField& field, TFieldValue* value) override;
    void SetFieldData(const TField& field, const TFieldValue& value) override;
    bool ComputesLookup(const TField& field) override;

    IZrodloZapytan& Zapytania() const;
    bool PobierzStrone();
    // Qualifies the names of the selected fields in a condition or order text.
    std::string KwalifikujPola(const std::string& text) const;
    void UtworzPolaZKolumn(const std::vector<TKolumnaOdpowiedzi>& kolumny);

private:
    struct TCzesci {
        std::string Kolumny;  // column list as written after SELECT [DISTINCT]
        std::string Zrodla;   // " FROM " and the sources
        bool Zlaczenia = false;
        std::string Warunki;   // " WHERE (...)[ AND (...)]"
        std::string Porzadek;  // " ORDER BY ..."
    };
    TCzesci ZbudujCzesci() const;
    void WczytajStrone(const std::optional<TOdpowiedzZapytania>& answer);
    void LoadPageAt(int offset);
    void Kopiuj(const TRekord& entry, TRecordBuffer& buffer);
    int Clamp(int index) const { return index >= 0 && index <= rows_ - 1 ? index : 0; }
    TRekord* AktywnyRekord() const;

    IZrodloZapytan* zrodlo_ = nullptr;
    std::string indexFields_;
    std::string indexFilter_;
    std::vector<TRekord> strona_;
    std::vector<TRekord*> rekordy_;  // the record buffers the base holds
    int pageSize_;
    int pageSizeAtFetch_;
    int offset_ = 0;
    int rows_ = 0;
    int total_ = 0;
    int cursor_ = -1;
    bool pageValid_ = false;
    bool singlePage_ = false;
    bool lastPage_ = false;
    bool cursorOpen_ = false;
    bool hold_ = false;
    bool freeSql_ = false;
    bool openingEmpty_ = false;
    std::string lastSql_;
    std::string freeSqlText_;
    std::optional<std::vector<std::string>> przedEdycja_;
    int rememberedRecNo_ = 0;
};

}  // namespace lurax
