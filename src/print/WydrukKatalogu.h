// What the catalogue printouts (norms, names, composite elements, materials) share: their
// four base styles and the page header above each page's column heads. Any thread that
// builds a printout.
#pragma once

#include "core/Types.h"

namespace lurax {

class TMLineWydruk;
class TStyle;

// "NORM" and "BOLD" (Courier New 12), "Nag1" (Times New Roman 15, italic) and "Nag2"
// (Times New Roman, `rozmiarNag2` tenths of a point).
void StyleKatalogu(TStyle& s, int rozmiarNag2 = 120);

// The page line ("Strona %n" between blanks, the date at the right) and the double rule
// under it, `szerokosc` columns wide; the column heads follow.
void NaglowekStronyKatalogu(TMLineWydruk& d, int szerokosc, TDateTime dzis);

}  // namespace lurax
