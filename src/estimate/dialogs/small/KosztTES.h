// What the view of the table of composite elements needs apart from its grid: the table built
// for viewing without touching the estimate's own print parameters, whether the purchase-cost
// column shows, row heights by row kind, the colours of nested rows and the row to select.
// Plain C++, no widgets. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lurax {

class TWermat2;
class TWermatTabela;
class TWierszTabeli;

// Built from a copy of the print parameters with "totals only" and option 11 off and option 14
// on. The estimate is read as it stands.
std::unique_ptr<TWermatTabela> TabelaTES(TWermat2& k);

// The amount a value column (2 labour to 8 total) shows in a data row; empty where the row
// spreads its name over the columns or shows no such amount.
std::string TekstKolumnyTES(const TWierszTabeli& w, int kol);

// Purchase costs show only on side T in a kind that keeps them apart.
bool KolumnaKosztowZakupu(const TWermat2& k);

// Pixel height of a row of the given kind (0 hides it).
int WysokoscWierszaTES(std::uint8_t rodzaj);

// Colour ($BBGGRR) of a data row nested at `poziom`; -1 for top-level rows. Rows deeper than
// five levels take the fifth level's colour.
std::int32_t KolorPoziomuTES(int poziom);

// The 1-based row to select: the first data row with the symbol, else the first data row,
// 0 when there is none.
int WierszSymbolu(const TWermatTabela& t, const std::string& symbol);

}  // namespace lurax
