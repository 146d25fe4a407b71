// The loaders of the tree of estimates on folders and on small tables written by our dBASE
// engine: estimate files (tidied only in the program's own folder), zipped estimates, the
// older generation's tables and the DOS version's bill of quantities with its dictionary.
#include "estimate/KosTreeLadowanie.h"

#include "catalogs/dbase/DbfTable.h"
#include "catalogs/zbioryInne.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Runs WczytajZrodlo over the kinds of source selected by TKosTreeDane::Typ and checks the tree it
// builds, its progress calls and the files left on disk. Inputs are written into a TempDir, the
// folders and callbacks go into TKosTreeDane or TKTZrodla, and small helpers read symbols, names
// and file names back. The folder tests also steer the global KatalogDanych, which decides whether
// the loader may rename and delete, so their fixture restores it. The last test gives the loader
// an in-memory dictionary, first as a source of its own and then as the supplier of names for a
// folder.
std::vector<std::string> SymboleDrzewa(const TKosTreeDane& d) {
    std::vector<std::string> s;
    // Symbols stay in the order Dla visits them, so the comparisons also pin the tree's order: a
    // parent before its children, siblings by symbol.
    d.Dla([&](TKTElement* e) { s.push_back(e->Wezel->Symbol); });
    return s;
}

std::vector<std::string> Pliki(const std::string& folder) {
    std::vector<std::string> s;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) s.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before they are compared
    // with a literal list.
    std::sort(s.begin(), s.end());
    return s;
}

std::string Nazwa(const TKosTreeDane& d, const char* symbol) {
    TKTNodeRec r;
    return d.ZnajdzSymbol(symbol)->Wezel->KopiaDanych(r) ? r.Nazwa : "<none>";
}

class KosTreeFolder : public ::testing::Test {
protected:
    void TearDown() override { KatalogDanych = zapamietany; }
    // Initialised when gtest constructs the fixture, which it does anew for each test, so it holds
    // the value from before the test body changes the global.
    std::string zapamietany = KatalogDanych;
};

TEST_F(KosTreeFolder, OnlyTheProgramsOwnFolderIsTidiedWhileListed) {
    const std::string estimate(1200, 'x');  // long enough not to be read as a new estimate
    const struct {
        bool wlasny;
        std::vector<std::string> drzewo;
        std::vector<std::string> pliki;
    } przypadki[] = {
        {true, {"ABC", "ABC01", "ABC01001", "ABC01002"}, {"ABC.LUR", "ABC01001.LUR", "ABC01002.LUR", "AB_01001.LUR"}},
        // A folder listed to copy estimates in from it keeps every file; what would have been
        // tidied is skipped.
        {false,
         {"ABC", "ABC01", "ABC01002"},
         {"ABC.LUR", "ABC01001.TMP", "ABC01002.LUR", "ABC01002.TMP", "ABC01003.LUR", "AB_01001.LUR"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wlasny);
        // Each case needs a fresh folder, since loading the own folder renames and deletes files.
        TempDir dir;
        dir.Write("ABC01001.TMP", estimate);  // an interrupted save alone: becomes the estimate
        dir.Write("ABC01002.LUR", estimate);
        dir.Write("ABC01002.TMP", "old");  // beside its estimate: deleted
        dir.Write("ABC01003.LUR", "");     // empty: deleted
        dir.Write("ABC.LUR", estimate);    // no symbol: ignored
        // Full-sized but with an underscore in its symbol: it is missing from both expected trees
        // and still on disk in both cases.
        dir.Write("AB_01001.LUR", estimate);
        // The own folder is the one KatalogDanych names. Both paths end in a slash here and
        // neither does in the next test, so the loader has to cope with either form.
        KatalogDanych = p.wlasny ? dir.Path() + "/" : std::string();
        TKosTreeDane d;
        d.Katalog = dir.Path() + "/";
        int postep = 0;
        // Calls with 0 or -1 add 1 and other values add 100, so a single per-file call would push
        // the total far past the expected 2.
        d.OnProgress = [&](int n) { postep += n == 0 || n == -1 ? 1 : 100; };
        WczytajZrodlo(d, {});
        EXPECT_EQ(SymboleDrzewa(d), p.drzewo);
        EXPECT_EQ(Pliki(dir.Path()), p.pliki);
        EXPECT_EQ(postep, 2);                                           // start and end only
        EXPECT_FALSE(d.ZnajdzSymbol("ABC01002")->Wezel->Zaladowany());  // grey until read
    }
}

TEST_F(KosTreeFolder, ANeverFilledNewEstimateIsDroppedUnlessNewOnesAreShown) {
    const struct {
        bool wlasny, nowe;
        // Two separate results: in the third case the estimate is hidden from the tree and yet
        // stays on disk.
        bool pokazany, zostaje;
    } przypadki[] = {
        {true, false, false, false},
        {true, true, true, true},
        {false, false, false, true},  // someone else's folder: skipped, kept
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.wlasny) + std::to_string(p.nowe));
        TempDir dir;
        TWermat2 k;
        k.setFlagi(TWermat2::kFlagaNowy, true);
        k.ZapiszDoPliku(dir / "ABC01001.LUR");
        // Guards the premise of the test: the 1200-byte fillers elsewhere count on their size to
        // keep them from being taken for new estimates, so a real new one has to be smaller.
        ASSERT_LT(fs::file_size(dir / "ABC01001.LUR"), 1100u);
        // A copy in ROB shares the fate of its estimate: deleted together with it in the first
        // case, kept in the other two.
        dir.Write("ROB/ABC01001.S0", "copy");
        KatalogDanych = p.wlasny ? dir.Path() : std::string();
        TKosTreeDane d;
        d.Katalog = dir.Path();
        d.WyswietlNowe = p.nowe;
        WczytajZrodlo(d, {});
        EXPECT_EQ(d.ZnajdzSymbol("ABC01001") != nullptr, p.pokazany);
        EXPECT_EQ(fs::exists(dir / "ABC01001.LUR"), p.zostaje);
        EXPECT_EQ(fs::exists(dir / "ROB/ABC01001.S0"), p.zostaje);
    }
}

