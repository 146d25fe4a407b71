// Comparison sources of the resource prices window.
#include "estimate/dialogs/prices/CenyZrodla.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbKosztorys.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "estimate/KosztDM.h"
#include "estimate/dialogs/prices/CenyKomorki.h"

#include <utility>

namespace lurax {

TZrodlaCen::TZrodlaCen(TUchwytKosztorysu k) : fKosztorys(std::move(k)) {}

TZrodlaCen::~TZrodlaCen() { Odlacz(); }

// Both clearances go through the handle, so it is emptied last. The empty handle then makes a
// second call, such as the destructor's after an earlier leave, return at once, and makes Ustaw
// and UstawKosztorys return false from then on. The opened lists stay owned here until the object
// goes.
void TZrodlaCen::Odlacz() {
    if (!fKosztorys) return;
    fKosztorys->Srodki().WyczyscPorownanie(1);
    fKosztorys->Srodki().WyczyscPorownanie(2);
    fKosztorys = {};
}

// The resource list is given raw pointers to these objects, so its comparison is cleared before
// they are freed. The adapters AdM and AdS are built on the data sets M and S and therefore go
// before them.
void TZrodlaCen::Zamknij(int n) {
    if (fKosztorys) fKosztorys->Srodki().WyczyscPorownanie(n);
    TZrodlo& s = z(n);
    s.AdM.reset();
    s.AdS.reset();
    s.M.reset();
    s.S.reset();
    s.K.reset();
    s.SymbolM.clear();
    s.SymbolS.clear();
    s.SymbolK.clear();
}

bool TZrodlaCen::UstawKosztorys(int n, const std::string& symbol) {
    TZrodlo& s = z(n);
    if (!fKosztorys || (s.K && s.SymbolK == symbol)) return false;
    // Read before the old source goes: a symbol that cannot be read leaves an empty source,
    // never one whose header names what it does not compare with.
    auto k = std::make_unique<TWermat2>(symbol);
    try {
        k->Wczytaj(symbol);
    } catch (...) {
        Zamknij(n);
        throw;
    }
    Zamknij(n);
    s.SymbolK = symbol;
    s.K = std::move(k);
    // The resource list gets a plain pointer while ownership stays in s.K, which is why Zamknij
    // has to clear the comparison first.
    fKosztorys->Srodki().UstawPorownanieKosztorys(n, s.K.get());
    return true;
}

std::string TZrodlaCen::SymbolKosztorysu(int n) const { return z(n).K ? z(n).K->getSymbol() : std::string(); }

bool TZrodlaCen::Ustaw(int n, std::string symbolM, std::string symbolS) {
    TZrodlo& s = z(n);
    // The test of s.K matters for a call with two empty symbols. While an estimate is the source
    // both list symbols are empty too, so without the test the call would look like no change and
    // the estimate would stay.
    if (!fKosztorys || (!s.K && s.SymbolM == symbolM && s.SymbolS == symbolS)) return false;
    Zamknij(n);
    // By value: the caller may hand this source's own symbols, which closing clears.
    s.SymbolM = std::move(symbolM);
    s.SymbolS = std::move(symbolS);
    try {
        Otworz(s);
    } catch (...) {
        // A source half open would compare with a list the header does not name.
        Zamknij(n);
        throw;
    }
    // The adapter of a list that was not opened is passed as null; one of the two lists may be
    // missing.
    fKosztorys->Srodki().UstawPorownanieCenniki(n, s.AdM.get(), fKosztorys->Zbior(zbMater), s.AdS.get());
    return true;
}

// A data set moves into the source once it has opened, and its adapter is built on it after that.
// A symbol that PoziomDoOtwarcia turns down stays in the source without a list, so SymbolM alone
// does not tell that a list is open; OtwartyM does.
void TZrodlaCen::Otworz(TZrodlo& s) {
    const std::string symbolM = s.SymbolM, symbolS = s.SymbolS;
    if (PoziomDoOtwarcia(symbolM)) {
        auto m = std::make_unique<TZbCenMA>();
        m->SetZbiorTabela(symbolM);
        m->Open();
        s.M = std::move(m);
        s.AdM = std::make_unique<TKosztorysCennik>(*s.M);
    }
    if (PoziomDoOtwarcia(symbolS)) {
        auto sp = std::make_unique<TZbCenSP>();
        sp->SetZbiorTabela(symbolS);
        sp->Open();
        s.S = std::move(sp);
        s.AdS = std::make_unique<TKosztorysCennik>(*s.S);
    }
}

void TZrodlaCen::Wczytaj(int n) {
    if (!fKosztorys) return;
    TSrodki& srodki = fKosztorys->Srodki();
    TZrodlo& z = this->z(n);
    if (z.M && z.M->Active() && !z.M->CacheEnabled()) z.M->UstawCache("INDE", "CENA");
    if (z.S && z.S->Active() && !z.S->CacheEnabled()) z.S->UstawCache("INDE", "CENA");
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        TSrodek& s = *srodki.Srodek(i);
        // The mask drops the top bit of the type byte, so a resource that carries it still matches
        // the plain type constants.
        const std::uint8_t typ = s.Typ() & 0x7F;
        TZbCenMS* lista = typ == kTypMaterial ? static_cast<TZbCenMS*>(z.M.get())
                          : typ == kTypSprzet ? static_cast<TZbCenMS*>(z.S.get())
                                              : nullptr;
        if (lista && lista->Active() && lista->CacheEnabled()) lista->DodajDoCache(s.Symbol());
    }
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        TSrodek& s = *srodki.Srodek(i);
        const std::uint8_t typ = s.Typ() & 0x7F;
        // The returned price is dropped, as the call is made for the price kept on the resource.
        // With another estimate as source the first loop finds no list and queues nothing, while
        // this one still asks for the prices.
        if (typ == kTypMaterial || typ == kTypSprzet) s.CenaPorownawcza(n);
    }
}

