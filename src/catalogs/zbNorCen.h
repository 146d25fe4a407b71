// The inputs of norms with prices: each input's price from up to four pairs of price lists
// (materials, equipment) in the same query, and the unit price of the whole norm broken down
// into labour R, materials M (and M' before the auxiliary-material surcharges), equipment S,
// purchase costs Kz, indirect costs Kp and profit Z, with the rates of the price levels. A
// cache keeps one total per norm symbol, negative when the price is incomplete.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNorma.h"
#include "core/Types.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lurax {

class TZbWyk;
class TZbNorCen;

// The price and value of one input of the computed norm.
struct TNorDaneSrodka {
    Extended Cena = 0;              // unit price used for the input
    Extended Wartosc = 0;           // quantity times price, to the grosz
    bool OstatniWRodzaju = false;   // the last input of its kind (R, M, S) in query order
    bool PierwszyWRodzaju = false;  // the first input of its kind in query order
};

// Totals of norms by their 17-character display symbol; none when the norm was not found.
class TNorCenCache {
public:
    explicit TNorCenCache(TZbNorCen& owner) : owner_(owner) {}

    // The stored total; computed and stored on a miss (none is stored too).
    std::optional<Extended> Cena(const std::string& symbol);
    // Shows the norm on the owning data set and computes its total, rounded by magnitude,
    // negated when the price is incomplete; none when the norm has no inputs.
    std::optional<Extended> Oblicz(const std::string& symbol);
    void Usun(const std::string& symbol) { wpisy_.erase(symbol); }
    void Wyczysc() { wpisy_.clear(); }
    int Count() const { return static_cast<int>(wpisy_.size()); }
    bool Zawiera(const std::string& symbol) const { return wpisy_.count(symbol) > 0; }

private:
    TZbNorCen& owner_;
    std::map<std::string, std::optional<Extended>> wpisy_;
};

class TZbNorCen : public TZbNorma {
public:
    enum : int { kMaterialy = 1, kSprzet = 2 };
    enum : int { kStawkaR = 1, kStawkaKz = 2, kStawkaKo = 3, kStawkaZ = 4 };
    enum : int { kR = 1, kM = 2, kMPrim = 3, kS = 4, kKz = 5, kKp = 6, kZ = 7, kRazem = 8 };

    explicit TZbNorCen(int pageSize = 50);
    ~TZbNorCen() override;

    void DefiniujPola() override;
    std::string PolaSelect() const override;

    // The catalogue list whose labour coefficient multiplies R (none: no coefficient).
    TZbWyk* ZbiorWyk = nullptr;
    TNotify OnPoliczona;

    // ---- rates (1 R, 2 Kz, 3 Ko, 4 Z)
    Single GetStawka(int index) const;
    void SetStawka(int index, Single value);
    Single StawkaR() const { return GetStawka(kStawkaR); }
    Single StawkaKz() const { return GetStawka(kStawkaKz); }
    Single StawkaKo() const { return GetStawka(kStawkaKo); }
    Single StawkaZ() const { return GetStawka(kStawkaZ); }
    void SetStawkaR(Single v) { SetStawka(kStawkaR, v); }
    void SetStawkaKz(Single v) { SetStawka(kStawkaKz, v); }
    void SetStawkaKo(Single v) { SetStawka(kStawkaKo, v); }
    void SetStawkaZ(Single v) { SetStawka(kStawkaZ, v); }

    // ---- price lists: column n = 1..4, kind 1 materials or 2 equipment
    std::string GetCennik(int n, int kind) const;
    void SetCennik(int n, int kind, const std::string& symbol);
    bool CenyDostepne() const { return cenyDostepne_; }

    void WyczyscWarunki(bool reopen = false) override;
    void WyczyscCenniki();
    void Uniewaznij();
    void WyczyscDane();

    // ---- the unit price of the norm at the cursor
    void PoliczCene();
    Extended CenaSkladnika(int k);
    bool CenaKompletna();
    TNorDaneSrodka* DaneSrodka();
    bool JestDaneSrodka() { return DaneSrodka() != nullptr; }
    Extended CenaSrodka() { return DaneSrodka()->Cena; }
    Extended WartoscSrodka() { return DaneSrodka()->Wartosc; }
    bool OstatniWRodzaju() { return DaneSrodka()->OstatniWRodzaju; }
    // The symbol (display form without dashes) of the computed norm; empty when none.
    const std::string& SymbolPoliczony() const { return symbol_; }

    TNorCenCache& Cache();
    bool MaCache() const { return cache_ != nullptr; }

protected:
    std::string NazwaKlasy() const override { return "TZbNorCen"; }
    void InternalPost() override;
    void InternalDelete() override;

private:
    void DodajPolaCen();
    void Aktualizuj();
    // Walks the inputs of the norm at the cursor and sets the sums (the cursor moves).
    void Policz();
    struct TSumyNormy;
    void IdzNaKoniecNormy(const std::string& sym);
    // The price of the input at the cursor; `kompletna` falls when it has none.
    Extended CenaSrodka(const std::string& ws, bool& kompletna);
    void DodajSrodek(TSumyNormy& sumy);
    void ZaliczDoRodzaju(TSumyNormy& sumy, TNorDaneSrodka& dane, Extended v);
    void ZamknijSumy(TSumyNormy& sumy, const std::string& sym);
    // The query's expression of the price of a list (NULL for none or an unknown list).
    std::string WyrazenieCeny(const std::string& list, int kind) const;

    Single stawki_[4] = {0, 0, 0, 0};
    std::string cenniki_[4][2];
    mutable bool cenyDostepne_ = false;

    std::string symbol_;
    Extended sumy_[7] = {0, 0, 0, 0, 0, 0, 0};  // R, M, M', S, Kz, Kp, Z
    bool kompletna_ = false;
    std::multimap<std::string, std::unique_ptr<TNorDaneSrodka>> dane_;
    std::unique_ptr<TNorCenCache> cache_;
};

}  // namespace lurax
