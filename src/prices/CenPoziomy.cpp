// The price-level files of one kind: symbol checks, the list of levels, and adding,
// renaming and deleting the user's own levels.
#include "prices/CenPoziomy.h"

#include "catalogs/zb.h"
#include "catalogs/zbCen.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// Treats a price level as two things that must agree: a table file in the user's folder and a row
// in the user's names table. Listing merges the names with the files found on disk, so a level
// known from just one side still shows. Adding makes the file first and the name second, and
// deleting removes them in the same order, so a failure or a veto can stop halfway without leaving
// a name that has no file. Each change ends in OdswiezPoziomy, which raises a shared counter and
// reloads the shared level list.
bool ZnakSymbolu(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// The length is tested first, so the callers may index characters 0 to 3 once this has returned
// true. Lower-case letters fail, as ZnakSymbolu takes only digits and A to Z.
bool CzteryZnaki(const std::string& s) { return s.size() == 4 && std::all_of(s.begin(), s.end(), ZnakSymbolu); }

std::string BladCzterechZnakow(bool robot) {
    return "Podaj 4-znakowy symbol poziomu cen|(dozwolone są litery i cyfry)||Zalecany schemat:| 994X|   1 2 rok|   "
           "3 1 kwartał (1-4)|"_cp +
           (robot ? "   4 1 typ (T/I)" : "   4 1 rodzaj");
}

std::string BladCennikaRobot() {
    return "Symbol cennika robót musi zawierać na końcu:|T - dla cenników tradycyjnych (ofertowych)|I - dla "
           "cenników inwestorskich"_cp;
}

// Plain joining: ext brings its own dot, and the symbol should have been checked before, since it
// becomes part of a path.
fs::path PlikPoziomu(const std::string& symbol, const char* ext) {
    return fs::path(FolderCenUzytkownika() + symbol + ext);
}

bool Istnieje(const fs::path& p) {
    // With an error code the test does not throw on a file system error; a path that cannot be
    // examined counts as missing.
    std::error_code ec;
    return fs::exists(p, ec);
}

void SprawdzSymbol(const std::string& symbol) {
    if (!SymbolPlikuPozCen(symbol)) throw EZbiory("Nieprawidłowy symbol poziomu cen ("_cp + symbol + ")");
}

// The user's names table, made with its standard names when missing.
std::unique_ptr<TNazwyPCDBF> NazwyWlasne() {
    auto t = std::make_unique<TNazwyPCDBF>();
    t->DatabaseName = FolderCenUzytkownika();
    // The file has to exist before Aktywuj opens it, so the first name ever stored also makes the
    // table. The caller gets the table open and closes it.
    if (!Istnieje(t->SciezkaPliku())) t->UtworzZbior();
    t->Aktywuj();
    return t;
}

// Updates the symbol's row or appends one, so storing a name twice leaves a single row.
void ZapiszNazwe(const std::string& symbol, const std::string& nazwa) {
    auto t = NazwyWlasne();
    if (t->ZnajdzKlucz(symbol)) t->Edit();
    else t->Append();
    try {
        t->UstawPoleStr(1, symbol);
        // Cut to 40 bytes first and trimmed after, so blanks that the cut leaves at the end go
        // too.
        t->UstawPoleStr(2, TrimRight(nazwa.substr(0, std::min<std::size_t>(nazwa.size(), 40))));
        t->Post();
    } catch (...) {
        // Drops the half-filled record before passing the error on; DodajPoziom relies on that
        // error to take the new file back.
        t->Cancel();
        throw;
    }
    t->Zamknij();
}

void UsunNazwe(const std::string& symbol) {
    auto t = NazwyWlasne();
    // A symbol without a row is no error, because a level may exist as a file alone.
    if (t->ZnajdzKlucz(symbol)) t->Delete();
    t->Zamknij();
}

void UsunPlik(const fs::path& p) {
    std::error_code ec;
    // A missing file is ignored, which lets CofnijPoziom ask for both files whatever was made.
    fs::remove(p, ec);
}

}  // namespace