TEST_F(KosTreeFolder, ZippedEstimatesAreListedBySymbol) {
    TempDir dir;
    // The content "z" is no archive, so listing has to work from file names alone. The extension
    // matches in either case, while the .LUR file and XYZ.LUZ, which has no full symbol, are left
    // out.
    for (const char* f : {"XYZ01002.LUZ", "XYZ01001.luz", "ABC01001.LUR", "XYZ.LUZ"}) dir.Write(f, "z");
    TKosTreeDane d;
    d.Typ = TKosTreeType::kttLurax2001zip;
    d.Katalog = dir.Path();
    WczytajZrodlo(d, {});
    // Building and object nodes come from the estimate's symbol: XYZ01002 alone already yields XYZ
    // and XYZ01.
    EXPECT_EQ(SymboleDrzewa(d), (std::vector<std::string>{"XYZ", "XYZ01", "XYZ01001", "XYZ01002"}));
}

// ---------------------------------------------------------------- older tables

void StaraTabela(const TempDir& dir, const std::string& symbol, const char* sym0,
                 const std::vector<std::pair<int, std::string>>& tytul) {
    TStaryWermatDBF t;
    t.DatabaseName = dir.Path();
    t.TableName = symbol + ".DBF";
    t.UtworzZbior();
    // The engine's table object creates the structure only; it is closed before the same file is
    // opened again through dbase::Table to append rows.
    t.Zamknij();
    auto plik = dbase::Table::Open(dir / (symbol + ".DBF"));
    // Fields are filled by index, so this depends on the column order that UtworzZbior creates.
    auto wiersz = [&](const char* gr, int typ, const std::string& sym, const std::string& naz) {
        dbase::Record r = plik->NewRecord();
        r.SetString(0, gr);
        r.SetInteger(1, 0);
        r.SetInteger(2, typ);
        r.SetString(3, sym);
        r.SetString(4, naz);
        plik->Append(r);
    };
    // The leading row carries the mark given by the caller. The two tables with "T" load, while
    // the one with "X" and no title rows ends up with the error name.
    wiersz(" 0", 0, sym0, "");
    // Five group numbers are available, so tytul may hold at most five rows.
    const char* gr[] = {" 01", " 02", " 03", " 04", " 05"};
    for (std::size_t i = 0; i < tytul.size(); ++i) wiersz(gr[i], tytul[i].first, "", tytul[i].second);
}

