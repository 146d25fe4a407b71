// The server-backed data set: statements, pages and the record-buffer contract.
#include "catalogs/zb_net.h"

#include "catalogs/zbWlasne.h"

#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/SysUtils.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace lurax {

// ---------------------------------------------------------------- SQL texts

std::string CytujSql(std::string_view value) {
    // Doubling each inner quote keeps the value one SQL literal: O'Neil becomes 'O''Neil', and an
    // empty value becomes ''. The reserve counts only the two outer quotes, so a value with inner
    // quotes may grow the string further.
    std::string out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

// Accepts a letter or underscore followed by letters, digits or underscores. An empty name, a
// leading digit, a dot, a blank or a quote is refused. TabelaSql relies on this, because the name
// goes into a statement without quoting.
bool NazwaTabeliPoprawna(std::string_view name) {
    if (name.empty()) return false;
    auto c0 = static_cast<unsigned char>(name[0]);
    if (!std::isalpha(c0) && c0 != '_') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // The test against 0x80 keeps the result independent of the C locale, in which isalnum may
        // also accept cp1250 letters.
        return u < 0x80 && (std::isalnum(u) || u == '_');
    });
}

// A symbol is exactly six characters: one of the listed pairs, then four digits or capital
// letters. "RO01AB" passes, while "ro01AB" and "RO01A" do not, so a caller has to fold case
// beforehand.
bool SymbolCennikaPoprawny(std::string_view symbol) {
    if (symbol.size() != 6) return false;
    static constexpr std::string_view kinds[] = {"RO", "NA", "CR", "MA", "SP", "SJ"};
    if (std::find(std::begin(kinds), std::end(kinds), symbol.substr(0, 2)) == std::end(kinds)) return false;
    return std::all_of(symbol.begin() + 2, symbol.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

// Folds only a-z, byte by byte. Polish cp1250 letters stay as they are, and the length never
// changes.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {

// Null means that ZrodloZapytan falls back to the network source. The pointer is not owned here,
// so a source that was set must outlive its use or be replaced first.
std::atomic<IZrodloZapytan*> gZrodlo{nullptr};

// The table of a statement, checked: table names reach SQL text unquoted.
std::string TabelaSql(const std::string& name) {
    // The name is folded before the check, so a table set in lower case is accepted and reaches
    // the statement in capitals. Everything that builds a FROM or JOIN takes its table name from
    // here.
    std::string t = UpperAscii(name);
    if (!NazwaTabeliPoprawna(t)) throw Exception("Niepoprawna nazwa tabeli: \""_cp + name + "\"");
    return t;
}

// Bytes from 0x80 up count as word characters so that a Polish letter does not end a word.
// Otherwise a field CENA would be found inside a longer name that goes on with such a letter, and
// a prefix would be put into the middle of it.
bool ZnakSlowa(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || u == '_';
}

// Every whole-word occurrence of `name` outside quoted literals, not already qualified
// (preceded by "."), and not followed by a quote, becomes table + "." + name.
std::string KwalifikujPole(const std::string& text, const std::string& name, const std::string& table) {
    // One pass from left to right copies literals whole, other characters singly and words as
    // units, and only a word equal to `name`, case included, gains the prefix. With name NAZWA and
    // table T, "NAZWA LIKE 'NAZWA%'" becomes "T.NAZWA LIKE 'NAZWA%'", and "T.NAZWA" stays
    // unchanged, so a second pass adds nothing.
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'' || c == '"') {  // a literal, copied whole (doubled quotes included)
            std::size_t j = i + 1;
            while (j < text.size()) {
                if (text[j] == c) {
                    // A doubled quote is part of the literal, so the scan steps over both
                    // characters and goes on.
                    if (j + 1 < text.size() && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Moves past the closing quote. For a literal that is never closed the limit holds j
            // at the end of the text, and the rest is copied as it stands.
            j = std::min(j + 1, text.size());
            out.append(text, i, j - i);
            i = j;
            continue;
        }
        if (!ZnakSlowa(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && ZnakSlowa(text[j])) ++j;
        std::string word = text.substr(i, j - i);
        // A word directly before a quote is a prefix of the literal, as in X'00', and not a
        // column.
        bool after = j < text.size() && (text[j] == '\'' || text[j] == '"');
        bool qualified = i > 0 && text[i - 1] == '.';
        if (word == name && !after && !qualified) out += table + "." + name;
        else out += word;
        i = j;
    }
    return out;
}

// Values are kept with a decimal point whatever separator the formatting used, because
// GetFieldData parses them back with '.'.
std::string RealNaTekst(Extended x) {
    std::string s = FloatToStrGeneral(x);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

}  // namespace

// The pointer is loaded once, so the test and the use see the same source even if another thread
// replaces it in between.
IZrodloZapytan& ZrodloZapytan() {
    if (IZrodloZapytan* z = gZrodlo.load()) return *z;
    return ZrodloSieciowe();
}

void UstawZrodloZapytan(IZrodloZapytan* source) { gZrodlo.store(source); }

// ---------------------------------------------------------------- life

TZbiorX::TZbiorX(int pageSize) : pageSize_(pageSize), pageSizeAtFetch_(pageSize) {}

// Closing here, and not in the base destructor, lets the overrides of this class still run.
// Exceptions are swallowed because one leaving a destructor would end the program.
TZbiorX::~TZbiorX() {
    try {
        Close();
    } catch (...) {}
}

// A source given to this data set goes before the global one. When an own store exists, the
// answers come through its merged view, so pages and record numbers are both taken from the same
// combined rows.
IZrodloZapytan& TZbiorX::Zapytania() const {
    IZrodloZapytan& z = zrodlo_ ? *zrodlo_ : ZrodloZapytan();
    if (TMagazynWlasny* m = MagazynWlasny()) return m->Scalone(z);
    return z;
}

// ---------------------------------------------------------------- writes of own records

bool TZbiorX::GetCanModify() { return MagazynWlasny() != nullptr; }

// Points into the live buffer and makes no copy: later edits show through it, and it must not be
// kept once the buffer is released. Null when there is no active record.
const std::vector<std::string>* TZbiorX::WartosciAktywne() const {
    TRekord* r = AktywnyRekord();
    return r ? &r->Wartosci : nullptr;
}

// Turns a row held by column position into a map by upper-case field name. A kNull text and a
// column the row is too short to hold both become nullopt, so two records compare equal however
// their NULLs were stored. Lookup columns belong to another table and are left out unless asked
// for.
TRekordKolumn TZbiorX::RekordKolumn(const std::vector<std::string>& wartosci, bool zLookup) const {
    TRekordKolumn r;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (!PoleWybrane(f) || (f.FieldKind == TFieldKind::fkLookup && !zLookup)) continue;
        const auto col = static_cast<std::size_t>(NumerKolumny(f));
        const std::string name = UpperAscii(f.FieldName());
        if (col < wartosci.size() && wartosci[col] != kNull) r[name] = wartosci[col];
        else r[name] = std::nullopt;
    }
    return r;
}

// Copies the values before the user changes them. InternalPost takes the old record from this
// copy, and ZapiszLookupy finds the changed prices by it.
void TZbiorX::InternalEdit() {
    const auto* w = WartosciAktywne();
    przedEdycja_ = w ? std::optional(*w) : std::nullopt;
}

// Writes the own columns first, then the joined values, and only then reloads the page. PoZapisie
// has to come after ZapiszLookupy because it drops the copy in przedEdycja_ that the lookups are
// compared with. Without an own store or an active record nothing is written.
void TZbiorX::InternalPost() {
    TMagazynWlasny* m = MagazynWlasny();
    const auto* w = WartosciAktywne();
    if (!m || !w) return;
    const TRekordKolumn nowy = RekordKolumn(*w);
    std::optional<TRekordKolumn> stary;
    // An insert leaves `stary` empty, which makes the condition below true and hands the store a
    // null old record.
    if (State() == TDataSetState::dsEdit && przedEdycja_) stary = RekordKolumn(*przedEdycja_);
    // A record whose own columns did not change (only a joined price did) is not rewritten,
    // so a price of an own level can be set beside a record of the maker's.
    if (!stary || *stary != nowy) {
        // The store is given the bare source here, not the result of Zapytania(), which would be
        // the store's own merged view.
        IZrodloZapytan& serwis = zrodlo_ ? *zrodlo_ : ZrodloZapytan();
        m->Zapisz(UpperAscii(TableName), stary ? &*stary : nullptr, nowy, &serwis);
    }
    ZapiszLookupy(*m, *w, nowy);
    const bool wstawiony = State() == TDataSetState::dsInsert;
    PoZapisie();
    if (wstawiony) StanNaZapisanym(nowy);
}

// A new record has no place in the page it was typed into: the cursor goes to the row the
// reloaded page holds for it, so that the window goes on from the record just added.
void TZbiorX::StanNaZapisanym(const TRekordKolumn& nowy) {
    // Compares whole records by RekordKolumn, and the first equal row wins. When the new record
    // falls outside the reloaded page, because of its sort position or the filter, the active
    // buffer is left as it is.
    TRekord* a = AktywnyRekord();
    if (!a || !pageValid_) return;
    for (const TRekord& r : strona_)
        if (RekordKolumn(r.Wartosci) == nowy) {
            Kopiuj(r, *a);
            return;
        }
}

namespace {

// Splits at commas or semicolons, trims blanks and folds case: "Id; Poziom" gives ID and POZIOM.
// The first empty item ends the list, so "A,,B" gives only A.
std::vector<std::string> ListaPol(const std::string& text) {
    std::vector<std::string> out;
    std::size_t a = 0;
    while (a <= text.size()) {
        const std::size_t b = std::min(text.find_first_of(",;", a), text.size());
        std::string item = UpperAscii(text.substr(a, b - a));
        item.erase(0, item.find_first_not_of(' '));
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (item.empty()) break;
        out.push_back(item);
        a = b + 1;
    }
    return out;
}

}  // namespace

// A changed price column goes into its level: the joined row of the level is written (or
// deleted for an empty value), as a lookup field writes through to its data set.
void TZbiorX::ZapiszLookupy(TMagazynWlasny& m, const std::vector<std::string>& w, const TRekordKolumn& nowy) {
    // Handles only lookup fields that are selected and whose data set is another TZbiorX, since
    // those are the ones ZbudujCzesci joins in.
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        auto* l = dynamic_cast<TZbiorX*>(f.LookupDataSet);
        if (f.FieldKind != TFieldKind::fkLookup || !l || !PoleWybrane(f)) continue;
        const auto col = static_cast<std::size_t>(NumerKolumny(f));
        const std::string teraz = col < w.size() ? w[col] : kNull;
        // With no copy from before an edit the old value counts as NULL, so a price typed into a
        // new record is seen as a change and an empty one is not.
        const std::string bylo = przedEdycja_ && col < przedEdycja_->size() ? (*przedEdycja_)[col] : std::string(kNull);
        if (teraz == bylo) continue;
        const auto klucze = ListaPol(f.KeyFields), kluczeL = ListaPol(f.LookupKeyFields);
        TRekordKolumn r;
        // The n-th key field pairs with the n-th lookup key field, the same pairing as in the
        // JOIN. The key values come from the record just posted, so a price goes to the row that
        // belongs to the new keys.
        for (std::size_t k = 0; k < klucze.size() && k < kluczeL.size(); ++k) {
            auto it = nowy.find(klucze[k]);
            r[kluczeL[k]] = it == nowy.end() ? std::nullopt : it->second;
        }
        const std::string tabela = UpperAscii(l->TableName);
        // An emptied price removes the level's row by its keys alone. Any other value writes a row
        // made of the keys and the result column, with no old record passed.
        if (teraz == kNull) {
            m.Usun(tabela, r);
        } else {
            r[UpperAscii(f.LookupResultField)] = teraz;
            m.Zapisz(tabela, nullptr, r);
        }
    }
}

// The record is identified by its column values. The page is reloaded afterwards, so the rows
// after the deleted one move up.
void TZbiorX::InternalDelete() {
    TMagazynWlasny* m = MagazynWlasny();
    const auto* w = WartosciAktywne();
    if (!m || !w) return;
    m->Usun(UpperAscii(TableName), RekordKolumn(*w));
    PoZapisie();
}

// Rereads the current page after a write. Clearing lastSql_ is essential: the statement text is
// usually the same as before, and PobierzStrone would otherwise keep the old rows.
void TZbiorX::PoZapisie() {
    przedEdycja_.reset();
    if (!cursorOpen_) return;
    lastSql_.clear();
    LoadPageAt(offset_);
    // Deleting the only row of the last page leaves that page empty. With 101 rows and pages of
    // 50, offset 100 then holds nothing, the total is 100, and the page at 50 is loaded instead.
    if (!pageValid_ && offset_ > 0) LoadPageAt(std::max(0, total_ - pageSize_));
}

void TZbiorX::WyczyscWarunki(bool) {
    // Both go through the setters, so an open data set is read again without its order and index
    // filter.
    SetIndexFields("");
    SetIndexFilter("");
}

// Returns the paging state to the first page. It also zeroes rememberedRecNo_, so it has to run
// before ZnajdzNumerRekordu and not after. With `hold` set, InternalOpen skips this reset and
// GetRecord gives no rows until the flag is cleared.
void TZbiorX::InicjujBufor(bool hold) {
    hold_ = hold;
    singlePage_ = false;
    offset_ = 0;
    cursor_ = -1;
    pageSizeAtFetch_ = pageSize_;
    lastSql_.clear();
    total_ = 0;
    rememberedRecNo_ = 0;
}

// ---------------------------------------------------------------- statements

bool TZbiorX::PoleWybrane(const TField& field) const { return !field.Calculated() && field.Visible; }

// A column's position is the number of selected fields before it. This must stay in step with
// ZbudujCzesci, which writes the columns in the same order under the same PoleWybrane test: if the
// two differ, values land in the wrong fields. A field that is not selected gets the count itself,
// one past the last column.
int TZbiorX::NumerKolumny(const TField& field) const {
    int n = 0;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (!PoleWybrane(f)) continue;
        if (f.FieldName() == field.FieldName()) return n;
        ++n;
    }
    return n;
}

// Builds the parts shared by the page statement and the record count. An own field gives "T.POLE",
// a lookup into another TZbiorX gives "L.WYNIK AS POLE" and a LEFT JOIN, so a row without a match
// stays in the result with NULL.
TZbiorX::TCzesci TZbiorX::ZbudujCzesci() const {
    TCzesci c;
    const std::string t = TabelaSql(TableName);
    // The main table is listed from the start, and each joined one is added. Several lookup fields
    // into one table therefore share a single JOIN, with the key pairs of the first of them.
    std::vector<std::string> joined{t};
    std::string sources = " " + t + " ";
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (!PoleWybrane(f)) continue;
        auto* lookup = dynamic_cast<const TZbiorX*>(f.LookupDataSet);
        if (f.FieldKind == TFieldKind::fkLookup && lookup) {
            const std::string l = TabelaSql(lookup->TableName);
            if (std::find(joined.begin(), joined.end(), l) == joined.end()) {
                std::string pairs;
                // Key numbers start at 1, and the first empty lookup key ends the list. Two keys
                // give "L.A=T.X AND L.B=T.Y".
                for (int k = 1;; ++k) {
                    std::string lk = PoleNr(f.LookupKeyFields, ',', k);
                    if (lk.empty()) break;
                    if (!pairs.empty()) pairs += " AND ";
                    pairs += l + "." + lk + "=" + t + "." + PoleNr(f.KeyFields, ',', k);
                }
                sources += " LEFT JOIN " + l + " ON (" + pairs + ") ";
                joined.push_back(l);
                c.Zlaczenia = true;
            }
            c.Kolumny += l + "." + f.LookupResultField + " AS " + f.FieldName() + ",";
        } else {
            c.Kolumny += t + "." + f.FieldName() + ",";
        }
    }
    // Removes the comma left after the last column.
    if (!c.Kolumny.empty()) c.Kolumny.pop_back();
    c.Zrodla = " FROM " + sources;
    // Each condition stands in its own parentheses. Without them a filter "A=1 OR B=2" joined with
    // "C=3" would bind as A=1 OR (B=2 AND C=3) and let unwanted rows through.
    if (Filtered) c.Warunki = " WHERE (" + Filter + ")";
    if (!indexFilter_.empty()) c.Warunki += (Filtered ? " AND (" : " WHERE (") + indexFilter_ + ")";
    if (!indexFields_.empty()) c.Porzadek = " ORDER BY " + UpperAscii(indexFields_);
    return c;
}

