// The sheet builders of the .xlsx exports (internal to WydrukiExcel2*.cpp).
// Main thread only.
#pragma once

#include "exchange/xlsx/ooXML.h"

#include <string>

namespace lurax {

class IEksportPostep;
class TWermat2;
class TWermatLimit;
class TZbWyk;

// Writes the cell at the column named by its letters in the current row.
void KomorkaTekst(TExcelXML& x, const char* kolumna, const std::string& tekst);
void KomorkaLiczba(TExcelXML& x, const char* kolumna, double liczba);
void KomorkaWzor(TExcelXML& x, const char* kolumna, const std::string& wzor);

// The title block every sheet opens with.
void BlokTytulowy(TExcelXML& x, TWermat2& k, const std::string& tytul);
// The sum of a column over the rows of an area (nested SUMs past 255 pieces).
std::string SumaObszaru(const TExcelXMLarea& obszar, const std::string& kolumna);
// That sum written in the column of the current row; an area without rows gives the number 0,
// as "SUM()" is no formula a spreadsheet takes.
void KomorkaSumy(TExcelXML& x, const char* kolumna, const TExcelXMLarea& obszar);

// Rows of the net, the VAT and the gross below a sheet's total (the cell in `kolumna` of row
// `wierszSumy`, whose program figure is `sumaArkusza`): the labels from `kolEtykiety` over
// `scal` columns, the program's own figures in `kolProgramu` (none when null). A blind
// estimate has none.
void WierszeVAT(TExcelXML& x, TWermat2& k, int wierszSumy, long double sumaArkusza, const char* kolEtykiety, int scal,
                const char* kolumna, const char* kolProgramu);

void ArkuszTabela(TExcelXML& x, TWermat2& k, IEksportPostep& postep);
void ArkuszKosztorys(TExcelXML& x, TWermat2& k, TZbWyk* wyk, IEksportPostep& postep);
void ArkuszPrzedmiar(TExcelXML& x, TWermat2& k, TZbWyk* wyk, IEksportPostep& postep);
void ArkuszLimit(TExcelXML& x, TWermat2& k, TWermatLimit& limit, IEksportPostep& postep);

}  // namespace lurax
