// The inputs of norms on the online service (KNR\NORMA): one row per input of a norm (labour,
// a material, auxiliary materials as a percentage, a machine) with its index, unit and
// quantity. Below the norm level the data set only serves the level lists of the catalogue
// hierarchy (read from its norm-names data set); at the norm level it queries the inputs of
// one norm with the norm's name and unit and the names of the materials and machines.
// Threads: as every data set, one thread (the norm-search thread makes its own).
#pragma once

#include "catalogs/zbNorm.h"

#include <map>
#include <memory>
#include <string>

namespace lurax {

class TZbMater;
class TZbSprzet;
class TZbNazNorm;

class TZbNorma : public TZbNorm {
public:
    explicit TZbNorma(int pageSize = 50);
    ~TZbNorma() override;

    void DefiniujPola() override;
    void setZbiorTryb(int mode) override;
    std::string WarunekPoziomu() override { return {}; }
    bool SzukajSymbolu(const std::string& symbol, std::string& found) override;
    void PodajOpis(TZbiorIdx::TWpis& entry) override;
    void UkryjPola() override;
    // Restores the defined fields when the inputs' query left its own in place, so that
    // finding by key works on the table again.
    void WyczyscWarunki(bool reopen = false) override;

    // The select list of the inputs' query (a price data set adds its columns).
    virtual std::string PolaSelect() const;

    // ---- the current input
    std::string RodzajSrodka() const;
    void UstawRodzajSrodka(const std::string& kind);
    bool JestPomocniczy() const;
    std::string NazwaSrodka() const;
    std::string NazwaNormy() const;

    // ---- moving
    bool PokazNorme(const std::string& symbol);
    void PrzejdzDalej(const std::string& symbol) { Przejdz(symbol, true); }
    void PrzejdzWstecz(const std::string& symbol) { Przejdz(symbol, false); }
    bool PoSzukaniu() { return false; }

    // The norm-names data set the level lists and names are read from.
    TZbNazNorm& Nazwy() const { return *nazwy_; }
    // The statement of the inputs of the norm with the key (stored form).
    std::string SelectNormy(const std::string& key) const;

protected:
    std::string NazwaKlasy() const override { return "TZbNorma"; }
    // True while the data set steps to another group (its searches clear the conditions
    // on the way, which must not cost a derived data set its settings).
    bool WPrzejsciu() const { return wPrzejsciu_; }
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode) override;

    // A value of the record in a buffer, and a write into it (NULL reads as empty).
    std::string WartoscWBuforze(TRecordBuffer& buffer, const std::string& name) const;
    void UstawWBuforze(TRecordBuffer& buffer, const std::string& name, const std::string& text) const;

private:
    void DodajPolaNormy();
    void UzupelnijNazwy(TRecordBuffer& buffer);
    std::string NazwaZasobu(const std::string& ws, const std::string& index);
    void Przejdz(const std::string& symbol, bool forward);

    std::unique_ptr<TZbNazNorm> nazwy_;
    std::unique_ptr<TZbMater> mater_;
    std::unique_ptr<TZbSprzet> sprzet_;
    // Names already looked up for the records of the current query, so that stepping back
    // and forth over the inputs of one norm asks the catalogues once.
    bool wPrzejsciu_ = false;
    int trybNazw_ = 0;
    std::string ostatniKluczNazwy_;
    std::string nazwa_, nazwaDl_, sjm_;
    bool nazwaZnaleziona_ = false;
    std::map<std::string, std::string> nazwyZasobow_;
};

}  // namespace lurax