std::string TZbiorX::ZbudujSelect() const {
    // The offset counts rows, not pages: the third page of 50 ends in "LIMIT 100,50". As it is
    // part of the text, moving to another page changes the statement, which is how PobierzStrone
    // notices that it must read.
    const std::string limit = " LIMIT " + std::to_string(offset_) + "," + std::to_string(pageSize_);
    if (freeSql_) return freeSqlText_ + limit;
    TCzesci c = ZbudujCzesci();
    // The blank ending "SELECT " stands in for the comma after the last column.
    std::string head = std::string(IsDisitnct ? "SELECT DISTINCT " : "SELECT ") + c.Kolumny;
    if (!c.Kolumny.empty()) head += " ";
    return head + c.Zrodla + c.Warunki + c.Porzadek + limit;
}

std::string TZbiorX::ZbudujNumerRekordu(const std::string& condition) const {
    // One is subtracted because record numbers start at 0: if 41 rows satisfy "key <= value", the
    // last of them is record 40. No matching row gives -1.
    if (freeSql_)  // a free text is counted as a whole, never edited
        return "SELECT COUNT(*)-1  AS C FROM (" + freeSqlText_ + ") Q WHERE (" + condition + ")";
    TCzesci c = ZbudujCzesci();
    std::string r = IsDisitnct ? "SELECT COUNT(DISTINCT " + c.Kolumny + " )-1 " : std::string("SELECT COUNT(*)-1 ");
    r += " AS C FROM  " + TabelaSql(TableName) + " ";
    if (c.Zlaczenia) r += "  ";
    // No ORDER BY: a count has one row, and PostgreSQL refuses ordering it by a column that
    // is not grouped.
    r += c.Warunki + " " + (c.Warunki.empty() ? " WHERE (" : " AND (") + condition + ") ";
    return r;
}

