// The .xls estimate exports: four printouts of an estimate as single-sheet Excel 95
// workbooks (the table of composite elements, the calculation, the bill of quantities and
// the resource limit), with live formulas for products and sums cached with the estimate's
// own figures. Prices and values are 0 in a blind estimate; a sheet that would pass the
// 16 384 rows of the format is refused before anything is written; a file that cannot be
// replaced gives the program's message and keeps its contents.
// Main thread only, like the estimate model.
#pragma once

#include <string>

namespace lurax {

class TCustomXLSWrite;
class TWermat2;
class TWermatLimit;
class TWermatMgr;

// The cell formats every export uses (indexes 0-13); the bill of quantities changes some
// sizes.
void UstawFormatyXls(TCustomXLSWrite& xls, bool przedmiar = false);

void ZapiszTabeleXls(const std::string& sciezka, TWermat2& kosztorys);
// The manager gives the estimate and its catalogue list (basis words).
void ZapiszKalkulacjeXls(const std::string& sciezka, TWermatMgr& mgr);
void ZapiszPrzedmiarXls(const std::string& sciezka, TWermatMgr& mgr);
void ZapiszLimitXls(const std::string& sciezka, TWermat2& kosztorys, TWermatLimit& limit);

}  // namespace lurax
