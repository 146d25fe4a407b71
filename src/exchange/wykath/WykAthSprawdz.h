// What the ATH mapping window does with its table besides showing it: the check for
// repeated symbols in both orders, and new catalogues from the catalogue list added as rows
// of their own. Plain data-set work, tested without a window.
// Main thread only (the data sets).
#pragma once

#include <string>

namespace lurax {

class TZbWyk;
class TZbWykAth;

struct TPowtorzenia {
    int Ath = 0;  // rows whose ATH symbol repeats the row before it (in ATH order)
    int Lur = 0;  // the same for the own symbols (in own order)
};

// Counts the repetitions in both orders (an ATH key "?" never counts) and leaves the table
// on the first one (the ATH order's first, else the own order's first), or where it stood
// when there is none. The window's controls stay detached while it walks.
TPowtorzenia SprawdzPowtorzenia(TZbWykAth& ath);
// The information box's text for a check's result.
std::string TekstPowtorzen(const TPowtorzenia& p);

// The catalogue symbol of a list row as the mapping keeps it: padded with blanks on the left
// to four characters, a longer one cut to its first four; empty stays empty.
std::string KatalogWyk(const std::string& knr);
// Adds one own row for every catalogue of the list that has no row of its catalogue symbol:
// ATH catalogue "?", no ATH numbers, own catalogue the padded symbol, no ranges. Returns how
// many were added; the table is left in own order.
int DodajNoweKatalogi(TZbWykAth& ath, TZbWyk& wyk);

}  // namespace lurax
