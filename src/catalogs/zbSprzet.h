// The equipment catalogue on the online service (CEN\SPRZET): a hierarchy coded in INDE
// (1 group, 2 subgroup, 5 or 6 machine), browse modes by level, index, name, old index and
// classification, three price columns and the one-off cost columns (assembly, loading, two
// transports) of a one-off cost list.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbKatalogCen.h"

#include <memory>
#include <string>

namespace lurax {

class TZbSprzet : public TZbKatalogCen {
public:
    enum : std::uint8_t { kGrupy = 0, kPodgrupy = 1, kIndeks = 2, kNazwa = 3, kStaryIndeks = 4, kSekocenbud = 5 };
    static constexpr int kCennikKJS = 4;

    explicit TZbSprzet(int pageSize = 50);
    ~TZbSprzet() override;
    void DefiniujPola() override;

    // Columns 1..3 read their price list; 4 and above the one-off cost list.
    std::string GetCennik(int n) const override;
    std::string Cennik1() const { return GetCennik(1); }
    std::string Cennik2() const { return GetCennik(2); }
    std::string Cennik3() const { return GetCennik(3); }
    std::string CennikKJS() const { return GetCennik(kCennikKJS); }
    void SetCennik1(const std::string& t) { SetCennik(1, t); }
    void SetCennik2(const std::string& t) { SetCennik(2, t); }
    void SetCennik3(const std::string& t) { SetCennik(3, t); }
    // Attaches the one-off cost list of the table to MONT, ZALA, TRA1 and TRA2 (hiding the
    // price columns), or detaches it with an empty table.
    void SetCennikKJS(const std::string& table);
    bool JestCennik(int n) const override;
    TZbCenKJS* ListaKJS() const { return kjs_.get(); }

    bool RekordNaPoziomie() override;
    std::string WarunekPoziomu() override;
    std::string NormalizujKlucz(int i, const std::string& value) override;

    int Poziom() const override;
    int PoziomTrybu() const override;
    bool JestSprzetem() const { return Poziom() == 2; }
    bool SprzetUzytkownika() const;
    void NastepnySprzet() { Przejdz(true); }
    void PoprzedniSprzet() { Przejdz(false); }
    bool ZnajdzSprzet(const std::string& index) { return ZnajdzWPelnymIndeksie(index); }

protected:
    TIndeksTrybu IndeksTrybu(int mode) const override;
    std::uint8_t PelnyTryb() const override { return kIndeks; }
    std::unique_ptr<TZbCenMS> NowyCennik() const override;

private:
    void Przejdz(bool forward);

    std::unique_ptr<TZbCenKJS> kjs_;
};

}  // namespace lurax
