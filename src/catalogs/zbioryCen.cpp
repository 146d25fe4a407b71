// The tables of price levels, the names table and the block table.
#include "catalogs/zbioryCen.h"

#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <filesystem>

namespace lurax {

namespace {

using namespace typy_pol;

// Opens a file that was just created, without its tags when it was made without them,
// runs `wypelnij` on it and closes it again.
template <typename F>
void WypelnijNowy(TZbiorDBF& t, F wypelnij) {
    // The tag name is kept aside because the file is opened with an empty one when it has no tags.
    // Both ways out put it back, so the object can later be opened by its tag as its constructor
    // set it.
    const std::string indeks = t.IndexName();
    if (!t.NowyZIndeksem) t.SetIndexName("");
    try {
        t.SprawdzStrukture();  // finds the fields for the numbered access; makes no tags
        t.Open();
        wypelnij();
        t.Close();
    } catch (...) {
        // Rows posted before the failure are not taken back here: the table is closed, the tag
        // name restored and the caller gets the original exception.
        t.Close();
        t.SetIndexName(indeks);
        throw;
    }
    t.SetIndexName(indeks);
}

struct TStandardowaNazwa {
    const char* symbol;
    std::string_view nazwa;
};

// `UtworzZbior` writes all of these, `UzupelnijZbior` only those whose symbol is absent. The size
// must match the entries: a shorter list would leave elements with a null symbol, which both loops
// would pass on as text.
const TStandardowaNazwa kStandardoweNazwy[8] = {
    {"CR000I", "Pusty"}, {"CR000T", "Pusty"}, {"CR000S", "Pusty"},      {"MA0000", "Pusty"},
    {"SP0000", "Pusty"}, {"SJ0000", "Pusty"}, {"MA000W", "Własny"_cpv}, {"SP000W", "Własny"_cpv},
};

}  // namespace

// ---------------------------------------------------------------- labour and overhead rates

TPoziomRDBF::TPoziomRDBF() {
    DatabaseName = KatalogCen;
    // The order of the `Dodaj` calls gives the numbers for access by position, counted from 1: GC
    // is field 1, SZ_A field 3. A field put in between shifts every later number.
    Pola.Dodaj(TPoleDBF("GC", C, 2, 0));
    Pola.Dodaj(TPoleDBF("Nazwa_gc", C, 30, 0));
    Pola.Dodaj(TPoleDBF("SZ_A", N, 5, 1));
    Pola.Dodaj(TPoleDBF("SZ_B", N, 5, 1));
    Pola.Dodaj(TPoleDBF("SZ_C", N, 5, 1));
    Pola.Dodaj(TPoleDBF("SZG_01", N, 6, 2));
    Indeksy.push_back("GC=GC");
    SetIndexName("GC");
}

bool TPoziomRDBF::ZnajdzKlucz(const std::string& klucz) { return SzukajDokladnie({{"GC", TFieldValue(klucz)}}); }

TPoziomNDBF::TPoziomNDBF() {
    DatabaseName = KatalogCen;
    Pola.Dodaj(TPoleDBF("GC", C, 2, 0));
    Pola.Dodaj(TPoleDBF("Nazwa_gc", C, 30, 0));
    Pola.Dodaj(TPoleDBF("GC_t", N, 5, 1));
    Pola.Dodaj(TPoleDBF("gc_ko", N, 5, 1));
    Pola.Dodaj(TPoleDBF("Od_k", I, 2, 0));
    Pola.Dodaj(TPoleDBF("gc_z", N, 5, 1));
    Pola.Dodaj(TPoleDBF("Od_z", I, 2, 0));
    Indeksy.push_back("GC=GC");
    SetIndexName("GC");
}

bool TPoziomNDBF::ZnajdzKlucz(const std::string& klucz) { return SzukajDokladnie({{"GC", TFieldValue(klucz)}}); }

// ---------------------------------------------------------------- works price lists

TCennikRobXDBF::TCennikRobXDBF() { DatabaseName = KatalogCen; }

TCennikRobTDBF::TCennikRobTDBF() { Pola.Dodaj(TPoleDBF("WART", N, 10, 2)); }

TCennikRobIDBF::TCennikRobIDBF() { Pola.Dodaj(TPoleDBF("WARTI", N, 10, 2)); }

// ---------------------------------------------------------------- materials and equipment

TCennikXDBF::TCennikXDBF(int szerIndeksu, int szerCeny) {
    DatabaseName = KatalogCen;
    Pola.Dodaj(TPoleDBF("INDE", C, szerIndeksu, 0));
    Pola.Dodaj(TPoleDBF("CENA", N, szerCeny, 2));
    // The last argument makes the field optional. It must stay third, since creation and checking
    // both reach it as `Pola[2]`, counted from 0.
    Pola.Dodaj(TPoleDBF("C", C, 1, 0, false));
    Indeksy.push_back("INDE=INDE");
    SetIndexName("INDE");
}

// Depends on `TableName`, which is set after construction, so the answer is worked out at each
// call. Folder, extension and letter case do not matter: "ma000w.dbf" is tested as "MA000W".
bool TCennikXDBF::Wlasny() const {
    const std::string symbol = AnsiUpperCase(std::filesystem::path(TableName).stem().string());
    return CennikWlasny(symbol);
}

void TCennikXDBF::UtworzZbior() {
    TPoleDBF& c = Pola[2];
    const TFieldType typ = c.Typ;
    // The unknown type keeps C out of the file while the base class creates it. The change is made
    // on the object's own field list, so the real type has to return on success and on failure
    // alike.
    if (!Wlasny()) c.Typ = TFieldType::ftUnknown;
    try {
        TZbiorDBF::UtworzZbior();
    } catch (...) {
        c.Typ = typ;
        throw;
    }
    c.Typ = typ;
}

void TCennikXDBF::SprawdzStrukture() {
    TPoleDBF& c = Pola[2];
    const bool wlasny = Wlasny();
    // Set anew at each check, because it follows from the table's current name.
    c.Wymagane = wlasny;
    try {
        TZbiorDBF::SprawdzStrukture();
    } catch (const EZbioryBrakPola&) {
        // In other lists C is optional, so the missing field must be a different one and the error
        // stands.
        if (!wlasny) throw;
        // Is it C that is missing? Then the rest of the structure decides, and a sound file
        // is converted so that it gets the field.
        c.Wymagane = false;
        SprawdzPola(Pola);
        c.Wymagane = true;
        // C was found after all, so the first exception was about something else and goes on
        // unchanged.
        if (c.NrPola >= 0) throw;
        throw EZbioryKonwersja(0, "Brak pola: C");
    }
}

bool TCennikXDBF::ZnajdzKlucz(const std::string& indeks) { return SzukajDokladnie({{"INDE", TFieldValue(indeks)}}); }

// Index width and price width; with two decimals and the point, 9 leaves room for 999999.99, while
// the 7 used for equipment ends at 9999.99.
TCennikMDBF::TCennikMDBF() : TCennikXDBF(8, 9) {}

TCennikSDBF::TCennikSDBF() : TCennikXDBF(6, 7) {}

// Has four cost fields instead of CENA and no C, so it stands outside `TCennikXDBF` and cannot be
// given to `CenaZCennika`.
TCennikSJDBF::TCennikSJDBF() {
    DatabaseName = KatalogCen;
    Pola.Dodaj(TPoleDBF("INDE", C, 6, 0));
    Pola.Dodaj(TPoleDBF("MONT", N, 8, 2));
    Pola.Dodaj(TPoleDBF("ZALA", N, 7, 2));
    Pola.Dodaj(TPoleDBF("TRA1", N, 8, 2));
    Pola.Dodaj(TPoleDBF("TRA2", N, 7, 2));
    Indeksy.push_back("INDE=INDE");
    SetIndexName("INDE");
}

bool TCennikSJDBF::ZnajdzKlucz(const std::string& indeks) { return SzukajDokladnie({{"INDE", TFieldValue(indeks)}}); }

// ---------------------------------------------------------------- names and blocks

TNazwyPCDBF::TNazwyPCDBF() {
    DatabaseName = KatalogCen;
    TableName = "NAZWYPC";
    Cp1250 = true;  // the names of the user's own levels
    Pola.Dodaj(TPoleDBF("SYMBOL", C, 6, 0));
    Pola.Dodaj(TPoleDBF("NAZWA", C, 40, 0));
    Indeksy.push_back("XSYM=SYMBOL");
    SetIndexName("XSYM");
}

void TNazwyPCDBF::UtworzZbior() {
    TZbiorDBF::UtworzZbior();
    WypelnijNowy(*this, [this] {
        for (const auto& s : kStandardoweNazwy) {
            Append();
            UstawPoleStr(1, s.symbol);
            UstawPoleStr(2, std::string(s.nazwa));
            Post();
        }
    });
}

void TNazwyPCDBF::UzupelnijZbior() {
    // Only a table opened here is closed here. One the caller had open stays open, but the
    // searches and appends may move its current record.
    const bool otwarty = Active();
    if (!otwarty) Aktywuj();
    try {
        for (const auto& s : kStandardoweNazwy) {
            // Only the symbol is compared, so a standard level the user has renamed keeps that
            // name.
            if (ZnajdzKlucz(s.symbol)) continue;
            Append();
            UstawPoleStr(1, s.symbol);
            UstawPoleStr(2, std::string(s.nazwa));
            Post();
        }
    } catch (...) {
        if (!otwarty) Zamknij();
        throw;
    }
    if (!otwarty) Zamknij();
}

bool TNazwyPCDBF::ZnajdzKlucz(const std::string& symbol) { return SzukajDokladnie({{"SYMBOL", TFieldValue(symbol)}}); }

TBlokoweDBF::TBlokoweDBF() {
    DatabaseName = KatalogCen;
    TableName = "BLOK";
    Pola.Dodaj(TPoleDBF("TYP", C, 1, 0));
    Pola.Dodaj(TPoleDBF("POZ", C, 2, 0));
    Pola.Dodaj(TPoleDBF("NAZWA", C, 30, 0));
    Pola.Dodaj(TPoleDBF("P_RO", C, 4, 0));
    Pola.Dodaj(TPoleDBF("P_RO2", C, 2, 0));
    Pola.Dodaj(TPoleDBF("P_CR", C, 4, 0));
    Pola.Dodaj(TPoleDBF("P_CS", C, 4, 0));
    Pola.Dodaj(TPoleDBF("P_MA", C, 4, 0));
    Pola.Dodaj(TPoleDBF("P_SP", C, 4, 0));
    Pola.Dodaj(TPoleDBF("P_NA", C, 4, 0));
    Pola.Dodaj(TPoleDBF("P_NA2", C, 2, 0));
    // Tag name on the left, key on the right: type "T" with position "01" gives the key "T01".
    Indeksy.push_back("XPOZ=TYP+POZ");
    SetIndexName("XPOZ");
}

void TBlokoweDBF::UtworzZbior() {
    TZbiorDBF::UtworzZbior();
    static const std::string_view nazwy[4] = {"Zestaw budow ...", "Zestaw sanit ...", "Zestaw elekt ...",
                                              "Zestaw inżyn ..."_cpv};
    // Writes eight rows, T01 to T04 and then I01 to I04, with the same four names on each side.
    WypelnijNowy(*this, [this] {
        for (const char* typ : {"T", "I"}) {
            for (int i = 0; i < 4; ++i) {
                Append();
                UstawPoleStr(1, typ);
                // The single leading zero fills the two characters of POZ only for numbers up to
                // 9.
                UstawPoleStr(2, "0" + std::to_string(i + 1));
                UstawPoleStr(3, std::string(nazwy[i]));
                Post();
            }
        }
    });
}

// ---------------------------------------------------------------- table objects by symbol

std::unique_ptr<TZbiorDBF> NowyZbiorPozCen(const std::string& symbol) {
    // An unknown kind raises here, whereas the overload below answers a number outside 0 to 5 with
    // null.
    return NowyZbiorPozCen(RodzajPozCen(symbol), symbol);
}

// The number alone picks the class; it is not compared with the symbol's letters, so the caller
// must pass a matching pair.
std::unique_ptr<TZbiorDBF> NowyZbiorPozCen(int rodzaj, const std::string& symbol) {
    // The symbol becomes a file name: nothing but a level's own form may pass.
    if (!SymbolPlikuPozCen(AnsiUpperCase(symbol))) return nullptr;
    std::unique_ptr<TZbiorDBF> t;
    switch (rodzaj) {
        case 0: t = std::make_unique<TPoziomRDBF>(); break;
        case 1: t = std::make_unique<TPoziomNDBF>(); break;
        case 2: {
            // The form check has already required six characters, so the sixth exists. It accepts
            // lower case too, hence the conversion: "cr000i" gives the investor's table.
            const char wariant = AnsiUpCase(symbol[5]);
            if (wariant == 'I') t = std::make_unique<TCennikRobIDBF>();
            else if (wariant == 'S' || wariant == 'T') t = std::make_unique<TCennikRobTDBF>();
            else return nullptr;
            break;
        }
        case 3: t = std::make_unique<TCennikMDBF>(); break;
        case 4: t = std::make_unique<TCennikSDBF>(); break;
        case 5: t = std::make_unique<TCennikSJDBF>(); break;
        default: return nullptr;
    }
    // The level classes leave the name unset. Callers set `ReadOnly` or `NowyZIndeksem` on the
    // returned object before they open or create the file.
    t->TableName = symbol;
    t->Cp1250 = true;  // a level's files are the user's own
    return t;
}

}  // namespace lurax
