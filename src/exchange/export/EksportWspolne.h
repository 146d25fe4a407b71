// What the .xls and .xlsx estimate exports share: texts made ready for a spreadsheet, the
// title data rows, the basis word of an item, the money the exports show, and sum formulas
// split into nested SUMs where a format limits the arguments of one call.
// Main thread only, like the estimate model.
#pragma once

#include "core/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lurax {

class TGrupa;
class TWartosciGrupa;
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

// Whether an item's quantity is what its measurement lines add up to, so that a sheet may
// show it as their sum. A quantity typed over the lines (the grid strikes it through), or
// lines that only define values, leave the quantity a number of its own.
bool IloscZLinii(const TPozycja& pozycja);

// The indirect costs and profit of a group's own items that its items do not carry
// themselves (the group charges them on its sum, or as lump sums): what the footer of the
// group adds to the items' values to give the group's total.
void NarzutyGrupy(const TGrupa& grupa, Extended& koszty, Extended& zysk);

// The net, VAT and gross a sheet shows below its own total, worked from that total as the
// program works them: what the program adds beyond the sheet's total (lump sums, the
// surcharge, the groups' own overheads; on a resource limit the overheads), the VAT rate and
// the rounding of the estimate's values.
struct TStopkaVAT {
    Extended Pozostale = 0;                   // the net before rounding less the sheet's total
    Extended Stawka = 0;                      // the VAT rate as a fraction
    int Miejsca = 2;                          // decimals of the rounding, -1 for an estimate without rounding
    Extended Netto = 0, VAT = 0, Brutto = 0;  // the program's figures
    std::string EtykietaPozostalych, EtykietaNetto, EtykietaVAT, EtykietaBrutto;
    // The formula of the net (`czynnik` 1) or the VAT (the rate) worked from `podstawa`, the
    // net before rounding (for example "SUM(X40,X41)"), rounded as the program rounds them; the
    // arguments separated by `separator` (";" in the .xls formulas, which take a decimal
    // comma). The gross is the net and the VAT added, each rounded first.
    std::string Wzor(const std::string& podstawa, Extended czynnik, char separator = ',') const;
};
// `sumaArkusza` is the program's figure of what the sheet adds up.
TStopkaVAT StopkaVAT(TWermat2& kosztorys, Extended sumaArkusza);

// What a table of groups adds up to where a group with subgroups shows the sum of its
// children's rows (the row of its own items first), which leaves out the group's own
// amounts: `wiersz` gives the row of a group's record.
Extended SumaTabeliGrup(TWermat2& kosztorys, const std::function<Extended(const TWartosciGrupa&)>& wiersz);

// Decimals the program rounds to: a group's and the estimate's sums (and the surcharge), an
// item's final values; -1 where it does not round (an estimate without rounding).
int MiejscaGrup(const TWermat2& kosztorys);
int MiejscaPozycji(const TWermat2& kosztorys);
// `wzor` rounded to `miejsca` decimals (ROUND(wzor;n) with `separator`), as it is for -1.
std::string ZaokraglonyWzor(const std::string& wzor, int miejsca, char separator);
// A product rounded the same way, through eight decimals first: a half grosz that the binary
// product misses by its last bit is still a half, and goes up as the program rounds it.
std::string ZaokraglonyIloczyn(const std::string& iloczyn, int miejsca, char separator);

// A sum over cells: the pieces (ranges "C5:C7" or cells) joined by `separator`, in nested
// SUMs when there are more than `limit` of them.
std::string SumaFormula(const std::vector<std::string>& pieces, int limit, char separator);
// Consecutive rows as ranges of a column ("C", rows 5, 6, 7, 9 give C5:C7 and C9); rows
// numbered from 1.
std::vector<std::string> ZakresyWierszy(const std::string& kolumna, const std::vector<int>& wiersze);

}  // namespace lurax
