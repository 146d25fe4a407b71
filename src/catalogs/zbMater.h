// The materials catalogue on the online service (CEN\MATER): a hierarchy coded in INDE
// (2 branch, 3 group, 5 subgroup, 7 or 8 material), browse modes by level, index and name,
// three price columns, the quarter's coefficient column and the table's extra columns, long
// names made of the group lines, and units of measure through the shared "MATERSJM" cache.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbKatalogCen.h"
#include "core/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax {

// A column of the server table as the column discovery reports it.
struct TDefinicjaPola {
    std::string Nazwa;
    TFieldType Typ = TFieldType::ftString;
    int Rozmiar = 0;
    int Tag = 0;
    int Precyzja = 0;
    std::string Format;
};

class TZbMater : public TZbKatalogCen {
public:
    enum : std::uint8_t { kGrupyGlowne = 0, kGrupy = 1, kPodgrupy = 2, kIndeks = 3, kIndeksWszystko = 4, kNazwa = 5 };

    explicit TZbMater(int pageSize = 50);
    void DefiniujPola() override;

    std::string Cennik1() const { return GetCennik(1); }
    std::string Cennik2() const { return GetCennik(2); }
    std::string Cennik3() const { return GetCennik(3); }
    void SetCennik1(const std::string& t) { SetCennik(1, t); }
    void SetCennik2(const std::string& t) { SetCennik(2, t); }
    void SetCennik3(const std::string& t) { SetCennik(3, t); }

    bool RekordNaPoziomie() override;
    std::string WarunekPoziomu() override;
    std::string NormalizujKlucz(int i, const std::string& value) override;

    int Poziom() const override;
    int PoziomTrybu() const override;
    bool JestMaterialem() const { return Poziom() == 3; }
    bool MaterialUzytkownika() const;
    void NastepnyMaterial();
    bool ZnajdzMaterial(const std::string& index) { return ZnajdzWPelnymIndeksie(index); }

    std::string CenaTekst(int n) const;
    bool MaCene() const;
    void UsunCeny();

    // The quarter digit of the price edition, "1" for December to February ... "4" for
    // September to November, counted three days back from today (`Dzis`).
    std::string KwartalCennika();
    std::function<TDateTime()> Dzis;
    std::string JednostkaMaterialu(const std::string& index);
    std::string PobierzNazwe(bool dlugi);

    // The server table's columns; read by the column discovery on first need (or given).
    std::vector<TDefinicjaPola> FieldDefs;
    bool DefinicjeWczytane() const { return definicje_; }
    void WczytajDefinicje();

    bool DodajWspolczynnik();
    std::string WspolczynnikTekst() const;
    std::string GrupaWspolczynnika() const;
    void UstawWspolczynnik(const std::string& text);
    void DodajPolaDodatkowe();
    TField& PoleDodatkowe(int n) const { return Fields(pierwszyDodatkowy_ + n); }
    int LiczbaPolDodatkowych() const { return liczbaDodatkowych_; }
    bool DodajNazwe2();

protected:
    TIndeksTrybu IndeksTrybu(int mode) const override;
    std::uint8_t PelnyTryb() const override { return kIndeks; }
    std::unique_ptr<TZbCenMS> NowyCennik() const override;

private:
    const TDefinicjaPola* Definicja(const std::string& name);
    TField& UtworzPole(const TDefinicjaPola& def);
    // The line of the current record for a long name and its kind (0..3).
    std::string Linia(int& kind) const;
    TField* PoleWspolczynnika() const;

    bool definicje_ = false;
    std::string kwartal_;
    bool wspDodany_ = false;
    int wspPoz_ = -1;
    bool dodatkoweDodane_ = false;
    int pierwszyDodatkowy_ = -1;
    int liczbaDodatkowych_ = 0;
    int nazwa2Poz_ = -1;
};

}  // namespace lurax