// Adds the table to each selected field named in a filter or an order, since a bare name present
// in two joined tables would be ambiguous. A lookup is replaced by its result column's name in the
// joined table, so the text has to use that name and not the field's alias. The passes run one
// after another, and names already qualified are skipped.
std::string TZbiorX::KwalifikujPola(const std::string& text) const {
    std::string s = text;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (!PoleWybrane(f)) continue;
        if (f.FieldKind == TFieldKind::fkLookup) {
            if (auto* l = dynamic_cast<const TZbiorX*>(f.LookupDataSet))
                s = KwalifikujPole(s, f.LookupResultField, l->TableName);
        } else if (!TableName.empty()) {
            s = KwalifikujPole(s, f.FieldName(), UpperAscii(TableName));
        }
    }
    return s;
}

void TZbiorX::SetIndexFields(const std::string& text) {
    // On a closed data set the order is only stored and takes effect with the next statement
    // built. On an open one the page at the same offset is read again, so the window stays at its
    // place in the list while the rows in it change.
    indexFields_ = KwalifikujPola(text);
    if (!Active()) return;
    if (PobierzStrone()) cursor_ = 0;
    DoResync(0);
}

void TZbiorX::SetIndexFilter(const std::string& text) {
    indexFilter_ = KwalifikujPola(text);
    if (!Active()) return;
    // A filter changes how many rows there are, so the old offset may lie past the end. Reading
    // starts again from the first page.
    offset_ = 0;
    if (PobierzStrone()) cursor_ = 0;
    DoResync(0);
}

