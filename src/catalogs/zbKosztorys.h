// The catalogue data sets as the estimate sees them: adapters that answer the estimate's data
// set interface (prices, units, one-off costs, key search) from the price lists and the
// materials and equipment catalogues. The estimate window's data module makes one adapter per
// data set it hands to the estimate; an adapter refers to its data set, it does not own it.
// Threads: main thread (as the data sets and the estimate).
#pragma once

#include "catalogs/zbCen.h"
#include "engine/Wermat2.h"

namespace lurax {

class TZbMater;
class TZbSprzet;

// A materials or equipment price list.
class TKosztorysCennik : public IZbiorWermata {
public:
    explicit TKosztorysCennik(TZbCenMS& cennik) : cennik_(cennik) {}
    bool Aktywny() const override { return cennik_.Active(); }
    bool Cena(std::string_view symbol, Extended& cena) override;
    bool CennikZKZ() const override;
    void BuforCen(bool wlacz) override;
    void UstawCene(std::string_view symbol, Extended cena) override;
    TZbCenMS& Zbior() const { return cennik_; }

private:
    TZbCenMS& cennik_;
};

// A one-off equipment cost list on its own.
class TKosztorysKJS : public IZbiorWermata {
public:
    explicit TKosztorysKJS(TZbCenKJS& lista) : lista_(lista) {}
    bool Aktywny() const override { return lista_.Active(); }
    bool KosztyJednorazowe(std::string_view symbol, Extended koszty[4]) override;

private:
    TZbCenKJS& lista_;
};

class TKosztorysMater : public IZbiorWermata {
public:
    explicit TKosztorysMater(TZbMater& katalog) : katalog_(katalog) {}
    bool Aktywny() const override;
    std::string Jednostka(std::string_view symbol) override;
    std::uint8_t RodzajKatalogu() const override;
    bool ZnajdzKlucz(std::string_view symbol) override;
    std::string PoleStr(int n) override;

private:
    TZbMater& katalog_;
};

// The equipment catalogue; its one-off costs come from the list attached to its cost columns.
class TKosztorysSprzet : public IZbiorWermata {
public:
    explicit TKosztorysSprzet(TZbSprzet& katalog) : katalog_(katalog) {}
    bool Aktywny() const override;
    std::uint8_t RodzajKatalogu() const override;
    bool ZnajdzKlucz(std::string_view symbol) override;
    std::string PoleStr(int n) override;
    bool KosztyJednorazowe(std::string_view symbol, Extended koszty[4]) override;

private:
    TZbSprzet& katalog_;
};

}  // namespace lurax
