// The estimate's view of the price lists and catalogues.
#include "catalogs/zbKosztorys.h"

#include "catalogs/zbMater.h"
#include "catalogs/zbSprzet.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Ext.h"

namespace lurax {

namespace {

// Engine symbols may carry the blanks of their fixed width.
std::string Klucz(std::string_view symbol) { return Trim(symbol); }

// Fields count from 1. A closed or empty data set, or a number out of range, gives an empty text
// instead of reaching `PoleStr`.
std::string PoleRekordu(TZbior& zbior, int n) {
    if (!zbior.Active() || zbior.IsEmpty() || n < 1 || n > zbior.FieldCount()) return {};
    return zbior.PoleStr(n);
}

}  // namespace

// A price of zero counts as no price: `cena` is still overwritten with it, but the result is
// false.
bool TKosztorysCennik::Cena(std::string_view symbol, Extended& cena) {
    cena = cennik_.Cena(Klucz(symbol));
    return !Rowne(cena, 0);
}

// The `lurax::` prefix is needed: inside the class the bare name finds this method, which hides
// the free function.
bool TKosztorysCennik::CennikZKZ() const { return lurax::CennikZKZ(cennik_.ZbiorTabela()); }

void TKosztorysCennik::BuforCen(bool wlacz) {
    if (wlacz) cennik_.UstawCache("INDE", "CENA");
    else cennik_.SetCacheEnabled(false);
}

void TKosztorysCennik::UstawCene(std::string_view symbol, Extended cena) {
    // The value cache is shared by table and outlives the look-ups that switched it on: the
    // written price goes into it too, or later look-ups would answer with the old one.
    const bool bufor = cennik_.CacheEnabled();
    // When the cache is off it is switched on just for this write and off again on both ways out,
    // so the caller finds the setting it had. A cache that was already on stays on.
    if (!bufor) cennik_.UstawCache("INDE", "CENA");
    try {
        cennik_.UstawCene(Klucz(symbol), cena);
    } catch (...) {
        if (!bufor) cennik_.SetCacheEnabled(false);
        throw;
    }
    if (!bufor) cennik_.SetCacheEnabled(false);
}

bool TKosztorysKJS::KosztyJednorazowe(std::string_view symbol, Extended koszty[4]) {
    return lista_.Koszty(Klucz(symbol), koszty);
}

bool TKosztorysMater::Aktywny() const { return katalog_.Active(); }

std::string TKosztorysMater::Jednostka(std::string_view symbol) { return katalog_.JednostkaMaterialu(Klucz(symbol)); }

std::uint8_t TKosztorysMater::RodzajKatalogu() const { return kTypMaterial; }

// The key is trimmed and the catalogue is moved to the material; `PoleStr` and `NazwaZGrupami`
// then answer from the row it stands on, so the search has to come first.
bool TKosztorysMater::ZnajdzKlucz(std::string_view symbol) { return katalog_.ZnajdzMaterial(Klucz(symbol)); }

std::string TKosztorysMater::PoleStr(int n) { return PoleRekordu(katalog_, n); }

std::string TKosztorysMater::NazwaZGrupami() { return katalog_.PobierzNazwe(true); }

bool TKosztorysSprzet::Aktywny() const { return katalog_.Active(); }

std::uint8_t TKosztorysSprzet::RodzajKatalogu() const { return kTypSprzet; }

bool TKosztorysSprzet::ZnajdzKlucz(std::string_view symbol) { return katalog_.ZnajdzSprzet(Klucz(symbol)); }

std::string TKosztorysSprzet::PoleStr(int n) { return PoleRekordu(katalog_, n); }

// With no list attached the result is false and `koszty` is left untouched. An attached list is
// opened at the first question, as attaching it does not guarantee that it is open.
bool TKosztorysSprzet::KosztyJednorazowe(std::string_view symbol, Extended koszty[4]) {
    TZbCenKJS* lista = katalog_.ListaKJS();
    if (!lista) return false;
    if (!lista->Active()) lista->Open();
    return lista->Koszty(Klucz(symbol), koszty);
}

// ---- Blocks of price levels

namespace {

// Moves a rate list to the row of the key; the key search lands on the nearest row, so the
// row must carry the key itself.
bool WierszListy(TZbCen& lista, std::string_view symbol, std::string_view klucz) {
    // The list is switched only for another symbol or when closed, so repeated look-ups in one
    // list do not load it again.
    if (lista.Cennik() != symbol || !lista.Active()) lista.SetCennik(std::string(symbol));
    const std::string gc = Trim(klucz);
    // Both sides are trimmed before comparing: a key "12 " matches a row "12", but landing on a
    // row "13" gives false.
    return lista.FindKey({gc}) && Trim(lista.FieldByName("GC").AsString()) == gc;
}

// The lists hold percentages and the estimate takes fractions: 8.5 becomes 0.085.
Extended Procent(TZbior& zbior, const char* pole) { return zbior.FieldByName(pole).AsFloat() * 0.01L; }

}  // namespace

bool TKosztorysPoziomy::ZnajdzBlok(char strona, std::string_view pozycja, TBlokPoziomow& blok) {
    if (!bloki_.Active()) bloki_.Open();
    // Any letter other than 'T' asks for the other side. `blok` is filled only after the block is
    // found, so a failed search leaves it unchanged.
    if (!bloki_.Znajdz(strona == 'T', std::string(pozycja))) return false;
    // The P_ values name price lists and level keys, so field padding is cut off before they are
    // compared or searched.
    auto pole = [this](const char* nazwa) { return Trim(bloki_.FieldByName(nazwa).AsString()); };
    blok.Nazwa = pole("NAZWA");
    blok.P_RO = pole("P_RO"), blok.P_RO2 = pole("P_RO2");
    blok.P_CR = pole("P_CR"), blok.P_CS = pole("P_CS");
    blok.P_MA = pole("P_MA"), blok.P_SP = pole("P_SP");
    blok.P_NA = pole("P_NA"), blok.P_NA2 = pole("P_NA2");
    return true;
}

std::string TKosztorysPoziomy::NazwaCennika(std::string_view symbol) {
    if (!nazwy_.Active()) nazwy_.Open();
    return nazwy_.NazwaCennika(std::string(symbol));
}

// Moves the shared rate list to the given symbol and row and leaves it there. `poziom` is written
// only on success.
bool TKosztorysPoziomy::ZnajdzRO(std::string_view symbol, std::string_view klucz, TPoziomRO& poziom) {
    if (!WierszListy(stawki_, symbol, klucz)) return false;
    poziom.Nazwa = stawki_.FieldByName("NAZWA_GC").AsString();
    poziom.StawkaR = stawki_.StawkaRG();
    return true;
}

bool TKosztorysPoziomy::ZnajdzNA(std::string_view symbol, std::string_view klucz, TPoziomNA& poziom) {
    if (!WierszListy(narzuty_, symbol, klucz)) return false;
    poziom.Nazwa = narzuty_.FieldByName("NAZWA_GC").AsString();
    poziom.StawkaKz = Procent(narzuty_, "GC_T");
    poziom.StawkaKo = Procent(narzuty_, "GC_KO");
    // Bits outside `kOdCalosci` are masked off before the narrowing to one byte, here and for OD_Z
    // below.
    poziom.OdCzegoKo = static_cast<std::uint8_t>(narzuty_.FieldByName("OD_K").AsInteger() & kOdCalosci);
    poziom.StawkaZysk = Procent(narzuty_, "GC_Z");
    poziom.OdCzegoZysk = static_cast<std::uint8_t>(narzuty_.FieldByName("OD_Z").AsInteger() & kOdCalosci);
    return true;
}

}  // namespace lurax
