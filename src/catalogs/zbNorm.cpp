// Norm data sets: symbol forms, searches, group steps and level lists.
#include "catalogs/zbNorm.h"

#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <set>

namespace lurax {

namespace {

// The parts of the key form: start (1-based) and width.
constexpr int kStart[] = {1, 5, 7, 9, 10, 12, 13};
// The widths add up to 13, the length of SYMBOL. The key 020201071035+ splits into 0202, 01, 07,
// 1, 03, 5 and "+".
constexpr int kWidth[] = {4, 2, 2, 1, 2, 1, 1};
// In the key WAR1 comes before KOL, while the display form puts KOL before both variants: the same
// norm reads 0202-01-07-03-15+.
enum { KAT = 1, ROZ, TAB, WAR1, KOL, WAR2, PLUS };

std::string Key(std::string_view display) { return SymbNormyNaKlucz(SymbNormyBezKresek(display)); }

}  // namespace

// The qualified call runs this class's version; an override in a derived class cannot be reached
// during construction.
TZbNorm::TZbNorm(int pageSize) : TZbior(pageSize) { TZbNorm::DefiniujPola(); }

void TZbNorm::DefiniujPola() {
    DodajPoleStr("SYMBOL", 13);
    UstawKlucz("XSYMB", "SYMBOL");
}

std::string TZbNorm::WarunekPoziomu() {
    switch (ZbiorTryb()) {
        case kKatalogi: return "TYP_REKORDU IN ('K')";
        case kRozdzialy: return "TYP_REKORDU IN ('R')";
        case kWariantyTablic: return "TYP_REKORDU IN ('T','W')";
        case kKolumny: return "TYP_REKORDU IN ('L')";
        // An empty condition means the record type is not restricted in this mode.
        default: return {};
    }
}

// ---------------------------------------------------------------- symbol forms

std::string TZbNorm::Symbol() const {
    TField* f = FindField("SYMBOL");
    // A closed set gives an empty symbol, and the parts cut from it are empty too.
    return f && Active() ? f->AsString() : std::string();
}

std::string TZbNorm::CzescSymbolu(int n) const {
    if (n < KAT || n > PLUS) return {};
    return Wycinek(Symbol(), kStart[n - 1], kWidth[n - 1]);
}

std::string TZbNorm::SymbolPelny() const {
    // Padding keeps the parts at fixed places when the stored symbol is short or trimmed, so the
    // result has 17 characters even for a bare catalogue.
    auto p = [&](int n) { return PadRight(CzescSymbolu(n), kWidth[n - 1]); };
    return p(KAT) + "-" + p(ROZ) + "-" + p(TAB) + "-" + p(KOL) + "-" + p(WAR1) + p(WAR2) + p(PLUS);
}

std::string TZbNorm::SymbolBezKresek() const { return SymbNormyBezKresek(SymbolPelny()); }

std::string TZbNorm::SymbolKlucza() const {
    std::string s;
    for (int n = KAT; n <= PLUS; ++n) s += PadRight(CzescSymbolu(n), kWidth[n - 1]);
    return s;
}

bool TZbNorm::MaWarianty() const {
    return !TrimRight(CzescSymbolu(WAR1)).empty() && !TrimRight(CzescSymbolu(WAR2)).empty();
}

void TZbNorm::UstawCzescSymbolu(int n, const std::string& value) {
    TField& f = FieldByName("SYMBOL");
    if (n < KAT || n > PLUS) {
        // A part number outside 1..7 empties the whole symbol.
        f.SetAsString("");
        return;
    }
    const std::string s = f.AsString();
    const int start = kStart[n - 1];
    // The value is neither padded nor cut, so it must have exactly the part's width and the parts
    // before it must be filled; otherwise the later parts shift.
    f.SetAsString(Wycinek(s, 1, start - 1) + value +
                  (static_cast<int>(s.size()) >= start + kWidth[n - 1]
                       ? s.substr(static_cast<std::size_t>(start - 1 + kWidth[n - 1]))
                       : std::string()));
}

void TZbNorm::UstawSymbol(const std::string& display) {
    std::string s = ZamienZnak(display, '.', ' ');
    // The "+" belongs at position 17. In 0202-01-07-03+ it stands at index 13, so three blanks are
    // inserted before it.
    auto plus = s.find('+');
    if (plus != std::string::npos && plus < 16) s.insert(plus, 16 - plus, ' ');
    // The service's tables keep the whole key in one column.
    if (!FindField("KAT")) {
        FieldByName("SYMBOL").SetAsString(TrimRight(Key(s)));
        return;
    }
    // The positions are those of the 17-character form, with dashes at 5, 8, 11 and 14.
    const std::pair<const char*, std::string> parts[] = {{"KAT", Wycinek(s, 1, 4)},   {"ROZ", Wycinek(s, 6, 2)},
                                                         {"TAB", Wycinek(s, 9, 2)},   {"KOL", Wycinek(s, 12, 2)},
                                                         {"WAR1", Wycinek(s, 15, 1)}, {"WAR2", Wycinek(s, 16, 1)},
                                                         {"PLUS", Wycinek(s, 17, 1)}};
    for (const auto& [name, value] : parts)
        if (TField* f = FindField(name)) f->SetAsString(TrimRight(value));
}

// ---------------------------------------------------------------- finding

bool TZbNorm::ZnajdzNorme(const std::string& symbol, bool withPlus) {
    // Conditions are dropped first so that the whole table is searched; SzukajNormy on its own
    // keeps those in force.
    WyczyscWarunki(true);
    UstawKlucz("XSYMB", "SYMBOL");
    return SzukajNormy(symbol, withPlus);
}

bool TZbNorm::SzukajNormy(const std::string& symbol, bool withPlus) {
    const std::string key = Key(symbol);
    bool found = FindKey({key});
    // The plain symbol wins; the one with "+" is tried only when it is missing.
    if (!found && withPlus) found = FindKey({key + "+"});
    return found;
}

bool TZbNorm::FiltrujSymbol(const std::string& symbol) {
    if (NazwaIndeksu() != "XSYMB") UstawKlucz("XSYMB", "SYMBOL");
    const bool any = FiltrujKlucz({Key(symbol)});
    if (any) First();
    return any;
}

int TZbNorm::SzukajWariantow(std::string& symbol) {
    const auto blank = symbol.find(' ');
    // At least 16 characters are needed, unknown places written as dots. The first blank may stand
    // only at the very start or in the place of the "+".
    if (symbol.size() <= 15 || (blank != std::string::npos && blank != 0 && blank != 16))
        throw EZbiory("TZbiorNormowy.SzukajWariantow\rPodano niepełny symbol: \""_cp + symbol + "\"");
    // A dot becomes "_", which matches one character in LIKE, and the closing "%" lets a "+"
    // follow: 0202-01-07-..-.. searches for 02020107____%.
    const std::string pattern = ZamienZnak(Key(symbol), '.', '_') + "%";
    int count = 0;
    std::string first;
    {
        // A separate data set on the same source, so the cursor and conditions of this one stay as
        // they are.
        TZbNorm query;
        query.SetZrodlo(Zrodlo());
        query.UseBuffer = UseBuffer;
        query.UstawSQL(" SELECT DISTINCT SYMBOL FROM NORMA WHERE SYMBOL LIKE " + CytujSql(pattern));
        query.Open();
        for (; !query.Eof(); query.Next()) {  // the open stands on the first row
            if (count++ == 0) first = query.SymbolPelny();
        }
        query.Close();  // closed first, so that clearing sends nothing
        query.WyczyscWarunki(false);
    }
    // The argument is replaced either way: by the first symbol found, or with zeros for the dots,
    // so 0202-01-07-..-.. becomes 0202-01-07-00-00.
    symbol = count > 0 ? first : ZamienZnak(symbol, '.', '0');
    return count;
}

bool TZbNorm::SzukajSymbolu(const std::string& symbol, std::string& found) {
    const std::string u = SymbNormyBezKresek(symbol);
    // Reorders the dashless display form into key order by moving WAR1 from place 11 to before the
    // column.
    std::string s = TrimRight(Wycinek(u, 1, 8) + Wycinek(u, 11, 1) + Wycinek(u, 9, 2) + Wycinek(u, 12, 2));
    // A blank first variant is searched as zero: "02020107 03" becomes 02020107003.
    if (s.size() == 11 && s[8] == ' ') s[8] = '0';
    UstawKlucz("XNOR", "KAT,ROZ,TAB,WAR1,KOL,WAR2,PLUS");
    // The answer of FindKey is not used. The row the cursor then stands on is reported, and the
    // prefix test decides, so a shortened symbol can match too.
    FindKey({Wycinek(s, 1, 4), Wycinek(s, 5, 2), Wycinek(s, 7, 2), Wycinek(s, 9, 1), Wycinek(s, 10, 2),
             Wycinek(s, 12, 1), Wycinek(s, 13, 1)});
    found = SymbolPelny();
    return TrimRight(Key(found)).starts_with(s);
}

// ---------------------------------------------------------------- groups

std::string TZbNorm::KluczGrupy(int mode) const {
    auto c = [&](int n) { return CzescSymbolu(n); };
    // The groups are in dashless display order, which SymbNormyZKreskami expects in
    // PrzejdzDoGrupy.
    switch (mode) {
        case kKatalogi: return c(KAT);
        case kRozdzialy: return c(KAT) + c(ROZ);
        case kTablice: return c(KAT) + c(ROZ) + c(TAB);
        // Two blanks hold the place of the column, so that WAR1 stays at position 11.
        case kWariantyTablic: return c(KAT) + c(ROZ) + c(TAB) + "  " + c(WAR1);
        case kNormyWariantu: return c(KAT) + c(ROZ) + c(TAB) + c(KOL) + c(WAR1);
        case kNormy: return SymbolBezKresek();
        default: return {};
    }
}

bool TZbNorm::PrzejdzDoGrupy(int mode, bool forward) {
    TZbiorUpdate update(*this, false);
    std::string k = KluczGrupy(mode);
    const std::string saved = k;
    // Going forward, the last character of the group is raised so the search aims past it: table
    // 02020107 is sought as 02020108. A final "9" becomes ":", the next character in ASCII.
    if (forward) {
        int pos = 0;
        switch (mode) {
            case kKatalogi: pos = 4; break;
            case kRozdzialy: pos = 6; break;
            case kTablice: pos = 8; break;
            case kWariantyTablic: pos = 11; break;
            case kNormyWariantu: pos = 10; break;
            case kNormy:
                pos = 12;
                // Without the "+" place the norm ends at WAR2, the character to be raised.
                k = Wycinek(k, 1, 12);
                break;
            default: break;
        }
        // The length test leaves a key shorter than the position, such as that of an empty symbol,
        // unchanged.
        if (pos > 0 && pos <= static_cast<int>(k.size())) k[static_cast<std::size_t>(pos - 1)]++;
    }
    ZnajdzNorme(SymbNormyZKreskami(k), false);
    k = KluczGrupy(mode);
    if (forward) {
        // The search may still land inside the old group, so the cursor steps on until the key
        // changes or the set ends.
        while (!Eof() && k == saved) {
            Next();
            k = KluczGrupy(mode);
        }
    } else {
        // Going back, the search aims at the current group itself, so at least one step is needed
        // before comparing.
        do {
            Prior();
            k = KluczGrupy(mode);
        } while (!Bof() && k == saved);
    }
    update.Koniec();
    // False when no other group lies in that direction.
    return k != saved;
}

// ---------------------------------------------------------------- level lists

std::string TZbNorm::WzorPoziomu(int mode, const std::string& symbol) {
    // The length of the pattern without dashes tells UstawPoziom which kind of list to build, so
    // the blanks and dots here are part of the contract.
    switch (mode) {
        case kKatalogi: return {};
        case kRozdzialy: return Wycinek(symbol, 1, 4);
        case kTablice: return Wycinek(symbol, 1, 7);
        case kWariantyTablic: return Wycinek(symbol, 1, 7) + "-.";
        case kNormyWariantu: return Wycinek(symbol, 1, 10) + "-  -" + Wycinek(symbol, 15, 1);
        case kKolumny: return Wycinek(symbol, 1, 10) + "-  -..";
        case kKolumna: return Wycinek(symbol, 1, 14);
        default: return symbol;
    }
}

std::string TZbNorm::KluczPoziomu(const std::string& pattern) {
    const std::string u = SymbNormyBezKresek(pattern);
    // Blanks and dots are dropped to leave a plain key prefix: "0202-01-07-  -1" gives 020201071.
    std::string p = UsunZnak(UsunSpacje(SymbNormyNaKlucz(u)), '.');
    // A leading blank belongs to the catalogue symbol and is put back after the blanks are
    // removed.
    if (!u.empty() && u[0] == ' ') p = " " + p;
    return p;
}

std::string TZbNorm::KluczWpisu(int kind) const {
    // Runs on the names data set and builds the key from its current record, in dashless display
    // order.
    auto c = [&](int n) { return CzescSymbolu(n); };
    switch (kind) {
        case 0: return c(KAT);
        case 1: return c(KAT) + c(ROZ);
        case 2: return c(KAT) + c(ROZ) + c(TAB) + "  " + c(WAR1);
        case 3: return c(KAT) + c(ROZ) + c(TAB);
        // A norm's entry keeps the "+" of an own norm, as the entries read on from the data set do.
        case 4:
        case 6: return c(KAT) + c(ROZ) + c(TAB) + c(KOL) + c(WAR1) + c(WAR2) + TrimRight(c(PLUS));
        case 5: return c(KAT) + c(ROZ) + c(TAB) + c(KOL);
        default: return {};
    }
}

void TZbNorm::UstawPoziom(TZbNorm& names, const std::string& symbol) {
    const int mode = ZbiorTryb();
    const std::string pattern = WzorPoziomu(mode, symbol);
    if (!listy_) listy_ = std::make_unique<TZbiorIdx>();
    const std::string listKey = TrimRight(SymbNormyBezKresek(pattern));
    // For example 0202 lists chapters, 020201 tables with their variants, and "02020107  1" the
    // norms of one variant. A length outside these cases comes from an incomplete symbol and is
    // refused.
    switch (listKey.size()) {
        case 0: rodzaj_ = 0; break;
        case 4: rodzaj_ = 1; break;
        case 6: rodzaj_ = 2; break;
        case 7: rodzaj_ = 3; break;
        case 11: rodzaj_ = 4; break;
        case 12: rodzaj_ = 5; break;
        case 10: rodzaj_ = 6; break;
        default: throw EZbiory(NazwaKlasy() + ".setZbiorTryb - nieprawidłowy parametr ("_cp + pattern + ")");
    }
    std::string p = KluczPoziomu(pattern);
    // The column level filters one column of a table: the key of the table with the column.
    if (mode == kKolumna) p = Wycinek(p, 1, 8);
    // Cleared before the new filter is set, since the clearing would otherwise take it away.
    names.WyczyscWarunki(true);
    const std::string t = names.ZbiorTabela() + ".SYMBOL ";
    const std::string c = Wycinek(listKey, 9, 2);
    switch (mode) {
        case kRozdzialy:
        case kWariantyTablic:
        // For chapters of 0202 the range runs from 020200 to 020299.
        case kKolumny: names.Filter = t + " BETWEEN " + CytujSql(p + "00") + " AND " + CytujSql(p + "99"); break;
        // Three digits cover the table and its first variant: 020201000 to 020201999.
        case kTablice: names.Filter = t + " BETWEEN " + CytujSql(p + "000") + " AND " + CytujSql(p + "999"); break;
        case kNormyWariantu:
            names.Filter =
                names.ZbiorTabela() + ".SYMBOL BETWEEN " + CytujSql(p + "000") + " AND " + CytujSql(p + "999");
            break;
        case kKolumna:
            // Column 03 of table 02020107 gives 020201070030 to 020201079039. First variants
            // between the ends bring in other columns too, hence the separate test on KOL.
            names.Filter = t + " BETWEEN " + CytujSql(p + "0" + c + "0") + " AND " + CytujSql(p + "9" + c + "9") +
                           " AND " + names.ZbiorTabela() + ".KOL=" + CytujSql(c);
            break;
        default: break;
    }
    if (mode > kKatalogi) names.Filtered = true;
    names.ZmienTryb(mode, p);

    kluczListy_ = listKey;
    // A list read before is used again as stored; KasujIndeks must drop it when its contents
    // change.
    if (TZbiorIdx::TWpis* first = listy_->Pierwszy(listKey)) {
        biezacy_ = first;
    } else {
        if (!names.IsEmpty()) {
            // The columns of a table come once each: the records of its table variants (and
            // of a column's variants) share the column's key, the variants are a level below.
            std::set<std::string> klucze;
            for (names.First(); !names.Eof(); names.Next()) {
                std::string klucz = names.KluczWpisu(rodzaj_);
                if (!klucze.insert(klucz).second) continue;
                TZbiorIdx::TWpis* e = listy_->Dodaj(listKey);
                e->Klucz = std::move(klucz);
                // Called inside the walk, because the description is read from the record where
                // names stands now.
                PodajOpis(*e);
            }
        }
        biezacy_ = listy_->Pierwszy(listKey);
    }
    // Resets the walk so that NastepnaGrupa starts again from the first entry.
    ostatni_.clear();
    wyczerpane_ = false;
}

void TZbNorm::Wydaj(const TZbiorIdx::TWpis& entry, std::string& symbol, std::string& name, std::string& unit) const {
    std::string s = SymbNormyZKreskami(entry.Klucz);
    // Dots mark the parts the group leaves open: variant table "02020107  1" is shown as
    // 0202-01-07-..-1.
    if (rodzaj_ == 2) s = Wycinek(s, 1, 10) + "-..-" + Wycinek(s, 15, 1) + ".";
    else if (rodzaj_ == 3) s = Wycinek(s, 1, 10) + "-..-..";
    else if (rodzaj_ == 5) s = Wycinek(s, 1, 13) + "-..";
    symbol = s;
    name = entry.Nazwa;
    unit = entry.Jm;
}

// Below the inputs level the data set is not queried again, so it may still stand on a norm of
// another catalogue, chapter or table: its group joins the list only under the list's own
// catalogue, chapter and table ("." in the list's key stands for any character).
bool TZbNorm::NalezyDoListy(const std::string& klucz) const {
    // An empty list key, that of the catalogue list, compares nothing and accepts any group.
    const std::size_t n = std::min<std::size_t>(8, kluczListy_.size());
    if (klucz.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (kluczListy_[i] != '.' && kluczListy_[i] != klucz[i]) return false;
    return true;
}

bool TZbNorm::NastepnaGrupa(std::string& symbol, std::string& name, std::string& unit) {
    symbol.clear();
    name.clear();
    unit.clear();
    if (wyczerpane_) return false;
    // First the stored entries are handed out. The last one leaves its key in ostatni_, which
    // turns the following calls to the data set.
    if (biezacy_ && ostatni_.empty()) {
        TZbiorIdx::TWpis* e = biezacy_;
        if (!e->Nastepny) ostatni_ = e->Klucz;
        biezacy_ = e->Nastepny;
        Wydaj(*e, symbol, name, unit);
        return true;
    }
    if (listy_ && ListaCzytanaDalej() && Active() && !IsEmpty()) {
        std::string k;
        switch (rodzaj_) {
            case 0: k = CzescSymbolu(KAT); break;
            case 1: k = KluczGrupy(kRozdzialy); break;
            case 2: k = KluczGrupy(kWariantyTablic); break;
            case 3: k = KluczGrupy(kTablice); break;
            case 5: k = KluczGrupy(kNormyWariantu); break;
            default: k = SymbolBezKresek(); break;
        }
        // The cursor is not moved here. A group not above the last one handed out ends the list,
        // so calling again from the same record does not repeat it.
        if (k > ostatni_ && NalezyDoListy(k)) {
            const std::string previous = ostatni_;
            ostatni_ = k;
            // The column key also carries WAR1, so its first ten characters are compared: another
            // variant of the same column is no new entry and ends the list.
            if (!(rodzaj_ == 5 && Wycinek(k, 1, 10) == Wycinek(previous, 1, 10))) {
                // The group is stored as well, so a later use of this list finds it among the
                // entries.
                TZbiorIdx::TWpis* e = listy_->Dodaj(kluczListy_);
                e->Klucz = k;
                PodajOpis(*e);
                Wydaj(*e, symbol, name, unit);
                return true;
            }
        }
    }
    ostatni_.clear();
    biezacy_ = nullptr;
    // Further calls return false until UstawPoziom starts a new walk.
    wyczerpane_ = true;
    return false;
}

void TZbNorm::KasujIndeks(const std::string& symbol, bool deep) {
    if (!listy_) return;
    if (symbol.empty()) {
        listy_->Wyczysc();
        biezacy_ = nullptr;
        return;
    }
    const std::string s = TrimRight(SymbNormyBezKresek(symbol));
    const auto l = s.size();
    auto drop = [&](const std::string& key) {
        // The current entry lives in the list being dropped, so the pointer is cleared before it
        // can dangle.
        if (biezacy_ && key == kluczListy_) biezacy_ = nullptr;
        listy_->Usun(key);
    };
    // A change at one level drops the list that shows it, and with deep the lists above it too:
    // 0202-01 drops the chapters of 0202, and with deep also the catalogue list.
    if (l == 4 || (l > 4 && deep)) drop("");
    if (l == 6 || (l > 6 && deep)) drop(Wycinek(s, 1, 4));
    if (l == 11 || (l > 11 && deep)) drop(Wycinek(s, 1, 6));
    // A full norm symbol drops its variant's list whatever deep says: 0202-01-07-03-15 drops
    // "02020107  1".
    if (l > 11) drop(Wycinek(s, 1, 8) + "  " + Wycinek(s, 11, 1));
}

}  // namespace lurax
