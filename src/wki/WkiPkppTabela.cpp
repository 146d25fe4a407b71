#include "wki/WkiPkppTabela.h"

#include "catalogs/dbase/DbfFile.h"
#include "core/CpLiteral.h"

#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

namespace lurax {

namespace fs = std::filesystem;

namespace {

struct TWierszPrzykladu {
    const char* Kod;
    std::string_view Opis;
    const char* KatPodst;
    const char* KatMax;
    int WartMin;  // thousands of PLN
    long double WskMin, WskMax;
};

// Three categories by the value of works, a building group with categories and two groups
// with indicators of their own. The codes are written as their field's mask takes them:
// "1.01.1" for buildings, "2.A.1" for engineering works.
const TWierszPrzykladu kPrzyklad[] = {
    {" kat1", ""_cpv, "", "", 0, 9.00L, 0},
    {" kat1", ""_cpv, "", "", 1000, 8.00L, 0},
    {" kat1", ""_cpv, "", "", 5000, 7.00L, 0},
    {" kat2", ""_cpv, "", "", 0, 10.00L, 0},
    {" kat2", ""_cpv, "", "", 1000, 9.00L, 0},
    {" kat2", ""_cpv, "", "", 5000, 8.00L, 0},
    {" kat3", ""_cpv, "", "", 0, 11.00L, 0},
    {" kat3", ""_cpv, "", "", 1000, 10.00L, 0},
    {" kat3", ""_cpv, "", "", 5000, 9.00L, 0},
    {"1", "Budynki (przykład)"_cpv, "", "", 0, 0, 0},
    {"1.01", "Budynki mieszkalne"_cpv, "1", "3", 0, 0, 0},
    {"1.01.1", "Domy jednorodzinne"_cpv, "1", "", 0, 0, 0},
    {"1.01.2", "Budynki wielorodzinne"_cpv, "2", "", 0, 0, 0},
    {"1.01.3", "Budynki zamieszkania zbiorowego"_cpv, "3", "", 0, 0, 0},
    {"2", "Obiekty inżynierskie (przykład)"_cpv, "", "", 0, 0, 0},
    {"2.A", "Drogi i ulice"_cpv, "", "", 0, 0, 0},
    {"2.A.1", "Drogi lokalne"_cpv, "", "", 0, 6.00L, 0},
    {"2.A.2", "Ulice z uzbrojeniem"_cpv, "", "", 0, 7.00L, 8.50L},
    {"2.B", "Sieci uzbrojenia terenu"_cpv, "", "", 0, 0, 0},
    {"2.B.1", "Sieci wodociągowe i kanalizacyjne"_cpv, "", "", 0, 5.50L, 0},
    {"2.B.1", "Sieci wodociągowe i kanalizacyjne"_cpv, "", "", 2000, 4.50L, 0},
};

void WypelnijPrzyklad(TPkppDBF& t) {
    for (const TWierszPrzykladu& w : kPrzyklad) {
        t.Append();
        t.UstawPoleStr(TPkppDBF::KOD, w.Kod);
        t.UstawPoleStr(TPkppDBF::OPIS, std::string(w.Opis));
        t.UstawPoleStr(TPkppDBF::KAT_PODST, w.KatPodst);
        t.UstawPoleStr(TPkppDBF::KAT_MAX, w.KatMax);
        t.UstawPoleInt(TPkppDBF::WART_MIN, w.WartMin);
        t.UstawPoleFloat(TPkppDBF::WSK_MIN, w.WskMin);
        t.UstawPoleFloat(TPkppDBF::WSK_MAX, w.WskMax);
        t.Post();
    }
}

// The example is built whole in a folder of its own beside the table and only then moved in
// place, index first: a build cut short (the program killed) never leaves a table that looks
// finished.
void ZbudujPrzyklad(const std::string& folder) {
    const fs::path roboczy = fs::path(folder) / (std::string(kTabelaPkppPrzyklad) + ".tmp");
    fs::remove_all(roboczy);
    {
        TPkppDBF t;
        t.DatabaseName = roboczy.string();
        t.TableName = kTabelaPkppPrzyklad;
        t.UtworzZbior();
        t.Aktywuj();
        WypelnijPrzyklad(t);
        t.Zamknij();
    }
    const fs::path zbudowany = roboczy / (std::string(kTabelaPkppPrzyklad) + ".DBF");
    TPkppDBF cel;
    cel.DatabaseName = folder;
    cel.TableName = kTabelaPkppPrzyklad;
    const fs::path dbf = cel.PelnaNazwa();
    const fs::path indeks = dbase::CompanionFile(zbudowany, ".MDX");
    if (fs::exists(indeks)) fs::rename(indeks, dbase::CompanionFile(dbf, ".MDX"));
    fs::rename(zbudowany, dbf);
    fs::remove_all(roboczy);
}

// The table's file found as every table open finds it (the case of its name aside).
bool JestTabela(const std::string& folder, const char* nazwa) {
    if (folder.empty()) return false;
    TPkppDBF t;
    t.DatabaseName = folder;
    t.TableName = nazwa;
    std::error_code ec;
    return fs::exists(t.PelnaNazwa(), ec);
}

// An example from an older run may be cut short: it counts as there only when it holds
// every row of the example and opens.
bool PrzykladCaly(TPkppDBF& t) {
    try {
        t.Aktywuj();
        if (t.RecordCount() == static_cast<int>(std::size(kPrzyklad))) return true;
    } catch (const Exception&) {
        // A damaged example is built again below.
    }
    t.Zamknij();
    return false;
}

}  // namespace

bool OtworzTabelePkpp(TPkppDBF& t, const std::string& folderWlasny, const std::string& folderPrzykladu) {
    t.Zamknij();
    const bool przyklad = !JestTabela(folderWlasny, kTabelaPkpp);
    t.DatabaseName = przyklad ? folderPrzykladu : folderWlasny;
    t.TableName = przyklad ? kTabelaPkppPrzyklad : kTabelaPkpp;
    if (!przyklad) {
        t.Aktywuj();
        return false;
    }
    if (JestTabela(folderPrzykladu, kTabelaPkppPrzyklad) && PrzykladCaly(t)) return true;
    ZbudujPrzyklad(folderPrzykladu);
    t.Aktywuj();
    return true;
}

void WczytajWlasnaTabelePkpp(const std::string& plik, const std::string& folderWlasny) {
    const fs::path zrodlo(plik);
    {
        TPkppDBF sprawdz;
        sprawdz.DatabaseName = zrodlo.parent_path().string();
        sprawdz.TableName = zrodlo.filename().string();  // the file copied, whatever dots its name holds
        sprawdz.ReadOnly = true;
        sprawdz.Aktywuj();
        sprawdz.Zamknij();
    }
    // A table put there by hand as "pkpp.dbf" is the one replaced, with its index.
    TPkppDBF obecna;
    obecna.DatabaseName = folderWlasny;
    const fs::path cel = obecna.PelnaNazwa();
    fs::path tymczasowy = cel;
    tymczasowy += ".tmp";
    // The old table stays whole until the new one is in place.
    fs::copy_file(zrodlo, tymczasowy, fs::copy_options::overwrite_existing);
    fs::rename(tymczasowy, cel);
    std::error_code ec;
    fs::remove(dbase::CompanionFile(cel, ".MDX"), ec);
    TPkppDBF t;
    t.DatabaseName = folderWlasny;
    t.Reindeksuj();
    t.Zamknij();
}

}  // namespace lurax
