// The materials list ("ZESTAWIENIE MATERIAŁÓW"): the branches, groups, assortments or all
// articles of the materials catalogue in a range of indexes, with units and, for articles, the
// prices of the price columns that have a level; rows above the listed level print bold. The
// printout walks the catalogue's data set it is given (the service's rows merged with the
// user's own), in the browse mode of the kind.
// Main thread only.
#pragma once

#include "core/ext_Liczby.h"
#include "print/Wydruki.h"

#include <functional>
#include <memory>
#include <string>

namespace lurax {

class TZbMater;

class TWydrukMater : public TWydruk {
public:
    static constexpr int kKolumny = 120;

    explicit TWydrukMater(std::shared_ptr<TZbMater> zbior) : Zbior(std::move(zbior)) {}

    std::shared_ptr<TZbMater> Zbior;
    // Called first in `Przygotuj`: the dialog fills the kind, prices and range from its fields
    // as they are when the preview builds the printout.
    std::function<void(TWydrukMater&)> Odczytaj;
    int Rodzaj = -1;    // 0 branches, 1 groups, 2 assortments, 3 all articles; -1 none (empty document)
    bool Ceny = false;  // prices, taken only with kind 3
    std::string SymbOd, SymbDo;
    TDateTime Dzis = Now();

    void UstawStyle() override;
    void Przygotuj() override;

    // The printout's own texts, in the printer letter code.
    static std::string Tytul();
    static std::string NaglowekRodzaju(int rodzaj);
    // The progress scale of a range edge: the first five digits of the index, padded with
    // `dopelnienie` ("0" for the start, "9" for the end); `pusty` stands for an empty edge.
    static int PunktPostepu(const std::string& indeks, const char* pusty, char dopelnienie);

private:
    void Naglowki(bool ceny);
    void Tresc(bool ceny);
};

}  // namespace lurax
