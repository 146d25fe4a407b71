// The price lists of one price level on the online service: materials and equipment prices
// (a table per list symbol), one-off equipment costs, labour rates ("RO") and overhead rates
// ("NA") that the price-level dialog copies into an estimate, the predefined blocks of levels
// and the names of every level.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zb.h"

#include <functional>
#include <string>

namespace lurax {

class TPoziomyCen;

// Materials and equipment prices: INDE -> CENA.
class TZbCenMS : public TZbior {
public:
    explicit TZbCenMS(int pageSize = 50);

    // The price of an index; 0 when the list has none. With the value cache on, every index
    // is asked from the service once.
    Extended Cena(const std::string& index);
    // Stores a price through the data set's editing (a server list refuses it with the
    // read-only error of the data-set base and keeps what it had).
    void UstawCene(const std::string& index, Extended price);

protected:
    // A list that changes its table keeps its cache on, under the new table's name.
    void UstawTabele() override;
};

class TZbCenMA : public TZbCenMS {
public:
    explicit TZbCenMA(int pageSize = 50);
    void DefiniujPola() override;
};

class TZbCenSP : public TZbCenMS {
public:
    explicit TZbCenSP(int pageSize = 50);
    void DefiniujPola() override;
};

// One-off equipment costs: assembly, loading and two transports by INDE.
class TZbCenKJS : public TZbior {
public:
    explicit TZbCenKJS(int pageSize = 50);
    void DefiniujPola() override;
    // The four costs of an index (MONT, ZALA, TRA1, TRA2); false when the list has none.
    bool Koszty(const std::string& index, Extended koszty[4]);
};

// A list chosen by its symbol (`Cennik`).
class TZbCen : public TZbior {
public:
    explicit TZbCen(int pageSize = 50) : TZbior(pageSize) {}

    TNotify OnZmianaCennika;

    std::string Cennik() const { return ZbiorTabela(); }
    // Reopens the data set on the list of the symbol; RO and NA lists are ordered by "GC".
    void SetCennik(const std::string& symbol);
};

class TZbCenRO : public TZbCen {
public:
    explicit TZbCenRO(int pageSize = 50);
    void DefiniujPola() override;
    // The labour rate of the current row with its three surcharges.
    Extended StawkaRG() const;
    void PobierzDoPoziomow(TPoziomyCen& poziomy) const;
};

class TZbCenNA : public TZbCen {
public:
    explicit TZbCenNA(int pageSize = 50);
    void DefiniujPola() override;
    // The current overhead row as the estimate's overhead rates and bases.
    void PobierzDoPoziomow(TPoziomyCen& poziomy) const;
};

// Predefined blocks of price levels (CEN\BLOK).
class TZbBlok : public TZbior {
public:
    explicit TZbBlok(int pageSize = 50);
    void DefiniujPola() override;
    // The block of the contractor's ("T") or the investor's ("I") side with the number.
    bool Znajdz(bool wykonawcy, const std::string& numer);
};

// The names of the price-level files by symbol (NAZWYPC).
class TZbNazwyPC : public TZbior {
public:
    static constexpr int kWszystkie = 6;

    explicit TZbNazwyPC(int pageSize = 50);
    void DefiniujPola() override;

    int Tryb() const { return tryb_; }
    // Kind 0..5 restricts the names to the symbols of that kind; 6 shows all of them.
    void UstawTryb(int kind);
    std::string WarunekPoziomu() override;
    bool RekordNaPoziomie() override { return true; }
    // The name of a level, or a line of 40 dots when there is none.
    std::string NazwaCennika(const std::string& symbol);

private:
    int tryb_ = kWszystkie;
};

}  // namespace lurax