// ---------------------------------------------------------------- pages

bool TZbiorX::PobierzStrone() {
    TBusyCursorScope busy;
    const std::string sql = ZbudujSelect();
    // The statement text serves as the key of the loaded page: an equal text keeps the rows in
    // strona_. lastSql_ is stored only for a page with rows, so an empty result or an exception
    // does not count as loaded and the next call asks again.
    if (sql != lastSql_) WczytajStrone(Zapytania().Wykonaj(sql, UseBuffer, AddUserID));
    pageValid_ = rows_ > 0;
    if (pageValid_) lastSql_ = sql;
    return pageValid_;
}

void TZbiorX::WczytajStrone(const std::optional<TOdpowiedzZapytania>& answer) {
    // No answer at all means no connection, which is reported apart from an answer that carries an
    // error.
    if (!answer) {
        Zapytania().UsunZBufora();
        throw Exception("Brak połączenia z serwerem"_cp);
    }
    if (answer->Blad) {
        rows_ = -1;
        Zapytania().UsunZBufora();
        throw Exception("Błąd pobrania danych: "_cp + answer->TekstBledu);
    }
    // The cursor goes back before the first row, so callers that need their place must note it
    // before loading, as GetRecord does with `from`.
    cursor_ = -1;
    pageSizeAtFetch_ = pageSize_;
    // Only rows that really came are counted, however many the answer announces.
    const int n = std::min(
        {answer->Wiersze, static_cast<std::int32_t>(pageSize_), static_cast<std::int32_t>(answer->Dane.size())});
    total_ = answer->Wszystkie;
    rows_ = 0;
    // The page store grows but never shrinks. After a shorter page, entries from rows_ on are left
    // over from an earlier one, so rows_ and not the size of strona_ gives the number of current
    // rows.
    if (static_cast<int>(strona_.size()) < n) strona_.resize(static_cast<std::size_t>(n));
    const std::size_t columns = answer->Kolumny.size();
    for (int i = 0; i < n; ++i) {
        const auto& row = answer->Dane[static_cast<std::size_t>(i)];
        // A row shorter than the column list would leave fields without values, so the page is
        // refused. Additional cells in a longer row are ignored.
        if (row.size() < columns) {
            Zapytania().UsunZBufora();
            throw Exception(" Nieprawidłowa ilość kolumn "_cp + TableName);
        }
        TRekord& e = strona_[static_cast<std::size_t>(i)];
        e.BookmarkFlag = TBookmarkFlag::bfCurrent;
        e.Index = i;
        e.Offset = offset_;
        // Numer is the position in the whole result and Index the one in this page: row 7 of the
        // page at offset 100 has Numer 107. InternalSetToRecord later finds the row again by Numer
        // and Offset.
        e.Numer = offset_ + i;
        e.First = offset_ == 0 && i == 0;
        e.Last = false;
        e.Wartosci.clear();
        for (std::size_t k = 0; k < columns; ++k) e.Wartosci.push_back(row[k] ? *row[k] : std::string(kNull));
    }
    // Set only after all the rows are copied, so an exception in the loop leaves the count at 0.
    rows_ = n;
    singlePage_ = rows_ < pageSize_ && offset_ == 0;
    // The last page also when the result ends exactly at its end.
    lastPage_ = total_ <= offset_ + pageSize_;
    if (lastPage_ && rows_ > 0) strona_[static_cast<std::size_t>(rows_ - 1)].Last = true;
}

