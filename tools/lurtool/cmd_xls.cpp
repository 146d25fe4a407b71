// lurtool xls-formula TEXT: the BIFF5 tokens of a formula in hexadecimal, as the .xls writer
// stores them (arguments separated by ";", decimal comma; unknown functions become external
// names), or the encoder's error text with exit code 1.
// lurtool xls-demo OUT.xls|OUT.xlsx: a two-sheet workbook with every kind of cell, fonts,
// colours, borders, user formats, a text formula and an external function, for checking the
// writers with other spreadsheet programs.
#include "Command.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "exchange/xls/EncodeFormula.h"
#include "exchange/xls/XLSWrite.h"
#include "exchange/xlsx/ooXML.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <iostream>
#include <vector>

namespace {

using namespace lurax;

// Encodes without a workbook: the callbacks below answer what the encoder would otherwise ask of
// one.
int RunFormula(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool xls-formula TEXT\n";
        return 2;
    }
    TEncodeFormula encoder;
    encoder.ArgSeparator = ';';
    std::vector<std::string> externs;
    // The answer is the name's 0-based place in externs, so the first unknown function gets 0.
    // There is no search for a name already stored.
    encoder.OnExternFunction = [&](std::string_view name) {
        externs.emplace_back(name);
        return static_cast<int>(externs.size()) - 1;
    };
    // There are no sheets or defined names to look up, so each query gets -1.
    encoder.OnSheetName = [](std::string_view) { return -1; };
    encoder.OnDefinedName = [](std::string_view) { return -1; };
    std::uint8_t buffer[2058];
    try {
        const int n = encoder.Encode(FromUtf8(args[0]), buffer, sizeof buffer);
        for (int i = 0; i < n; ++i) std::printf(i ? " %02X" : "%02X", buffer[i]);
        std::printf("\n");
        return 0;
    } catch (const Exception& e) {
        // The message goes to stdout in place of the tokens, so a caller must use the exit code to
        // tell them apart.
        std::cout << ToUtf8(e.Message()) << '\n';
        return 1;
    }
}

// The demo's figures: quantity, price and their product, per row.
struct TDemoRow {
    std::string_view name;
    double qty, price;
};
// The products are 775.5, 5250 and 1150, together 7175.5. Both demos loop over exactly three rows,
// and their fixed cell references rely on that count.
const TDemoRow kRows[] = {
    {"Beton C20/25", 2.5, 310.2}, {"Stal żebrowana"_cpv, 1.25, 4200}, {"Cegła pełna"_cpv, 1000, 1.15}};
// 8% of 7175.5 is 574.04, the figure written as a literal in DemoXls. A change to the rate or to
// the rows has to change that literal too.
constexpr double kVatRate = 0.08;

// Formats and sheet names are set up before OpenFile; cells are then written sheet by sheet until
// CloseFile. Each formula is passed together with its result, so the figures given here must agree
// with the formulas.
void DemoXls(const std::string& out) {
    TXLSWrite w;
    w.FileName = out;
    w.Sheets = {"Dane", "Podsumowanie"_cp};
    w.PageSetup.MarginLeft = w.PageSetup.MarginRight = 0.2;
    w.RecalcFormulas = false;
    // Write calls name a format by its place in the order of these add calls. A new one belongs at
    // the end, since one put in between would shift the numbers after it.
    auto add = [&](auto setup) {
        TCellFormat& f = w.Formats.Add();
        f.Font.Charset = 238;
        setup(f);
    };
    add([](TCellFormat& f) {
        f.Font.Style = {xfsBold};
        f.Font.Size = 14;
        f.Font.Color = ExcelColor(10);
    });  // 0 title
    add([](TCellFormat& f) {
        f.Font.Style = {xfsItalic};
        f.Border = {cbBottom, cbTop};
        f.CellColor = ExcelColor(47);
        f.HorizAlignment = chaCenter;
    });  // 1 head
    add([](TCellFormat& f) {
        f.TextFormat = tfUser;
        f.TextFormatUser = "#,##0.000";
    });  // 2
    add([](TCellFormat& f) {
        f.TextFormat = tfUser;
        f.TextFormatUser = "#,##0.00";
        f.Border = {cbLeft, cbRight};
    });                                                     // 3
    add([](TCellFormat& f) { f.TextFormat = tfPercent; });  // 4
    add([](TCellFormat& f) { f.TextFormat = tfDate; });     // 5
    add([](TCellFormat& f) {
        f.WrapText = true;
        f.VertAlignment = cvaCenter;
        f.Font.Underline = xulSingle;
    });  // 6
    add([](TCellFormat& f) {
        f.TextFormat = tfCurrency2Dec;
        f.Font.Style = {xfsBold};
    });  // 7
    w.OpenFile();
    w.SetColWidth(0, 0, 6000);
    w.SetColWidth(1, 3, 3000);
    w.WriteText(0, 0, "Zażółć gęślą jaźń"_cp, 0);
    w.SetRowFormat(0, 0, 400);
    const std::string_view heads[] = {"Nazwa", "Ilość"_cpv, "Cena", "Wartość"_cpv};
    for (int c = 0; c < 4; ++c) w.WriteText(c, 1, heads[c], 1);
    double total = 0;
    for (int i = 0; i < 3; ++i) {
        // Cell positions count from 0 but formula references from 1. For i = 0 the row is 2 and
        // the formula reads "B3*C3"; the three rows together fill D3:D5.
        const int r = 2 + i;
        const std::string n = std::to_string(r + 1);
        w.WriteText(0, r, std::string(kRows[i].name), 6);
        w.WriteNumber(1, r, kRows[i].qty, 2);
        w.WriteNumber(2, r, kRows[i].price, 3);
        w.WriteFormula(3, r, "B" + n + "*C" + n, kRows[i].qty * kRows[i].price, 3);
        total += kRows[i].qty * kRows[i].price;
    }
    w.WriteText(2, 5, "Razem:");
    w.WriteFormula(3, 5, "SUM(D3:D5)", total, 7);
    w.WriteText(2, 6, "VAT:");
    w.WriteNumber(1, 6, kVatRate, 4);
    // D6 is the total written just above and B7 the rate in this row, so the result is
    // ROUND(7175.5*0.08;2) = 574.04.
    w.WriteFormula(3, 6, "ROUND(D6*B7;2)", 574.04, 3);
    w.WriteFormula(3, 7, "\"Suma \"&\"końcowa\""_cp, std::string("Suma końcowa"_cp));
    w.WriteFormula(3, 8, "SZACUJ(D6;2)", 0.0);
    w.WriteNumber(3, 9, 46368, 5);  // 2026-12-12 as a day count
    w.NextSheet();
    w.WriteText(0, 0, "Do zapłaty"_cp, 0);
    // Adds the total and the VAT from the first sheet: 7175.5 + 574.04 = 7749.54.
    w.WriteFormula(1, 0, "Dane!D6+Dane!D7", total + 574.04, 7);
    w.CloseFile();
}

