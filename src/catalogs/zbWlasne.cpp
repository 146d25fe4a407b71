// The store of the user's own catalogue records: which tables have one, their rows in the
// service's column names, and the writes the user may make.
#include "catalogs/zbWlasne.h"

#include "catalogs/zb_Scalanie.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "catalogs/zbioryInne.h"
#include "catalogs/zbioryNor.h"
#include "catalogs/zbioryNorS.h"
#include "catalogs/zbioryWydr.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "platform/PercentEncode.h"
#include "platform/XdgDirs.h"
#include "platform/PrivateTemp.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lurax {

std::string TekstTylkoDoOdczytu() {
    return "Katalog programu jest tylko do odczytu.\rZapisać można tylko pozycje własne (z plusem) i własne poziomy cen."_cp;
}

namespace {

// Wiersze: every row the user writes is the user's (the ATH mapping); a row of the service
// is hidden by an own row of an equal key, and only own rows can be deleted.
enum class TRegula { Plus, Nadpisanie, Nazwy, Bloki, Wiersze };
// The folder a table's file lies in; NowaTabela turns it into one of the three paths of the store.
enum class TFolder { Cen, Norm, Konto };

// The key columns find a record again when it is edited or deleted. For a table under the Plus
// rule the first of them must be the column that carries the closing "+", because Wolno tests that
// one.
struct TOpisTabeli {
    const char* tabela;
    TFolder folder;
    TRegula regula;
    std::vector<std::string> klucz;
};

// A table that is neither listed here nor a price level has no own records: Zasieg gives Brak,
// NowaTabela null and Wolno false. The list is built once and lives to the end of the program, so
// the pointers handed out by Opis stay valid.
const std::vector<TOpisTabeli>& Opisy() {
    static const std::vector<TOpisTabeli> opisy = {
        {"MATER", TFolder::Cen, TRegula::Plus, {"INDE"}},
        {"SPRZET", TFolder::Cen, TRegula::Plus, {"INDE"}},
        {"NAZWYPC", TFolder::Cen, TRegula::Nazwy, {"SYMBOL"}},
        {"BLOK", TFolder::Cen, TRegula::Bloki, {"TYP", "POZ"}},
        {"NORMA", TFolder::Norm, TRegula::Plus, {"SYMBOL", "WS", "IND_SR"}},
        {"NAZNORM2", TFolder::Norm, TRegula::Plus, {"SYMBOL"}},
        {"NORS", TFolder::Norm, TRegula::Plus, {"SYMBOL", "LP1", "LP2", "LP3"}},
        {"NORSN", TFolder::Norm, TRegula::Plus, {"SYMBOL", "LP1", "LP2", "LP3"}},
        {"NORSB", TFolder::Norm, TRegula::Plus, {"SYMBOL", "LP1", "LP2", "LP3"}},
        {"NORSM", TFolder::Norm, TRegula::Plus, {"SYMBOL", "LP1", "LP2", "LP3", "WS", "INDE"}},
        {"OPISY", TFolder::Norm, TRegula::Nadpisanie, {"SYM"}},
        {"OPISYNS", TFolder::Norm, TRegula::Nadpisanie, {"SYM"}},
        {"NOPIS", TFolder::Norm, TRegula::Nadpisanie, {"SYMNS"}},
        {"WYKATH", TFolder::Norm, TRegula::Wiersze, {"AKAT", "ANR1", "ANR2"}},
        // The user's other tables: every record is the user's, shown with the service's
        // rows of that user (a local record of a key replaces the service's).
        {"SLOWNIK1", TFolder::Konto, TRegula::Nadpisanie, {"SYM"}},
        {"KART1", TFolder::Konto, TRegula::Nadpisanie, {"ID"}},
        {"DOK", TFolder::Konto, TRegula::Nadpisanie, {"DOK_ID"}},
        {"DOK_POZ", TFolder::Konto, TRegula::Nadpisanie, {"PR_ID"}},
        {"WYDRUKI", TFolder::Konto, TRegula::Nadpisanie, {"TRADYCYJNY", "TYP", "NAZWA"}},
    };
    return opisy;
}

// The comparison is exact, capitals included; null means that the table has no rule.
const TOpisTabeli* Opis(const std::string& tabela) {
    for (const auto& o : Opisy())
        if (tabela == o.tabela) return &o;
    return nullptr;
}

// The equipment catalogue's table name has the form of an SP level's symbol: it is no level.
bool Poziom(const std::string& tabela) { return tabela != "SPRZET" && SymbolCennikaPoprawny(tabela); }

bool CaleWiersze(const std::string& tabela) {
    const TOpisTabeli* o = Opis(tabela);
    return o && o->regula == TRegula::Wiersze;
}

// The first two letters of the level's symbol decide which column identifies its rows: GC for RO
// and NA, SYMBOL for CR, INDE for the rest.
std::vector<std::string> KluczPoziomu(const std::string& symbol) {
    const std::string kind = symbol.substr(0, 2);
    if (kind == "RO" || kind == "NA") return {"GC"};
    if (kind == "CR") return {"SYMBOL"};
    return {"INDE"};
}

// The seven parts of a norm key, their widths in the 13-character symbol.
constexpr const char* kCzesci[7] = {"KAT", "ROZ", "TAB", "WAR1", "KOL", "WAR2", "PLUS"};
// The widths add up to 13, which puts the parts at offsets 0, 4, 6, 8, 9, 11 and 12. PLUS is the
// last character, so a "+" there is also the last character of the trimmed SYMBOL that Wolno looks
// at.
constexpr int kSzerokosci[7] = {4, 2, 2, 1, 2, 1, 1};

std::string Obetnij(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Kolumna(const TField& f) { return UpperAscii(f.FieldName()); }

TSqlWartosc Wartosc(const TField& f, const TFieldValue& v) {
    TSqlWartosc w;
    if (auto* s = std::get_if<std::string>(&v)) {
        // Only fixed-width strings lose their padding; memo and blob contents are kept to the last
        // blank.
        w = TSqlWartosc::Z(f.DataType() == TFieldType::ftString ? Obetnij(*s) : *s);
        w.powinowactwo = TSqlWartosc::Powinowactwo::Tekst;
    } else if (auto* i = std::get_if<std::int64_t>(&v)) {
        w = TSqlWartosc::Z(static_cast<Extended>(*i));
    } else if (auto* x = std::get_if<Extended>(&v)) {
        w = TSqlWartosc::Z(*x);
    } else if (auto* b = std::get_if<bool>(&v)) {
        w = TSqlWartosc::Z(std::string(*b ? "T" : "F"));
    }
    // The affinity follows the type of the field and not the value, so a field without a value
    // gets one too.
    if (f.DataType() != TFieldType::ftString && f.DataType() != TFieldType::ftMemo && !f.IsBlob())
        w.powinowactwo = TSqlWartosc::Powinowactwo::Liczba;
    else w.powinowactwo = TSqlWartosc::Powinowactwo::Tekst;
    return w;
}

TKolumnaOdpowiedzi OpisKolumny(const TField& f) {
    TKolumnaOdpowiedzi k;
    k.Nazwa = Kolumna(f);
    switch (f.DataType()) {
        case TFieldType::ftString:
            k.Typ = "string";
            k.Rozmiar = f.Size();
            break;
        case TFieldType::ftMemo:
            k.Typ = "string";
            k.Rozmiar = 254;
            break;
        case TFieldType::ftBlob:
        case TFieldType::ftGraphic: k.Typ = "blob"; break;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
            k.Typ = "real";
            // A size of 0 or less is given as 12.
            k.Rozmiar = (f.Size() > 0 ? f.Size() : 12);
            break;
        default: k.Typ = "integer"; break;
    }
    return k;
}

// Where a table's own rows lie and how their columns meet the service's.
class TUklad {
public:
    // Physical fields come first, in file order, and derived columns are added behind them. Wiersz
    // relies on this: it fills the first FieldCount places straight from the fields. The names and
    // the descriptions must grow together.
    TUklad(TZbiorDBF& t, const std::string& tabela) : t_(t), tabela_(tabela) {
        for (int i = 0; i < t.FieldCount(); ++i) {
            const std::string n = Kolumna(t.Fields(i));
            kolumny_.push_back(n);
            opisy_.push_back(OpisKolumny(t.Fields(i)));
        }
        // A table counts as norm-keyed only when it has all seven part fields. Such a file may
        // lack SYMBOL, which is then offered as a derived column.
        normowa_ = true;
        for (const char* c : kCzesci) normowa_ = normowa_ && t.FindField(c);
        if (normowa_ && !t.FindField("SYMBOL")) Dodaj("SYMBOL", "string", 13);
        if (tabela == "NAZNORM2")
            for (const char* c : {"TYP_REKORDU", "NORMA", "NORMAS"}) Dodaj(c, "string", 1);
    }

    const std::vector<std::string>& Kolumny() const { return kolumny_; }
    const std::vector<TKolumnaOdpowiedzi>& OpisyKolumn() const { return opisy_; }

    // The current record of the table as a row.
    std::vector<TSqlWartosc> Wiersz() const {
        // Starts with the physical fields only; for a norm-keyed table the assignments by name
        // below lengthen the row to take in the derived columns.
        std::vector<TSqlWartosc> w;
        w.reserve(kolumny_.size());
        for (int i = 0; i < t_.FieldCount(); ++i) {
            const TField& f = t_.Fields(i);
            w.push_back(Wartosc(f, f.Value()));
        }
        if (!normowa_) return w;
        std::string symbol, czesci[7];
        for (int i = 0; i < 7; ++i) {
            const std::string s = t_.FieldByName(kCzesci[i]).AsString();
            czesci[i] = Obetnij(s);
            // Each part is cut or padded to its width so that the next one keeps its offset. KAT
            // "A001", ROZ "01", TAB "02" and PLUS "+" with the rest blank give "A0010102", four
            // blanks and "+".
            std::string p = s.substr(0, kSzerokosci[i]);
            p.resize(static_cast<std::size_t>(kSzerokosci[i]), ' ');
            symbol += p;
        }
        // Sets a column by its name and extends the row when the column lies beyond the physical
        // fields. A name the table does not have changes nothing.
        auto ustaw = [&](const char* nazwa, std::string v) {
            for (std::size_t i = 0; i < kolumny_.size(); ++i)
                if (kolumny_[i] == nazwa) {
                    if (i >= w.size()) w.resize(i + 1);
                    w[i] = TSqlWartosc::Z(std::move(v));
                    w[i].powinowactwo = TSqlWartosc::Powinowactwo::Tekst;
                }
        };
        ustaw("SYMBOL", Obetnij(symbol));
        if (tabela_ == "NAZNORM2") {
            // The deepest filled part decides. With KAT, ROZ and TAB filled and WAR1 and KOL blank
            // the type is "T"; with KAT alone it is "K".
            const char typ = !czesci[4].empty()   ? 'O'
                             : !czesci[3].empty() ? 'W'
                             : !czesci[2].empty() ? 'T'
                             : !czesci[1].empty() ? 'R'
                                                  : 'K';
            // A catalogue beginning with "A", in either case, marks a composite norm. The two
            // flags are always opposite, and a blank KAT counts as a plain norm.
            const bool scalona = !czesci[0].empty() && AnsiUpCase(czesci[0][0]) == 'A';
            ustaw("TYP_REKORDU", std::string(1, typ));
            ustaw("NORMA", scalona ? "F" : "T");
            ustaw("NORMAS", scalona ? "T" : "F");
        }
        return w;
    }

    // Writes a record's columns into the current (edited or inserted) record.
    void Zapisz(const TRekordWlasny& r) const {
        // The reverse of the joining in Wiersz: SYMBOL is taken apart into the seven fields. A
        // record without SYMBOL, or with a null one, leaves them untouched here.
        if (normowa_)
            if (auto s = r.find("SYMBOL"); s != r.end() && s->second) {
                std::string symbol = *s->second;
                // Brings the symbol to exactly 13 characters, so that every substr below starts
                // inside the string.
                symbol.resize(13, ' ');
                // The offset must grow before the index does, because it needs the width of the
                // part just written.
                for (int i = 0, at = 0; i < 7; at += kSzerokosci[i], ++i)
                    t_.FieldByName(kCzesci[i])
                        .SetAsString(Obetnij(
                            symbol.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(kSzerokosci[i]))));
            }
        for (const auto& [nazwa, wartosc] : r) {
            if (normowa_ && nazwa == "SYMBOL") continue;
            TField* f = t_.FindField(nazwa);
            // Columns without a field of their own are passed over, such as a derived TYP_REKORDU
            // or a column that only the service has.
            if (!f) continue;
            if (!wartosc) {
                f->Clear();
            } else if (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftMemo || f->IsBlob()) {
                f->SetAsString(*wartosc);
            } else {
                // Numbers arrive as text; a text that does not begin with a number is stored as 0.
                f->SetAsFloat(std::strtold(wartosc->c_str(), nullptr));
            }
        }
    }

private:
    void Dodaj(const char* nazwa, const char* typ, int rozmiar) {
        kolumny_.push_back(nazwa);
        opisy_.push_back({nazwa, typ, rozmiar});
    }

    TZbiorDBF& t_;
    std::string tabela_;
    std::vector<std::string> kolumny_;
    std::vector<TKolumnaOdpowiedzi> opisy_;
    bool normowa_ = false;
};

// Mixes the time of the last write with the size, so that a change of either shows in the cache
// check of Dane. A file whose time cannot be read gives 0.
std::uint64_t Znacznik(const fs::path& p) {
    std::error_code ec;
    const auto czas = fs::last_write_time(p, ec);
    if (ec) return 0;
    const auto rozmiar = fs::file_size(p, ec);
    return static_cast<std::uint64_t>(czas.time_since_epoch().count()) * 1000003u + (ec ? 0 : rozmiar) + 1;
}

// A missing column and a null one both read as empty text. Trailing blanks go, as they do from the
// row values this text is compared with.
std::string TekstKlucza(const TRekordWlasny& r, const std::string& kolumna) {
    auto it = r.find(kolumna);
    return it == r.end() || !it->second ? std::string() : Obetnij(*it->second);
}

// Null until UstawKatalogiWlasne and again after ZwolnijKatalogiWlasne. Both destroy the former
// store, so a pointer from MagazynWlasny must not be kept across them.
std::unique_ptr<TMagazynWlasny> gMagazyn;

}  // namespace

