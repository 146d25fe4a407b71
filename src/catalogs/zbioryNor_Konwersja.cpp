// The norm names and inputs tables: creation of the names tables, the carrying over of names
// from the older pair NAZNORM/NAZWY into NAZNORM2, and the removal of the standard records
// that older catalogues carried and this program no longer uses.
#include "catalogs/zbioryNor.h"

#include "core/CpLiteral.h"
#include "core/DBProgress.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "platform/CodePage.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// The exception's class name as the error box names it (without the namespace).
std::string NazwaWyjatku(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                             std::free);
    std::string nazwa = status == 0 && d ? std::string(d.get()) : std::string(typeid(e).name());
    const auto p = nazwa.rfind("::");
    return p == std::string::npos ? nazwa : nazwa.substr(p + 2);
}

// The modifiable standard norms " 000-00-00-00-00" to " 000-00-00-09-00".
std::string NormaDoModyfikacji(int n) { return " 000-00-00-0" + std::to_string(n) + "-00"; }

// The folder of the table's file, with a closing separator (empty: the current folder).
std::string FolderTabeli(const TZbiorDBF& t) {
    const std::string folder = fs::path(t.PelnaNazwa()).parent_path().string();
    return folder.empty() ? folder : folder + "/";
}

}  // namespace

// ---------------------------------------------------------------- NAZNORM

void TNazNormDBF::UtworzZbior() {
    // W1, W2 and NAZWA2 stay declared (an older file may have them) but a new file lacks them.
    std::vector<std::pair<int, TFieldType>> pominiete;
    for (int n : {W1, W2, NAZWA2}) {
        if (n == NAZWA2 && ZNazwa2) continue;
        pominiete.emplace_back(n, Pola[n - 1].Typ);
        Pola[n - 1].Typ = TFieldType::ftUnknown;
    }
    auto przywroc = [&] {
        for (const auto& [n, typ] : pominiete) Pola[n - 1].Typ = typ;
    };
    try {
        TZbiorNormowyDBF::UtworzZbior();
    } catch (...) {
        przywroc();
        throw;
    }
    przywroc();
}

void TNazNormDBF::UzupelnijZbior() {
    Aktywuj();
    First();
    while (!Eof() && PoleStr(KAT).empty()) Delete();
    if (ZnajdzKlucz("C000")) Delete();
    auto usun = [this](const std::string& symbol, const std::string& nazwa) {
        if (ZnajdzKlucz(symbol) && TrimRight(PoleStr(NAZWANORMY)) == nazwa) Delete();
    };
    for (int n = 0; n <= 9; ++n) usun(NormaDoModyfikacji(n), "Norma do modyfikacji");
    usun(" 000-10-00-00-00", "Własna cena robót"_cp);
}

// ---------------------------------------------------------------- NAZNORM2

void TNazNorm2DBF::UtworzZbior() {
    TZbiorNormowyDBF::UtworzZbior();
    const std::string folder = FolderTabeli(*this);
    TNazNormDBF stare;
    stare.DatabaseName = folder;
    std::error_code ec;
    if (!fs::exists(stare.PelnaNazwa(), ec)) return;
    Konwertuj(folder);
    if (NowyZIndeksem) Reindeksuj();
}

void TNazNorm2DBF::Konwertuj(const std::string& folder) {
    TDBProgressScope postep("Tworzenie (konwersja) zbioru:\r"_cp + FromUtf8(PelnaNazwa()));
    TBusyCursorScope kursor;
    try {
        // The new file is filled in bulk, without tags to maintain.
        TNazNorm2DBF cel;
        cel.DatabaseName = DatabaseName;
        cel.TableName = TableName;
        cel.BezIndeksow();
        cel.UsunIndeksy();
        cel.Aktywuj();

        TNazNormDBF stare;
        stare.DatabaseName = folder;
        stare.Aktywuj();
        auto nazwy = std::make_unique<TNazwyDBF>();
        nazwy->DatabaseName = folder;
        try {
            nazwy->Aktywuj();
        } catch (const std::exception&) {
            nazwy.reset();  // the long names are optional
        }

        const int liczba = stare.LiczbaRekordowPliku();
        int pozycja = -1;
        int nr = 0;
        for (stare.First(); !stare.Eof(); stare.Next(), ++nr) {
            const int p = liczba > 0 ? (nr + 1) * 100 / liczba : 100;
            if (p != pozycja) {
                pozycja = p;
                DBProgressPosition(p);
                DBProgressUpdate();
            }
            const std::string symbol = stare.SymbolWyswietlany();
            cel.Append();
            cel.UstawSymbolWyswietlany(symbol);
            cel.UstawPoleStr(SJM, stare.PoleStr(TNazNormDBF::SJM));
            cel.UstawPoleStr(NAZWA, stare.PoleStr(TNazNormDBF::NAZWANORMY));
            if (nazwy && nazwy->ZnajdzKlucz(symbol)) cel.UstawPoleStr(NAZWADL, nazwy->PoleStr(TNazwyDBF::NAZWA));
            cel.Post();
        }
    } catch (const std::exception& e) {
        OkienkoBlad("Błąd konwersji"_cp,
                    "Błąd podczas konwersji z NAZNORM/NAZWY do NAZNORM2:\r"_cp + NazwaWyjatku(e) + " - " + e.what());
    }
}

// ---------------------------------------------------------------- NORMA

void TNormaDBF::UzupelnijZbior() {
    Aktywuj();
    First();
    while (!Eof() && TrimRight(SymbolPelny()).size() <= 11) Delete();
    for (int n = 0; n <= 9; ++n) {
        if (!ZnajdzKlucz(NormaDoModyfikacji(n))) continue;
        if (PoleStr(WS) != "A" || !Rowne(PoleFloat(IL_SR), 1.0L) || !PoleStr(WYR).empty()) continue;
        // Only a norm whose one input is that labour is the untouched standard record.
        const std::string symbol = SymbolPelny();
        const auto zakladka = GetBookmark();
        Next();
        const bool jedyny = Eof() || SymbolPelny() != symbol;
        GotoBookmark(zakladka);
        if (jedyny) Delete();
    }
}

}  // namespace lurax