std::string PrefiksPoziomu(int rodzaj) {
    // The position in the table is the kind's number, so the order must not change; the check
    // below keeps the index within 0 to 5.
    static const char* const p[6] = {"RO", "NA", "CR", "MA", "SP", "SJ"};
    if (rodzaj < 0 || rodzaj > 5) throw EZbiory("Nieprawidłowy rodzaj poziomu cen"_cp);
    return p[rodzaj];
}

// The form is tested first because the later tests index the four characters. For works lists the
// last letter alone decides, and the reserved symbols below concern the other kinds.
std::string BladSymboluPoziomu(int rodzaj, const std::string& cztery) {
    if (!CzteryZnaki(cztery)) return BladCzterechZnakow(rodzaj == kPozCR);
    if (rodzaj == kPozCR) return cztery[3] == 'I' || cztery[3] == 'T' ? std::string() : BladCennikaRobot();
    // Two digits, a quarter from 1 to 4 and a letter from M to S: "244M" is refused, while "245M"
    // and "244A" pass.
    const bool datowany = cztery[0] >= '0' && cztery[0] <= '9' && cztery[1] >= '0' && cztery[1] <= '9' &&
                          cztery[2] >= '1' && cztery[2] <= '4' && cztery[3] >= 'M' && cztery[3] <= 'S';
    if (datowany) return "Symbole z końcówką od M do S|są zarezerwowane dla producenta programu"_cp;
    if ((rodzaj == kPozRO || rodzaj == kPozNA) && cztery == "0000") return "Ten symbol jest zarezerwowany dla Luraxa.";
    return {};
}

// Takes the whole six-character symbol, prefix included, and leaves out the reserved symbols:
// "MA244M" passes here although BladSymboluPoziomu refuses "244M" for a new level.
std::string BladSymboluDokopiowania(int rodzaj, const std::string& symbol) {
    if (symbol.size() != 6 || !CzteryZnaki(symbol.substr(2))) return BladCzterechZnakow(false);
    if (rodzaj == kPozCR && symbol[5] != 'I' && symbol[5] != 'T') return BladCennikaRobot();
    return {};
}

bool PoziomWlasny(const std::string& symbol) {
    if (!SymbolPlikuPozCen(symbol) || KatalogCen.empty()) return false;
    return Istnieje(PlikPoziomu(symbol, ".DBF"));
}

std::vector<TPoziomCen> PoziomyRodzaju(int rodzaj) {
    const std::string prefiks = PrefiksPoziomu(rodzaj);
    std::map<std::string, TPoziomCen> poziomy;
    TZbNazwyPC nazwy;
    nazwy.InicjujBufor(false);
    nazwy.UstawTryb(rodzaj);
    nazwy.Open();
    for (nazwy.First(); !nazwy.Eof(); nazwy.Next()) {
        TPoziomCen p;
        p.Symbol = Trim(nazwy.PoleStr(1));
        p.Nazwa = TrimRight(nazwy.PoleStr(2));
        // Rows of other kinds are dropped by prefix; when a symbol occurs twice, the later row
        // replaces the earlier one.
        if (p.Symbol.compare(0, 2, prefiks) == 0) poziomy[p.Symbol] = p;
    }
    nazwy.Close();
    // A level file of the user without a name is a level all the same.
    std::error_code ec;
    // Opened with an error code, so a folder that cannot be read adds no files instead of failing
    // the whole list.
    if (!KatalogCen.empty())
        for (const auto& e : fs::directory_iterator(fs::path(KatalogCen), ec)) {
            const std::string plik = e.path().filename().string();
            // Six characters of symbol and four of extension make 10, as in "MA244A.DBF". The
            // extension may be in either case, but the symbol is taken as written.
            if (plik.size() != 10 || AnsiUpperCase(plik.substr(6)) != ".DBF") continue;
            const std::string s = plik.substr(0, 6);
            // The local equipment catalogue's file has the form of an SP level's name.
            if (s == "SPRZET" || s.compare(0, 2, prefiks) != 0 || !SymbolPlikuPozCen(s) || poziomy.count(s)) continue;
            std::string nazwa;
            // Failing to work out a default name must not hide the level; it is then listed with
            // an empty name.
            try {
                nazwa = DomyslnaNazwaPozCen(s);
            } catch (const Exception&) {}
            poziomy[s] = {s, nazwa, true};
        }
    std::vector<TPoziomCen> wynik;
    for (auto& [s, p] : poziomy) {
        // Ownership is settled here for every entry by looking for the file, whichever source the
        // entry came from. The map's order gives the result its symbol order.
        p.Wlasny = PoziomWlasny(s);
        wynik.push_back(p);
    }
    return wynik;
}

