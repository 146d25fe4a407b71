// Copying the prices of one materials or equipment level into an own level, multiplied by a
// coefficient, for all codes or a range, for the maker's codes, the user's own ("+") or both.
// The source may be any level (the service's is read through a query, an own one from its
// table); the target is always an own level's table.
// Threads: `PrzeniesCeny` may run on a worker; it touches no window and reports through its
// callback. One run at a time per target table.
#pragma once

#include "core/Types.h"

#include <atomic>
#include <functional>
#include <string>

namespace lurax {

struct TParametryPrzeniesienia {
    int Rodzaj = 3;           // 3 materials (MA), 4 equipment (SP)
    std::string Zrodlo, Cel;  // level symbols
    bool Przedzial = false;
    std::string Od, Do;  // codes of the range ("do" completed with "9999999+" or "99999+")
    Extended Wspolczynnik = 1;
    bool Oryginalne = true;  // codes without "+"
    bool Wlasne = true;      // codes with "+"
};

struct TPostepPrzeniesienia {
    std::string Indeks;
    long Zrobione = 0, Razem = 0;
    int Procent = 0;
    long PozostaloSek = -1;  // -1 until a whole second has passed
};

// The first failed check as the window shows it ("Zaznacz, co ma być uwzględnione", ...),
// empty when the run may start.
std::string BladPrzeniesienia(const TParametryPrzeniesienia& p);
// The upper end of a range: the typed code completed with the rest of "9999999+" (materials)
// or "99999+" (equipment) after its own length.
std::string KoniecPrzedzialu(int rodzaj, const std::string& kod);
// "%2d min  %2d sek".
std::string TekstCzasu(long sekundy);

// Runs the transfer; returns the number of prices written. Stops at the next record once
// `przerwij` is set. Raises on a refused check or a target that is not an own level.
long PrzeniesCeny(const TParametryPrzeniesienia& p, const std::atomic<bool>& przerwij,
                  const std::function<void(const TPostepPrzeniesienia&)>& postep = {});

}  // namespace lurax
