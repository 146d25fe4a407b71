// The printout of the error and occurrence lists: their lines in order, each shortened to
// 100 characters, the lines the list draws red in bold; drawn in the internal letter code, as
// the list shows them. It reads the lines of the list window
// that owns it when it is built. Plain C++. Main thread only.
#pragma once

#include "print/Wydruki.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax {

struct TLiniaListy {
    std::string Tekst;  // the internal letter code, as the list window keeps its lines
    bool Czerwona = false;
};

class TWydrukKosztPokaz : public TWydruk {
public:
    std::function<std::vector<TLiniaListy>()> Linie;

    void UstawStyle() override;
    void Przygotuj() override;
};

}  // namespace lurax
