// The rules of the price search that need no window: the warning before a search, the
// widening of a symbol after nothing was found, the order of the results by a column, and
// the texts of the result grid and caption. Texts are cp1250. Any thread.
#pragma once

#include "prices/IcbRMS.h"

#include <string>

namespace lurax {

// Places where a blank is followed by a non-blank: two or more make three words.
int PrzerwyWNazwie(const std::string& nazwa);

// The warning shown before a search (followed by "Czy na pewno kontynuować ?"); empty when
// the criteria need none.
std::string OstrzezenieIcb(const std::string& nazwa, const std::string& symbol, const std::string& producent,
                           bool lokalnie);

// After nothing was found: the shorter symbol to search for and the question that offers it
// ("Zmniejszenie kryteriów"); false when the symbol cannot be widened.
bool ZmniejszKryteria(const std::string& symbol, bool materialy, std::string& krotszy, std::string& pytanie);

// Prices closer than 0,005 count as equal.
bool CenyRowneIcb(float a, float b);
// Orders the results by a column of the grid (0..6), keeping the order of equal ones.
void SortujWynikiIcb(TWidokIcb& lista, int kolumna);

// The texts of a result's cells (0..6): prices with 2 decimals, empty when 0; the unit as
// "code - name" (the record's name, else the unit table's).
std::string KomorkaIcb(const TMyIcbRMS& e, int kolumna);
// " (wczytano %d rekord%s)"
std::string OpisWczytanychIcb(int liczba);
// Whether any result has a wholesale or final price.
bool SaCenyDodatkoweIcb(const TWidokIcb& lista);

}  // namespace lurax
