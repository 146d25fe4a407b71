// The value of a formula as a spreadsheet computes it, for the value a workbook caches beside
// the formula: a reader that does not recalculate (openpyxl, many viewers) shows that value.
// The writers use a small part of the language: numbers, cells ("G12"), products ("E5*F5"),
// SUM over cells and ranges ("SUM(I5,I9:I12)", nested) and ROUND(x,n). Anything else gives no
// value. Any thread; no state.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace lurax {

// `komorka` gives the number in a cell (column and row from 1), 0 for an empty or text cell.
std::optional<double> WartoscWzoruXlsx(std::string_view wzor,
                                       const std::function<double(int kolumna, int wiersz)>& komorka);

}  // namespace lurax