bool TZrodlaCen::OtwartyM(int n) const { return z(n).M && z(n).M->Active(); }
bool TZrodlaCen::OtwartyS(int n) const { return z(n).S && z(n).S->Active(); }

std::string TZrodlaCen::Naglowek(int n) const {
    if (z(n).K) return "Kosztorys|" + SymbolKosztorysu(n);
    return NaglowekCennikow(z(n).SymbolM, z(n).SymbolS);
}

std::string TZrodlaCen::Tabela(int n, bool sprzet) const {
    const TZrodlo& s = z(n);
    if (s.K) return SymbolKosztorysu(n);
    if (sprzet) return s.S ? s.S->ZbiorTabela() : std::string();
    return s.M ? s.M->ZbiorTabela() : std::string();
}

// With table names A and B the result is "A/B"; with one of them empty it is the other without a
// slash, and with neither it is empty.
std::string TZrodlaCen::OpisKolumny(int n) const {
    if (z(n).K) return SymbolKosztorysu(n);
    std::string m = Tabela(n, false), s = Tabela(n, true);
    if (m.empty()) return s;
    return s.empty() ? m : m + "/" + s;
}

TOpisZrodla TZrodlaCen::Opis(int n) const {
    TOpisZrodla o;
    o.Kosztorys = z(n).K != nullptr;
    // An own list without the user's store behind it cannot be written: it does not count.
    o.WlasnyM = OtwartyM(n) && CennikWlasny(z(n).SymbolM) && z(n).M->CanModify();
    o.WlasnyS = OtwartyS(n) && CennikWlasny(z(n).SymbolS) && z(n).S->CanModify();
    return o;
}

// Sources are numbered from 1 and the memory from 0, so source 2 lies in fPamiec[1]. Przywroc
// reads the same order: materials, equipment, estimate.
void TZrodlaCen::Zapamietaj() {
    for (int n = 1; n <= 2; ++n) {
        fPamiec[n - 1][0] = z(n).SymbolM;
        fPamiec[n - 1][1] = z(n).SymbolS;
        fPamiec[n - 1][2] = z(n).SymbolK;
    }
    fZapamietane = true;
}

bool TZrodlaCen::Przywroc(std::string symbolM[2], std::string symbolS[2], std::string symbolK[2]) {
    if (!fZapamietane) return false;
    // Dropping the flag here makes the next call return false and leave the caller's arrays
    // untouched until Zapamietaj runs again.
    fZapamietane = false;
    for (int i = 0; i < 2; ++i) {
        symbolM[i] = fPamiec[i][0];
        symbolS[i] = fPamiec[i][1];
        symbolK[i] = fPamiec[i][2];
    }
    return true;
}

}  // namespace lurax