void TZbiorX::LoadPageAt(int offset) {
    offset_ = offset;
    PobierzStrone();
}

// ---------------------------------------------------------------- record buffers

std::unique_ptr<TRecordBuffer> TZbiorX::AllocRecordBuffer() {
    // The caller owns the buffer. rekordy_ only lists the raw pointers, and FreeRecordBuffer takes
    // them out again.
    auto b = std::make_unique<TRekord>();
    rekordy_.push_back(b.get());
    return b;
}

void TZbiorX::FreeRecordBuffer(TRecordBuffer& buffer) {
    rekordy_.erase(std::remove(rekordy_.begin(), rekordy_.end(), &buffer), rekordy_.end());
}

// Index and Numer of -1 mark a record that has no row yet: GetRecord then keeps its cursor where
// it was, and InternalSetToRecord does nothing.
void TZbiorX::InternalInitRecord(TRecordBuffer& buffer) {
    auto& b = static_cast<TRekord&>(buffer);
    b.BookmarkFlag = TBookmarkFlag::bfCurrent;
    b.First = b.Last = false;
    b.Index = -1;
    b.Numer = -1;
    b.Offset = 0;
    b.Wartosci.clear();
}

// Copies the values and not a reference, so edits in a buffer leave the page untouched until it is
// reloaded.
void TZbiorX::Kopiuj(const TRekord& entry, TRecordBuffer& buffer) {
    auto& b = static_cast<TRekord&>(buffer);
    b.BookmarkFlag = entry.BookmarkFlag;
    b.First = entry.First;
    b.Last = entry.Last;
    b.Index = entry.Index;
    b.Numer = entry.Numer;
    b.Offset = entry.Offset;
    b.Wartosci = entry.Wartosci;
}

TZbiorX::TRekord* TZbiorX::AktywnyRekord() const {
    // An empty window is checked first, so that a buffer without a record is not taken for the
    // active one.
    if (WindowRecordCount() == 0) return nullptr;
    return static_cast<TRekord*>(ActiveBuffer());
}

int TZbiorX::ActiveRecNo() {
    TRekord* a = AktywnyRekord();
    return a ? a->Numer : -1;
}

void TZbiorX::InternalOpen() {
    // A held data set keeps the offset and the remembered number prepared before opening.
    // Otherwise every open starts from the first page.
    if (!hold_) InicjujBufor(false);
    cursorOpen_ = true;
    try {
        if (!pageValid_) PobierzStrone();
    } catch (...) {
        // A failed read leaves the cursor marked closed, so GetFieldData gives no values.
        cursorOpen_ = false;
        throw;
    }
}

