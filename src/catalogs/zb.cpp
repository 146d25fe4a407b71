// Catalogue data sets: path, mode, fields, index, keys, ranges and update brackets.
#include "catalogs/zb.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <algorithm>

namespace lurax {

TZbior::~TZbior() = default;

// ---------------------------------------------------------------- mode

void TZbior::ZmienTryb(int mode, const std::string& param) {
    // The parameter and the requested mode are stored first, so both can be read in the hook that
    // runs before setZbiorTryb.
    trybParam_ = param;
    nowyTryb_ = mode;
    DoBeforeZmianaTrybu();
    setZbiorTryb(mode);
    DoAfterZmianaTrybu();
}

// ---------------------------------------------------------------- path

namespace {

// A colon ends the folder as well as a backslash: "dane:klienci" splits into "dane" and "klienci".
// A forward slash does not count as a separator.
std::size_t KoniecKatalogu(const std::string& path) { return path.find_last_of("\\:"); }

}  // namespace

std::string TZbior::ZbiorTabela() const {
    auto p = KoniecKatalogu(sciezka_);
    return p == std::string::npos ? sciezka_ : sciezka_.substr(p + 1);
}

std::string TZbior::ZbiorKatalog() const {
    auto p = KoniecKatalogu(sciezka_);
    return p == std::string::npos ? std::string() : sciezka_.substr(0, p);
}

// The parts are joined with a backslash whatever separator stood there before, so "dane:klienci"
// given the table "towary" becomes "dane\towary".
void TZbior::SetZbiorTabela(const std::string& table) { UstawSciezke(ZbiorKatalog() + "\\" + table); }

void TZbior::SetZbiorKatalog(const std::string& folder) { UstawSciezke(folder + "\\" + ZbiorTabela()); }

// Setting the same path again does nothing, so the data set stays open on its record. Otherwise it
// is closed before the path changes and reopened only if it was open. The index is refreshed while
// closed, which leaves the remembered key values empty.
void TZbior::UstawSciezke(const std::string& path) {
    if (path == sciezka_) return;
    const bool wasActive = Active();
    Close();
    sciezka_ = path;
    UstawTabele();
    if (wasActive) Open();
}

void TZbior::UstawTabele() {
    TableName = ZbiorTabela();
    OdswiezIndeks();
}

// ---------------------------------------------------------------- fields

TField& TZbior::UtworzPoleZDefinicji(const std::string& name, TFieldType type, int size) {
    return AddField(std::make_unique<TField>(*this, name, type, size));
}

TField& TZbior::DodajPoleStr(const std::string& name, int size) {
    return UtworzPoleZDefinicji(name, TFieldType::ftString, size);
}

TField& TZbior::DodajPoleInt(const std::string& name, int digits) {
    TField& f = UtworzPoleZDefinicji(name, digits > 5 ? TFieldType::ftInteger : TFieldType::ftSmallint, 0);
    // The size passed for the field is 0, so the digit count is kept in Tag.
    f.Tag = digits;
    return f;
}

TField& TZbior::DodajPoleFloat(const std::string& name, int digits, int decimals) {
    TField& f = UtworzPoleZDefinicji(name, TFieldType::ftFloat, 0);
    f.Tag = digits;
    f.Precision = decimals;
    // Two decimals give "0.00". A negative count is raised to 0, since converted to an unsigned
    // size it would ask for a huge string.
    f.DisplayFormat = "0." + std::string(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    return f;
}

TField& TZbior::DodajPoleMemo(const std::string& name) { return UtworzPoleZDefinicji(name, TFieldType::ftMemo, 1); }

TField& TZbior::DodajPoleBlob(const std::string& name) { return UtworzPoleZDefinicji(name, TFieldType::ftBlob, 0); }

TField& TZbior::DodajPoleData(const std::string& name) { return UtworzPoleZDefinicji(name, TFieldType::ftDateTime, 0); }

// Applies to the field added last, so it must be called right after that field is added. The
// lookup starts without a data set, and PodlaczLookup attaches one later.
TField& TZbior::DodajLookup(const std::string& keyFields, const std::string& lookupKeyFields,
                            const std::string& resultField) {
    if (FieldCount() == 0) throw EZbioryInternal("DodajLookup: brak pola");
    TField& f = Fields(FieldCount() - 1);
    UstawLookup(f, keyFields, lookupKeyFields, resultField);
    return f;
}

void TZbior::UstawLookup(TField& field, const std::string& keyFields, const std::string& lookupKeyFields,
                         const std::string& resultField) {
    field.KeyFields = keyFields;
    field.LookupKeyFields = lookupKeyFields;
    field.LookupResultField = resultField;
    PodlaczLookup(field, nullptr);
}

// A null data set detaches the lookup: the field becomes calculated and is hidden until a data set
// is given.
void TZbior::PodlaczLookup(TField& field, TZbiorX* dataSet) {
    field.LookupDataSet = dataSet;
    field.FieldKind = dataSet ? TFieldKind::fkLookup : TFieldKind::fkCalculated;
    field.Visible = dataSet != nullptr;
}

// ---------------------------------------------------------------- index

std::string TZbior::PoleIndeksu(int i) const {
    // A position outside the key gives an empty string, which KluczDuzymi and PoleKlucza rely on
    // instead of checking the range themselves.
    return i >= 0 && i < LiczbaPolIndeksu() ? polaIndeksu_[static_cast<std::size_t>(i)] : std::string();
}

bool TZbior::KluczDuzymi(int i) const { return AnsiSameText(PoleIndeksu(i).substr(0, 6), "upper("); }

// Strips the function from an index item: "upper(NAZWA)" gives "NAZWA". Without a closing bracket
// the rest of the item is taken.
std::string TZbior::PoleKlucza(int i) const {
    std::string s = PoleIndeksu(i);
    if (!KluczDuzymi(i)) return s;
    s = s.substr(6);
    auto p = s.find(')');
    return Trim(p == std::string::npos ? s : s.substr(0, p));
}

std::string TZbior::WartoscPola(int i) const {
    if (!Active()) return {};
    TField* f = FindField(PoleKlucza(i));
    return f ? f->AsString() : std::string();
}

void TZbior::UstawKlucz(const std::string& name, const std::string& fields, bool substring, bool levelCondition) {
    nazwaIndeksu_ = name;
    substring_ = substring;
    polaIndeksu_.clear();
    wartosci_.clear();
    for (int k = 1;; ++k) {
        std::string item = Trim(PoleNr(fields, ',', k));
        // The first blank item ends the key.
        if (item.empty()) break;
        if (LiczbaPolIndeksu() == kMaxPolIndeksu) throw EZbioryInternal("Za dużo pól indeksu: "_cp + fields);
        polaIndeksu_.push_back(item);
        // The item is pushed first because WartoscPola looks it up in polaIndeksu_. The two lists
        // must stay equally long, as DoBeforeClose writes wartosci_ by key position.
        wartosci_.push_back(WartoscPola(LiczbaPolIndeksu() - 1));
    }
    // The new key list has to be complete by now, because a close makes DoBeforeClose read the
    // current record through it.
    TZbiorUpdate update(*this, true);
    SetIndexFields(fields);
    SetIndexFilter(levelCondition ? WarunekPoziomu() : std::string());
    update.Koniec();
}

// Sets the same key fields again, but drops the index name, the substring mode and the level
// condition.
void TZbior::OdswiezIndeks() {
    std::string fields;
    for (const auto& p : polaIndeksu_) fields += (fields.empty() ? "" : ",") + p;
    UstawKlucz("", fields, false, false);
}

// Trailing blanks never count in a key, and a value for an upper() item is upper-cased to match
// what the index expression yields.
std::string TZbior::NormalizujKlucz(int i, const std::string& value) {
    std::string v = TrimRight(value);
    return KluczDuzymi(i) ? AnsiUpperCase(v) : v;
}

// Fills an upper bound with the highest byte up to the field size, so that in byte order it covers
// longer values: "Kow" in a field of 6 gets three FF bytes and sorts after "Kowal". An unknown
// field leaves the value unpadded.
std::string TZbior::DopelnijKlucz(int i, const std::string& value) {
    TField* f = FindField(PoleKlucza(i));
    const int size = f ? f->Size() : 0;
    std::string v = value;
    if (static_cast<int>(v.size()) < size) v.append(static_cast<std::size_t>(size) - v.size(), '\xFF');
    return v;
}

// The value must already have gone through NormalizujKlucz; only the field's side is normalized
// here.
bool TZbior::PoleRowne(int i, const std::string& value) {
    TField* f = FindField(PoleKlucza(i));
    if (!f) return false;
    return NormalizujKlucz(i, f->AsString()) == value;
}

// Joins index items 0 to n, inclusive, and their values. Items KOD and upper(NAZWA) with "A1" and
// "KOW" give "KOD||upper(NAZWA)" and "A1KOW"; in substring mode the expression is cut to those 5
// characters, so it compares beginnings.
std::pair<std::string, std::string> TZbior::BudujKlucz(const std::vector<std::string>& values, int n) const {
    std::string expr, value;
    for (int i = 0; i <= n && i < LiczbaPolIndeksu(); ++i) {
        if (i > 0) expr += "||";
        expr += PoleIndeksu(i);
        if (i < static_cast<int>(values.size())) value += values[static_cast<std::size_t>(i)];
    }
    if (substring_) expr = "substring(" + expr + ",1," + std::to_string(value.size()) + ")";
    return {expr, value};
}

bool TZbior::FindKey(const std::vector<std::string>& values) {
    const int n = std::min(static_cast<int>(values.size()), LiczbaPolIndeksu());
    if (n == 0) return false;
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(NormalizujKlucz(i, values[static_cast<std::size_t>(i)]));
    auto [expr, value] = BudujKlucz(v, n - 1);
    ZnajdzNumerRekordu(expr, value);
    // With the data set closed there is no record to compare, so only a wholly empty key counts as
    // found.
    if (!Active()) return std::all_of(v.begin(), v.end(), [](const std::string& s) { return s.empty(); });
    if (IsEmpty()) return false;
    // Joined values can be ambiguous, as "AB" with "C" and "A" with "BC" both make "ABC", so each
    // field is compared separately.
    for (int i = 0; i < n; ++i)
        if (!PoleRowne(i, v[static_cast<std::size_t>(i)])) return false;
    return true;
}

// Replaces the index filter with the level condition, if there is one, and both bounds. Each list
// needs at least one value, or its comparison has no expression. For a KOD of size 3, "A" to "B"
// also takes in "BZ", because the upper bound is padded.
void TZbior::SetRange(const std::vector<std::string>& start, const std::vector<std::string>& end) {
    TBezKontrolek bez(*this);
    std::vector<std::string> s, e;
    for (std::size_t i = 0; i < start.size(); ++i) s.push_back(NormalizujKlucz(static_cast<int>(i), start[i]));
    for (std::size_t i = 0; i < end.size(); ++i)
        e.push_back(DopelnijKlucz(static_cast<int>(i), NormalizujKlucz(static_cast<int>(i), end[i])));
    std::string condition;
    const std::string level = WarunekPoziomu();
    if (!level.empty()) condition = "(" + level + ") AND ";
    auto [e1, v1] = BudujKlucz(s, static_cast<int>(s.size()) - 1);
    auto [e2, v2] = BudujKlucz(e, static_cast<int>(e.size()) - 1);
    condition += "(" + e1 + " >= " + CytujSql(v1) + ") AND (" + e2 + " <= " + CytujSql(v2) + ")";
    SetIndexFilter(condition);
    bez.Zwolnij();
}

// The padded upper bound makes this match beginnings: "Kow" also selects "Kowal". The range stays
// set afterwards.
bool TZbior::FiltrujKlucz(const std::vector<std::string>& values) {
    SetRange(values, values);
    return Active() && !IsEmpty();
}

// Returns true when no record has the key, with the cursor back in place and the pending edit or
// insert started again. When the key is taken, the cursor stays on the record found and the
// pending state is not resumed.
bool TZbior::KluczWolny(const std::vector<std::string>& values) {
    DisableControls();
    const TDataSetState pending = State();
    bool found = false;
    try {
        // Cancelled before the bookmark is taken, so the mark names an existing record and not the
        // one being inserted.
        if (pending == TDataSetState::dsEdit || pending == TDataSetState::dsInsert) AnulujWstawienie();
        auto mark = GetBookmark();
        // While this is set, DoResync does not centre the found record.
        szukanie_ = true;
        found = FindKey(values);
        if (!found) {
            GotoBookmark(mark);
            if (pending == TDataSetState::dsEdit) Edit();
            else if (pending == TDataSetState::dsInsert) WstawPo();
        }
    } catch (...) {
        szukanie_ = false;
        EnableControls();
        throw;
    }
    szukanie_ = false;
    EnableControls();
    return !found;
}

void TZbior::WyczyscWarunki(bool reopen) {
    if (reopen) Close();
    // The base class is told not to reopen, because the members below must be cleared before Open.
    TZbiorX::WyczyscWarunki(false);
    Filter.clear();
    Filtered = false;
    nazwaIndeksu_.clear();
    polaIndeksu_.clear();
    wartosci_.clear();
    if (reopen) Open();
}

// ---------------------------------------------------------------- position and updates

void TZbior::DoBeforeClose() {
    // Saves the key of the current record while its fields can still be read; OtworzNaKluczu
    // searches for it after reopening.
    for (int i = 0; i < LiczbaPolIndeksu(); ++i) wartosci_[static_cast<std::size_t>(i)] = WartoscPola(i);
    TZbiorX::DoBeforeClose();
}

void TZbior::DoResync(unsigned mode) {
    if (szukanie_) mode &= ~static_cast<unsigned>(rmCenter);
    TZbiorX::DoResync(mode);
}

void TZbior::OtworzNaKluczu() {
    if (Active()) return;
    Open();
    // Without a key, or with an empty one, the open already stands on the first record.
    const bool key = std::any_of(wartosci_.begin(), wartosci_.end(), [](const std::string& s) { return !s.empty(); });
    if (key) FindKey(wartosci_);
}

void TZbior::BeginUpdate(bool closeData) {
    if (poziomUpdate_ == 0) {
        DisableControls();
        zamknietyUpdate_ = false;
    }
    if (closeData && Active()) {
        zamknietyUpdate_ = true;
        Close();
        // EndUpdate can take the counter below zero, so counting restarts from zero here.
        zamkniecia_ = std::max(zamkniecia_, 0) + 1;
    }
    ++poziomUpdate_;
}

void TZbior::EndUpdate() {
    // The level test keeps an unmatched call from enabling controls that were not disabled here.
    if (poziomUpdate_ > 0 && --poziomUpdate_ == 0) EnableControls();
    if (zamknietyUpdate_ && --zamkniecia_ == 0) OtworzNaKluczu();
}

void TZbior::WstawPo() {
    // Insert places a record before the current one, so stepping forward first puts it after. Past
    // the last record Append does the same.
    Next();
    if (Eof()) {
        wstawionoPrzed_ = false;
        Append();
    } else {
        wstawionoPrzed_ = true;
        Insert();
    }
}

void TZbior::AnulujWstawienie() {
    Cancel();
    // Undoes the step forward made by WstawPo, so the cursor returns to the record it started
    // from. After an append no step back is needed.
    if (wstawionoPrzed_) Prior();
    wstawionoPrzed_ = false;
}

}  // namespace lurax