void DodajPoziom(const std::string& symbol, const std::string& nazwa) {
    SprawdzSymbol(symbol);
    const int rodzaj = RodzajPozCen(symbol);
    for (const TPoziomCen& p : PoziomyRodzaju(rodzaj))
        if (p.Symbol == symbol) throw ESafeException("Poziom cen "_cp + symbol + " już istnieje."_cp);
    // Not a repeat of the loop above: the list leaves out "SPRZET", so only this test notices that
    // such a file is already there.
    if (Istnieje(PlikPoziomu(symbol, ".DBF"))) throw ESafeException("Plik \""_cp + symbol + ".DBF\" już istnieje."_cp);
    UtworzPlikPozCen(symbol, true);
    try {
        // The table exists by now, so a failed name takes it away again through CofnijPoziom
        // before the error goes on.
        ZapiszNazwe(symbol, nazwa);
    } catch (...) {
        CofnijPoziom(symbol);
        throw;
    }
    OdswiezPoziomy(rodzaj);
}

void ZmienNazwePoziomu(const std::string& symbol, const std::string& nazwa) {
    SprawdzSymbol(symbol);
    if (!PoziomWlasny(symbol)) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    ZapiszNazwe(symbol, nazwa);
    OdswiezPoziomy(RodzajPozCen(symbol));
}

bool UsunPoziom(const std::string& symbol) {
    SprawdzSymbol(symbol);
    if (!PoziomWlasny(symbol)) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    // The name is dropped only after the files are gone; on false the level keeps both.
    if (!UsunPoziomCen(symbol)) return false;
    UsunNazwe(symbol);
    OdswiezPoziomy(RodzajPozCen(symbol));
    return true;
}

void CofnijPoziom(const std::string& symbol) {
    SprawdzSymbol(symbol);
    UsunPlik(PlikPoziomu(symbol, ".DBF"));
    UsunPlik(PlikPoziomu(symbol, ".MDX"));
    try {
        UsunNazwe(symbol);
    } catch (const Exception&) {
        // The name table could not be opened: the name was never written either.
    }
    OdswiezPoziomy(RodzajPozCen(symbol));
}

namespace {
// Meant to be compared for a difference, not for size, since an unsigned counter wraps to 0.
unsigned gZmianyPoziomow = 0;
}  // namespace

unsigned ZmianyPoziomow() { return gZmianyPoziomow; }

void OdswiezPoziomy(int rodzaj) {
    ++gZmianyPoziomow;
    // The own-record store may be absent, and the rest of the refresh goes on without it.
    if (TMagazynWlasny* m = MagazynWlasny()) m->Odswiez();
    zb_cache::Wyczysc();
    // The list is filled anew from the names table, then brought in line with the files.
    ListaPozCen(rodzaj) = TListaPozCen(static_cast<std::uint8_t>(rodzaj));
    ListaPozCen(rodzaj).Wczytaj(nullptr);
    ListaPozCen(rodzaj).WczytajNazwy(nullptr);
}

}  // namespace lurax