// Also ends free SQL and the hold, so both have to be set again before the next open that needs
// them.
void TZbiorX::InternalClose() {
    cursorOpen_ = false;
    freeSql_ = false;
    pageValid_ = false;
    hold_ = false;
    rekordy_.clear();
}

void TZbiorX::InternalFirst() {
    // A page at offset 0 is kept. singlePage_ also suppresses the reload, and IdzDoNumeru uses
    // this to make First stop at the start of a later page.
    if (!pageValid_ || (!singlePage_ && offset_ > 0)) LoadPageAt(0);
    cursor_ = -1;
}

void TZbiorX::InternalLast() {
    // Stands after the last row, so that the next gmPrior returns it. The last page is counted
    // back from the total and need not start at a multiple of the page size: 120 rows in pages of
    // 50 load offset 70, rows 70 to 119.
    if (!(pageValid_ && offset_ == 0 && lastPage_)) {
        LoadPageAt(std::max(0, total_ - pageSize_));
        // A total learnt only now may put the last page further on.
        if (pageValid_ && !lastPage_) LoadPageAt(std::max(0, total_ - pageSize_));
    }
    cursor_ = rows_;
}

TGetResult TZbiorX::GetRecord(TRecordBuffer& buffer, TGetMode mode) {
    // While OpenAtRecNo opens, or while the data set is held, no row is given out, even though
    // pageValid_ may be true.
    if (!pageValid_ || hold_ || openingEmpty_) return TGetResult::grError;
    switch (mode) {
        case TGetMode::gmCurrent: {
            // A record being inserted has no row yet: the cursor stays where it was inserted.
            TRecordBuffer* a = ActiveBuffer();
            const int i = a ? static_cast<TRekord*>(a)->Index : -1;
            cursor_ = i >= 0 || !a || rows_ == 0 ? Clamp(i) : std::clamp(cursor_, 0, rows_ - 1);
            break;
        }
        case TGetMode::gmNext: {
            if (cursor_ >= rows_ - 1) {
                if (lastPage_) return TGetResult::grEOF;
                // The absolute position is noted because loading moves the cursor. From row 49 of
                // the page at 0, loading offset 50 makes the cursor 49 - 50 = -1, and the step
                // below brings it to 0, the first row of the new page.
                const int from = offset_ + cursor_;
                LoadPageAt(offset_ + pageSize_);
                if (!pageValid_) return TGetResult::grError;
                cursor_ = from - offset_;
            }
            cursor_ = Clamp(cursor_ + 1);
            break;
        }
        case TGetMode::gmPrior: {
            int i = cursor_ - 1;
            if (i < 0) {
                if (singlePage_ || offset_ < 1) return TGetResult::grBOF;
                // Works in absolute positions because the previous page may be cut short at 0.
                // From offset 30 with pages of 50, offset 0 is loaded and i becomes 30 - 1 - 0 =
                // 29, not the last row of that page.
                const int from = offset_ + std::max(cursor_, 0);
                LoadPageAt(std::max(0, offset_ - pageSize_));
                if (!pageValid_) return TGetResult::grError;
                i = from - 1 - offset_;
            }
            cursor_ = Clamp(i);
            break;
        }
    }
    Kopiuj(strona_[static_cast<std::size_t>(cursor_)], buffer);
    // Calculated fields read the other values of the same buffer, so they come after the copy.
    GetCalcFields(buffer);
    return TGetResult::grOK;
}

void TZbiorX::InternalSetToRecord(TRecordBuffer& buffer) {
    auto& b = static_cast<TRekord&>(buffer);
    // Finds the row by its number in the whole result. If it lies outside the loaded page, the
    // page it came from is loaded again by the offset kept in the buffer. A negative number
    // belongs to a record without a row and leaves the cursor alone.
    const int r = b.Numer;
    if (r < 0) return;
    if (!pageValid_ || r < offset_ || r > offset_ + rows_ - 1) {
        // The page the record came from: the same statement as before.
        LoadPageAt(b.Offset);
        cursor_ = Clamp(r - offset_);
        return;
    }
    cursor_ = Clamp(r - offset_);
}

// ---------------------------------------------------------------- positions

void TZbiorX::IdzDoNumeru(int n) {
    if (n < 0) return;
    if (!Active()) throw Exception("Brak aktywnego bufora"_cp);
    // The page size at the last fetch is preferred, so a size changed since then does not shift
    // the bounds of the page already loaded. Record 137 in pages of 50 gives c = 100 and row 37.
    const int b = pageSizeAtFetch_ > 0 ? pageSizeAtFetch_ : pageSize_;
    if (b <= 0) return;
    const int c = b * (n / b);
    if (c == offset_) {
        if (!pageValid_) PobierzStrone();
        if (!AktywnyRekord()) First();
        if (!AktywnyRekord()) return;  // an empty result: nothing to stand on
        // Already on the right page: the step is relative to the active row, so from row 40 to row
        // 37 it is -3.
        MoveBy(n % b - AktywnyRekord()->Index);
    } else if (c > 0) {
        LoadPageAt(c);
        // LoadPageAt sets singlePage_ to false for an offset above 0. Turning it over for the time
        // of First keeps InternalFirst from going back to offset 0 and makes this page's first row
        // the start. It is turned back on both paths, or later scrolling would stop at the page's
        // edge.
        singlePage_ = !singlePage_;
        try {
            First();
        } catch (...) {
            singlePage_ = !singlePage_;
            throw;
        }
        singlePage_ = !singlePage_;
        MoveBy(n % b);
    } else {
        First();
        MoveBy(n % b);
    }
}

