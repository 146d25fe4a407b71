// Elements of composite norms (KNR\NORS): norms, materials, labour and equipment numbered at
// up to three levels below a composite norm, with their kinds, symbols, names and units, and
// the level filters of the composite-element window.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNormaS.h"

#include <memory>
#include <string>

namespace lurax {

class TZbNazNorm;
class TZbNorSN;
class TZbMater;
class TZbSprzet;

class TZbNorS : public TZbNormS {
public:
    explicit TZbNorS(int pageSize = 50);
    ~TZbNorS() override;

    // Set by the window to its own data sets (not owned).
    TZbNorSN* NorSNaz = nullptr;
    TZbNazNorm* NazNorm = nullptr;
    TZbMater* Mater = nullptr;
    TZbSprzet* Sprzet = nullptr;

    void setZbiorTryb(int mode) override;
    void PodajOpis(TZbiorIdx::TWpis& entry) override;

    // Kind of the element: ' ', 'A' or 'W' a norm, 'M' material, 'R' labour, 'S' equipment.
    char Typ() const;
    bool JestNorma() const;
    bool Zmodyfikowany() const;
    // SYMB; a norm element's in its 17-character display form.
    std::string Symbol() const;
    void UstawSymbol(const std::string& text);
    std::string Nazwa();
    std::string NazwaPelna() { return Nazwa(); }
    std::string Jm();
    void UstawNazwe(const std::string& name);
    void FiltrujPoziom(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                       const std::string& lp3);

    // The names data set of the level lists (owned).
    TZbNazNorm& NazwyPoziomow() const { return *nazwy_; }

protected:
    std::string NazwaKlasy() const override { return "TZbNorS"; }
    // The names hold every level of the composite catalogue; the stored rows of an element
    // (one per item, in another key form) would hand out its level again.
    bool ListaCzytanaDalej() const override { return false; }

private:
    std::unique_ptr<TZbNazNorm> nazwy_;
};

}  // namespace lurax
