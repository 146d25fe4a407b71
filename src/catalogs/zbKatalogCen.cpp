// Modes, price columns and the borrowed state of the materials and equipment catalogues.
#include "catalogs/zbKatalogCen.h"

#include "core/ext_Tekst.h"

namespace lurax {

TZbKatalogCen::~TZbKatalogCen() = default;

// Empty also when the data set has no INDE field, since `FindField` then gives null instead of
// raising.
std::string TZbKatalogCen::Indeks() const {
    TField* f = FindField("INDE");
    return f && Active() && !IsEmpty() ? TrimRight(f->AsString()) : std::string();
}

// The low seven bits choose the index, while `tryb_` keeps the whole byte: 0x83 uses the index of
// mode 3 and `Tryb()` still returns 0x83. The mode is stored first, so that a level condition
// derived from `Tryb()` already sees the new one.
void TZbKatalogCen::UstawIndeks(std::uint8_t mode) {
    tryb_ = mode;
    const TIndeksTrybu idx = IndeksTrybu(mode & 0x7F);
    UstawKlucz(idx.Nazwa, idx.Pola, false, !WarunekPoziomu().empty());
    Fire(OnZmianaTrybu);
}

TZbCenMS* TZbKatalogCen::CennikKolumny(int n) const { return n >= 1 && n <= 3 ? cenniki_[n - 1].get() : nullptr; }

std::string TZbKatalogCen::GetCennik(int n) const {
    TField& f = FieldByName("CENA" + std::to_string(n));
    auto* l = dynamic_cast<TZbior*>(f.LookupDataSet);
    return l ? l->ZbiorTabela() : std::string();
}

bool TZbKatalogCen::JestCennik(int n) const {
    if (n == 0) return JestCennik(1) || JestCennik(2) || JestCennik(3);
    return CennikKolumny(n) != nullptr;
}

// The field must let go of the list before `reset` destroys it, or its look-up would point at a
// dead object.
void TZbKatalogCen::Odlacz(int n) {
    PodlaczLookup(FieldByName("CENA" + std::to_string(n)), nullptr);
    cenniki_[n - 1].reset();
}

void TZbKatalogCen::SetCennik(int n, const std::string& table) {
    TField& f = FieldByName("CENA" + std::to_string(n));
    TZbCenMS* l = CennikKolumny(n);
    // Setting the same table, or detaching an empty column, ends here without an event.
    if ((!l && table.empty()) || (l && l->ZbiorTabela() == table)) return;
    TZbiorUpdate update(*this, true);
    // A table is shown in one column at a time. Moving a list from column 1 to 3 detaches column 1
    // here, and the event below fires for 3 alone.
    if (!table.empty())
        for (int k = 1; k <= 3; ++k)
            if (k != n && cenniki_[k - 1] && cenniki_[k - 1]->ZbiorTabela() == table) Odlacz(k);
    if (!l && !table.empty()) {
        cenniki_[n - 1] = NowyCennik();
        l = cenniki_[n - 1].get();
        l->SetZrodlo(Zrodlo());
        l->SetZbiorKatalog("CEN");
        PodlaczLookup(f, l);
        PoPodlaczeniu(n);
    } else if (l && table.empty()) {
        Odlacz(n);
        l = nullptr;
    }
    if (l) {
        l->SetZbiorTabela(table);
        f.DisplayLabel = table;
    }
    update.Koniec();
    if (OnZmianaCennika) OnZmianaCennika(*this, n);
}

void TZbKatalogCen::OdswiezCenniki() {
    // A column's level keeps what it read: connected anew, it reads again.
    for (int n = 1; n <= 3; ++n)
        if (const TZbCenMS* l = CennikKolumny(n)) {
            // The name is copied because `Odlacz` destroys the list it comes from. Detaching also
            // keeps `SetCennik` from returning early on an equal table.
            const std::string tabela = l->ZbiorTabela();
            Odlacz(n);
            SetCennik(n, tabela);
        }
}

// Outside the full mode, each call switches the index twice, so `OnZmianaTrybu` fires twice. The
// old mode is restored on an exception as well.
bool TZbKatalogCen::ZnajdzWPelnymIndeksie(const std::string& index) {
    const std::uint8_t old = tryb_;
    if (old == PelnyTryb()) return FindKey({index});
    UstawIndeks(PelnyTryb());
    bool found = false;
    try {
        found = FindKey({index});
    } catch (...) {
        UstawIndeks(old);
        throw;
    }
    UstawIndeks(old);
    return found;
}

// There is one slot: a second call before `PrzywrocStan` overwrites the first state.
void TZbKatalogCen::ZapamietajStan() {
    stan_ = {AfterScroll, OnAfterZmianaTrybu, OnBeforeZmianaTrybu, OnZmianaTrybu, OnZmianaCennika, tryb_};
    zapamietany_ = true;
}

void TZbKatalogCen::PrzywrocStan() {
    if (!zapamietany_) return;
    WyczyscWarunki(false);
    AfterScroll = stan_.AfterScroll;
    OnAfterZmianaTrybu = stan_.OnAfterZmianaTrybu;
    OnBeforeZmianaTrybu = stan_.OnBeforeZmianaTrybu;
    OnZmianaTrybu = stan_.OnZmianaTrybu;
    OnZmianaCennika = stan_.OnZmianaCennika;
    // Comes after the handlers are back, so the owner's own `OnZmianaTrybu` hears of the restored
    // mode and not the borrower's.
    UstawIndeks(stan_.Tryb);
    zapamietany_ = false;
}

}  // namespace lurax