TEST(KosTree2000, TitleRowsNameTheBuildingObjectAndEstimate) {
    TempDir dir;
    // The row's type decides which node it names: 1 the building, 2 the object and 3 the estimate,
    // so "Sala" goes to SZK01 and "Roboty dachowe" to SZK01001.
    StaraTabela(dir, "SZK01001", "T",
                {{61, "Gmina"}, {62, "Rynek 1"}, {1, "Szkoła"_cp}, {2, "Sala"}, {3, "Roboty dachowe"}});
    StaraTabela(dir, "SZK01002", "T", {{61, ""}, {62, ""}, {1, "Inna"}, {2, "Inna sala"}, {4, "Zły typ"_cp}});
    StaraTabela(dir, "ZLE01001", "X", {});
    dir.Write("SZK.DBF", "not a symbol");
    TKosTreeDane d;
    d.Typ = TKosTreeType::kttLurax2000;
    TKTZrodla z;
    // For this source the folder comes from TKTZrodla; d.Katalog stays unset.
    z.KatalogKALold = dir.Path() + "/";
    std::vector<int> postep;
    d.OnProgress = [&](int n) { postep.push_back(n); };
    WczytajZrodlo(d, z);
    EXPECT_EQ(SymboleDrzewa(d),
              (std::vector<std::string>{"SZK", "SZK01", "SZK01001", "SZK01002", "ZLE", "ZLE01", "ZLE01001"}));
    EXPECT_EQ(Nazwa(d, "SZK"), "Szkoła"_cp);  // the first estimate of a building names it
    EXPECT_EQ(Nazwa(d, "SZK01"), "Sala");
    EXPECT_EQ(Nazwa(d, "SZK01001"), "Roboty dachowe");
    EXPECT_EQ(Nazwa(d, "SZK01002"), "");  // its fifth row is no works row
    EXPECT_EQ(Nazwa(d, "ZLE"), "");
    // A bad table does not stop the load: its error text becomes the estimate's name after a \x01
    // marker. The literal is split because B is a hex digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(Nazwa(d, "ZLE01001"), "\x01"_cp + "BŁĄD ODCZYTU: To nie jest prawidłowy zbiór Wermata1"_cp);
    // 0 at the start, one number for each table with a valid symbol, -1 at the end. SZK.DBF is not
    // counted, or there would be a 4.
    EXPECT_EQ(postep, (std::vector<int>{0, 1, 2, 3, -1}));
}

// ---------------------------------------------------------------- DOS

void TabelaDOS(const std::string& plik, std::vector<dbase::FieldDescriptor> pola,
               const std::vector<std::vector<std::string>>& wiersze) {
    auto t = dbase::Table::Create(plik, std::move(pola));
    // With translation off the bytes are stored as given, so the test can put DOS code page
    // letters such as 0x92 into the file itself.
    for (int f = 0; f < t->FieldCount(); ++f) t->SetTranslation(f, false);
    for (const auto& w : wiersze) {
        dbase::Record r = t->NewRecord();
        for (std::size_t i = 0; i < w.size(); ++i) r.SetString(static_cast<int>(i), w[i]);
        t->Append(r);
    }
}

