// The .xlsx estimate exports: the sheets "Tabela" (table of composite elements),
// "Kosztorys" (calculation), "Przedmiar" (bill of quantities) and "Limit" (resource limit),
// each with formulas for products and sums beside hidden columns holding the program's own
// figures; one workbook of all four or one sheet alone. The sheets always show prices and
// values. A wait window (through `IEksportPostep`) follows the work and is closed on every
// path. Main thread only, like the estimate model.
#pragma once

#include <string>

namespace lurax {

class IEksportPostep;
class TWermat2;
class TWermatLimit;
class TWermatMgr;
class TZbWyk;

// All four sheets. `wyk`, when given, names the catalogues of the items' basis words.
void ZapiszKosztorysXlsx(const std::string& sciezka, TWermat2& kosztorys, IEksportPostep& postep,
                         TZbWyk* wyk = nullptr);
void ZapiszTabeleXlsx(const std::string& sciezka, TWermat2& kosztorys, IEksportPostep& postep);
void ZapiszKalkulacjeXlsx(const std::string& sciezka, TWermatMgr& mgr, IEksportPostep& postep);
void ZapiszPrzedmiarXlsx(const std::string& sciezka, TWermatMgr& mgr, IEksportPostep& postep);
void ZapiszLimitXlsx(const std::string& sciezka, TWermat2& kosztorys, TWermatLimit& limit, IEksportPostep& postep);

}  // namespace lurax