// Returns the zero-based number of the last row that meets the condition, or -1 when no row does
// or no answer came. An error answer, or one whose first cell is missing, NULL or not a number,
// raises.
int TZbiorX::NumerRekordu(const std::string& condition) {
    const std::string sql = ZbudujNumerRekordu(condition);
    std::optional<TOdpowiedzZapytania> answer;
    try {
        answer = Zapytania().Wykonaj(sql, UseBuffer, AddUserID);
    } catch (const EOdpowiedzNieczytelna&) {
        Zapytania().UsunZBufora();
        throw Exception("Błąd wyznaczenia numeru rekordu"_cp);
    }
    if (!answer) return -1;
    if (answer->Blad) {
        Zapytania().UsunZBufora();
        throw Exception("Błąd pobrania danych: "_cp + answer->TekstBledu);
    }
    std::int32_t n = 0;
    if (answer->Dane.empty() || answer->Dane[0].empty() || !answer->Dane[0][0] ||
        !TryStrToInt(*answer->Dane[0][0], n)) {
        Zapytania().UsunZBufora();
        throw Exception("Błąd wyznaczenia numeru rekordu"_cp);
    }
    return n;
}

void TZbiorX::ZnajdzNumerRekordu(const std::string& keyExpr, const std::string& value) {
    // For free SQL `value` is already the whole condition and `keyExpr` is unused. Otherwise the
    // rows up to and including the value are counted, so the key expression must follow the order
    // shown in the list, or the count does not match a position.
    const std::string condition = freeSql_ ? value : "(" + keyExpr + ")<=(" + CytujSql(value) + ")";
    // A -1 becomes the first record. On a closed data set the number is only remembered, for
    // OpenAtRecNo.
    rememberedRecNo_ = std::max(0, NumerRekordu(condition));
    if (pageValid_ && Active()) {
        IdzDoNumeru(rememberedRecNo_);
        DoResync(rmCenter);
    }
}

void TZbiorX::OpenAtRecNo() {
    // Opens without reading, then loads just the page that holds the remembered record. The number
    // survives Open only when the data set is held, since InternalOpen otherwise resets it:
    // InicjujBufor(true), then ZnajdzNumerRekordu, then this.
    openingEmpty_ = true;
    pageValid_ = true;  // the open itself reads nothing
    try {
        Open();
    } catch (...) {
        openingEmpty_ = false;
        pageValid_ = false;
        throw;
    }
    // The flags must be cleared before IdzDoNumeru: with either of them GetRecord refuses rows,
    // and a pageValid_ left true would pass off the page that was never read as loaded.
    openingEmpty_ = false;
    hold_ = false;
    pageValid_ = false;
    IdzDoNumeru(rememberedRecNo_);
}

// ---------------------------------------------------------------- free SQL

void TZbiorX::UstawSQL(const std::string& text) {
    // Closing comes first because InternalClose clears freeSql_, which is set again below. An
    // empty text goes back to the fields that DefiniujPola creates.
    Close();
    if (text.empty()) {
        freeSql_ = false;
        DestroyFields();
        DefiniujPola();
        return;
    }
    freeSql_ = true;
    freeSqlText_ = text;
    // A limit of 0 rows asks only for the column descriptions, from which the fields are made. The
    // rows come with the later open.
    const std::string sql = text + " LIMIT " + std::to_string(offset_) + ",0";
    std::optional<TOdpowiedzZapytania> answer;
    try {
        answer = Zapytania().Wykonaj(sql, UseBuffer, AddUserID);
    } catch (const EOdpowiedzNieczytelna&) {
        // An unreadable answer is treated like a missing one and reported as no connection.
        answer.reset();
    }
    if (!answer) {
        Zapytania().UsunZBufora();
        throw Exception("Brak połączenia z serwerem"_cp);
    }
    if (answer->Blad) {
        Zapytania().UsunZBufora();
        throw Exception("Błąd pobrania danych: "_cp + answer->TekstBledu);
    }
    UtworzPolaZKolumn(answer->Kolumny);
}

void TZbiorX::UtworzPolaZKolumn(const std::vector<TKolumnaOdpowiedzi>& kolumny) {
    // Fields are added in the order of the answer's columns, which NumerKolumny depends on to find
    // their values.
    DestroyFields();
    for (const auto& k : kolumny) {
        if (k.Typ == "string") {
            AddField(std::make_unique<TField>(*this, k.Nazwa, TFieldType::ftString, k.Rozmiar));
        } else if (k.Typ == "integer") {
            AddField(std::make_unique<TField>(*this, k.Nazwa, TFieldType::ftInteger, 0));
        } else if (k.Typ == "real") {
            TField& f = AddField(std::make_unique<TField>(*this, k.Nazwa, TFieldType::ftFloat, 0));
            f.Precision = 2;
            f.DisplayFormat = "0.00";
            f.Tag = k.Rozmiar - 2;
        } else if (k.Typ == "blob") {
            AddField(std::make_unique<TField>(*this, k.Nazwa, TFieldType::ftBlob, 0));
        }
    }
}