TEST(KosTreeDOS, BillOfQuantitiesSymbolsWithDictionaryNamesOrDots) {
    TempDir dir;
    fs::create_directories(dir / "dane");
    fs::create_directories(dir / "slow");
    // SZK01002 occurs twice but gives one node, "BAD" is no symbol and gives none, and the
    // unsorted rows come out in symbol order.
    TabelaDOS(dir / "dane/PRZED_A.DBF", {dbase::CharField("SYM_KAL", 8), dbase::CharField("ILOSC", 5)},
              {{"SZK01002", "1"}, {"SZK01001", "2"}, {"SZK01002", "3"}, {"BAD", "4"}, {"DOM02001", "5"}});
    // Names in the DOS code page: 0x92 is "ł", 0x86 "ą".
    TabelaDOS(dir / "slow/SLOWNIK.DBF", {dbase::CharField("SYM", 10), dbase::CharField("NAZ", 60)},
              {{"SZK01", "Sala"},
               {"SZK C",
                "Szko\x92"
                "a"},
               {"SZK01001", "Dach"},
               {"DOM C", "Dom"},
               {"SZK01002",
                "\x86"
                "ciany"}});
    std::string folderUstawien;
    TKTZrodla z;
    z.KatalogLurDOS = "/mem1/";
    z.UstawieniaDOS = [&](const std::string& folder, std::vector<std::string>& linie) {
        folderUstawien = folder;
        // Entry 0 is the folder of the bill of quantities, entry 2 that of the dictionary, and
        // entry 3 a suffix of the table's name: "_A" leads to PRZED_A.DBF, an empty one to
        // PRZED.DBF as in the next test.
        linie = {dir / "dane/", "", dir / "slow/", "_A"};
        return true;
    };
    TKosTreeDane d;
    d.Typ = TKosTreeType::kttLuraxDOS;
    WczytajZrodlo(d, z);
    EXPECT_EQ(folderUstawien, "/mem1/");
    EXPECT_EQ(SymboleDrzewa(d),
              (std::vector<std::string>{"DOM", "DOM02", "DOM02001", "SZK", "SZK01", "SZK01001", "SZK01002"}));
    EXPECT_EQ(Nazwa(d, "DOM"), "Dom");
    // DOM02 has no dictionary row, so it gets the dots.
    EXPECT_EQ(Nazwa(d, "DOM02"), KropkiDOS());
    // A building is looked up under its letters followed by " C", here "SZK C", while objects and
    // estimates use their plain symbol.
    EXPECT_EQ(Nazwa(d, "SZK"), "Szkoła"_cp);
    EXPECT_EQ(Nazwa(d, "SZK01"), "Sala");
    EXPECT_EQ(Nazwa(d, "SZK01002"), "ąciany"_cp);
    EXPECT_EQ(KropkiDOS().size(), 59u);
}

TEST(KosTreeDOS, MissingSettingsOrTablesRaiseTheDOSError) {
    TempDir dir;
    const struct {
        std::vector<std::string> linie;  // empty: the settings cannot be read
        bool przed, slownik;
        std::string blad;
    } przypadki[] = {
        {{}, true, true, "Błąd odczytu RIZIROZ.MEM !"_cp},
        {{dir.Path() + "/", "", dir.Path() + "/", ""}, false, true, "Nie znaleziono zbioru przedmiarowego !"},
        {{dir.Path() + "/", "", dir.Path() + "/", ""}, true, false, "Nie znaleziono zbioru słownika !"_cp},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        // The folder is shared by all cases, so tables of the previous one must go first;
        // fs::remove merely returns false when there is nothing to remove.
        fs::remove(dir / "PRZED.DBF");
        fs::remove(dir / "SLOWNIK.DBF");
        if (p.przed) TabelaDOS(dir / "PRZED.DBF", {dbase::CharField("SYM_KAL", 8)}, {});
        if (p.slownik) TabelaDOS(dir / "SLOWNIK.DBF", {dbase::CharField("SYM", 10), dbase::CharField("NAZ", 60)}, {});
        TKTZrodla z;
        z.UstawieniaDOS = [&](const std::string&, std::vector<std::string>& linie) {
            linie = p.linie;
            // An empty list reports failure. In that case both tables exist, so the error can only
            // come from the settings.
            return !p.linie.empty();
        };
        TKosTreeDane d;
        d.Typ = TKosTreeType::kttLuraxDOS;
        // Caught by hand instead of with EXPECT_THROW because the message has to be compared too.
        try {
            WczytajZrodlo(d, z);
            ADD_FAILURE() << "no error";
        } catch (const EKosTreeDOSError& e) {
            EXPECT_EQ(e.Message(), p.blad);
        }
    }
}