int TDaneWlasne::Kolumna(std::string_view nazwa) const {
    for (std::size_t i = 0; i < kolumny.size(); ++i)
        if (kolumny[i] == nazwa) return static_cast<int>(i);
    return -1;
}

// The cache of tables already read and the merged sources handed out. A cached table is used again
// only while both its file stamp and the write counter are unchanged, so one write to any table
// makes all of them reload at their next use.
struct TMagazynWlasny::TStan {
    struct TWpis {
        std::uint64_t znacznik = 0;
        std::uint64_t zapisy = 0;
        std::shared_ptr<const TDaneWlasne> dane;
    };
    std::map<std::string, TWpis> dane;
    std::uint64_t zapisy = 0;  // own writes so far: a write within one clock tick still counts
    std::map<IZrodloZapytan*, std::unique_ptr<TZrodloScalone>> scalone;
};

TMagazynWlasny::TMagazynWlasny(std::string folderCen, std::string folderNorm, std::string folderKonta)
    : cen_(std::move(folderCen)),
      norm_(std::move(folderNorm)),
      konto_(std::move(folderKonta)),
      stan_(std::make_unique<TStan>()) {
    // The first parent_path only drops the closing slash and the second goes one folder up:
    // "/x/CEN/" gives "/x/".
    if (konto_.empty()) konto_ = fs::path(cen_).parent_path().parent_path().string() + "/";
}

