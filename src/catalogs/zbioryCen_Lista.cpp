// The lists of known price levels, one per kind: filled from the online names table or by
// scanning the price-level folder, filtered for the choosers.
#include "catalogs/zbioryCen.h"

#include "catalogs/zbWlasne.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/FindFiles.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lurax {

namespace {

// Characters 3 to 6 of a level's file name: only digits and capital letters make a level.
bool NazwaPoziomu(const std::string& name) {
    if (name.size() != 6) return false;
    for (std::size_t i = 2; i < 6; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// The folder to search: the price-level folder, the current one when it is empty.
std::string FolderCen() { return FolderCenUzytkownika(); }

}  // namespace

TListaPozCen::TListaPozCen(std::uint8_t rodzaj) : rodzaj_(rodzaj) {
    if (rodzaj_ > 5) throw EZbiory("TListaPozCen - nieprawidłowy rodzaj poziomu cen"_cp);
}

TPlikPozCen* TListaPozCen::Pozycja(int n) const {
    if (n < 1 || n > Count()) throw EListError("TListaPozCen.Pozycja - indeks poza zakresem");
    return pozycje_[static_cast<std::size_t>(n - 1)].get();
}

TPlikPozCen* TListaPozCen::Znajdz(const std::string& symbol) const {
    for (const auto& p : pozycje_)
        if (p->Symbol == symbol) return p.get();
    return nullptr;
}

void TListaPozCen::PrzygotujDoWczytania() {
    if (katalog_ != KatalogCen) pozycje_.clear();
    katalog_ = KatalogCen;
    for (auto& p : pozycje_) p->Obecny = false;
}

void TListaPozCen::Wczytaj(TZbNazwyPC* nazwy) {
    TBusyCursorScope busy;
    PrzygotujDoWczytania();
    if (!pozycje_.empty()) return;
    std::unique_ptr<TZbNazwyPC> wlasny;
    if (!nazwy) {
        wlasny = std::make_unique<TZbNazwyPC>();
        nazwy = wlasny.get();
    }
    if (nazwy->Active()) nazwy->Close();
    nazwy->InicjujBufor(false);  // a fresh buffer; a held one would show no rows
    nazwy->UstawTryb(rodzaj_);
    nazwy->Open();
    for (nazwy->First(); !nazwy->Eof(); nazwy->Next()) {
        auto p = std::make_unique<TPlikPozCen>();
        p->Symbol = nazwy->PoleStr(1);
        p->Nazwa = nazwy->PoleStr(2);
        p->Obecny = true;
        pozycje_.push_back(std::move(p));
    }
}

void TListaPozCen::WczytajNazwy(TZbNazwyPC* nazwy) {
    TBusyCursorScope busy;
    std::unique_ptr<TZbNazwyPC> wlasny;
    if (!nazwy) {
        wlasny = std::make_unique<TZbNazwyPC>();
        nazwy = wlasny.get();
    }
    if (!nazwy->Active()) nazwy->Open();
    for (auto& p : pozycje_) p->Nazwa = nazwy->NazwaCennika(p->Symbol);
}

void TListaPozCen::Przeszukaj() {
    TBusyCursorScope busy;
    PrzygotujDoWczytania();

    TFindFiles szukaj;
    szukaj.Directory = FolderCen();
    szukaj.Mask = std::string(kLiteryPozCen[rodzaj_]) + "????.DBF";
    szukaj.aReadOnly = fmDontCare;  // a read-only level is still a level
    szukaj.Execute();

    for (int i = 0; i < szukaj.Files.GetCount(); ++i) {
        const TFileObj& plik = *szukaj.Files.GetItem(i);
        const std::string nazwa = AnsiUpperCase(plik.Name);
        if (nazwa == "SPRZET" || !NazwaPoziomu(nazwa)) continue;  // the local equipment catalogue fits "SP????"
        TPlikPozCen* p = Znajdz(nazwa);
        if (!p || p->DataPliku != plik.Time) {
            if (!PlikPoprawny(nazwa)) continue;
            if (!p) {
                pozycje_.push_back(std::make_unique<TPlikPozCen>());
                p = pozycje_.back().get();
                p->Symbol = nazwa;
            }
            p->DataPliku = plik.Time;
        }
        p->Obecny = true;
    }

    std::erase_if(pozycje_, [](const std::unique_ptr<TPlikPozCen>& p) { return !p->Obecny; });

    // The sort keys hold only digits and capital letters (the names were checked above), for
    // which byte order is the locale's order as well.
    std::stable_sort(pozycje_.begin(), pozycje_.end(), [](const auto& a, const auto& b) {
        return KluczSortowaniaPozCen(SymbolBezRodzaju(*a)) < KluczSortowaniaPozCen(SymbolBezRodzaju(*b));
    });
}

bool TListaPozCen::PlikPoprawny(const std::string& symbol) const {
    std::unique_ptr<TZbiorDBF> zbior = NowyZbiorPozCen(rodzaj_, symbol);
    if (!zbior) return false;
    zbior->ReadOnly = true;  // a scan looks, it never prepares or repairs the files
    try {
        zbior->Otworz();
    } catch (const EZbiory&) {
        return false;  // a damaged or foreign file is left out without a word
    }
    return true;
}

bool TListaPozCen::Pasuje(const TPlikPozCen& p, int filtr) const {
    const std::string& s = p.Symbol;
    switch (filtr) {
        case 1: return !CennikMinisterialny(s) && !(rodzaj_ == 2 && CennikScalony(s));
        case 2: return CennikMinisterialny(s);
        case 3: return CennikTS(s);
        case 4: return !CennikScalony(s);
        case 5: return CennikScalony(s);
        default: return true;
    }
}

void TListaPozCen::DoListy(std::vector<std::string>& lista, int filtr) const {
    for (const auto& p : pozycje_) {
        if (!Pasuje(*p, filtr)) continue;
        char linia[128];
        std::snprintf(linia, sizeof linia, "%s - %-40s", p->Symbol.c_str(), p->Nazwa.c_str());
        lista.emplace_back(linia);
    }
}

TPlikPozCen* TListaPozCen::Pasujacy(int filtr, int n) const {
    int znalezione = 0;
    for (auto it = pozycje_.rbegin(); it != pozycje_.rend(); ++it) {
        if (!Pasuje(**it, filtr)) continue;
        if (++znalezione >= n) return it->get();
    }
    return nullptr;
}

std::string TListaPozCen::SymbolPasujacego(int filtr, int n) const {
    const TPlikPozCen* p = Pasujacy(filtr, n);
    return p ? p->Symbol : std::string();
}

std::string TListaPozCen::Symbol(int filtr) const { return SymbolPasujacego(filtr, 1); }

TListaPozCen& ListaPozCen(int rodzaj) {
    static std::array<TListaPozCen, 6> listy{TListaPozCen(0), TListaPozCen(1), TListaPozCen(2),
                                             TListaPozCen(3), TListaPozCen(4), TListaPozCen(5)};
    if (rodzaj < 0 || rodzaj > 5) throw EZbiory("ListaPozCen - nieprawidłowy rodzaj poziomu cen"_cp);
    return listy[static_cast<std::size_t>(rodzaj)];
}

bool NieznanyPoziomCen(const std::string& symbol) {
    TListaPozCen& lista = ListaPozCen(RodzajPozCen(symbol));
    if (lista.Count() == 0) lista.Wczytaj(nullptr);
    return lista.Znajdz(symbol) == nullptr;
}

std::string SymbolBezRodzaju(const TPlikPozCen& p) {
    return p.Symbol.size() > 2 ? p.Symbol.substr(2, 4) : std::string();
}

}  // namespace lurax
