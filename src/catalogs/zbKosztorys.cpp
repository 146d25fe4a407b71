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

std::string PoleRekordu(TZbior& zbior, int n) {
    if (!zbior.Active() || zbior.IsEmpty() || n < 1 || n > zbior.FieldCount()) return {};
    return zbior.PoleStr(n);
}

}  // namespace

bool TKosztorysCennik::Cena(std::string_view symbol, Extended& cena) {
    cena = cennik_.Cena(Klucz(symbol));
    return !Rowne(cena, 0);
}

bool TKosztorysCennik::CennikZKZ() const { return lurax::CennikZKZ(cennik_.ZbiorTabela()); }

void TKosztorysCennik::BuforCen(bool wlacz) {
    if (wlacz) cennik_.UstawCache("INDE", "CENA");
    else cennik_.SetCacheEnabled(false);
}

void TKosztorysCennik::UstawCene(std::string_view symbol, Extended cena) { cennik_.UstawCene(Klucz(symbol), cena); }

bool TKosztorysKJS::KosztyJednorazowe(std::string_view symbol, Extended koszty[4]) {
    return lista_.Koszty(Klucz(symbol), koszty);
}

bool TKosztorysMater::Aktywny() const { return katalog_.Active(); }

std::string TKosztorysMater::Jednostka(std::string_view symbol) { return katalog_.JednostkaMaterialu(Klucz(symbol)); }

std::uint8_t TKosztorysMater::RodzajKatalogu() const { return kTypMaterial; }

bool TKosztorysMater::ZnajdzKlucz(std::string_view symbol) { return katalog_.ZnajdzMaterial(Klucz(symbol)); }

std::string TKosztorysMater::PoleStr(int n) { return PoleRekordu(katalog_, n); }

bool TKosztorysSprzet::Aktywny() const { return katalog_.Active(); }

std::uint8_t TKosztorysSprzet::RodzajKatalogu() const { return kTypSprzet; }

bool TKosztorysSprzet::ZnajdzKlucz(std::string_view symbol) { return katalog_.ZnajdzSprzet(Klucz(symbol)); }

std::string TKosztorysSprzet::PoleStr(int n) { return PoleRekordu(katalog_, n); }

bool TKosztorysSprzet::KosztyJednorazowe(std::string_view symbol, Extended koszty[4]) {
    TZbCenKJS* lista = katalog_.ListaKJS();
    if (!lista) return false;
    if (!lista->Active()) lista->Open();
    return lista->Koszty(Klucz(symbol), koszty);
}

}  // namespace lurax