TMagazynWlasny::~TMagazynWlasny() = default;

// Gives a data set of the right class with its folder set but not yet opened, or null for a table
// without own records. Callers open, fill and close it themselves.
std::unique_ptr<TZbiorDBF> TMagazynWlasny::NowaTabela(const std::string& tabela) const {
    std::unique_ptr<TZbiorDBF> t;
    // Price levels are tested first, since they are recognised by the form of their symbol and
    // have no entry in the list of rules.
    if (Poziom(tabela)) {
        t = NowyZbiorPozCen(tabela);
        if (t) t->DatabaseName = cen_;
        return t;
    }
    const TOpisTabeli* o = Opis(tabela);
    if (!o) return nullptr;
    if (tabela == "MATER") t = std::make_unique<TMaterDBF>();
    else if (tabela == "SPRZET") t = std::make_unique<TSprzetDBF>();
    else if (tabela == "NAZWYPC") t = std::make_unique<TNazwyPCDBF>();
    else if (tabela == "BLOK") t = std::make_unique<TBlokoweDBF>();
    else if (tabela == "NORMA") t = std::make_unique<TNormaDBF>();
    else if (tabela == "NAZNORM2") t = std::make_unique<TNazNorm2DBF>();
    else if (tabela == "NORS") t = std::make_unique<TNorSPozDBF>();
    else if (tabela == "NORSN") t = std::make_unique<TNorSNazDBF>();
    else if (tabela == "NORSB") t = std::make_unique<TNorSDaneBDBF>();
    else if (tabela == "NORSM") t = std::make_unique<TNorSModDBF>();
    else if (tabela == "NOPIS") t = std::make_unique<TNopisDBF>();
    else if (tabela == "WYKATH") t = std::make_unique<TWykAthDBF>();
    else if (tabela == "SLOWNIK1") t = std::make_unique<TSlownikDBF>();
    else if (tabela == "KART1") t = std::make_unique<TKartDBF>();
    else if (tabela == "DOK") t = std::make_unique<TDokumentDBF>();
    else if (tabela == "DOK_POZ") t = std::make_unique<TDokPozycjeDBF>();
    else if (tabela == "WYDRUKI") t = std::make_unique<TWydrukiDBF>();
    else {
        // What remains is OPISY and OPISYNS. They share one class, so the file name has to be
        // given here. A table newly added to the list of rules also lands here unless it gets its
        // own branch above.
        t = std::make_unique<TOpisyDBF>();
        t->TableName = tabela + ".DBF";
    }
    t->DatabaseName = o->folder == TFolder::Norm ? norm_ : o->folder == TFolder::Cen ? cen_ : konto_;
    t->Cp1250 = true;
    return t;
}

