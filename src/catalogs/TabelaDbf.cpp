// The data set over one local table: record buffers hold engine records; the engine's cursor
// walks the natural order or a tag, with the range and filter of the data set.
#include "catalogs/TabelaDbf.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfFile.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/SysUtils.h"
#include "core/ext_Tekst.h"

#include <algorithm>

namespace lurax {

namespace {

// The file's field kind as the platform's field type.
TFieldType TypPola(const dbase::FieldDescriptor& f) {
    switch (f.type) {
        case 'C': return TFieldType::ftString;
        case 'N':
        case 'F':
            // Decimals are tested before the width, so an N field of length 4 with 1 decimal
            // becomes ftFloat, not ftSmallint.
            if (f.decimals > 0) return TFieldType::ftFloat;
            // Four digits reach at most 9999, which fits 16 bits (32767); five digits may reach
            // 99999, which does not.
            if (f.length < 5) return TFieldType::ftSmallint;
            // Nine digits reach 999999999 and fit 32 bits (2147483647); ten digits may not, so a
            // field of length 10 is given out as ftFloat.
            return f.length < 10 ? TFieldType::ftInteger : TFieldType::ftFloat;
        case 'I':
        case '+': return TFieldType::ftInteger;
        case 'O': return TFieldType::ftFloat;
        case 'D': return TFieldType::ftDate;
        case '@': return TFieldType::ftDateTime;
        case 'L': return TFieldType::ftBoolean;
        case 'M': return TFieldType::ftMemo;
        case 'G': return TFieldType::ftGraphic;
        default: return TFieldType::ftBlob;
    }
}

// Lets GetFieldData choose between GetInteger and GetNumber by the type of the field object, not
// by the column. TypPola never yields ftWord or ftLargeint, but fields that existed before opening
// may have them.
bool Calkowite(TFieldType t) {
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord ||
           t == TFieldType::ftLargeint;
}

// Works on its own copy of the path. Where '/' is the separator, std::filesystem takes a backslash
// for an ordinary character, so the folder and extension tests in SciezkaPliku need the slashes
// turned first.
std::string Ukosniki(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

TTabelaDbf::TTabelaDbf() = default;

// Closing has to happen here: once the base destructor runs, virtual calls no longer reach the
// overrides of this class.
TTabelaDbf::~TTabelaDbf() {
    try {
        Close();
    } catch (...) {
        // Nothing throws from a destructor; the files stay as the last write left them.
    }
}

// An absolute TableName keeps its own folder; a relative one, even with a subfolder, is joined to
// DatabaseName. For example "NORMY" with the folder "dane" gives "dane/NORMY.DBF". A name that
// already has an extension keeps it, and an empty folder or "." leaves the path relative to the
// current directory.
std::filesystem::path TTabelaDbf::SciezkaPliku() const {
    std::filesystem::path table(Ukosniki(TableName));
    if (!table.has_extension()) table += ".DBF";
    std::filesystem::path path = table;
    if (!table.has_parent_path() || table.is_relative()) {
        const std::string folder = Ukosniki(DatabaseName);
        if (!folder.empty() && folder != ".") path = std::filesystem::path(folder) / table;
    }
    return dbase::ResolveCaseInsensitive(path);
}

// ---------------------------------------------------------------- opening and closing

dbase::OpenOptions TTabelaDbf::OpcjeOtwarcia() const {
    dbase::OpenOptions o;
    o.exclusive = Exclusive;
    o.readOnly = ReadOnly;
    return o;
}

void TTabelaDbf::InternalOpen() {
    // The table and index are opened into locals and moved to the members only when both succeed,
    // so a throw from either leaves the data set without a half-set pair.
    auto table = dbase::Table::Open(SciezkaPliku(), OpcjeOtwarcia());
    auto index = ReadOnly ? dbase::ProductionIndex::OpenDeclared(*table, IndeksyDeklarowane(), true)
                          : dbase::ProductionIndex::Open(*table);
    table_ = std::move(table);
    index_ = std::move(index);
    try {
        // NowyPorzadek reads table_ and index_, so the cursor can be built only after both are in
        // place. The applied values are then reset to describe a new cursor without a filter;
        // otherwise SynchronizujFiltr could find them equal to the current settings and skip
        // installing the filter.
        cursor_ = std::make_unique<dbase::Cursor>(*table_, NowyPorzadek());
        appliedFilter_.clear();
        appliedFiltered_ = false;
        appliedHandler_ = false;
        SynchronizujFiltr();
        UtworzPola();
    } catch (...) {
        // InternalClose tests each member before using it, so it also undoes an opening that
        // stopped part way.
        InternalClose();
        throw;
    }
    pozycja_ = TPozycja::PrzedPierwszym;
}

void TTabelaDbf::InternalClose() {
    // Tear-down runs against the order of opening: the cursor works on the table and index, so it
    // goes first, then the index, then the table.
    cursor_.reset();
    klucz_.reset();
    if (index_) {
        // Moving the pointer to a local leaves the member null even if Close throws, so a second
        // call does not close the same index again.
        auto index = std::move(index_);
        index->Close();
    }
    if (table_) {
        auto table = std::move(table_);
        table->Close();
    }
    kolumny_.clear();
    // Only fields that UtworzPola made itself are destroyed; fields defined beforehand stay for
    // the next opening.
    if (polaDomyslne_) {
        polaDomyslne_ = false;
        DestroyFields();
    }
}

void TTabelaDbf::UtworzPola() {
    if (FieldCount() == 0) {
        for (const auto& f : table_->Fields()) {
            const TFieldType t = TypPola(f);
            const int size = t == TFieldType::ftString ? f.length : 0;
            TField& field = AddField(std::make_unique<TField>(*this, f.name, t, size));
            if (t == TFieldType::ftFloat) field.Precision = f.decimals;
        }
        polaDomyslne_ = true;
    }
    // Maps the field index to the column in the file, with -1 for a field that has no column. A
    // calculated field followed by a data field on column 3 gives {-1, 3}.
    kolumny_.assign(static_cast<std::size_t>(FieldCount()), -1);
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (f.FieldKind != TFieldKind::fkData) continue;
        const int col = table_->FieldIndex(f.FieldName());
        // A data field without its column fails the whole opening: InternalOpen catches the error,
        // closes what it opened and throws it again.
        if (col < 0) {
            std::string msg = kSFieldNotFound;
            ZamienTekst(msg, "%s", f.FieldName(), true);
            throw EDatabaseError(msg);
        }
        kolumny_[static_cast<std::size_t>(i)] = col;
    }
}

int TTabelaDbf::Kolumna(const TField& field) const {
    const int i = field.Index();
    // The bounds check also covers a closed table, whose map is empty, and a field added after the
    // map was built; both give -1.
    return i >= 0 && i < static_cast<int>(kolumny_.size()) ? kolumny_[static_cast<std::size_t>(i)] : -1;
}

// ---------------------------------------------------------------- order, range, filter

std::unique_ptr<dbase::RecordOrder> TTabelaDbf::NowyPorzadek() {
    // Each call builds a separate order, because the cursor that receives it takes ownership.
    // RecordCount relies on this to walk without touching the order of the main cursor. The
    // natural order takes no range.
    if (indexName_.empty() || !index_) return std::make_unique<dbase::NaturalOrder>(*table_);
    auto order = index_->Order(indexName_);
    order->SetRange(rangeLow_, rangeHigh_);
    return order;
}

void TTabelaDbf::ZastosujPorzadek() {
    // Without a cursor nothing is lost: InternalOpen builds its order from the same members.
    if (!cursor_) return;
    cursor_->SetOrder(NowyPorzadek());
}

std::vector<dbase::TagDefinition> TTabelaDbf::IndexDefs() const {
    return index_ ? index_->Tags() : std::vector<dbase::TagDefinition>{};
}

void TTabelaDbf::SetIndexName(const std::string& tag) {
    // Choosing the current name again does nothing only while its tag still exists; if the tag is
    // gone, the call goes on to the error below. Before opening, a name is stored without a check.
    if (tag == indexName_ && (!cursor_ || tag.empty() || index_->HasTag(tag))) return;
    if (Active()) CheckBrowseMode();
    // The check comes before any member changes, so an unknown tag leaves the old order and range
    // in force.
    if (cursor_ && !tag.empty() && !index_->HasTag(tag)) throw EDatabaseError("Index does not exist. Index: " + tag);
    indexName_ = tag;
    // The range bounds are keys encoded for the previous tag and mean nothing in another one, so
    // they are dropped before the new order is built.
    rangeLow_.reset();
    rangeHigh_.reset();
    if (!cursor_) return;
    ZastosujPorzadek();
    if (Active()) Resync(0);
}

dbase::IndexOrder& TTabelaDbf::BiezacyTag() {
    if (!cursor_) throw EDatabaseError(kSDataSetClosed);
    // The cast fails for the natural order, so key searches and ranges need a chosen tag. The
    // returned reference belongs to the cursor's present order and must not be kept across
    // ZastosujPorzadek, which replaces it.
    auto* order = dynamic_cast<dbase::IndexOrder*>(&cursor_->Order());
    if (!order) throw EDatabaseError("No index currently active");
    return *order;
}

std::optional<dbase::Filter> TTabelaDbf::NowyFiltr() {
    // Filtered switches off both the text and the handler. When both are present a record must
    // pass both, and the text is tested first, so the handler sees only records that matched it.
    if (!Filtered) return std::nullopt;
    std::optional<dbase::Filter> text;
    if (!Trim(Filter).empty()) text = dbase::Filter::Parse(*table_, Filter);
    if (!OnFilterRecord) return text;
    return dbase::Filter::Predicate(
        [this, text](const dbase::Record& record) {
            if (text && !text->Matches(record)) return false;
            // The engine passes a bare record while RecordPasses takes a record buffer, so each
            // test wraps the record together with its number.
            TBuforDbf buffer;
            buffer.Rekord = record;
            buffer.Zakladka = record.RecNo();
            return RecordPasses(buffer);
        },
        Filter);
}

// The members `Filter` and `Filtered` are plain; a change is taken over before the next move.
void TTabelaDbf::SynchronizujFiltr() {
    if (!cursor_) return;
    const bool handler = static_cast<bool>(OnFilterRecord);
    // Compares against the settings last given to the cursor, so calling this before every move is
    // cheap. For the handler only its presence is compared, not which handler it is.
    if (appliedFiltered_ == Filtered && appliedFilter_ == Filter && appliedHandler_ == handler) return;
    // The applied values are updated only after SetFilter succeeds. If parsing the text throws,
    // they stay old and the next move tries again.
    cursor_->SetFilter(NowyFiltr());
    appliedFiltered_ = Filtered;
    appliedFilter_ = Filter;
    appliedHandler_ = handler;
}

void TTabelaDbf::SetFilterText(const std::string& text) {
    Filter = text;
    if (Active() && Filtered) {
        SynchronizujFiltr();
        // The current record may not pass the new filter, so the position restarts from the first
        // record.
        First();
    }
}

void TTabelaDbf::SetFiltered(bool on) {
    Filtered = on;
    if (Active()) {
        SynchronizujFiltr();
        First();
    }
}

// ---------------------------------------------------------------- keys and ranges

std::string TTabelaDbf::KluczZWartosci(const std::vector<TFieldValue>& values) {
    dbase::IndexTag& tag = BiezacyTag().Tag();
    // A single number on a numeric tag is encoded directly, without a detour through text. Other
    // values are turned to text and joined with nothing between them: "AB" and "12" give "AB12".
    // No padding is added here, so a part shorter than its place in the key must arrive already
    // padded.
    if (values.size() == 1 && tag.Type() == dbase::KeyType::Numeric) {
        Extended x = 0;
        if (auto* i = std::get_if<std::int64_t>(&values[0])) x = static_cast<Extended>(*i);
        else if (auto* e = std::get_if<Extended>(&values[0])) x = *e;
        else return tag.KeyFromText(FieldValueText(values[0]));
        return dbase::EncodeNumericKey(x);
    }
    std::string text;
    for (const auto& v : values) text += FieldValueText(v);
    return tag.KeyFromText(text);
}

std::string TTabelaDbf::KluczZBufora() {
    if (!klucz_) SetKey();
    // The key comes from a whole record through the tag's own KeyOf, so fields that were not set
    // take part with the content of a new record.
    return BiezacyTag().Tag().KeyOf(*klucz_);
}

bool TTabelaDbf::FindKey(const std::vector<TFieldValue>& values) {
    CheckBrowseMode();
    // The filter is brought up to date before the search, because the search runs on the cursor
    // that carries it.
    SynchronizujFiltr();
    dbase::IndexOrder& order = BiezacyTag();
    if (!order.FindKey(*cursor_, KluczZWartosci(values))) return false;
    // The position must be set before Resync: GetRecord in mode gmCurrent answers grBOF or grEOF
    // while pozycja_ is off a record.
    pozycja_ = TPozycja::NaRekordzie;
    Resync(rmExact | rmCenter);
    return true;
}

void TTabelaDbf::FindNearest(const std::vector<TFieldValue>& values) {
    CheckBrowseMode();
    SynchronizujFiltr();
    dbase::IndexOrder& order = BiezacyTag();
    order.FindNearest(*cursor_, KluczZWartosci(values));
    // A search that ends without a record puts the data set on the first record instead of leaving
    // it nowhere.
    if (!cursor_->HasRecord()) {
        First();
        return;
    }
    pozycja_ = TPozycja::NaRekordzie;
    Resync(rmExact | rmCenter);
}

void TTabelaDbf::SetKey() {
    if (!table_) throw EDatabaseError(kSDataSetClosed);
    // Replaces the key buffer with a blank record, whereas EditKey keeps the values already set.
    // The buffer outlasts a search, so GotoKey can be repeated with the same key until SetKey,
    // SetRangeKeys or closing.
    klucz_ = table_->NewRecord();
}

void TTabelaDbf::EditKey() {
    if (!klucz_) SetKey();
}

void TTabelaDbf::UstawPoleKlucza(std::string_view field, const TFieldValue& value) {
    if (!klucz_) SetKey();
    const int col = table_->FieldIndex(field);
    if (col < 0) {
        std::string msg = kSFieldNotFound;
        ZamienTekst(msg, "%s", field, true);
        throw EDatabaseError(msg);
    }
    // A value without content clears the key field, and a logical value is stored as the letter T
    // or F.
    if (std::holds_alternative<std::monostate>(value)) klucz_->SetNull(col);
    else if (auto* s = std::get_if<std::string>(&value)) klucz_->SetString(col, *s);
    else if (auto* i = std::get_if<std::int64_t>(&value)) klucz_->SetInteger(col, *i);
    else if (auto* e = std::get_if<Extended>(&value)) klucz_->SetNumber(col, *e);
    else if (auto* bo = std::get_if<bool>(&value)) klucz_->SetString(col, *bo ? "T" : "F");
}

bool TTabelaDbf::GotoKey() {
    CheckBrowseMode();
    SynchronizujFiltr();
    if (!BiezacyTag().FindKey(*cursor_, KluczZBufora())) return false;
    pozycja_ = TPozycja::NaRekordzie;
    Resync(rmExact | rmCenter);
    return true;
}

void TTabelaDbf::GotoNearest() {
    CheckBrowseMode();
    SynchronizujFiltr();
    BiezacyTag().FindNearest(*cursor_, KluczZBufora());
    if (!cursor_->HasRecord()) {
        First();
        return;
    }
    pozycja_ = TPozycja::NaRekordzie;
    Resync(rmExact | rmCenter);
}

void TTabelaDbf::SetRange(const std::vector<TFieldValue>& low, const std::vector<TFieldValue>& high) {
    CheckBrowseMode();
    // Called only for its check: without an active tag it throws here, before the stored bounds
    // are touched.
    BiezacyTag();
    // An empty list leaves that side without a bound. The bounds are kept in members as well as in
    // the order, so NowyPorzadek can give them to later orders, also after the table is closed and
    // reopened.
    rangeLow_ = low.empty() ? std::nullopt : std::optional(KluczZWartosci(low));
    rangeHigh_ = high.empty() ? std::nullopt : std::optional(KluczZWartosci(high));
    BiezacyTag().SetRange(rangeLow_, rangeHigh_);
    First();
}

void TTabelaDbf::SetRangeKeys(const std::vector<std::pair<std::string, TFieldValue>>& low,
                              const std::vector<std::pair<std::string, TFieldValue>>& high) {
    CheckBrowseMode();
    auto key = [this](const std::vector<std::pair<std::string, TFieldValue>>& values) -> std::optional<std::string> {
        if (values.empty()) return std::nullopt;
        // Each bound starts from a blank record, so a field set only for the low bound does not
        // leak into the high one. With low fields A=1, B=5 and high field A=1, the high key has B
        // blank, not 5. The key buffer of SetKey is overwritten on the way.
        SetKey();
        for (const auto& [name, value] : values) UstawPoleKlucza(name, value);
        return KluczZBufora();
    };
    rangeLow_ = key(low);
    rangeHigh_ = key(high);
    BiezacyTag().SetRange(rangeLow_, rangeHigh_);
    First();
}

void TTabelaDbf::CancelRange() {
    // The bounds are cleared even on a closed table, so the next opening does not bring them back.
    rangeLow_.reset();
    rangeHigh_.reset();
    if (!cursor_) return;
    CheckBrowseMode();
    if (auto* order = dynamic_cast<dbase::IndexOrder*>(&cursor_->Order())) order->CancelRange();
    Resync(0);
}

// ---------------------------------------------------------------- counts

int TTabelaDbf::RecordCount() {
    if (!cursor_) return 0;
    SynchronizujFiltr();
    // Counts by walking a second cursor with the same range and filter, so the main cursor keeps
    // its place. The cost grows with the number of records walked, and a text filter or handler
    // runs again for them.
    dbase::Cursor walk(*table_, NowyPorzadek());
    walk.SetFilter(NowyFiltr());
    int n = 0;
    for (bool ok = walk.First(); ok; ok = walk.Next()) ++n;
    return n;
}

int TTabelaDbf::RecNo() {
    TRecordBuffer* b = Active() ? GetActiveRecordBuffer() : nullptr;
    // The result is the record's number in the file, not its place in the current order or filter.
    // A record being inserted has no number yet and gives -1.
    if (!b || State() == TDataSetState::dsInsert) return -1;
    return static_cast<int>(NumerZBufora(*b));
}

// ---------------------------------------------------------------- record buffers

std::unique_ptr<TRecordBuffer> TTabelaDbf::AllocRecordBuffer() { return std::make_unique<TBuforDbf>(); }

dbase::Record& TTabelaDbf::Bufor(TRecordBuffer& buffer) {
    auto& b = static_cast<TBuforDbf&>(buffer);
    // AllocRecordBuffer makes buffers without a record; the blank one is created on first use,
    // which needs an open table.
    if (!b.Rekord) b.Rekord = table_->NewRecord();
    return *b.Rekord;
}

std::uint32_t TTabelaDbf::NumerZBufora(const TRecordBuffer& buffer) {
    // Zero means that the buffer stands for no stored record; InternalInitRecord sets it for a new
    // one.
    return static_cast<const TBuforDbf&>(buffer).Zakladka;
}

TGetResult TTabelaDbf::GetRecord(TRecordBuffer& buffer, TGetMode mode) {
    SynchronizujFiltr();
    switch (mode) {
        case TGetMode::gmCurrent:
            // With no current record the answer tells the side: grEOF after the last record, grBOF
            // otherwise.
            if (pozycja_ != TPozycja::NaRekordzie || !cursor_->HasRecord())
                return pozycja_ == TPozycja::ZaOstatnim ? TGetResult::grEOF : TGetResult::grBOF;
            // The record is refreshed before the test, so one that no longer passes the filter
            // gives grError instead of stale data.
            cursor_->Refresh();
            if (!cursor_->Visible(cursor_->Current())) return TGetResult::grError;
            break;
        case TGetMode::gmNext: {
            if (pozycja_ == TPozycja::ZaOstatnim) return TGetResult::grEOF;
            // Before the first record the cursor has no place to step from, so the first gmNext
            // asks for First and later ones for Next. On an empty table First fails, the position
            // becomes ZaOstatnim, and a following gmPrior tries Last, fails too and returns grBOF.
            const bool ok = pozycja_ == TPozycja::PrzedPierwszym ? cursor_->First() : cursor_->Next();
            if (!ok) {
                pozycja_ = TPozycja::ZaOstatnim;
                return TGetResult::grEOF;
            }
            break;
        }
        case TGetMode::gmPrior: {
            if (pozycja_ == TPozycja::PrzedPierwszym) return TGetResult::grBOF;
            const bool ok = pozycja_ == TPozycja::ZaOstatnim ? cursor_->Last() : cursor_->Prior();
            if (!ok) {
                pozycja_ = TPozycja::PrzedPierwszym;
                return TGetResult::grBOF;
            }
            break;
        }
    }
    pozycja_ = TPozycja::NaRekordzie;
    auto& b = static_cast<TBuforDbf&>(buffer);
    b.Rekord = cursor_->Current();
    b.Zakladka = cursor_->RecNo();
    b.BookmarkFlag = TBookmarkFlag::bfCurrent;
    // Calculated fields are worked out from the other fields of the record, so this must follow
    // the filling of the buffer.
    GetCalcFields(buffer);
    return TGetResult::grOK;
}

void TTabelaDbf::InternalFirst() {
    SynchronizujFiltr();
    // Only the position is set; the cursor itself moves at the next GetRecord, which turns gmNext
    // into First here and gmPrior into Last after InternalLast.
    pozycja_ = TPozycja::PrzedPierwszym;
}

void TTabelaDbf::InternalLast() {
    SynchronizujFiltr();
    pozycja_ = TPozycja::ZaOstatnim;
}

void TTabelaDbf::InternalSetToRecord(TRecordBuffer& buffer) {
    const std::uint32_t recno = NumerZBufora(buffer);
    // A buffer without a stored record, such as a fresh insert, leaves the cursor where it is.
    if (recno == 0) return;
    if (cursor_->RecNo() == recno || cursor_->GotoRecNo(recno)) pozycja_ = TPozycja::NaRekordzie;
}

void TTabelaDbf::InternalInitRecord(TRecordBuffer& buffer) {
    auto& b = static_cast<TBuforDbf&>(buffer);
    b.Rekord = table_->NewRecord();
    b.Zakladka = 0;
}

// A bookmark is the record number in decimal: record 17 gives "17". SetBookmarkData reads it back
// and takes text such as "abc" or "-3" as 0, while InternalGotoBookmark raises an error for it.
TBookmark TTabelaDbf::GetBookmarkData(TRecordBuffer& buffer) { return std::to_string(NumerZBufora(buffer)); }

void TTabelaDbf::SetBookmarkData(TRecordBuffer& buffer, const TBookmark& data) {
    std::int64_t recno = 0;
    static_cast<TBuforDbf&>(buffer).Zakladka =
        TryStrToInt64(data, recno) && recno > 0 ? static_cast<std::uint32_t>(recno) : 0;
}

void TTabelaDbf::InternalGotoBookmark(const TBookmark& bookmark) {
    std::int64_t recno = 0;
    if (!TryStrToInt64(bookmark, recno) || recno <= 0 || !cursor_->GotoRecNo(static_cast<std::uint32_t>(recno)))
        throw EDatabaseError(kSRecordNotFound);
    pozycja_ = TPozycja::NaRekordzie;
}

// ---------------------------------------------------------------- editing

void TTabelaDbf::InternalEdit() {
    TRecordBuffer* b = ActiveBuffer();
    const std::uint32_t recno = NumerZBufora(*b);
    // Another copy of the program may have changed the record since it was read.
    table_->ReadInto(recno, Bufor(*b));
}

void TTabelaDbf::InternalPost() {
    TRecordBuffer* b = ActiveBuffer();
    dbase::Record& rec = Bufor(*b);
    std::uint32_t recno = 0;
    // An edited record is written back under its own number; an inserted one is appended and
    // receives its number from the table.
    if (State() == TDataSetState::dsEdit) {
        table_->Write(rec);
        recno = rec.RecNo();
    } else {
        recno = table_->Append(rec);
    }
    auto& buf = static_cast<TBuforDbf&>(*b);
    // The new number goes into the buffer at once, so that RecNo and bookmarks taken from it point
    // to the stored record.
    buf.Zakladka = recno;
    buf.BookmarkFlag = TBookmarkFlag::bfCurrent;
    if (cursor_->GotoRecNo(recno)) pozycja_ = TPozycja::NaRekordzie;
    else cursor_->Refresh();
}

// Edits live in the record buffer until InternalPost, so there is nothing to take back in the
// file.
void TTabelaDbf::InternalCancel() {}

void TTabelaDbf::InternalDelete() {
    const std::uint32_t recno = NumerZBufora(*ActiveBuffer());
    table_->Delete(recno);
    // The cursor is brought to the deleted record so that stepping starts from its place. Among
    // records 4, 5 and 6, deleting 5 moves to 6 and deleting 6 moves back to 5; after the only
    // record is deleted the position is before the first.
    if (cursor_->RecNo() != recno && !cursor_->GotoRecNo(recno)) {
        pozycja_ = TPozycja::PrzedPierwszym;
        return;
    }
    if (cursor_->Next() || cursor_->Prior()) pozycja_ = TPozycja::NaRekordzie;
    else pozycja_ = TPozycja::PrzedPierwszym;
}

// ---------------------------------------------------------------- field values

bool TTabelaDbf::GetFieldData(const TField& field, TFieldValue* value) {
    const int col = Kolumna(field);
    // Fields without a column, such as calculated ones, are left to the base class.
    if (col < 0) return TDataSet::GetFieldData(field, value);
    TRecordBuffer* b = GetActiveRecordBuffer();
    if (!b) return false;
    const auto& buf = static_cast<TBuforDbf&>(*b);
    if (!buf.Rekord) return false;
    const dbase::Record& r = *buf.Rekord;
    if (r.IsNull(col)) return false;
    // A null pointer asks only whether the field has a value; null fields have already returned
    // false.
    if (!value) return true;
    const char type = table_->Fields()[static_cast<std::size_t>(col)].type;
    switch (type) {
        case 'C':
        case 'M': *value = r.GetString(col); break;
        case 'B':
        case 'G': *value = r.GetRaw(col); break;
        case 'L': *value = r.GetBool(col); break;
        case 'D':
        // Dates leave as a plain number of the TDateTime kind; SetFieldData accepts that form
        // back, as well as whole numbers and text.
        case '@': *value = static_cast<Extended>(r.GetDate(col)); break;
        default:
            if (Calkowite(field.DataType())) *value = r.GetInteger(col);
            else *value = r.GetNumber(col);
    }
    return true;
}

void TTabelaDbf::SetFieldData(const TField& field, const TFieldValue& value) {
    const int col = Kolumna(field);
    if (col < 0) {
        TDataSet::SetFieldData(field, value);
        return;
    }
    TRecordBuffer* b = GetActiveRecordBuffer();
    if (!b) return;
    dbase::Record& r = Bufor(*b);
    const char type = table_->Fields()[static_cast<std::size_t>(col)].type;
    // An empty value clears the column whatever its type, before any conversion to text is tried.
    if (std::holds_alternative<std::monostate>(value)) {
        r.SetNull(col);
        return;
    }
    const std::string text = FieldValueText(value);
    switch (type) {
        case 'C':
            if (auto* bo = std::get_if<bool>(&value)) r.SetString(col, *bo ? "T" : "F");
            else r.SetString(col, text);
            break;
        case 'M': r.SetString(col, text); break;
        case 'B':
        case 'G': r.SetRaw(col, text); break;
        // Text counts as true only when it is exactly T, t, True or 1; other text stores false.
        case 'L':
            if (auto* bo = std::get_if<bool>(&value)) r.SetBool(col, *bo);
            else r.SetBool(col, text == "T" || text == "t" || text == "True" || text == "1");
            break;
        case 'D':
        case '@':
            if (auto* s = std::get_if<std::string>(&value)) {
                // Text that cannot be read as a date clears the field instead of raising an error.
                auto d = dbase::ParseDateText(*s);
                if (d) r.SetDate(col, *d);
                else r.SetNull(col);
            } else if (auto* i = std::get_if<std::int64_t>(&value)) {
                r.SetDate(col, static_cast<TDateTime>(*i));
            } else if (auto* e = std::get_if<Extended>(&value)) {
                r.SetDate(col, static_cast<TDateTime>(*e));
            }
            break;
        default:
            // Numbers are stored without passing through text, a logical value becomes 1 or 0, and
            // blank text clears the field rather than storing zero.
            if (auto* i = std::get_if<std::int64_t>(&value)) r.SetInteger(col, *i);
            else if (auto* e = std::get_if<Extended>(&value)) r.SetNumber(col, *e);
            else if (auto* bo = std::get_if<bool>(&value)) r.SetInteger(col, *bo ? 1 : 0);
            else if (Trim(text).empty()) r.SetNull(col);
            else r.SetNumber(col, StrToFloat(text));
    }
}

// ---------------------------------------------------------------- blobs and translation

std::string TTabelaDbf::BlobData(const TField& field) {
    TFieldValue v;
    // A null field and an empty one both come back as an empty string.
    if (!GetFieldData(field, &v)) return {};
    return FieldValueText(v);
}

void TTabelaDbf::SetBlobData(TField& field, const std::string& bytes) { field.SetValue(bytes); }

void TTabelaDbf::UstawTlumaczenie(const TField& field, bool on) {
    const int col = Kolumna(field);
    // The setting is made on the open table object, so on a closed table the call does nothing,
    // and after reopening it has to be made again.
    if (table_ && col >= 0) table_->SetTranslation(col, on);
}

}  // namespace lurax
