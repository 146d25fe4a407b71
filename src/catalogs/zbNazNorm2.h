// The names of every level of the norm catalogues (KNR\NAZNORM2): catalogues, chapters,
// tables, columns and norms with their units, second-name lines and long names, and a price
// column that shows the works price of a chosen works price list. The norm windows drive it
// with extended modes (a level and a view group), which decide the level condition of its
// queries. The level lists of the norm data sets are read from it.
// Threads: as every data set, one thread (the norm-search thread has data sets of its own).
#pragma once

#include "catalogs/zbCenCR.h"
#include "catalogs/zbNorm.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lurax {

class TZbNazNorm : public TZbNorm {
public:
    using TZmianaCennika = std::function<void(TDataSet& sender, int nr)>;

    // View groups of the extended modes.
    enum : int {
        kWidokWszystko = 20000,
        kWidokNormyS = 20001,
        kWidokNormy = 20002,
        kWidokBezA = 20003,
        kWidokA = 20004
    };

    // The master is the norm data set that owns this one, when there is one.
    explicit TZbNazNorm(TZbNorm* master = nullptr, int pageSize = 50);
    ~TZbNazNorm() override;

    TZbNorm* Master() const { return master_; }

    // Set by the windows: names are read and written in NAZWA2 instead of NAZWA (an empty
    // NAZWA2 reads as NAZWA).
    bool DrugieNazwy = false;

    // Fired after the price column got another list (or lost it).
    TZmianaCennika OnZmianaCennika;

    // ---- modes
    // A mode above 10007 is remembered as the extended mode and replaced by its level mode.
    void ZmienTryb(int mode, const std::string& param) override;
    // Stores the mode and re-queries on "XSYMB" with the level condition.
    void setZbiorTryb(int mode) override;
    std::string WarunekPoziomu() override;
    // The last mode above 10007 given to `ZmienTryb` (0 before any).
    int TrybRozszerzony() const { return trybRozszerzony_; }
    // Level mode (-1 when the mode has none) and view group (0 when none) of an extended mode.
    static int PoziomTrybu(int extendedMode);
    static int GrupaWidoku(int extendedMode);

    // ---- names
    void PodajOpis(TZbiorIdx::TWpis& entry) override;
    std::string Nazwa() const;
    void UstawNazwe(const std::string& text);
    std::string NazwaPelna();
    std::string NazwaGlowna();
    // NAZWA of a norm symbol (display form), a line of 59 dots when absent; each symbol is
    // asked from the service once for the life of the object.
    std::string NazwaSymbolu(const std::string& symbol);

    // ---- price column
    std::string GetCennik(int n) const;
    void SetCennik(int n, const std::string& table);
    std::string Cennik() const { return GetCennik(1); }
    void SetCennik(const std::string& table) { SetCennik(1, table); }
    bool JestCennik(int n) const;
    // The works price list behind column n, none when there is none.
    TZbCenCR* CennikKolumny(int n) const;
    std::string CenaTekst() const;

protected:
    std::string NazwaKlasy() const override { return "TZbNazNorm"; }
    bool GetFieldData(const TField& field, TFieldValue* value) override;

private:
    void DolaczCennik(TField& field, const std::string& table);
    // The second-name line of the current record and its kind (0 empty, 1 head, 2 "-", 3 blank).
    std::string LiniaNazwy(int& kind) const;

    TZbNorm* master_ = nullptr;
    std::map<std::string, std::string> nazwy_;
    int trybRozszerzony_ = 0;
    std::unique_ptr<TZbCenCR> cennik_;
};

}  // namespace lurax