// Price levels and BLOK are either Lokalny or Brak, depending on their file or, for a level, on
// CennikWlasny. The other listed tables are Scalany even before their file exists, so Dane must
// cope with a missing file.
TZasiegWlasny TMagazynWlasny::Zasieg(const std::string& tabela) {
    if (Poziom(tabela) || tabela == "BLOK") {
        auto t = NowaTabela(tabela);
        if (!t) return TZasiegWlasny::Brak;
        if (tabela != "BLOK" && CennikWlasny(tabela)) return TZasiegWlasny::Lokalny;
        return fs::exists(t->SciezkaPliku()) ? TZasiegWlasny::Lokalny : TZasiegWlasny::Brak;
    }
    return Opis(tabela) ? TZasiegWlasny::Scalany : TZasiegWlasny::Brak;
}

bool TMagazynWlasny::Nadpisuje(const std::string& tabela) const {
    const TOpisTabeli* o = Opis(tabela);
    // A "+" record the service already holds and the user corrects is copied here under the
    // same key: the copy takes its place instead of showing beside it.
    const bool plusPojedynczy = o && o->regula == TRegula::Plus && o->klucz.size() == 1;
    return o && (plusPojedynczy || o->regula == TRegula::Nadpisanie || o->regula == TRegula::Nazwy ||
                 o->regula == TRegula::Wiersze);
}

