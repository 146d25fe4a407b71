// The elements of an estimate's printout as both print runs see them: the manager's, which
// keeps every element for the preview, and the one written while built, which frees each in
// turn. One place, so the two runs print the same.
#pragma once

#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include <cstdint>
#include <string>

namespace lurax {

// The investor's materials: left out of a run when the estimate has none.
constexpr int kElementMaterialyInw = 6;

inline bool ElementWZbiorze(std::uint16_t zbior, int e) { return e >= 0 && e <= 15 && (zbior & ElementWyd(e)); }

// The elements that read the works catalogue, and the one that reads the norms as well.
inline bool ElementZeZbioremWyk(int e) { return e == 3 || e == 4 || e == 7; }
inline bool ElementZeZbioremNorm(int e) { return e == 4; }

// A line of the list of printed elements: "  1 - name (pages)".
std::string OpisElementuWydruku(int element, int pierwszaStrona, int stron, bool przedmiar);

}  // namespace lurax
