// The multiplication of material prices from one materials level into another over a range
// of the catalogue: each non-zero source price times a factor, the factor either one number
// or the quarter's coefficient of the catalogue inherited down its levels (the coefficient
// stack). The dialog that asks for the levels and the range lives in qt/.
// Threads: one run belongs to the thread of its data sets.
#pragma once

#include "core/Types.h"

#include <functional>
#include <string>

namespace lurax {

class TZbCenMS;
class TZbMater;

// The coefficients in force while the catalogue is read in index order: at most three
// (branch, group, assortment or material), each for the indexes that begin with its prefix.
class TStosWspolczynnikow {
public:
    void Zeruj() { n_ = 0; }
    // Takes the record of index `inde` with the coefficient `w` (0 when it has none) and
    // answers the factor for that record.
    float Aktualizuj(const std::string& inde, float w);
    int Glebokosc() const { return n_; }

private:
    struct TWpis {
        std::string Prefiks;
        float W = 1.0f;
    };
    TWpis wpisy_[3];
    int n_ = 0;
};

struct TMnozenieCen {
    std::string Od, Do;  // range of indexes, trimmed on the right by the run
    bool WgWsp = true;   // the coefficient column, else `Wsp`
    float Wsp = 1.0f;
    std::string Kwartal;  // the digit of WSP_q
    // Told each material priced (the dialog shows its index).
    std::function<void(const std::string&)> Postep;
};

// Raises ESafeException "Brak w zbiorze pola WSP_q !" when the catalogue has no such column
// (in either mode, before anything is read). `mater` must be open or openable; `zrodlo` and
// `cel` open. Returns the count of materials with a non-zero source price in the range.
int PomnozCeny(TZbMater& mater, TZbCenMS& zrodlo, TZbCenMS& cel, const TMnozenieCen& m);
// The field check of the run alone.
void SprawdzPoleWsp(TZbMater& mater, const std::string& kwartal);

}  // namespace lurax
