// The inputs of norms: modes, the inputs' query, names of norms and resources, groups.
#include "catalogs/zbNorma.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbSprzet.h"
#include "catalogs/zb_x.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

namespace lurax {

namespace {

// Both placeholders are as wide as the fields they stand in for: 59 dots fill NAZWA and 40 fill
// SR_NAZWA, so a name that was not found shows as a dotted line.
const std::string kKropkiNazwy(59, '.');
const std::string kKropkiZasobu(40, '.');

// Modes of the names data set that stand for the hierarchy levels of this data set.
int TrybNazwPoziomu(int mode) {
    // `setZbiorTryb` calls this only for modes from `kKatalogi` up to, but not including,
    // `kNormy`, so the 0 of the default branch is not reached from there.
    switch (mode) {
        case TZbNorm::kKatalogi: return 20017;
        case TZbNorm::kRozdzialy: return 20018;
        case TZbNorm::kTablice: return 20019;
        case TZbNorm::kWariantyTablic: return 20021;
        case TZbNorm::kNormyWariantu: return 20022;
        case TZbNorm::kKolumny: return 20023;
        case TZbNorm::kKolumna: return 20024;
        default: return 0;
    }
}

// The names data set's mode and the length of the stored key that names a record of the
// mode: catalogue, chapter, table, or the whole symbol.
std::pair<int, int> TrybNazwRekordu(int mode) {
    // The length cuts the 13-character stored key: with "ABCDEFGHIJKLM", `kRozdzialy` gives
    // "ABCDEF" and `kTablice` gives "ABCDEFGH". A first value of 0 tells `UzupelnijNazwy` that the
    // mode has no names.
    switch (mode) {
        case TZbNorm::kKatalogi: return {20017, 4};
        case TZbNorm::kRozdzialy: return {20018, 6};
        case TZbNorm::kTablice:
        case TZbNorm::kWariantyTablic: return {20021, 8};
        case TZbNorm::kNormyWariantu:
        case TZbNorm::kKolumny:
        case TZbNorm::kKolumna:
        case TZbNorm::kNormy: return {20023, 13};
        default: return {0, 0};
    }
}

// `substr` throws when the position lies past the end, so a short symbol yields an empty part
// instead. A part that is cut off is returned as far as it goes: `Czesc("ABC", 2, 5)` is "C".
std::string Czesc(std::string_view s, std::size_t pos, std::size_t n) {
    return pos < s.size() ? std::string(s.substr(pos, n)) : std::string();
}

// Restricts a catalogue to the records whose key begins with the value and tells whether
// the first of them has exactly that key. A closed catalogue opens on the range.
bool FiltrujDokladnie(TZbior& z, const std::string& key, const std::string& keyField) {
    // An empty key leaves the catalogue's filter and position as they were and counts as not
    // found.
    if (key.empty()) return false;
    z.FiltrujKlucz({key});
    if (!z.Active()) z.Open();
    if (z.IsEmpty()) return false;
    z.First();
    // The filter matches by prefix, so the key "0202" also admits "020201"; only this comparison
    // makes the match exact. The field is right-trimmed, so callers must pass a key without
    // trailing blanks.
    return TrimRight(z.FieldByName(keyField).AsString()) == key;
}

}  // namespace

TZbNorma::TZbNorma(int pageSize) : TZbNorm(pageSize) {
    UstawSciezke("KNR\\NORMA");
    UstawKlucz("XSYMB", "SYMBOL");  // the path's refresh left the index unnamed
    // The base constructor cannot reach this class's `DefiniujPola`, so the fields are added here
    // as well.
    DodajPolaNormy();
    nazwy_ = std::make_unique<TZbNazNorm>(this);
}

TZbNorma::~TZbNorma() {
    try {
        // Closing happens here, while the names and catalogue data sets still exist. An exception
        // leaving a destructor would end the program, so it is swallowed.
        Close();
    } catch (...) {}
}

void TZbNorma::DefiniujPola() {
    TZbNorm::DefiniujPola();
    DodajPolaNormy();
}

void TZbNorma::DodajPolaNormy() {
    DodajPoleStr("WS", 1);
    DodajPoleStr("IND_SR", 14);
    DodajPoleStr("KOD_SWW", 3);
    DodajPoleFloat("IL_SR", 8, 3);
    DodajPoleStr("WYR", 1);
    // The names are not columns of the table: the inputs' query joins them, the table's own
    // pages get them from the names and catalogue data sets.
    DodajPoleStr("SR_NAZWA", 40).FieldKind = TFieldKind::fkCalculated;
    DodajPoleStr("NAZWA", 59).FieldKind = TFieldKind::fkCalculated;
    DodajPoleMemo("NAZWADL").FieldKind = TFieldKind::fkCalculated;
    DodajPoleStr("SJM", 3).FieldKind = TFieldKind::fkCalculated;
}

void TZbNorma::WyczyscWarunki(bool reopen) {
    // The inputs' query brought fields of its own; the table's pages need the defined ones.
    TField* f = FindField("SR_NAZWA");
    // SR_NAZWA tells which field set is in place: the table defines it as calculated, while the
    // inputs' query delivers it as a data column. The query has to go before the base class clears
    // the conditions and possibly reopens.
    if (!f || !f->Calculated()) UstawSQL("");
    TZbNorm::WyczyscWarunki(reopen);
}

void TZbNorma::UkryjPola() {
    for (int n = 2; n <= 10 && n <= FieldCount(); ++n) Pole(n).Visible = false;
}

// ---------------------------------------------------------------- modes

std::string TZbNorma::PolaSelect() const {
    // The column names and the SR_NAZWA alias must equal the names of the defined fields, because
    // the rest of the class finds them by name. The list ends without a comma, so an override that
    // appends columns has to start with one.
    return std::string("NORMA.SYMBOL, NORMA.WS, NORMA.IND_SR, NORMA.KOD_SWW, NORMA.IL_SR, NORMA.WYR,") + " CASE " +
           "  WHEN NORMA.WS='F' " + "   THEN (SELECT SPRZET.NAZWA FROM SPRZET WHERE SPRZET.INDE=NORMA.IND_SR)" +
           "  WHEN NORMA.WS='B' OR NORMA.WS='D' OR NORMA.WS='E' " +
           "   THEN (SELECT MATER.NAZWA FROM MATER WHERE MATER.INDE=NORMA.IND_SR)" + "  ELSE 'BRAK' " +
           " END AS SR_NAZWA," + " NAZNORM2.NAZWA," + " NAZNORM2.NAZWADL," + " NAZNORM2.SJM";
}

std::string TZbNorma::SelectNormy(const std::string& key) const {
    // The left join keeps the inputs of a norm that has no entry in NAZNORM2. The key is compared
    // for equality, so it must be the whole stored symbol, not a prefix.
    return "SELECT " + PolaSelect() + " FROM NORMA LEFT JOIN NAZNORM2 ON NORMA.SYMBOL=NAZNORM2.SYMBOL" +
           " WHERE NORMA.SYMBOL=" + CytujSql(key) + " ORDER BY NORMA.WS,NORMA.IND_SR ";
}

void TZbNorma::setZbiorTryb(int mode) {
    TZbNorm::setZbiorTryb(mode);
    // Resetting the mode and key makes the next record look its name up afresh; the resource names
    // are kept only for the life of one mode setting.
    trybNazw_ = 0;
    ostatniKluczNazwy_.clear();
    nazwyZasobow_.clear();
    // Below the norm level no inputs are queried: the names data set is put into the matching mode
    // and the level list is built from it.
    if (mode >= kKatalogi && mode < kNormy) {
        nazwy_->SetZrodlo(Zrodlo());
        nazwy_->ZmienTryb(TrybNazwPoziomu(mode), "");
        UstawPoziom(*nazwy_, ZbiorTrybParam());
        trybNazw_ = 0;  // the level list moved the names data set
        return;
    }
    if (mode < kNormy) return;
    // The parameter is a display symbol; it becomes a level pattern and then the stored key that
    // the query compares.
    const std::string key = KluczPoziomu(WzorPoziomu(mode, ZbiorTrybParam()));
    // A filter left from earlier browsing would otherwise stay in force on the rows of the query.
    Filter.clear();
    Filtered = false;
    UstawSQL(SelectNormy(key));
    Open();
}

// ---------------------------------------------------------------- names of each record

std::string TZbNorma::WartoscWBuforze(TRecordBuffer& buffer, const std::string& name) const {
    // The value is read from the given buffer, not through the field, because `GetRecord` fills
    // buffers that need not be the current record. Calculated fields lie in `Calc` by field index,
    // the others in `Wartosci` by column number; an unknown field, a missing slot and NULL all
    // read as empty.
    TField* f = FindField(name);
    if (!f) return {};
    if (f->CalcOrLookup()) {
        const auto i = static_cast<std::size_t>(f->Index());
        return i < buffer.Calc.size() ? FieldValueText(buffer.Calc[i]) : std::string();
    }
    const auto& w = static_cast<TRekord&>(buffer).Wartosci;
    const auto col = static_cast<std::size_t>(NumerKolumny(*f));
    return col < w.size() && w[col] != kNull ? w[col] : std::string();
}

void TZbNorma::UstawWBuforze(TRecordBuffer& buffer, const std::string& name, const std::string& text) const {
    TField* f = FindField(name);
    if (!f) return;
    if (f->CalcOrLookup()) {
        const auto i = static_cast<std::size_t>(f->Index());
        // `Calc` may still be shorter than the field list, so it is grown to cover every field at
        // once. `Wartosci` is not grown below: a column outside it is skipped.
        if (buffer.Calc.size() <= i) buffer.Calc.resize(static_cast<std::size_t>(FieldCount()));
        buffer.Calc[i] = text;
        return;
    }
    if (!PoleWybrane(*f)) return;
    auto& w = static_cast<TRekord&>(buffer).Wartosci;
    const auto col = static_cast<std::size_t>(NumerKolumny(*f));
    if (col < w.size()) w[col] = text;
}

TGetResult TZbNorma::GetRecord(TRecordBuffer& buffer, TGetMode mode) {
    const TGetResult r = TZbNorm::GetRecord(buffer, mode);
    // Names are added only to a record that was really read; at either end of the data or on an
    // error the buffer is left alone.
    if (r == TGetResult::grOK) UzupelnijNazwy(buffer);
    return r;
}

void TZbNorma::UzupelnijNazwy(TRecordBuffer& buffer) {
    const auto [trybNazw, dlugosc] = TrybNazwRekordu(ZbiorTryb());
    if (trybNazw == 0) return;
    const std::string symbol = WartoscWBuforze(buffer, "SYMBOL");
    const std::string key = TrimRight(Czesc(symbol, 0, static_cast<std::size_t>(dlugosc)));
    nazwy_->SetZrodlo(Zrodlo());
    nazwy_->UseBuffer = UseBuffer;
    // All inputs of one norm share its symbol, so the name is looked up for the first row and
    // reused for the rest. A failed lookup is remembered too, through `nazwaZnaleziona_`. Code
    // that moves `nazwy_` elsewhere must reset `trybNazw_`, or a stale position would be trusted.
    if (trybNazw != trybNazw_ || key != ostatniKluczNazwy_) {
        if (trybNazw != trybNazw_) {
            nazwy_->ZmienTryb(trybNazw, "");
            trybNazw_ = trybNazw;
        }
        // The names data set has one key field: the parts go in as the stored key they make.
        nazwaZnaleziona_ = FiltrujDokladnie(*nazwy_, key, "SYMBOL");
        if (nazwaZnaleziona_) {
            nazwa_ = NaKodWewn(nazwy_->FieldByName("NAZWA").AsString());
            nazwaDl_ = NaKodWewn(nazwy_->FieldByName("NAZWADL").AsString());
            sjm_ = nazwy_->FieldByName("SJM").AsString();
        }
        ostatniKluczNazwy_ = key;
    }
    UstawWBuforze(buffer, "NAZWA", nazwaZnaleziona_ ? nazwa_ : kKropkiNazwy);
    UstawWBuforze(buffer, "NAZWADL", nazwaZnaleziona_ ? nazwaDl_ : std::string());
    UstawWBuforze(buffer, "SJM", nazwaZnaleziona_ ? sjm_ : std::string());
    // Only norm-level rows carry an input. Of those, B, E and F get their name from the
    // catalogues, while the other kinds keep what the query returned.
    if (ZbiorTryb() != kNormy) return;
    const std::string ws = WartoscWBuforze(buffer, "WS");
    if (ws == "B" || ws == "E" || ws == "F")
        UstawWBuforze(buffer, "SR_NAZWA", NazwaZasobu(ws, TrimRight(WartoscWBuforze(buffer, "IND_SR"))));
}

std::string TZbNorma::NazwaZasobu(const std::string& ws, const std::string& index) {
    // The kind is part of the key because the same index may occur in both catalogues: "B" and "F"
    // with index "123" are separate entries.
    const std::string key = ws + index;
    if (auto it = nazwyZasobow_.find(key); it != nazwyZasobow_.end()) return it->second;
    // The catalogues are created on the first lookup and always as a pair, so testing one pointer
    // is enough.
    if (!mater_) {
        mater_ = std::make_unique<TZbMater>();
        sprzet_ = std::make_unique<TZbSprzet>();
        for (TZbKatalogCen* z :
             {static_cast<TZbKatalogCen*>(mater_.get()), static_cast<TZbKatalogCen*>(sprzet_.get())}) {
            z->SetZrodlo(Zrodlo());
            z->UseBuffer = UseBuffer;
        }
        // Searched by the whole index: the group modes would cut the key to a group's code.
        mater_->UstawIndeks(TZbMater::kIndeks);
        sprzet_->UstawIndeks(TZbSprzet::kIndeks);
    }
    std::string name = kKropkiZasobu;
    if (ws == "F") {
        if (FiltrujDokladnie(*sprzet_, index, "INDE")) name = sprzet_->FieldByName("NAZWA").AsString();
    } else if (FiltrujDokladnie(*mater_, index, "INDE")) {
        name = mater_->FieldByName("NAZWA").AsString();
        // A material without a first name is shown under its second one; the dots remain only when
        // the index itself was not found.
        if (name.empty()) name = mater_->FieldByName("NAZWA2").AsString();
    }
    // Misses are stored as well, so an unknown index is searched once per mode setting.
    nazwyZasobow_[key] = name;
    return name;
}

// ---------------------------------------------------------------- the current input

std::string TZbNorma::RodzajSrodka() const {
    return std::string(1, RodzajSrodkaWS(Active() ? FieldByName("WS").AsString() : std::string()));
}

void TZbNorma::UstawRodzajSrodka(const std::string& kind) {
    // WS changes only for a one-character kind that `LiteraWS` recognises; an empty, longer or
    // unknown kind leaves the record as it is.
    if (const char* ws = LiteraWS(kind.empty() ? ' ' : kind[0]); ws && kind.size() == 1)
        FieldByName("WS").SetAsString(ws);
}

bool TZbNorma::JestPomocniczy() const { return Active() && FieldByName("WS").AsString() == "D"; }

std::string TZbNorma::NazwaSrodka() const {
    const std::string ws = Active() ? FieldByName("WS").AsString() : std::string();
    if (ws.empty()) return {};
    if (ws == "A") return "Robotnik budowlany";
    if (ws == "B" || ws == "E" || ws == "F") return FieldByName("SR_NAZWA").AsString();
    // The fixed text takes precedence over the SR_NAZWA that the query finds for kind D.
    if (ws == "D") return "Materiały pomocnicze"_cp;
    return "???";
}

std::string TZbNorma::NazwaNormy() const {
    if (!Active()) return kKropkiNazwy;
    const std::string dl = FieldByName("NAZWADL").AsString();
    return dl.empty() ? FieldByName("NAZWA").AsString() : dl;
}

// ---------------------------------------------------------------- finding and moving

bool TZbNorma::SzukajSymbolu(const std::string& symbol, std::string& found) {
    auto order = [](const std::string& display) {
        const std::string u = SymbNormyBezKresek(display);
        // The character at position 10 moves ahead of the two at 8 and 9, so "ABCDEFGHIJKLM"
        // becomes "ABCDEFGHKIJLM". Dots turn into zeros. Both the wanted and the found symbol pass
        // through this, which makes them comparable as prefixes.
        return ZamienZnak(TrimRight(Czesc(u, 0, 8) + Czesc(u, 10, 1) + Czesc(u, 8, 2) + Czesc(u, 11, 2)), '.', '0');
    };
    const std::string key = order(symbol);
    nazwy_->SetZrodlo(Zrodlo());
    nazwy_->WyczyscWarunki(true);
    nazwy_->ZmienTryb(20008, key);
    // The search has moved the names data set, so the remembered mode and key no longer describe
    // its position.
    trybNazw_ = 0;
    ostatniKluczNazwy_.clear();
    nazwy_->FindKey({key});
    found = nazwy_->SymbolPelny();
    // The result of `FindKey` is not used; the record it stopped at counts as found when its
    // reordered symbol begins with the key. `found` is set even when the answer is false.
    return order(found).starts_with(key);
}

void TZbNorma::PodajOpis(TZbiorIdx::TWpis& entry) {
    // The description comes from the current record of `nazwy_`, so that data set must stand on
    // the entry's record when this is called.
    entry.Nazwa = NaKodWewn(nazwy_->FieldByName("NAZWA").AsString());
    if (RodzajListy() > 1) entry.Jm = NazwaJednostki(nazwy_->FieldByName("SJM").AsString());
}

bool TZbNorma::PokazNorme(const std::string& symbol) {
    ZmienTryb(kNormy, symbol);
    // A symbol written without the blank of its plus position is the same norm.
    return Active() && !IsEmpty() && TrimRight(SymbolPelny()) == TrimRight(symbol);
}

void TZbNorma::Przejdz(const std::string& symbol, bool forward) {
    const int mode = ZbiorTryb();
    auto param = [](const TZbNorm& z, int parts) {
        std::string p = z.CzescSymbolu(1);
        if (parts >= 2) p += "-" + z.CzescSymbolu(2);
        if (parts >= 3) p += "-" + z.CzescSymbolu(3);
        return p;
    };
    std::string nowy;
    bool moved = false;
    // The guard clears the flag on every way out, including the early return for unsupported modes
    // and an exception.
    struct TFlaga {
        bool& f;
        explicit TFlaga(bool& flag) : f(flag) { f = true; }
        ~TFlaga() { f = false; }
    } flaga(wPrzejsciu_);
    if (mode == kNormy) {
        moved = forward ? NastepnaNorma() : PoprzedniaNorma();
        if (moved) nowy = param(*this, 3) + "-" + CzescSymbolu(5) + "-00";
    } else {
        int parts = 0;
        switch (mode) {
            // A list moves to the neighbour of the group it shows: chapters go to another
            // catalogue, tables to another chapter, variants' norms to another table.
            case kKatalogi:
            case kNormyWariantu: parts = 3; break;
            case kRozdzialy: parts = 1; break;
            case kTablice:
            case kWariantyTablic: parts = 2; break;
            default: return;
        }
        // A separate names data set does the search, so the position of `nazwy_` and the names
        // remembered from it stay valid.
        TZbNazNorm names(nullptr);
        names.SetZrodlo(Zrodlo());
        names.UseBuffer = UseBuffer;
        names.ZnajdzNorme(symbol, false);
        if (parts == 3) moved = forward ? names.NastepnaTablica() : names.PoprzedniaTablica();
        else if (parts == 1) moved = forward ? names.NastepnyKatalog() : names.PoprzedniKatalog();
        else moved = forward ? names.NastepnyRozdzial() : names.PoprzedniRozdzial();
        if (moved) nowy = param(names, parts) + (parts == 3 ? "-  -0" : "");
        names.Close();
    }
    // Setting the mode again with the new symbol rebuilds the list or query. Without a neighbour,
    // a level list simply stays as it is.
    if (moved) ZmienTryb(mode, nowy);
    // The search of the next norm used the table: back to the inputs of the same norm.
    else if (mode == kNormy) ZmienTryb(mode, ZbiorTrybParam());
}

}  // namespace lurax