bool TMagazynWlasny::KluczZlozony(const std::string& tabela) const {
    const TOpisTabeli* o = Opis(tabela);
    return o && o->regula == TRegula::Wiersze;
}

// Returns a shared snapshot that is not changed afterwards: a reload puts a new object in the
// cache, and a reader holding the old one can go on using it. Null means that the table has no own
// records at all.
std::shared_ptr<const TDaneWlasne> TMagazynWlasny::Dane(const std::string& tabela) {
    if (Zasieg(tabela) == TZasiegWlasny::Brak) return nullptr;
    auto t = NowaTabela(tabela);
    std::lock_guard lock(lock_);
    const fs::path plik = t->SciezkaPliku();
    if (!fs::exists(plik)) {
        if (!Poziom(tabela)) {
            // Before the first write an empty set with just the key columns is given out. It is
            // not cached, so a file created later is noticed at the next call.
            auto puste = std::make_shared<TDaneWlasne>();
            if (const TOpisTabeli* o = Opis(tabela))
                for (const auto& k : o->klucz) puste->kolumny.push_back(k);
            return puste;
        }
        // An own price list is made with its standard records when first shown.
        t->OtworzLubUtworz(true);
        t->Zamknij();
        ++stan_->zapisy;
    }
    auto& wpis = stan_->dane[tabela];
    // The stamp is taken before the reading. If the file changes during it, the older stamp stays
    // in the cache and the next call reads again.
    const std::uint64_t z = Znacznik(t->SciezkaPliku());
    if (wpis.dane && wpis.znacznik == z && wpis.zapisy == stan_->zapisy) return wpis.dane;
    wpis.dane = Wczytaj(tabela, *t);
    wpis.znacznik = z;
    wpis.zapisy = stan_->zapisy;
    return wpis.dane;
}

