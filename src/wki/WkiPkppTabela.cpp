#include "wki/WkiPkppTabela.h"

#include "core/CpLiteral.h"

#include <filesystem>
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
// with indicators of their own.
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
    {"1.1", "Budynki mieszkalne"_cpv, "1", "3", 0, 0, 0},
    {"1.1.1", "Domy jednorodzinne"_cpv, "1", "", 0, 0, 0},
    {"1.1.2", "Budynki wielorodzinne"_cpv, "2", "", 0, 0, 0},
    {"1.1.3", "Budynki zamieszkania zbiorowego"_cpv, "3", "", 0, 0, 0},
    {"2", "Obiekty inżynierskie (przykład)"_cpv, "", "", 0, 0, 0},
    {"2.1", "Drogi i ulice"_cpv, "", "", 0, 0, 0},
    {"2.1.1", "Drogi lokalne"_cpv, "", "", 0, 6.00L, 0},
    {"2.1.2", "Ulice z uzbrojeniem"_cpv, "", "", 0, 7.00L, 8.50L},
    {"2.2", "Sieci uzbrojenia terenu"_cpv, "", "", 0, 0, 0},
    {"2.2.1", "Sieci wodociągowe i kanalizacyjne"_cpv, "", "", 0, 5.50L, 0},
    {"2.2.1", "Sieci wodociągowe i kanalizacyjne"_cpv, "", "", 2000, 4.50L, 0},
};

void ZbudujPrzyklad(TPkppDBF& t) {
    t.UtworzZbior();
    t.Aktywuj();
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

bool JestTabela(const std::string& folder, const char* nazwa) {
    std::error_code ec;
    return !folder.empty() && fs::exists(fs::path(folder) / (std::string(nazwa) + ".DBF"), ec);
}

}  // namespace

bool OtworzTabelePkpp(TPkppDBF& t, const std::string& folderWlasny, const std::string& folderPrzykladu) {
    t.Zamknij();
    const bool przyklad = !JestTabela(folderWlasny, kTabelaPkpp);
    t.DatabaseName = przyklad ? folderPrzykladu : folderWlasny;
    t.TableName = przyklad ? kTabelaPkppPrzyklad : kTabelaPkpp;
    if (przyklad && !JestTabela(folderPrzykladu, kTabelaPkppPrzyklad)) {
        ZbudujPrzyklad(t);
        return true;
    }
    t.Aktywuj();
    return przyklad;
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
    const fs::path folder(folderWlasny);
    const fs::path cel = folder / (std::string(kTabelaPkpp) + ".DBF");
    fs::path tymczasowy = cel;
    tymczasowy += ".tmp";
    // The old table stays whole until the new one is in place.
    fs::copy_file(zrodlo, tymczasowy, fs::copy_options::overwrite_existing);
    fs::rename(tymczasowy, cel);
    std::error_code ec;
    fs::remove(folder / (std::string(kTabelaPkpp) + ".MDX"), ec);
    TPkppDBF t;
    t.DatabaseName = folderWlasny;
    t.Reindeksuj();
    t.Zamknij();
}

}  // namespace lurax
