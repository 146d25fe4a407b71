// lurtool wermat1-import DIR TABLE OUT.lur: a first-generation estimate table of a folder as
// an estimate file (the table only read).
// lurtool dos-import --converter PROG --data DIR NAME OUT.lur: the DOS edition's estimate NAME
// through its converter, then as an estimate file. Messages go to stderr; exit 1 on failure.
#include "Command.h"

#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "exchange/legacy/Wermat1.h"
#include "exchange/legacy/WermatDOS.h"
#include "platform/CodePage.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// The last step of both imports. The new estimate is named after the output file without folder
// and extension: "out/dom.lur" gives "dom". Errors are left to Bezpiecznie.
int Zapisz(const std::string& folder, const std::string& tabela, const std::string& plik) {
    lurax::TWermat2 k(fs::path(plik).stem().string());
    lurax::CzytajWermat1(folder, tabela, k);
    k.Przelicz();
    k.ZapiszDoPliku(plik);
    return 0;
}

// Turns exceptions into a message and exit code 1, and otherwise passes on the result of f. EAbort
// is caught first so that a cancelled run gets its own wording.
int Bezpiecznie(const char* polecenie, const std::function<int()>& f) {
    try {
        return f();
    } catch (const lurax::EAbort&) {
        std::cerr << "lurtool " << polecenie << ": cancelled\n";
    } catch (const std::exception& e) {
        std::cerr << "lurtool " << polecenie << ": " << lurax::ToUtf8(e.what()) << '\n';
    }
    return 1;
}

int Wermat1Import(const lurtool::Args& a) {
    if (a.size() != 3) {
        std::cerr << "usage: lurtool wermat1-import DIR TABLE OUT.lur\n";
        return 2;
    }
    return Bezpiecznie("wermat1-import", [&] { return Zapisz(a[0], a[1], a[2]); });
}

int DosImport(const lurtool::Args& a) {
    lurax::TKonwerterDOS k;
    std::vector<std::string> reszta;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--converter" && i + 1 < a.size()) k.Program = a[++i];
        else if (a[i] == "--data" && i + 1 < a.size()) k.KatalogDanych = a[++i];
        else reszta.push_back(a[i]);
    }
    if (reszta.size() != 2 || k.KatalogDanych.empty()) {
        std::cerr << "usage: lurtool dos-import --converter PROG --data DIR NAME OUT.lur\n";
        return 2;
    }
    // mkdtemp replaces the six X's in place, so wzor afterwards holds the real folder's name, for
    // the converter and for the removal.
    std::string wzor = (fs::temp_directory_path() / "lurtool-dos-XXXXXX").string();
    if (!mkdtemp(wzor.data())) return 1;
    k.KatalogTmp = wzor;
    // The result is kept rather than returned at once, so the temporary folder is removed after a
    // failure as well. Inside, the order is fixed: convert, correct the names, then read the table
    // from that folder.
    const int wynik = Bezpiecznie("dos-import", [&] {
        if (!lurax::KonwertujDOS(k, reszta[0])) return 1;
        lurax::PoprawNazwyDOS(k.KatalogTmp);
        return Zapisz(k.KatalogTmp, lurax::kPrzedDOS, reszta[1]);
    });
    // With an error code, a folder that cannot be removed does not throw and leaves the import's
    // result unchanged.
    std::error_code ec;
    fs::remove_all(wzor, ec);
    return wynik;
}

lurtool::Registration wermat1Reg{
    "wermat1-import", "DIR TABLE OUT.lur   a first-generation estimate table as an estimate file", &Wermat1Import};
lurtool::Registration dosReg{
    "dos-import", "--converter PROG --data DIR NAME OUT.lur   a DOS estimate through its converter as an estimate file",
    &DosImport};

}  // namespace