// Opens the file, copies every row through TUklad and closes it again, so no table stays open
// between calls. The caller holds the lock.
std::shared_ptr<const TDaneWlasne> TMagazynWlasny::Wczytaj(const std::string& tabela, TZbiorDBF& t) {
    t.Aktywuj();
    auto d = std::make_shared<TDaneWlasne>();
    TUklad u(t, tabela);
    d->kolumny = u.Kolumny();
    d->opisy = u.OpisyKolumn();
    for (t.First(); !t.Eof(); t.Next()) d->wiersze.push_back(u.Wiersz());
    t.Zamknij();
    // Opis cannot be null here, because Dane has already turned away tables without a rule.
    const std::vector<std::string> klucz = Poziom(tabela) ? KluczPoziomu(tabela) : Opis(tabela)->klucz;
    // The key is kept as column positions, in key order, with -1 for a column the table does not
    // have.
    for (const auto& k : klucz) d->klucz.push_back(d->Kolumna(k));
    // One counter for all tables, so no two loads in a run of the program share a version, even
    // loads of different tables.
    static std::atomic<std::uint64_t> wersje{0};
    d->wersja = ++wersje;
    return d;
}

// Decides from the table and the record alone whether the user may write it. Zapisz and Usun ask
// here before they open a file.
bool TMagazynWlasny::Wolno(const std::string& tabela, const TRekordWlasny& r) {
    if (Poziom(tabela)) return Zasieg(tabela) == TZasiegWlasny::Lokalny;
    const TOpisTabeli* o = Opis(tabela);
    if (!o) return false;
    switch (o->regula) {
        case TRegula::Bloki:
        case TRegula::Wiersze:
        case TRegula::Nadpisanie: return true;
        case TRegula::Nazwy: {
            // A price-list name may be written only when its SYMBOL names a level that is itself
            // local; a name for one of the service's lists is refused.
            const std::string s = AnsiUpperCase(TekstKlucza(r, "SYMBOL"));
            return Poziom(s) && Zasieg(s) == TZasiegWlasny::Lokalny;
        }
        case TRegula::Plus: break;
    }
    // The first key column must end in "+" after trimming: "1234+" is the user's own, while "1234"
    // and an empty key are refused.
    const std::string k = TekstKlucza(r, o->klucz.front());
    return !k.empty() && k.back() == '+';
}

namespace {

// Positions the table on the record with the key of `r`; false when none has it.
bool ZnajdzRekord(TZbiorDBF& t, const TUklad& u, const std::vector<std::string>& klucz, const TRekordWlasny& r) {
    // Pairs each key column with its position in the row. A key column the table does not have is
    // left out of the comparison.
    std::vector<std::pair<int, std::string>> szukane;
    for (const auto& k : klucz)
        for (std::size_t i = 0; i < u.Kolumny().size(); ++i)
            if (u.Kolumny()[i] == k) szukane.emplace_back(static_cast<int>(i), TekstKlucza(r, k));
    // Reads from the first row and stops on the first match, which stays current for the Edit or
    // Delete that follows. Comparing whole rows from Wiersz makes a derived SYMBOL usable as a
    // key.
    for (t.First(); !t.Eof(); t.Next()) {
        const auto w = u.Wiersz();
        bool rowne = true;
        for (const auto& [i, v] : szukane) rowne = rowne && Obetnij(w[static_cast<std::size_t>(i)].Tekst()) == v;
        if (rowne) return true;
    }
    return false;
}

}  // namespace

