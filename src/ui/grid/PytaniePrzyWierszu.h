// A question about a grid's current row, asked in the program's box standing just below that
// row, so that the row it marks (a deletion shows it in red) stays in sight. Main (GUI)
// thread only.
#pragma once

#include <string>

namespace lurax {

class TGridCore;

// The box of `PokazOkienkoXY` with the question picture and the buttons `przyciski`; its modal
// result.
int PytaniePrzyWierszu(const TGridCore& grid, const std::string& tytul, const std::string& tekst, int przyciski);

// The Tak/Nie question at the row: true for Tak.
bool TakNiePrzyWierszu(const TGridCore& grid, const std::string& tytul, const std::string& tekst);

}  // namespace lurax
