// Norm names: extended modes and their level conditions, names, full names, the name cache
// and the price column of a works price list.
#include "catalogs/zbNazNorm2.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <array>

namespace lurax {

namespace {

constexpr int kPierwszyRozszerzony = 20005;
constexpr int kOstatniRozszerzony = 20028;

// Level modes of the extended modes 20005 .. 20028, in order (-1: no level).
constexpr std::array<int, 24> kPoziomy = {
    10000, 10001, 10003, 10005,  // 20005 ..
    10000, 10001, 10003, 10005,  // 20009 ..
    10000, 10001, 10002, 10004,  // 20013 ..
    10000, 10001, 10002, -1,     // 20017 ..
    10003, 10004, 10005, 10006,  // 20021 ..
    10000, 10001, 10003, 10005,  // 20025 ..
};

// The condition of a level for a view group, before the norm-kind suffix.
std::string Warunek(int level, int g, bool& known) {
    known = true;
    auto wybierz = [g](const char* all, const char* kinds) {
        const std::string k = kinds;
        if (g == TZbNazNorm::kWidokBezA) return k + " AND SYMBOL NOT LIKE 'A%'";
        if (g == TZbNazNorm::kWidokA) return k + " AND SYMBOL LIKE 'A%'";
        return std::string(all);
    };
    switch (level) {
        case TZbNorm::kKatalogi: return wybierz("TYP_REKORDU IN ('K')", "TYP_REKORDU IN ('K')");
        case TZbNorm::kRozdzialy:
            // The blank after the first of these is the system's own and stays in the text.
            if (g == TZbNazNorm::kWidokNormyS) return "TYP_REKORDU IN ('R') ";
            if (g == TZbNazNorm::kWidokNormy) return "TYP_REKORDU IN ('R')";
            return wybierz("TYP_REKORDU IN ('K','R')", "TYP_REKORDU IN ('K','R')");
        case TZbNorm::kTablice: return wybierz("TYP_REKORDU IN ('T','W')", "TYP_REKORDU IN ('T','W')");
        case TZbNorm::kWariantyTablic:
            if (g == TZbNazNorm::kWidokNormyS) return "TYP_REKORDU IN ('T') ";
            if (g == TZbNazNorm::kWidokNormy) return "TYP_REKORDU IN ('T')";
            return wybierz("TYP_REKORDU IN ('K','R','T','W')", "TYP_REKORDU IN ('K','R','T','W')");
        case TZbNorm::kNormyWariantu:
        case TZbNorm::kKolumna: return "TYP_REKORDU IN ('L','O')";
        case TZbNorm::kKolumny:
            if (g == TZbNazNorm::kWidokNormyS || g == TZbNazNorm::kWidokNormy) return "TYP_REKORDU IN ('O')";
            if (g == TZbNazNorm::kWidokBezA) return "SYMBOL NOT LIKE 'A%'";
            if (g == TZbNazNorm::kWidokA) return "SYMBOL LIKE 'A%'";
            return "1=1";
        default: known = false; return {};
    }
}

}  // namespace

TZbNazNorm::TZbNazNorm(TZbNorm* master, int pageSize) : TZbNorm(pageSize), master_(master) {
    UstawSciezke("KNR\\NAZNORM2");
    DodajPoleStr("SJM", 3);
    DodajPoleStr("NAZWA", 59);
    DodajPoleMemo("NAZWA2");
    DodajPoleMemo("NAZWADL");
    // Hidden until a works price list is chosen for it.
    DodajPoleFloat("CENA1", 10, 2);
    DodajLookup("SYMBOL", "SYMBOL", "WART");
}

TZbNazNorm::~TZbNazNorm() {
    // The price list goes before the fields that point at it.
    for (int i = 0; i < FieldCount(); ++i)
        if (Fields(i).LookupDataSet == cennik_.get()) Fields(i).LookupDataSet = nullptr;
}

// ---------------------------------------------------------------- modes

int TZbNazNorm::PoziomTrybu(int extendedMode) {
    if (extendedMode < kPierwszyRozszerzony || extendedMode > kOstatniRozszerzony) return -1;
    return kPoziomy[static_cast<std::size_t>(extendedMode - kPierwszyRozszerzony)];
}

int TZbNazNorm::GrupaWidoku(int m) {
    if (m >= 20005 && m <= 20008) return kWidokWszystko;
    if (m >= 20009 && m <= 20012) return kWidokA;
    if (m >= 20013 && m <= 20016) return kWidokNormyS;
    if ((m >= 20017 && m <= 20019) || (m >= 20021 && m <= 20024)) return kWidokNormy;
    if (m >= 20025 && m <= 20028) return kWidokBezA;
    return 0;
}

void TZbNazNorm::ZmienTryb(int mode, const std::string& param) {
    if (mode > kNormy) {
        trybRozszerzony_ = mode;
        mode = PoziomTrybu(mode);
    }
    TZbNorm::ZmienTryb(mode, param);
}

void TZbNazNorm::setZbiorTryb(int mode) {
    TZbNorm::setZbiorTryb(mode);
    UstawKlucz("XSYMB", "SYMBOL", false, true);
}

std::string TZbNazNorm::WarunekPoziomu() {
    const int g = GrupaWidoku(trybRozszerzony_);
    bool known = false;
    std::string w = Warunek(ZbiorTryb(), g, known);
    if (!known) return w;
    if (g == kWidokNormyS) w += " AND NORMAS='T'";
    else if (g == kWidokNormy) w += " AND NORMA='T'";
    return w;
}

// ---------------------------------------------------------------- names

void TZbNazNorm::PodajOpis(TZbiorIdx::TWpis& entry) {
    entry.Nazwa = NaKodWewn(FieldByName("NAZWA").AsString());
    if (RodzajListy() > 1) entry.Jm = NazwaJednostki(FieldByName("SJM").AsString());
}

// Many records have no second name (the composite catalogues among them): they show their
// name, so no row is ever left without one.
std::string TZbNazNorm::Nazwa() const {
    if (DrugieNazwy) {
        std::string second = FieldByName("NAZWA2").AsString();
        if (!TrimRight(second).empty()) return second;
    }
    return FieldByName("NAZWA").AsString();
}

void TZbNazNorm::UstawNazwe(const std::string& text) {
    FieldByName(DrugieNazwy ? "NAZWA2" : "NAZWA").SetAsString(text);
}

std::string TZbNazNorm::LiniaNazwy(int& kind) const {
    return TZbior::LiniaNazwy(FieldByName("NAZWA2").AsString(), kind);
}

std::string TZbNazNorm::NazwaPelna() {
    std::string name;
    if (!DrugieNazwy) {
        name = FieldByName("NAZWADL").AsString();
    } else if (TrimRight(CzescSymbolu(5)).empty()) {
        name = FieldByName("NAZWA2").AsString();
    } else {
        int kind = 0;
        name = LiniaNazwy(kind);
        // The head lines of a norm's name stand on the earlier records of its table.
        const std::string table = SymbolKlucza().substr(0, 8);
        name = DopelnijNazwe(
            std::move(name), kind, [this](int& k) { return LiniaNazwy(k); },
            [this, &table] { return SymbolKlucza().substr(0, 8) == table; });
    }
    return name.empty() ? FieldByName("NAZWA").AsString() : name;
}

std::string TZbNazNorm::NazwaGlowna() {
    DrugieNazwy = false;
    return NazwaPelna();
}

std::string TZbNazNorm::NazwaSymbolu(const std::string& symbol) {
    if (auto it = nazwy_.find(symbol); it != nazwy_.end()) return it->second;
    if (!Active()) Open();
    // The long memo is not needed for a name: leave it out of the query.
    TField& dl = FieldByName("NAZWADL");
    const bool visible = dl.Visible;
    dl.Visible = false;
    std::string name;
    try {
        name = FiltrujSymbol(symbol) ? FieldByName("NAZWA").AsString() : std::string(59, '.');
    } catch (...) {
        dl.Visible = visible;
        throw;
    }
    nazwy_[symbol] = name;
    dl.Visible = visible;
    WyczyscWarunki(false);
    return name;
}

// ---------------------------------------------------------------- price column

TZbCenCR* TZbNazNorm::CennikKolumny(int n) const { return n == 1 ? cennik_.get() : nullptr; }

std::string TZbNazNorm::GetCennik(int n) const {
    const TZbCenCR* l = CennikKolumny(n);
    return l ? l->ZbiorTabela() : std::string();
}

bool TZbNazNorm::JestCennik(int n) const { return CennikKolumny(n) != nullptr; }

std::string TZbNazNorm::CenaTekst() const {
    if (!JestCennik(1) || !MaWarianty()) return {};
    return FieldByName("CENA1").DisplayText();
}

void TZbNazNorm::DolaczCennik(TField& field, const std::string& table) {
    const char last = table.empty() ? ' ' : AnsiUpCase(table.back());
    const char* result = last == 'I' ? "WARTI" : (last == 'S' || last == 'T') ? "WART" : nullptr;
    UstawLookup(field, "SYMBOL", "SYMBOL", result ? result : "WART");
    if (result) PodlaczLookup(field, cennik_.get());
    // A list of no known kind leaves the column shown, and empty.
    field.Visible = true;
}

void TZbNazNorm::SetCennik(int n, const std::string& table) {
    TField& f = FieldByName("CENA" + std::to_string(n));
    if (!f.Visible && !table.empty()) f.Visible = true;
    FieldByName("NAZWADL").Visible = true;
    TZbCenCR* l = CennikKolumny(n);
    if ((!l && table.empty()) || (l && l->ZbiorTabela() == table)) return;
    TZbiorUpdate update(*this, true);
    if (!l) {
        cennik_ = std::make_unique<TZbCenCR>();
        cennik_->SetZrodlo(Zrodlo());
        cennik_->SetZbiorTabela(table);
        f.DisplayLabel = table;
        DolaczCennik(f, table);
    } else if (table.empty()) {
        PodlaczLookup(f, nullptr);
        cennik_.reset();
    } else {
        l->SetZbiorTabela(table);
        f.DisplayLabel = table;
        DolaczCennik(f, table);
    }
    update.Koniec();
    if (OnZmianaCennika) OnZmianaCennika(*this, n);
}

bool TZbNazNorm::GetFieldData(const TField& field, TFieldValue* value) {
    const bool has = TZbNorm::GetFieldData(field, value);
    // Level mode 10005 shows a price for every row of an attached list: one missing from the
    // list is 0 there, not empty. The price itself is the join's, found by the row's key.
    if (has || ZbiorTryb() != kKolumny || field.FieldName() != "CENA1" || !field.Visible ||
        field.FieldKind != TFieldKind::fkLookup || !JestCennik(1) || !GetActiveRecordBuffer())
        return has;
    if (value) *value = Extended(0);
    return true;
}

}  // namespace lurax