void TMagazynWlasny::Zapisz(const std::string& tabela, const TRekordWlasny* stary, const TRekordWlasny& nowy,
                            IZrodloZapytan* serwis) {
    // Both states of an edited record must be the user's. Testing only the new one would let a
    // record of the service be taken over by adding a "+", and testing only the old one would let
    // the "+" be removed.
    if ((stary && !Wolno(tabela, *stary)) || !Wolno(tabela, nowy)) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    auto t = NowaTabela(tabela);
    std::lock_guard lock(lock_);
    if (!fs::exists(t->SciezkaPliku())) {
        // Only BLOK starts from the service's rows; other tables are created by their own class.
        if (tabela == "BLOK") UtworzBlok(*t, serwis);
        else t->OtworzLubUtworz(true);
    } else {
        t->Aktywuj();
    }
    if (!t->Active()) t->Aktywuj();
    TUklad u(*t, tabela);
    if (CaleWiersze(tabela)) {
        // Rows may repeat: an edit finds the own row as it was, a new row is always added.
        if (stary && ZnajdzRekord(*t, u, u.Kolumny(), *stary)) t->Edit();
        else t->Append();
    } else {
        const auto klucz = Poziom(tabela) ? KluczPoziomu(tabela) : Opis(tabela)->klucz;
        // An edit looks for the old key, so a record whose key was changed is updated in place. A
        // new record with a key already present overwrites that row. When the old record is not
        // among the own ones, the new state is added as an own copy.
        if (ZnajdzRekord(*t, u, klucz, stary ? *stary : nowy)) t->Edit();
        else t->Append();
    }
    try {
        u.Zapisz(nowy);
        t->Post();
    } catch (...) {
        // Drops the half-filled record before the error goes on to the caller. The counter is not
        // raised then, as nothing was written.
        t->Cancel();
        throw;
    }
    t->Zamknij();
    ++stan_->zapisy;
}

void TMagazynWlasny::Usun(const std::string& tabela, const TRekordWlasny& rekord) {
    if (!Wolno(tabela, rekord)) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    auto t = NowaTabela(tabela);
    std::lock_guard lock(lock_);
    const bool cale = CaleWiersze(tabela);
    if (!fs::exists(t->SciezkaPliku())) {
        // Without a file the row shown can only be the service's, which the user may not delete.
        // For the other rules a missing file just means there is nothing to remove.
        if (cale) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
        return;
    }
    t->Aktywuj();
    TUklad u(*t, tabela);
    // Where rows may repeat, only a row equal in every column is taken; elsewhere the key is
    // enough.
    const auto klucz = cale ? u.Kolumny() : Poziom(tabela) ? KluczPoziomu(tabela) : Opis(tabela)->klucz;
    const bool jest = ZnajdzRekord(*t, u, klucz, rekord);
    if (jest) t->Delete();
    t->Zamknij();
    // A row found nowhere among the own ones is the service's.
    if (cale && !jest) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    ++stan_->zapisy;
}

void TMagazynWlasny::UtworzBlok(TZbiorDBF& t, IZrodloZapytan* serwis) {
    // The user's blocks start as the service's (or, without any there, the standard ones).
    std::optional<TOdpowiedzZapytania> a;
    // Asked before the file is created. On an error or an empty answer the records made by
    // OtworzLubUtworz stay as the user's blocks.
    if (serwis) a = serwis->Wykonaj("SELECT * FROM BLOK", true, false);
    t.OtworzLubUtworz(true);
    if (!a || a->Blad || a->Dane.empty()) return;
    // There is no Next in the loop: it relies on Delete making the following row current, so a
    // Next would skip every second row.
    for (t.First(); !t.Eof();) t.Delete();
    TUklad u(t, "BLOK");
    for (const auto& wiersz : a->Dane) {
        TRekordWlasny r;
        // A row may be shorter than the list of columns, so both lengths limit the loop. Names are
        // put in capitals because TUklad looks up its columns that way.
        for (std::size_t i = 0; i < a->Kolumny.size() && i < wiersz.size(); ++i)
            r[UpperAscii(a->Kolumny[i].Nazwa)] = wiersz[i];
        t.Append();
        u.Zapisz(r);
        t.Post();
    }
}

// Keeps one merged source per service source, known by its address, and returns the same one at
// every call. The reference is valid as long as this store, which owns the object.
IZrodloZapytan& TMagazynWlasny::Scalone(IZrodloZapytan& serwis) {
    std::lock_guard lock(lock_);
    auto& z = stan_->scalone[&serwis];
    if (!z) z = std::make_unique<TZrodloScalone>(serwis, *this);
    return *z;
}

