// Data sets keyed by a norm symbol: the symbol's forms (13-character key, 17-character
// display form), finding norms by symbol, resolving incomplete symbols, stepping through
// catalogue, chapter, table, column and norm, and cached lists of one hierarchy level.
// Threads: as every data set, one thread (the norm-search thread has data sets of its own).
#pragma once

#include "catalogs/zb.h"

#include <memory>
#include <string>

namespace lurax {

class TZbNorm : public TZbior {
public:
    // Browse modes (levels) of the norm catalogues.
    enum : int {
        kKatalogi = 10000,
        kRozdzialy = 10001,
        kTablice = 10002,
        kWariantyTablic = 10003,
        kNormyWariantu = 10004,
        kKolumny = 10005,
        kKolumna = 10006,
        kNormy = 10007
    };

    // Defines the SYMBOL field and the "XSYMB" index; a derived catalogue adds its own fields
    // in its constructor (a constructor cannot reach an override of `DefiniujPola`).
    explicit TZbNorm(int pageSize = 50);

    void DefiniujPola() override;
    std::string WarunekPoziomu() override;

    // ---- the symbol of the current record
    std::string SymbolPelny() const;      // display form, 17 characters
    std::string SymbolBezKresek() const;  // display form without dashes, 13
    std::string SymbolKlucza() const;     // key form, 13
    std::string CzescSymbolu(int n) const;
    bool MaWarianty() const;
    void UstawCzescSymbolu(int n, const std::string& value);
    void UstawSymbol(const std::string& display);

    // ---- finding (display symbols)
    bool ZnajdzNorme(const std::string& symbol, bool withPlus);
    bool SzukajNormy(const std::string& symbol, bool withPlus);
    bool FiltrujSymbol(const std::string& symbol);
    int SzukajWariantow(std::string& symbol);
    virtual bool SzukajSymbolu(const std::string& symbol, std::string& found);

    // ---- stepping through the hierarchy
    bool PrzejdzDoGrupy(int mode, bool forward);
    bool NastepnyKatalog() { return PrzejdzDoGrupy(kKatalogi, true); }
    bool NastepnyRozdzial() { return PrzejdzDoGrupy(kRozdzialy, true); }
    bool NastepnaTablica() { return PrzejdzDoGrupy(kTablice, true); }
    bool NastepnaNorma() { return PrzejdzDoGrupy(kNormy, true); }
    bool PoprzedniKatalog() { return PrzejdzDoGrupy(kKatalogi, false); }
    bool PoprzedniRozdzial() { return PrzejdzDoGrupy(kRozdzialy, false); }
    bool PoprzedniaTablica() { return PrzejdzDoGrupy(kTablice, false); }
    bool PoprzedniWariant() { return PrzejdzDoGrupy(kWariantyTablic, false); }
    bool PoprzedniaNorma() { return PrzejdzDoGrupy(kNormy, false); }

    // ---- level lists
    void UstawPoziom(TZbNorm& names, const std::string& symbol);
    bool NastepnaGrupa(std::string& symbol, std::string& name, std::string& unit);
    void KasujIndeks(const std::string& symbol, bool deep);
    int RodzajListy() const { return rodzaj_; }

    virtual void PodajOpis(TZbiorIdx::TWpis& /*entry*/) {}
    virtual void UkryjPola() {}

    // The level-list pattern of a display symbol for a mode, and its key for the filters.
    static std::string WzorPoziomu(int mode, const std::string& symbol);
    static std::string KluczPoziomu(const std::string& pattern);

protected:
    virtual std::string NazwaKlasy() const { return "TZbNorm"; }
    // Whether a level list goes on, past the names read, with the groups of this data set's
    // records as the caller moves it.
    virtual bool ListaCzytanaDalej() const { return true; }

private:
    std::string Symbol() const;
    std::string KluczGrupy(int mode) const;
    std::string KluczWpisu(int kind) const;
    void Wydaj(const TZbiorIdx::TWpis& entry, std::string& symbol, std::string& name, std::string& unit) const;
    bool NalezyDoListy(const std::string& klucz) const;

    int rodzaj_ = 0;
    std::unique_ptr<TZbiorIdx> listy_;
    TZbiorIdx::TWpis* biezacy_ = nullptr;
    std::string kluczListy_;
    std::string ostatni_;
    bool wyczerpane_ = false;
};

}  // namespace lurax
