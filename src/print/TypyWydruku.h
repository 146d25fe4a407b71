// The list of print kinds the estimate window offers in its print view: which entries an
// estimate gets, which one its print parameters select, and what choosing one rewrites.
// Plain functions over the print parameters. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace lurax {

class TParamWydruku;

// One entry: its caption (cp1250) and code (bits 0-1: 0 bill of quantities, 1 full, 2 short,
// 3 simplified calculation; bit 2 blind; bit 3 bill of quantities with inputs).
struct TTypWydruku {
    std::string Nazwa;
    int Kod;
};

inline constexpr int kOpcjaNakladyWPrzedmiarze = 39;

std::vector<TTypWydruku> TypyWydruku(bool przedmiar, bool tradycyjny);
// The index of the entry the parameters' current side selects, -1 for none. A traditional
// estimate printing the simplified calculation without the blind option has no entry of
// its own and selects none.
int WybranyTypWydruku(const TParamWydruku& p, bool przedmiar, bool tradycyjny);
// Rewrites the parameters for the entry of code `kod`.
void ZastosujTypWydruku(TParamWydruku& p, int kod, bool przedmiar);

}  // namespace lurax