// Raising the counter outdates every cached table, so each is read again at its next use.
// Snapshots already handed out do not change.
void TMagazynWlasny::Odswiez() {
    std::lock_guard lock(lock_);
    ++stan_->zapisy;
}

TMagazynWlasny* MagazynWlasny() { return gMagazyn.get(); }

// ---------------------------------------------------------------- folders

namespace {

// Capitals are missing on purpose: NazwaFolderuKonta lowers the login first, so a capital does not
// get this far.
bool ZnakNazwy(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}
bool ZnakNazwyBezKropki(unsigned char c) { return c != '.' && ZnakNazwy(c); }

}  // namespace

// Logins that differ only in case share one folder. Characters outside the permitted set are
// percent-encoded, a "/" among them, so the result is always a single folder name. The login "a.b"
// keeps its dot, while ".." has both encoded.
std::string NazwaFolderuKonta(std::string_view login) {
    if (login.empty()) throw EZbiory("Brak nazwy użytkownika dla folderu danych"_cp);
    const std::string lower = AnsiLowerCase(login);
    // A name of dots alone would name the folder itself or its parent: its dots are encoded.
    const bool kropki = lower.find_first_not_of('.') == std::string::npos;
    return platform::PercentEncode(lower, kropki ? ZnakNazwyBezKropki : ZnakNazwy);
}

// The result ends in "/", which UstawKatalogiKonta counts on when it appends the account's folder.
std::string KatalogDanychLurax() {
    std::string base = platform::XdgBase(platform::XdgKind::Data);
    if (base.empty()) throw EZbiory("Brak folderu domowego użytkownika"_cp);
    if (base.back() != '/') base += '/';
    return base + "lurax/";
}

namespace {

// A path of just "/" is kept, as the loop stops at one character. The message turns the path and
// the reason from UTF-8 into the program's code page.
void FolderPrywatny(std::string path) {
    // A closing "/" would make the check follow a link planted in the folder's place.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::string blad;
    if (!platform::EnsurePrivateFolder(path, &blad))
        throw EZbiory("Brak dostępu do katalogu \""_cp + FromUtf8(path) + "\"\r" + FromUtf8(blad));
}

}  // namespace

void UstawKatalogiWlasne(const std::string& folderKonta) {
    std::string konto = folderKonta;
    if (konto.empty()) throw EZbiory("Brak folderu danych użytkownika"_cp);
    if (konto.back() != '/') konto += '/';
    // The parent is made before its two subfolders, and all three before any global path is set.
    // If one fails, the exception leaves the former paths and store in force.
    FolderPrywatny(konto);
    FolderPrywatny(konto + "CEN/");
    FolderPrywatny(konto + "KNR/");
    KatalogKonta = konto;
    KatalogCen = konto + "CEN/";
    KatalogNorm = konto + "KNR/";
    // Replaces the former store together with its cache and merged sources, so references obtained
    // from Scalone earlier end here.
    gMagazyn = std::make_unique<TMagazynWlasny>(KatalogCen, KatalogNorm, KatalogKonta);
}

void UstawKatalogiKonta(std::string_view login) {
    const std::string baza = KatalogDanychLurax();
    // Going up twice from ".../share/lurax/" gives ".../share": the first step only drops the
    // slash. This parent is created in the ordinary way, and the program's own folder is then made
    // private by the next call.
    fs::create_directories(fs::path(baza).parent_path().parent_path());
    FolderPrywatny(baza);
    UstawKatalogiWlasne(baza + NazwaFolderuKonta(login) + "/");
}

std::string FolderCenUzytkownika() {
    // An empty path means that no account folder is set, before the first login or after
    // ZwolnijKatalogiWlasne.
    if (KatalogCen.empty()) throw EZbiory("Nie ustawiono folderu danych (zaloguj się do programu)."_cp);
    return KatalogCen;
}

// After this MagazynWlasny returns null and FolderCenUzytkownika throws until the folders are set
// again.
void ZwolnijKatalogiWlasne() {
    gMagazyn.reset();
    KatalogKonta.clear();
    KatalogCen.clear();
    KatalogNorm.clear();
}

}  // namespace lurax
