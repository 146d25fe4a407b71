// The list of installed norms ("WYKAZ ZAINSTALOWANYCH NORM"): for a range of symbols the
// catalogues, chapters, tables or norms of the merged catalogue with their names (and units),
// nested under bold headings of the levels above. The levels come from a level-list source, so
// the printout walks whatever catalogue it is given (the service's data sets in the program).
// Main thread only.
#pragma once

#include "core/ext_Liczby.h"
#include "print/Wydruki.h"

#include <functional>
#include <memory>
#include <string>

namespace lurax {

class TZbNorma;

// A catalogue walked level by level: a listing below a display-form prefix ("" the
// catalogues, a catalogue, a chapter, a table), then its entries one by one. Names and units
// come in the internal letter code, as the catalogue keeps them.
class IWykazNorm {
public:
    virtual ~IWykazNorm() = default;
    // Raises the listing's error for a prefix it does not accept.
    virtual void WykazRestart(const std::string& prefiks) = 0;
    virtual bool WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) = 0;
};

// The level lists of the catalogue data sets (service records merged with the user's own).
// The data set is opened on first use.
class TWykazNormZbioru : public IWykazNorm {
public:
    TWykazNormZbioru();
    ~TWykazNormZbioru() override;
    void WykazRestart(const std::string& prefiks) override;
    bool WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) override;

private:
    std::unique_ptr<TZbNorma> zbNor_;
};

// The range of a printout: the start and end as typed (display form, dashes allowed).
struct TZakresNorm {
    TZakresNorm(const std::string& od, const std::string& do_);
    std::string KS, KE;        // keys in stored order; KE padded to the whole key
    std::string OdWys, DoWys;  // display forms for the title
    // The symbol (display form, dots as blanks) lies between the keys cut to its key length.
    bool WZakresie(const std::string& symbol) const;
};

class TWydrukNorm : public TWydruk {
public:
    static constexpr int kKolumny = 120;

    explicit TWydrukNorm(std::shared_ptr<IWykazNorm> wykaz) : Wykaz(std::move(wykaz)) {}

    std::shared_ptr<IWykazNorm> Wykaz;
    // Called first in `Przygotuj`: the range dialog fills the kind and range from its fields
    // as they are when the preview builds the printout.
    std::function<void(TWydrukNorm&)> Odczytaj;
    int Rodzaj = -1;  // 0 catalogues .. 3 norms; -1 none chosen (empty document)
    std::string SymbOd, SymbDo;
    TDateTime Dzis = Now();

    void UstawStyle() override;
    void Przygotuj() override;

    // In the internal letter code, as all the printout's texts.
    static std::string Tytul(int rodzaj);

private:
    void Naglowki(const TZakresNorm& z);
    void DodajPoziom(TMLine& blok, const std::string& prefiks, int glebokosc, const TZakresNorm& z);

    int zrobione_ = 0, razem_ = 1;
};

}  // namespace lurax
