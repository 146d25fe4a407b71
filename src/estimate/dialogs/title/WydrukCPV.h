// The printout of the CPV browser: the rows the browser shows (the tree as expanded, or the
// result of a search with its label above), each level in its own colours, spaced and ruled
// by how far the tree is expanded. It reads the browser's list when it is built. Plain C++.
// Main thread only.
#pragma once

#include "print/Wydruki.h"

#include <functional>
#include <string>

namespace lurax {

class TListaCPV;
struct TWezelCPV;

class TWydrukCPV : public TWydruk {
public:
    std::function<const TListaCPV&()> Lista;
    // The label the browser shows over a search result.
    std::function<std::string()> EtykietaSzukania;

    void UstawStyle() override;
    void Przygotuj() override;

private:
    void Tytul(bool szukanie);
    void Wiersz(const TWezelCPV& w, int stan);
};

}  // namespace lurax
