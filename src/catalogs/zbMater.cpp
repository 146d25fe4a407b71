// The materials catalogue: modes and levels, prices, quarter coefficients, extra columns,
// long names and units.
#include "catalogs/zbMater.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"

#include <algorithm>

namespace lurax {

TZbMater::TZbMater(int pageSize) : TZbKatalogCen(pageSize) {
    UstawSciezke("CEN\\MATER");
    // The qualified name pins the call to this class's field list, since a derived override could
    // not run from this constructor anyway.
    TZbMater::DefiniujPola();
    UstawIndeks(kIndeks);
}

void TZbMater::DefiniujPola() {
    DodajPoleStr("INDE", 8);
    DodajPoleStr("SJM", 3);
    DodajPoleStr("NAZWA", 40);
    DodajPoleStr("INDEOLD", 7).Visible = false;
    DodajPoleStr("SEKOC", 7).Visible = false;
    DodajPoleStr("SYMMAT", 8).Visible = false;
    DodajPoleStr("WM", 1).Visible = false;
    DodajPoleStr("NAZWA2", 80);
    // Each price column is a lookup joined on INDE that shows CENA of its price list.
    for (const char* c : {"CENA1", "CENA2", "CENA3"}) {
        DodajPoleFloat(c, 9, 2);
        DodajLookup("INDE", "INDE", "CENA");
    }
}

std::unique_ptr<TZbCenMS> TZbMater::NowyCennik() const { return std::make_unique<TZbCenMA>(); }

// ---------------------------------------------------------------- modes and levels

TZbKatalogCen::TIndeksTrybu TZbMater::IndeksTrybu(int mode) const {
    switch (mode) {
        case kGrupyGlowne:
        case kGrupy: return {"IND_GR", "INDE"};
        case kNazwa: return {"NAZwA", "upper(NAZWA)"};
        default: return {"INDE", "INDE"};
    }
}

// Keep these lengths in step with RekordNaPoziomie, which applies the same level test to the
// current record. Coarser levels stay included, so kGrupy lists both the two-character branches
// and the three-character groups.
std::string TZbMater::WarunekPoziomu() {
    switch (Tryb()) {
        case kGrupyGlowne: return "LENGTH(INDE) IN (2)";
        case kGrupy: return "LENGTH(INDE) IN (2,3)";
        case kPodgrupy: return "LENGTH(INDE) IN (2,3,5)";
        default: return {};
    }
}

bool TZbMater::RekordNaPoziomie() {
    const std::size_t n = Indeks().size();
    switch (Tryb()) {
        case kGrupyGlowne: return n == 2;
        case kGrupy: return n == 2 || n == 3;
        case kPodgrupy: return n == 2 || n == 3 || n == 5;
        default: return true;
    }
}

// Cuts a search key to the longest index its level mode can show: in kGrupy "1234567" becomes
// "123". The mode itself indexes the array, so the three level modes must keep the values 0 to 2.
std::string TZbMater::NormalizujKlucz(int i, const std::string& value) {
    std::string v = TZbior::NormalizujKlucz(i, value);
    static const std::size_t dlugosci[] = {2, 3, 5};
    if (Tryb() <= kPodgrupy && v.size() > dlugosci[Tryb()]) v.resize(dlugosci[Tryb()]);
    return v;
}

// The level comes only from the length of INDE. Any length outside the coded ones gives 4, which
// JestMaterialem does not accept as a material.
int TZbMater::Poziom() const {
    switch (Indeks().size()) {
        case 2: return 0;
        case 3: return 1;
        case 5: return 2;
        case 7:
        case 8: return 3;
        default: return 4;
    }
}

int TZbMater::PoziomTrybu() const { return Tryb() <= kPodgrupy ? Tryb() : 3; }

bool TZbMater::MaterialUzytkownika() const { return Indeks().find('+') != std::string::npos; }

// Steps over group rows until a material or the end of the set, so the caller must still check
// Eof. Controls stay disabled during the skipping, and both exits enable them again and send one
// scroll notification for the final row.
void TZbMater::NastepnyMaterial() {
    DisableControls();
    try {
        do Next();
        while (!Eof() && !JestMaterialem());
    } catch (...) {
        EnableControls();
        DoAfterScroll();
        throw;
    }
    EnableControls();
    DoAfterScroll();
}

// ---------------------------------------------------------------- prices

std::string TZbMater::CenaTekst(int n) const {
    if (!JestCennik(n) || !JestMaterialem()) return {};
    return FieldByName("CENA" + std::to_string(n)).DisplayText();
}

bool TZbMater::MaCene() const {
    for (const char* c : {"CENA1", "CENA2", "CENA3"})
        if (!FieldByName(c).IsNull()) return true;
    return false;
}

void TZbMater::UsunCeny() {
    // The index is copied once, so all three price lists are searched for the same material.
    const std::string index = Indeks();
    for (int n = 1; n <= 3; ++n) {
        TZbCenMS* l = CennikKolumny(n);
        if (!l) continue;
        if (l->FiltrujKlucz({index})) l->Delete();
        l->FiltrujKlucz({""});
    }
}

// ---------------------------------------------------------------- quarter, unit, name

std::string TZbMater::KwartalCennika() {
    if (kwartal_.empty()) {
        int y = 0, m = 0, d = 0;
        // Integer division groups the months and the remainder wraps December to the first
        // quarter. With the three days taken off, 3 December counts as 30 November: 11 / 3 = 3
        // gives "4". 4 December counts as 1 December: 12 / 3 = 4, remainder 0, gives "1". The
        // result is then kept for the life of the object.
        DecodeDate((Dzis ? Dzis() : Now()) - 3, y, m, d);
        kwartal_ = std::string(1, static_cast<char>('1' + (m / 3) % 4));
    }
    return kwartal_;
}

// Asks the cache first and the table only when that gives no unit. The call may leave the data set
// in kIndeks mode and on another record; only the cache settings are put back.
std::string TZbMater::JednostkaMaterialu(const std::string& index) {
    if (Tryb() != kIndeks) UstawIndeks(kIndeks);
    const bool byl = CacheEnabled();
    std::string name, key, value;
    // The caller's cache definition is saved because the unit lookup below replaces it. It is
    // restored on the normal path and on an exception alike.
    if (byl) PodajCache(name, key, value);
    auto przywroc = [&] {
        if (byl) UstawCache(name, key, value);
        SetCacheEnabled(byl);
    };
    UstawCache("MATERSJM", "INDE", "SJM");
    std::string unit;
    try {
        unit = WartoscZCache(index);
        // A cached "@" counts as no unit, so the table is searched as well.
        if (unit == "@") unit.clear();
        if (unit.empty() && FindKey({index})) {
            unit = FieldByName("SJM").AsString();
            ZapiszWCache(index, unit);
        }
    } catch (...) {
        przywroc();
        throw;
    }
    przywroc();
    return unit;
}

std::string TZbMater::Linia(int& kind) const {
    const std::string line = LiniaNazwy(FieldByName("NAZWA2").AsString(), kind);
    // Kind 0 means NAZWA2 gave no usable line, so the short name stands in while kind stays 0 for
    // the caller.
    return kind == 0 ? FieldByName("NAZWA").AsString() : line;
}

std::string TZbMater::PobierzNazwe(bool dlugi) {
    if (!dlugi) return FieldByName("NAZWA").AsString();
    if (!JestMaterialem()) return FieldByName("NAZWA2").AsString();
    int kind = 0;
    std::string name = Linia(kind);
    // DopelnijNazwe receives the current line and its kind, and reads further lines through the
    // first callback. The second callback sets no limit of its own on which records may
    // contribute.
    return DopelnijNazwe(
        std::move(name), kind, [this](int& k) { return Linia(k); }, [] { return true; });
}

// ---------------------------------------------------------------- columns of the table

void TZbMater::WczytajDefinicje() {
    // A separate query reads the column list, so this data set's own query and fields are not
    // touched. Refilling FieldDefs invalidates pointers that Definicja returned earlier.
    TZbiorSql q;
    q.SetZrodlo(Zrodlo());
    q.UstawSQL("SELECT * FROM " + TableName);
    FieldDefs.clear();
    for (int i = 0; i < q.FieldCount(); ++i) {
        const TField& f = q.Fields(i);
        FieldDefs.push_back({f.FieldName(), f.DataType(), f.Size(), f.Tag, f.Precision, f.DisplayFormat});
    }
    definicje_ = true;
}

const TDefinicjaPola* TZbMater::Definicja(const std::string& name) {
    // Definitions supplied by the caller in FieldDefs are used as they are; discovery runs only
    // when there are none and it has not run before.
    if (!definicje_ && FieldDefs.empty()) WczytajDefinicje();
    for (const auto& d : FieldDefs)
        if (AnsiSameText(d.Nazwa, name)) return &d;
    return nullptr;
}

TField& TZbMater::UtworzPole(const TDefinicjaPola& def) {
    TField& f = UtworzPoleZDefinicji(def.Nazwa, def.Typ, def.Rozmiar);
    f.Tag = def.Tag;
    f.Precision = def.Precyzja;
    f.DisplayFormat = def.Format;
    return f;
}

TField* TZbMater::PoleWspolczynnika() const { return wspPoz_ >= 0 ? &Fields(wspPoz_) : nullptr; }

bool TZbMater::DodajWspolczynnik() {
    if (!wspDodany_) {
        // Set before the search, so a table without the quarter's column is examined once and
        // later calls simply return false.
        wspDodany_ = true;
        if (const TDefinicjaPola* def = Definicja("WSP_" + KwartalCennika())) {
            if (TField* f = FindField(def->Nazwa)) {
                wspPoz_ = f->Index();
            } else {
                // A new field changes the layout of the data set, so it is added inside an update
                // that Koniec completes. An existing field needs only its index.
                TZbiorUpdate update(*this, true);
                wspPoz_ = UtworzPole(*def).Index();
                update.Koniec();
            }
        }
    }
    return wspPoz_ >= 0;
}

std::string TZbMater::WspolczynnikTekst() const {
    TField* f = PoleWspolczynnika();
    return f && !f->IsNull() ? f->DisplayText() : std::string();
}

std::string TZbMater::GrupaWspolczynnika() const {
    TField* f = PoleWspolczynnika();
    // The first five characters of a material index are its subgroup, so "1234567" gives "12345".
    return f && !f->IsNull() ? Indeks().substr(0, 5) : std::string();
}

// Call only after DodajWspolczynnik has returned true; until then wspPoz_ is -1 and names no
// field.
void TZbMater::UstawWspolczynnik(const std::string& text) { Fields(wspPoz_).SetAsString(text); }

void TZbMater::DodajPolaDodatkowe() {
    if (dodatkoweDodane_) return;
    dodatkoweDodane_ = true;
    if (!definicje_ && FieldDefs.empty()) WczytajDefinicje();
    TZbiorUpdate update(*this, true);
    for (const auto& def : FieldDefs) {
        if (FindField(def.Nazwa) || AnsiSameText(def.Nazwa, "INDE") || AnsiSameText(def.Nazwa, "SJM") ||
            AnsiSameText(def.Nazwa, "NAZWA"))
            continue;
        TField& f = UtworzPole(def);
        // Only two- or three-character names starting with W are shown: "WAB" would be visible,
        // "WSP_1" hidden.
        f.Visible = (def.Nazwa.size() == 2 || def.Nazwa.size() == 3) && def.Nazwa[0] == 'W';
        // PoleDodatkowe adds its number to this first index, so the extra fields must stay next to
        // each other in the order they are created here.
        if (pierwszyDodatkowy_ < 0) pierwszyDodatkowy_ = f.Index();
        ++liczbaDodatkowych_;
    }
    update.Koniec();
}

// Unlike the coefficient, a failed search is not remembered, so a later call tries again.
bool TZbMater::DodajNazwe2() {
    if (nazwa2Poz_ < 0) {
        if (TField* f = FindField("NAZWA2")) {
            nazwa2Poz_ = f->Index();
        } else if (const TDefinicjaPola* def = Definicja("NAZWA2")) {
            TZbiorUpdate update(*this, true);
            nazwa2Poz_ = UtworzPole(*def).Index();
            update.Koniec();
        }
    }
    return nazwa2Poz_ >= 0;
}

}  // namespace lurax
