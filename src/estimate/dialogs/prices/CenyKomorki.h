// The texts of the resource prices window's cells and column headers, without any widget:
// the eleven cells of a price, works-price, band or sum row, the caption of a comparison
// column, and the marker list's entries. Main thread only (comparison prices are cached
// on the resources).
#pragma once

#include "estimate/dialogs/prices/CenyWiersze.h"

#include <string>

namespace lurax {

class TWartosciKosztorys;

// The sum labels of materials and equipment and the ordinary-material entry of the marker
// list are kept in the internal letter code, like the texts of stored estimates.
extern const std::string kSumaMaterialowWewn;
extern const std::string kSumaSprzetuWewn;
extern const std::string kZwyklyMaterialWewn;

// "MA 0012|SP  0012": a materials list symbol and an optional equipment list symbol.
std::string NaglowekCennikow(const std::string& symbolM, const std::string& symbolS);
// The amount a band or sum row shows (in the limit form).
Extended KwotaWiersza(const std::string& kod, const TWartosciKosztorys& w);

struct TKontekstKomorek {
    bool StronaT = true;
    int DokladnoscLimitu = 3;
    const TWartosciKosztorys* Wartosci = nullptr;
};

std::string TekstKomorki(const TWierszCen& wiersz, int kolumna, const TKontekstKomorek& k);

}  // namespace lurax