// ---------------------------------------------------------------- field values

bool TZbiorX::ComputesLookup(const TField& field) {
    // A lookup into another TZbiorX already comes as a column of the joined statement, so the
    // answer is false. With any other data set, or none, it is true.
    return dynamic_cast<const TZbiorX*>(field.LookupDataSet) == nullptr;
}

bool TZbiorX::GetFieldData(const TField& field, TFieldValue* value) {
    // Calculated fields have no column in the row, so the base class handles them.
    if (field.Calculated()) return TDataSet::GetFieldData(field, value);
    if (!cursorOpen_) return false;
    auto* rec = static_cast<TRekord*>(GetActiveRecordBuffer());
    if (!rec) return false;
    const auto col = static_cast<std::size_t>(NumerKolumny(field));
    // A row can be shorter than the field list, as in a new record with few values set so far. The
    // missing columns read as NULL.
    if (col >= rec->Wartosci.size()) return false;
    const std::string& text = rec->Wartosci[col];
    if (text == kNull) return false;
    // A null `value` only asks whether the field holds something, so the text is not converted and
    // a malformed number does not raise.
    if (!value) return true;
    switch (field.DataType()) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftWord:
        case TFieldType::ftLargeint:
        case TFieldType::ftDate:
        // Dates and times are kept as whole numbers and share the integer conversion. Blanks
        // around the digits are trimmed first.
        case TFieldType::ftTime: *value = StrToInt64(Trim(text)); break;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency: {
            Extended x = 0;
            if (!TextToFloat(text, x, '.')) {
                std::string msg = kSInvalidFloat;
                ZamienTekst(msg, "%s", text, true);
                throw EConvertError(msg);
            }
            *value = x;
            break;
        }
        default: *value = text; break;
    }
    return true;
}

void TZbiorX::SetFieldData(const TField& field, const TFieldValue& value) {
    if (field.Calculated()) {
        TDataSet::SetFieldData(field, value);
        return;
    }
    auto* rec = static_cast<TRekord*>(GetActiveRecordBuffer());
    if (!rec) return;
    const auto col = static_cast<std::size_t>(NumerKolumny(field));
    // A new record starts with no values, so the row grows up to the column being set: writing
    // column 3 first gives four entries, the first three NULL.
    if (rec->Wartosci.size() <= col) rec->Wartosci.resize(col + 1, kNull);
    std::string text;
    if (std::holds_alternative<std::monostate>(value)) {
        text = kNull;
    } else {
        switch (field.DataType()) {
            case TFieldType::ftString:
            case TFieldType::ftMemo: text = FieldValueText(value); break;
            case TFieldType::ftSmallint:
            case TFieldType::ftInteger:
            case TFieldType::ftWord:
            case TFieldType::ftLargeint:
            case TFieldType::ftDate:
            case TFieldType::ftTime:
                // The cast drops the fraction, so 3.7 is stored as "3".
                if (auto* x = std::get_if<Extended>(&value)) text = std::to_string(static_cast<std::int64_t>(*x));
                else text = FieldValueText(value);
                break;
            case TFieldType::ftFloat:
            case TFieldType::ftCurrency:
                if (auto* x = std::get_if<Extended>(&value)) text = RealNaTekst(*x);
                else if (auto* i = std::get_if<std::int64_t>(&value)) text = std::to_string(*i);
                else text = FieldValueText(value);
                break;
            case TFieldType::ftBoolean: text = kNull; break;
            default: break;
        }
    }
    rec->Wartosci[col] = text;
}

int TZbiorX::GetRecordSize() const {
    // Sums nominal sizes by field type: a string of 20, an integer and a currency give 21 + 4 + 8
    // = 33. The values themselves are kept as texts in Wartosci, so this is not the memory a
    // record takes.
    int size = 0;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        switch (f.DataType()) {
            case TFieldType::ftString: size += f.Size() + 1; break;
            case TFieldType::ftBoolean: size += 2; break;
            case TFieldType::ftFloat:
            case TFieldType::ftCurrency:
            case TFieldType::ftBCD:
            case TFieldType::ftDateTime: size += 8; break;
            case TFieldType::ftSmallint:
            case TFieldType::ftInteger:
            case TFieldType::ftDate:
            case TFieldType::ftTime:
            case TFieldType::ftMemo:
            case TFieldType::ftGraphic: size += 4; break;
            default: break;
        }
    }
    return size;
}

std::unique_ptr<TMemoryStream> TZbiorX::CreateBlobStream(const TField& field) {
    auto stream = std::make_unique<TMemoryStream>();
    TFieldValue v;
    // A NULL field gives an empty stream, not a null pointer. After writing, the stream is set
    // back to its start so that the caller reads from the first byte.
    if (GetFieldData(field, &v)) {
        const std::string text = FieldValueText(v);
        if (!text.empty()) stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
        stream->Seek(0, TSeekOrigin::soBeginning);
    }
    return stream;
}

}  // namespace lurax