// Unlike DemoXls, this works with a moving position and a current format: writes go to the next
// cell in the row, and changes made through f apply to what follows.
void DemoXlsx(const std::string& out) {
    TExcelXML x;
    x.AddSheet("Dane");
    TExcelXMLformat& f = x.Format();
    f.SelectPreset(1);
    x.Merge(4, 1);
    x.WriteText("Zażółć gęślą jaźń"_cp);
    x.NewLine();
    f.SelectPreset(3);
    const std::string_view heads[] = {"Nazwa", "Ilość"_cpv, "Cena", "Wartość"_cpv, "Ukryta"};
    // The last column has width 0 and so is hidden. It takes each product as a plain number,
    // beside the rounded formula in column D.
    const int widths[] = {30, 9, 10, 12, 0};
    for (int c = 0; c < 5; ++c) {
        x.ColWidth(widths[c]);
        x.WriteText(heads[c]);
    }
    // Opened after the headings so that only the item rows enter the area. Each row is added once
    // its cells are written, and the area then supplies the range for the sum.
    x.BeginArea();
    for (int i = 0; i < 3; ++i) {
        x.NewLine();
        f.SelectPreset(0);
        f.SetTint(25 * (i + 1));
        const std::string n = std::to_string(x.Row());
        x.WriteTextWrapped(std::string(kRows[i].name));
        f.SetNumFmt(5);
        x.WriteNumber(kRows[i].qty);
        f.SetNumFmt(9);
        x.WriteNumber(kRows[i].price);
        // Arguments are separated by a comma here, where the .xls demo uses ";", and no result is
        // passed along.
        x.WriteFormula("ROUND(B" + n + "*C" + n + ",2)");
        x.WriteNumber(kRows[i].qty * kRows[i].price);
        x.AddRowToArea();
    }
    auto area = x.EndArea();
    x.NewLine();
    f.SelectPreset(5);
    // Columns count from 1 here: the label goes into C and the sum beside it into D, which makes
    // it the D6 that later formulas use.
    x.GotoCol(3);
    x.WriteText("Razem:");
    f.SetNumFmt(9);
    x.WriteFormula("SUM(" + area->RangeText("D") + ")");
    x.NewLine();
    f.SelectPreset(0);
    f.SetItalic(true);
    x.WriteText(" VAT (z odstępem)"_cp);
    f.SetNumFmt(4);
    x.WriteNumber(kVatRate);
    x.GotoCol(4);
    x.WriteFormula("ROUND(D6*B7,2)");
    x.NewLine();
    f.SelectPreset(0);
    x.GotoCol(4);
    x.WriteFormula("\"Suma \"&\"końcowa\""_cp);
    x.NewLine();
    x.GotoCol(4);
    x.WriteFormula("SZACUJ(D6,2)");
    x.NewLine();
    x.WriteItemNumber(1);
    x.WriteText("Wiersz\r\nw dwóch liniach"_cp);
    x.AddSheet("Podsumowanie");
    f.SelectPreset(2);
    x.WriteText("Do zapłaty"_cp);
    f.SetNumFmt(9);
    x.WriteFormula("Dane!D6+Dane!D7");
    x.SaveToFile(out);
}

int RunDemo(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool xls-demo OUT.xls|OUT.xlsx\n";
        return 2;
    }
    const std::string& out = args[0];
    try {
        // The test is case-sensitive and needs a name before the extension; anything else,
        // "A.XLSX" included, is written in the .xls format.
        if (out.size() > 5 && out.compare(out.size() - 5, 5, ".xlsx") == 0) DemoXlsx(out);
        else DemoXls(out);
    } catch (const Exception& e) {
        std::cerr << ToUtf8(e.Message()) << '\n';
        return 1;
    }
    return 0;
}

lurtool::Registration regFormula{"xls-formula", "TEXT   the BIFF5 tokens of a spreadsheet formula", &RunFormula};
lurtool::Registration regDemo{"xls-demo", "OUT.xls|OUT.xlsx   a two-sheet demo workbook", &RunDemo};

}  // namespace
