/*
 * Fills a tree of estimates from one of six sources. WczytajZrodlo clears the tree, picks the
 * loader by d.Typ and afterwards selects the earlier symbol again. The estimate loaders share one
 * pattern: DodajKosztorys adds the row, then OstatniaBudowa and OstatniObiekt are named only while
 * they have no data, so the first estimate below them that brings names decides. The two folder
 * loaders leave the estimates' own records unset and end with StartWatku; the store, the old
 * tables and the DOS source fill each record at once.
 */
#include "estimate/KosTreeLadowanie.h"
#include "exchange/legacy/Wermat1.h"

#include "catalogs/dbase/DbfOps.h"
#include "catalogs/dbase/DbfTable.h"
#include "catalogs/zbInne.h"
#include "catalogs/zbioryInne.h"
#include "core/ext_Kody.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "core/ext_System.h"
#include "core/ext_Tekst.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "net/net_Store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// A file of a folder listing: the symbol part of its name and its path.
struct TPlikListy {
    std::string Symbol;
    fs::path Sciezka;
};

// Only the letters a to z change, whatever the locale; other bytes, such as Polish letters, stay
// and must match exactly.
std::string Wielkie(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

fs::path Folder(const std::string& folder) {
    std::string f = folder;
    std::replace(f.begin(), f.end(), '\\', '/');
    return fs::path(f.empty() ? std::string(".") : f);
}

// The files "????????.<ext>" directly in the folder (extension without regard to case),
// sorted by path without regard to case.
std::vector<TPlikListy> Pliki(const std::string& folder, const std::string& rozszerzenie) {
    std::vector<TPlikListy> wynik;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error while advancing ends the
    // list with what was found so far. An error on a single file only skips it, because the
    // increment sets ec afresh.
    for (fs::directory_iterator it(Folder(folder), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path p = it->path();
        const std::string stem = p.stem().string();
        // The extension carries its dot and is upper-cased here, so callers pass theirs in
        // capitals without a dot: "ABCD1234.lur" matches "LUR".
        if (stem.size() != 8 || Wielkie(p.extension().string()) != "." + rozszerzenie) continue;
        wynik.push_back({stem, p});
    }
    std::sort(wynik.begin(), wynik.end(), [](const TPlikListy& a, const TPlikListy& b) {
        return Wielkie(a.Sciezka.string()) < Wielkie(b.Sciezka.string());
    });
    return wynik;
}

// Writes progress after every estimate (the folder loaders report only start and end).
void Postep(TKosTreeDane& d, int& licznik) {
    // Counted before the call, so the first estimate reports 1; 0 and -1 are the start and end
    // marks of WczytajZrodlo.
    ++licznik;
    if (d.OnProgress) d.OnProgress(licznik);
}

// A dictionary name, "???" when the database fails.
std::string NazwaSlownika(IKTSlownik& s, int rodzaj, const std::string& symbol) {
    // A failed lookup costs one name only; the loader goes on with its remaining rows.
    try {
        return s.Nazwa(rodzaj, symbol);
    } catch (const std::exception&) {
        return "???";
    }
}

// Expects bare CR separators: "A\rB" becomes "A\r\nB", while a text that already has CR LF would
// get a second LF.
std::string CrNaCrLf(const std::string& s) {
    std::string w;
    w.reserve(s.size() + 2);
    for (char c : s) {
        w += c;
        if (c == '\r') w += '\n';
    }
    return w;
}

// Null gives false, so a true result also means that the element may be dereferenced. One
// UstawDane call makes a node loaded, which is what keeps later estimates of the same building or
// object from renaming it.
bool Niezaladowany(const TKTElement* e) { return e && !e->Wezel->Zaladowany(); }

// A never-filled new estimate file (read errors keep the file).
bool PlikNowy(const fs::path& p) {
    try {
        TWermat2 k;
        k.WczytajZPliku(p.string(), false);
        return k.getFlagi(TWermat2::kFlagaNowy);
    } catch (const std::exception&) {
        return false;
    }
}

// Finishes the saves that were interrupted before their rename.
void DokonczZapisy(const std::string& folder) {
    for (const TPlikListy& t : Pliki(folder, "TMP")) {
        const fs::path lur = t.Sciezka.parent_path() / (t.Symbol + ".LUR");
        std::error_code ec;
        // With the estimate file present the leftover is dropped, otherwise it takes the
        // estimate's name. Errors are swallowed, so a file that cannot be moved stays and does not
        // stop the load.
        if (fs::exists(lur, ec)) fs::remove(t.Sciezka, ec);
        else fs::rename(t.Sciezka, lur, ec);
    }
}

// The file of the name in the folder, its case ignored when the exact name is missing.
std::optional<fs::path> ZnajdzPlik(const std::string& folder, const std::string& nazwa) {
    const fs::path f = Folder(folder);
    std::error_code ec;
    if (fs::is_regular_file(f / nazwa, ec)) return f / nazwa;
    // Directory order is unspecified, so of two names that differ only in case either one may be
    // returned.
    for (fs::directory_iterator it(f, ec), end; !ec && it != end; it.increment(ec))
        if (Wielkie(it->path().filename().string()) == Wielkie(nazwa) && it->is_regular_file(ec)) return it->path();
    return std::nullopt;
}

}  // namespace

std::string KropkiDOS() { return std::string(59, '.'); }

bool KatalogWlasny(const std::string& folder) {
    // Tested first because Folder turns an empty name into ".", which would make the current
    // directory count as the program's own.
    if (KatalogDanych.empty()) return false;
    std::error_code ec1;
    // Compares what the paths lead to, not their spelling. Any error gives false, and the folder
    // is then left untouched.
    return fs::equivalent(Folder(folder), Folder(KatalogDanych), ec1) && !ec1;
}

// ---------------------------------------------------------------- dictionary

void TKTSlownikZb::Otworz() {
    if (!slownik_.Active()) slownik_.Open();
}

std::string TKTSlownikZb::Nazwa(int rodzaj, const std::string& symbol) {
    Otworz();
    const std::string klucz = TZbSlownik::KluczSlownika(rodzaj, symbol);
    // An empty key, a key without a record and a blank name all end in the same BrakNazwy() text;
    // exceptions pass through to the caller.
    if (klucz.empty() || !slownik_.FindKey({klucz})) return TZbSlownik::BrakNazwy();
    const std::string n = slownik_.NazwaSymbolu(symbol, rodzaj);
    return n.empty() ? TZbSlownik::BrakNazwy() : n;
}

void TKTSlownikZb::Wszystkie(
    const std::function<void(int, const std::string&, const std::function<std::string()>&)>& f) {
    Otworz();
    for (slownik_.First(); !slownik_.Eof(); slownik_.Next()) {
        const int rodzaj = slownik_.RodzajSymbolu();
        const std::string klucz = TrimRight(slownik_.PoleStr(1));
        // Keys of kinds 1 and 2 have two more characters after the symbol, so a six-character key
        // yields a four-character symbol. The right trim has to come first, or the cut would take
        // padding instead.
        const std::string symbol = rodzaj == 1 || rodzaj == 2 ? klucz.substr(0, klucz.size() - 2) : klucz;
        // The name is read from the record the table stands on, so f must call this before it
        // returns; after Next() it would give another entry's name.
        f(rodzaj, symbol, [this] { return TrimRight(slownik_.PoleStr(2)); });
    }
}

// ---------------------------------------------------------------- the loaders

void WczytajFolder(TKosTreeDane& d, const TKTZrodla& z) {
    if (z.Slownik) z.Slownik->Otworz();
    // Tidying is for the program's own folder: a folder listed to copy estimates in from it
    // belongs to someone else and keeps every file as it is.
    const bool wlasny = KatalogWlasny(d.Katalog);
    // Must precede the listing below, so that an estimate recovered from its TMP file already
    // appears in this load.
    if (wlasny) DokonczZapisy(d.Katalog);
    for (const TPlikListy& p : Pliki(d.Katalog, "LUR")) {
        if (!SymbKosPoprawny(p.Symbol)) continue;
        std::error_code ec;
        // A file whose size cannot be read, for instance one deleted since the listing, is passed
        // over.
        const auto rozmiar = fs::file_size(p.Sciezka, ec);
        if (ec) continue;
        if (rozmiar == 0) {
            if (wlasny) fs::remove(p.Sciezka, ec);
            continue;
        }
        // The size test spares opening most estimates: a file of 1099 bytes is read to check its
        // flag, one of 1100 is listed unopened. With WyswietlNowe set the new files are kept and
        // shown.
        if (rozmiar < 1100 && !d.WyswietlNowe && PlikNowy(p.Sciezka)) {
            // The companion file in ROB goes only after the estimate itself was really deleted.
            // Whether or not that succeeds, the new estimate gets no row.
            if (wlasny && fs::remove(p.Sciezka, ec))
                fs::remove(p.Sciezka.parent_path() / "ROB" / (p.Symbol + ".S0"), ec);
            continue;
        }
        d.DodajKosztorys(p.Symbol, kRodzajKosztorys);
        if (!z.Slownik) continue;
        // All lookups pass the estimate's whole symbol; KluczSlownika makes the building's or
        // object's key from it and the kind.
        if (Niezaladowany(d.OstatniaBudowa()))
            d.OstatniaBudowa()->Wezel->UstawDane(NazwaSlownika(*z.Slownik, 1, p.Symbol),
                                                 NazwaSlownika(*z.Slownik, 2, p.Symbol));
        if (Niezaladowany(d.OstatniObiekt()))
            d.OstatniObiekt()->Wezel->UstawDane(NazwaSlownika(*z.Slownik, 3, p.Symbol), {});
    }
    // Called once, after the last row is in the tree.
    d.StartWatku();
}

void WczytajFolderZip(TKosTreeDane& d) {
    // Buildings and objects get no names here, as this loader consults no dictionary.
    for (const TPlikListy& p : Pliki(d.Katalog, "LUZ"))
        if (SymbKosPoprawny(p.Symbol)) d.DodajKosztorys(p.Symbol, kRodzajKosztorys);
    d.StartWatku();
}

TKTElement* DodajWpisNET(TKosTreeDane& d, const TNetLurFileObj& e) {
    // The store keeps the location's two lines joined by CR; the tree's address by CR LF.
    const std::string lokalizacja = CrNaCrLf(e.Uwagi);
    TKTElement* el = nullptr;
    // Only a described entry with a full eight-character symbol can be placed under a building and
    // an object; every other entry becomes a standalone row.
    if (e.Opisany && e.Symbol.size() == 8) {
        el = d.DodajKosztorys(e.Symbol, kRodzajKosztorys);
        if (Niezaladowany(d.OstatniaBudowa())) d.OstatniaBudowa()->Wezel->UstawDane(e.Budowa, lokalizacja);
        if (Niezaladowany(d.OstatniObiekt())) d.OstatniObiekt()->Wezel->UstawDane(e.Obiekt, {});
    } else {
        el = d.DodajKosztorys(e.Symbol, kRodzajSamodzielny);
    }
    TKTNodeRec r;
    r.Nazwa = e.Nazwa;
    // For a described entry the address has already been offered to the building, so only a
    // standalone estimate keeps it in its own record.
    if (el->Wezel->Rodzaj == kRodzajSamodzielny) r.Adres = lokalizacja;
    r.DataUtw = e.Para1;
    r.DataMod = e.Para2;
    r.Zamawiajacy = e.Blok1;
    r.Wykonawca = e.Blok2;
    r.Sporzadzajacy = e.Blok3;
    // SetDane stores the record without touching the search slots; GetTekstSzukania builds the
    // heading lines when they are first asked for.
    el->Wezel->SetDane(r);
    return el;
}

void WczytajNET(TKosTreeDane& d, const TKTZrodla& z) {
    std::unique_ptr<TNetLurFileList> lista = z.ListaStd ? z.ListaStd() : ListaPlikowStd();
    int licznik = 0;
    const TNetLurFileObj* e = nullptr;
    while (lista->Nastepny(e)) {
        DodajWpisNET(d, *e);
        Postep(d, licznik);
    }
}

// The title rows are read as the conversion reads them: the old table is only read.
TNaglowekStary CzytajNaglowekStary(const std::string& plik) {
    const fs::path p(plik);
    TStaryWermatDBF t;
    t.DatabaseName = p.parent_path().string();
    t.TableName = p.filename().string();
    const TNaglowekWermat1 w = CzytajNaglowekWermat1(t);
    TNaglowekStary n;
    n.Budowa = w.Budowa;
    n.Obiekt = w.Obiekt;
    n.RodzajRobot = w.RodzajRobot;
    return n;
}

void Wczytaj2000(TKosTreeDane& d, const TKTZrodla& z) {
    int licznik = 0;
    for (const TPlikListy& p : Pliki(z.KatalogKALold, "DBF")) {
        if (!SymbKosPoprawny(p.Symbol)) continue;
        TNaglowekStary n;
        try {
            n = CzytajNaglowekStary(p.Sciezka.string());
        } catch (const std::exception& e) {
            // An unreadable table still gets its row, with the error text in place of the kind of
            // works. The leading \x01 is a highlight marker, which the search text drops.
            n = TNaglowekStary{};
            n.RodzajRobot = std::string(1, '\x01') + "BŁĄD ODCZYTU: "_cp + TekstWyjatku(e);
        }
        TKTElement* el = d.DodajKosztorys(p.Symbol, kRodzajKosztorys);
        if (Niezaladowany(d.OstatniaBudowa())) d.OstatniaBudowa()->Wezel->UstawDane(n.Budowa, {});
        if (Niezaladowany(d.OstatniObiekt())) d.OstatniObiekt()->Wezel->UstawDane(n.Obiekt, {});
        el->Wezel->UstawDane(n.RodzajRobot, {});
        Postep(d, licznik);
    }
}

// ---------------------------------------------------------------- DOS

namespace {

// The distinct estimate symbols of the DOS bill of quantities, ascending. The table is read
// with our dBASE engine: no query text is ever made from the path.
class TQueryPrzedDOS {
public:
    void Otworz(const std::string& plik) {
        auto t = dbase::Table::Open(plik, {.readOnly = true});
        // Only the symbols outlive this call; the table is not needed while the tree is filled.
        Symbole = dbase::DistinctValues(*t, "SYM_KAL");
    }
    std::vector<std::string> Symbole;
};

// The DOS dictionary in key order, read forward only: keys must come in ascending order.
class TQuerySlowDOS {
public:
    void Otworz(const fs::path& plik) {
        auto t = dbase::Table::Open(plik, {.readOnly = true});
        const int sym = t->FieldIndex("SYM");
        const int naz = t->FieldIndex("NAZ");
        if (sym < 0 || naz < 0) throw EKosTreeDOSError("Nie znaleziono zbioru słownika !"_cp);
        // The names are Mazovia text: read as stored and converted here.
        t->SetTranslation(naz, false);
        const std::uint32_t n = t->RecordCount();
        // dBASE records are numbered from 1, and deleted ones remain in the file until it is
        // packed, hence the test below.
        for (std::uint32_t i = 1; i <= n; ++i) {
            dbase::Record r = t->Read(i);
            if (r.Deleted()) continue;
            wpisy_.push_back({TrimRight(r.GetString(sym)), TrimRight(r.GetString(naz))});
        }
        // Sorted by the trimmed key in the same string order that NazwaLubKropki compares with.
        // Being stable, it leaves duplicate keys in file order, so the first record wins.
        std::stable_sort(wpisy_.begin(), wpisy_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The cursor never moves back. With keys "AB", "AB C" and "AB01", asking for "AB C" skips
    // "AB", and a later request for "AB" gets dots. A match does not advance it, so the same key
    // may be asked for again.
    std::string NazwaLubKropki(const std::string& klucz) {
        while (poz_ < wpisy_.size() && wpisy_[poz_].first < klucz) ++poz_;
        if (poz_ < wpisy_.size() && wpisy_[poz_].first == klucz) return MazoviaNaWin(wpisy_[poz_].second);
        return KropkiDOS();
    }

private:
    std::vector<std::pair<std::string, std::string>> wpisy_;
    std::size_t poz_ = 0;
};

// An empty result means not found, which lets the caller try its fallback names in turn.
std::string SciezkaPliku(const std::string& folder, const std::string& nazwa) {
    auto p = ZnajdzPlik(folder, nazwa);
    return p ? p->string() : std::string();
}

}  // namespace

void WczytajDOS(TKosTreeDane& d, const TKTZrodla& z) {
    std::vector<std::string> linie;
    const auto czytaj = z.UstawieniaDOS ? z.UstawieniaDOS : ReadDosDataPaths;
    // Four lines are required because index 3 is read below: 0 is the data folder, 2 the
    // dictionary folder and 3 a file name suffix.
    if (!czytaj(z.KatalogLurDOS, linie) || linie.size() < 4) throw EKosTreeDOSError("Błąd odczytu RIZIROZ.MEM !"_cp);
    const std::string& dane = linie[0];
    const std::string& slownikKat = linie[2];
    const std::string& przyrostek = linie[3];
    std::string przed = SciezkaPliku(dane, "PRZED.DBF");
    // With the suffix "01" the second attempt is PRZED01.DBF.
    if (przed.empty()) przed = SciezkaPliku(dane, "PRZED" + przyrostek + ".DBF");
    if (przed.empty()) throw EKosTreeDOSError("Nie znaleziono zbioru przedmiarowego !"_cp);
    // The dictionary's own folder has priority, then the data folder with the plain name, then
    // with the suffix.
    std::string slow = SciezkaPliku(slownikKat, "SLOWNIK.DBF");
    if (slow.empty()) slow = SciezkaPliku(dane, "SLOWNIK.DBF");
    if (slow.empty()) slow = SciezkaPliku(dane, "SLOWNIK" + przyrostek + ".DBF");
    if (slow.empty()) throw EKosTreeDOSError("Nie znaleziono zbioru słownika !"_cp);

    TQueryPrzedDOS przedmiar;
    przedmiar.Otworz(przed);
    TQuerySlowDOS slownik;
    slownik.Otworz(slow);
    int licznik = 0;
    // DistinctValues gives the symbols ascending, which the forward-only dictionary relies on.
    for (const std::string& s : przedmiar.Symbole) {
        if (!SymbKosPoprawny(s)) continue;
        TKTElement* el = d.DodajKosztorys(s, kRodzajKosztorys);
        // Keys come in ascending order: the building's " C" key sorts before its objects.
        if (Niezaladowany(d.OstatniaBudowa()))
            d.OstatniaBudowa()->Wezel->UstawDane(slownik.NazwaLubKropki(d.OstatniaBudowa()->Wezel->Symbol + " C"), {});
        // Keep the order building, object, estimate: a lookup of a greater key first would move
        // the cursor past the smaller one, whose name would then be dots.
        if (Niezaladowany(d.OstatniObiekt()))
            d.OstatniObiekt()->Wezel->UstawDane(slownik.NazwaLubKropki(d.OstatniObiekt()->Wezel->Symbol), {});
        el->Wezel->UstawDane(slownik.NazwaLubKropki(s), {});
        Postep(d, licznik);
    }
}

void WczytajSlownik(TKosTreeDane& d, const TKTZrodla& z) {
    if (!z.Slownik) return;
    z.Slownik->Otworz();
    auto nazwa = [](const std::function<std::string()>& f) {
        try {
            return f();
        } catch (const std::exception&) {
            return std::string("???");
        }
    };
    // Only kinds 1 and 3 make rows; address lines (kind 2) and other keys are ignored.
    z.Slownik->Wszystkie([&](int rodzaj, const std::string& symbol, const std::function<std::string()>& n) {
        if (rodzaj == 1) {
            TKTElement* b = d.DodajBudowe(symbol);
            b->Wezel->UstawDane(nazwa(n), {});
        } else if (rodzaj == 3) {
            TKTElement* o = d.DodajObiekt(symbol);
            // A building that still has no data when its object arrives, as when no kind 1 entry
            // preceded it, gets the dots.
            if (Niezaladowany(d.OstatniaBudowa())) d.OstatniaBudowa()->Wezel->UstawDane(KropkiDOS(), {});
            o->Wezel->UstawDane(nazwa(n), {});
        }
    });
}

void WczytajZrodlo(TKosTreeDane& d, const TKTZrodla& z) {
    // Copied as text before Clear(), since the selected element does not outlast the reload.
    const std::string symbol = d.Wybrany() ? d.Wybrany()->Wezel->Symbol : std::string();
    {
        if (d.OnProgress) d.OnProgress(0);
        // The destructor sends -1 even when a loader throws, so a progress display is always
        // closed. OnProgress must not throw on -1, because destructors are noexcept by default.
        struct TKoniec {
            TKosTreeDane& d;
            ~TKoniec() {
                if (d.OnProgress) d.OnProgress(-1);
            }
        } koniec{d};
        d.Clear();
        // Set before the loader runs, so it stays true for a load that ended with an exception.
        d.Wczytane = true;
        switch (d.Typ) {
            case TKosTreeType::kttLurax2001: WczytajFolder(d, z); break;
            case TKosTreeType::kttLurax2001zip: WczytajFolderZip(d); break;
            case TKosTreeType::kttLuraxNET: WczytajNET(d, z); break;
            case TKosTreeType::kttLurax2000: Wczytaj2000(d, z); break;
            case TKosTreeType::kttLuraxDOS: WczytajDOS(d, z); break;
            case TKosTreeType::kttSlownik: WczytajSlownik(d, z); break;
        }
    }
    // Runs after the block has closed, so -1 is reported before the selection returns; an
    // exception skips this step.
    if (!symbol.empty()) d.UstawSymbol(symbol);
}

}  // namespace lurax
