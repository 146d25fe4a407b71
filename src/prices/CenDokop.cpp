// Level files brought from another folder: the offer check, the rows' symbol checks and the
// copy into a new own level.
#include "prices/CenDokop.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "platform/XdgDirs.h"
#include "prices/CenPoziomy.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// The private copy's table name in the user's price-level folder.
std::string NazwaKopii() { return "~DOK" + std::to_string(::getpid()); }

// Owns the private copy and deletes it on every way out, exceptions included. An empty path means
// there is nothing to delete. The error code overload keeps the destructor from throwing while
// another exception is under way.
struct TKopia {
    fs::path plik;
    ~TKopia() {
        std::error_code ec;
        if (!plik.empty()) fs::remove(plik, ec);
    }
};

// Copies a plain file (a link is refused, not followed) to the private name and checks it
// as a table of the symbol's kind, without indexes.
void KopiujISprawdz(const std::string& sciezka, const std::string& symbol, TKopia& kopia) {
    std::error_code ec;
    // symlink_status describes the link itself, where status would describe its target; a link
    // therefore fails the regular file test.
    const fs::file_status st = fs::symlink_status(fs::path(sciezka), ec);
    if (ec || !fs::is_regular_file(st)) throw EZbiory("To nie jest zwykły plik"_cp);
    // The path is handed to the guard before the copying starts, so a copy that breaks off halfway
    // is deleted too.
    kopia.plik = fs::path(FolderCenUzytkownika()) / (NazwaKopii() + ".DBF");
    fs::copy_file(fs::path(sciezka), kopia.plik, fs::copy_options::overwrite_existing);
    std::unique_ptr<TZbiorDBF> t = NowyZbiorPozCen(symbol);
    if (!t) throw EZbiory("Nieprawidłowy symbol poziomu cen ("_cp + symbol + ")");
    t->DatabaseName = FolderCenUzytkownika();
    // The same name as the copied file, without its extension. The table object is local, so it is
    // gone before the caller renames or deletes the copy.
    t->TableName = NazwaKopii();
    t->BezIndeksow();
    t->ReadOnly = true;
    t->Otworz();
}

}  // namespace

// Upper-casing comes before the tests, so "ma061x.dbf" gives "MA061X". "SPRZET" has the
// six-character form of a level symbol and is therefore ruled out by name.
std::string SymbolPlikuDokop(const std::string& sciezka) {
    const fs::path p(sciezka);
    if (DuzeAscii(p.extension().string()) != ".DBF") return {};
    const std::string s = DuzeAscii(p.stem().string());
    return SymbolPlikuPozCen(s) && s != "SPRZET" ? s : std::string();
}

bool PlikDoDokopiowania(int rodzaj, const std::string& sciezka) {
    const std::string s = SymbolPlikuDokop(sciezka);
    // The name and the kind's two-letter prefix are tested first, so files that cannot qualify are
    // not copied at all.
    if (s.empty() || s.compare(0, 2, PrefiksPoziomu(rodzaj)) != 0) return false;
    try {
        TKopia kopia;
        // The check makes a full copy, which the guard deletes at the end of the block. Any
        // failure, a full disk as much as a wrong layout, only means that the file is not offered.
        KopiujISprawdz(sciezka, s, kopia);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

TWierszDokop WierszDokop(const std::string& sciezka) {
    TWierszDokop w;
    w.Sciezka = sciezka;
    w.Plik = DuzeAscii(fs::path(sciezka).filename().string());
    w.Symbol = SymbolPlikuDokop(sciezka);
    try {
        // When no default name can be had, the row is still returned, with an empty Nazwa.
        w.Nazwa = NaKodWewn2(DomyslnaNazwaPozCen(w.Symbol));
    } catch (const Exception&) {}
    return w;
}

// The form is judged before duplicates. The row being edited is left out of the comparison, so a
// symbol may be confirmed unchanged; a match in wiersze[0] is reported as row 1.
std::string BladWierszaDokop(int rodzaj, const std::vector<TWierszDokop>& wiersze, int wiersz,
                             const std::string& symbol) {
    std::string b = BladSymboluDokopiowania(rodzaj, symbol);
    if (!b.empty()) return b;
    for (std::size_t i = 0; i < wiersze.size(); ++i)
        if (static_cast<int>(i) != wiersz && wiersze[i].Symbol == symbol)
            return "Podany symbol został już wpisany w wierszu "_cp + std::to_string(i + 1);
    return {};
}

bool DokopiujPoziom(TWierszDokop& w) {
    const std::string symbol = w.Symbol;
    const int rodzaj = RodzajPozCen(symbol);
    // A level of the service keeps its symbol: an own table of that name would hide it.
    for (const TPoziomCen& p : PoziomyRodzaju(rodzaj))
        if (p.Symbol == symbol && !p.Wlasny) {
            OkienkoBlad("Nazwa poziomu już istnieje"_cp, "Istnieje już nazwa poziomu \""_cp + symbol + "\"\r" +
                                                             p.Nazwa +
                                                             "\rAby utworzyć ten poziom, musisz ją najpierw usunąć"_cp);
            return false;
        }
    // The level is created before the file is copied, so from here on each failure has to take it
    // back; a refusal returns with nothing to undo.
    if (!UtworzPoziomCen(symbol, ZKoduWewn2(w.Nazwa))) return false;
    try {
        TKopia kopia;
        KopiujISprawdz(w.Sciezka, symbol, kopia);
        const fs::path cel = fs::path(FolderCenUzytkownika()) / (symbol + ".DBF");
        std::error_code ec;
        // The index belongs to the table about to be replaced and must not stay beside the new
        // one. The error code keeps a failed removal from ending the run.
        fs::remove(fs::path(FolderCenUzytkownika()) / (symbol + ".MDX"), ec);
        // Both names lie in the same folder, so the rename swaps the checked copy in as a whole,
        // and the level's table is never seen half written.
        fs::rename(kopia.plik, cel);
        // The copy is now the level's table, so the guard gives up its ownership.
        kopia.plik.clear();
        std::unique_ptr<TZbiorDBF> t = NowyZbiorPozCen(symbol);
        t->Reindeksuj();
        t->Zamknij();
    } catch (const std::exception& e) {
        // The table object and the guard were destroyed when the block was left, so the private
        // copy is already deleted when the level is withdrawn.
        CofnijPoziom(symbol);
        // Only the program's own Exception adds its message; after a file system error the text
        // names just the path.
        const auto* x = dynamic_cast<const Exception*>(&e);
        throw EZbiory("Nie mogę dokopiować pliku\r\""_cp + FromUtf8(w.Sciezka) + "\"" +
                      (x ? "\r" + x->Message() : std::string()));
    }
    // Reached only after the index has been rebuilt, so the mark stands for a finished level.
    w.Status = "O.K.";
    OdswiezPoziomy(rodzaj);
    return true;
}

std::string FolderDokopiowania(const std::string& zapamietany) { return platform::ProposedFolder({zapamietany}); }

}  // namespace lurax
