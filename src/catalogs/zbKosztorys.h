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
    std::string NazwaZGrupami() override;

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

// The data sets a predefined block of price levels is applied from: the block table, the
// names of the levels and the labour-rate and overhead lists. It refers to them, it does not
// own them; the lists are switched to the symbols the block names.
class TKosztorysPoziomy : public IZbioryPoziomow {
public:
    TKosztorysPoziomy(TZbBlok& bloki, TZbNazwyPC& nazwy, TZbCenRO& stawki, TZbCenNA& narzuty)
        : bloki_(bloki), nazwy_(nazwy), stawki_(stawki), narzuty_(narzuty) {}
    bool ZnajdzBlok(char strona, std::string_view pozycja, TBlokPoziomow& blok) override;
    std::string NazwaCennika(std::string_view symbol) override;
    bool ZnajdzRO(std::string_view symbol, std::string_view klucz, TPoziomRO& poziom) override;
    bool ZnajdzNA(std::string_view symbol, std::string_view klucz, TPoziomNA& poziom) override;

private:
    TZbBlok& bloki_;
    TZbNazwyPC& nazwy_;
    TZbCenRO& stawki_;
    TZbCenNA& narzuty_;
};

}  // namespace lurax
