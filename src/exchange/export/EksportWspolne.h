// What the .xls and .xlsx estimate exports share: texts made ready for a spreadsheet, the
// title data rows, the basis word of an item, the money the exports show, and sum formulas
// split into nested SUMs where a format limits the arguments of one call.
// Main thread only, like the estimate model.
#pragma once

#include "core/Types.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lurax {

class TGrupa;
class TPozycja;
class TWermat2;
class TZbWyk;

// A name of the model for an export: out of the internal letter code into cp1250 and
// without the not-in-catalogue marker.
std::string NazwaEksport(std::string_view tekst);
// Cut to 255 characters by the program's shortening rule (a cell's limit in .xls).
std::string Skroc255(std::string_view tekst);

// Label and text of each non-empty title-data row; `slowoNazwy` labels the simple name
// ("Nazwa:" or "Nazwa robót:").
std::vector<std::pair<std::string, std::string>> DaneTytulowe(TWermat2& kosztorys, const std::string& slowoNazwy);

// The basis word of an item: the catalogue's type from the catalogue list when there is
// one, else the engine's own word.
std::string PodstawaEksport(const TPozycja& pozycja, TZbWyk* wyk);

// The indirect costs and profit of a group's own items that its items do not carry
// themselves (the group charges them on its sum, or as lump sums): what the footer of the
// group adds to the items' values to give the group's total.
void NarzutyGrupy(const TGrupa& grupa, Extended& koszty, Extended& zysk);

// A sum over cells: the pieces (ranges "C5:C7" or cells) joined by `separator`, in nested
// SUMs when there are more than `limit` of them.
std::string SumaFormula(const std::vector<std::string>& pieces, int limit, char separator);
// Consecutive rows as ranges of a column ("C", rows 5, 6, 7, 9 give C5:C7 and C9); rows
// numbered from 1.
std::vector<std::string> ZakresyWierszy(const std::string& kolumna, const std::vector<int>& wiersze);

}  // namespace lurax