TEST(KosTreeDOS, TheProgramsOwnSettingsReaderCannotRunHere) {
    TKosTreeDane d;
    d.Typ = TKosTreeType::kttLuraxDOS;
    TKTZrodla z;
    z.KatalogLurDOS = "/nonexistent-lurax-dos/";
    // No UstawieniaDOS callback is set, and the failure must still arrive as EKosTreeDOSError.
    EXPECT_THROW(WczytajZrodlo(d, z), EKosTreeDOSError);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// A dictionary of entries (kind, symbol, name; a name "!" fails as a database error).
class TSlownikTestowy : public IKTSlownik {
public:
    struct TWpis {
        int rodzaj;
        std::string symbol, nazwa;
    };
    std::vector<TWpis> wpisy;
    int otwarcia = 0;
    void Otworz() override { ++otwarcia; }
    // An entry matches when its symbol is a prefix of the one asked for, and the first match wins:
    // kind 1 with "ABC01001" finds the entry "ABC".
    std::string Nazwa(int rodzaj, const std::string& symbol) override {
        for (const TWpis& w : wpisy)
            if (w.rodzaj == rodzaj && symbol.compare(0, w.symbol.size(), w.symbol) == 0) return Sprawdz(w.nazwa);
        return "..........";
    }
    // The name is handed over as a function, so a failing entry throws only when its name is asked
    // for and the listing itself can go on. The function is a temporary, to be called before f
    // returns.
    void Wszystkie(
        const std::function<void(int, const std::string&, const std::function<std::string()>&)>& f) override {
        for (const TWpis& w : wpisy) f(w.rodzaj, w.symbol, [&] { return Sprawdz(w.nazwa); });
    }

private:
    static std::string Sprawdz(const std::string& n) {
        if (n == "!") throw Exception("baza");
        return n;
    }
};

std::string Rekord(const TKosTreeDane& d, const char* symbol) {
    TKTNodeRec r;
    if (!d.ZnajdzSymbol(symbol)->Wezel->KopiaDanych(r)) return "<none>";
    return r.Adres.empty() ? r.Nazwa : r.Nazwa + "|" + r.Adres;
}

TEST(KosTreeSlownik, TheDictionaryNamesBuildingsAndObjectsOfBothSources) {
    TSlownikTestowy s;
    // Kind 1 is a building's name, 2 its address, 3 an object and 4 an estimate. The "!" entry
    // makes the name of ABC02 fail.
    s.wpisy = {{1, "ABC", "Szkoła"_cp}, {2, "ABC", "Kraków"_cp}, {3, "ABC01", "Sala"},
               {4, "ABC01001", "Dach"}, {3, "ABC02", "!"},       {3, "XYZ01", "Hala"}};
    TKTZrodla z;
    z.Slownik = &s;

    TKosTreeDane slownik;
    slownik.Typ = TKosTreeType::kttSlownik;
    WczytajZrodlo(slownik, z);
    // The kind 4 entry ABC01001 adds no node, and XYZ exists only because its object XYZ01 does.
    EXPECT_EQ(SymboleDrzewa(slownik), (std::vector<std::string>{"ABC", "ABC01", "ABC02", "XYZ", "XYZ01"}));
    EXPECT_EQ(Rekord(slownik, "ABC"), "Szkoła"_cp);
    EXPECT_EQ(Rekord(slownik, "ABC02"), "???");
    EXPECT_EQ(Rekord(slownik, "XYZ"), KropkiDOS());  // a building with no entry of its own
    EXPECT_EQ(Rekord(slownik, "XYZ01"), "Hala");

    TempDir dir;
    for (const char* f : {"ABC01001.LUR", "ABC02001.LUR", "QQQ01001.LUR"}) dir.Write(f, std::string(1200, 'x'));
    TKosTreeDane folder;
    folder.Katalog = dir.Path();
    WczytajZrodlo(folder, z);
    EXPECT_GE(s.otwarcia, 2);
    // From a folder the building also receives its address, which the dictionary tree above leaves
    // empty.
    EXPECT_EQ(Rekord(folder, "ABC"), "Szkoła|Kraków"_cp);
    EXPECT_EQ(Rekord(folder, "ABC01"), "Sala");
    EXPECT_EQ(Rekord(folder, "ABC02"), "???");
    // These ten dots are the test dictionary's own answer for an unknown symbol, not the 59 of
    // KropkiDOS.
    EXPECT_EQ(Rekord(folder, "QQQ01"), "..........");
    EXPECT_EQ(Rekord(folder, "ABC01001"), "<none>");  // estimates wait for the header reader
}

}  // namespace
}  // namespace lurax
