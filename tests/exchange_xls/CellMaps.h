// Cell maps of written workbooks for the export tests: the .xls sheets through our record
// walker, the .xlsx sheets through libzip and pugixml, and a small evaluator of the formulas
// the exports write (SUM, ROUND, + - * /, cells and ranges), so that each cached result can
// be checked against what its formula gives from the cells.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lurax::xlstest {

struct TXlsxCell {
    std::string t;     // "inlineStr", "n" or "str"
    std::string text;  // UTF-8
    double number = 0;
    std::string formula;  // without "="
    int s = 0;
};
struct TXlsxSheet {
    std::string name;
    std::map<std::string, TXlsxCell> cells;  // "B5" -> cell
    std::vector<std::string> merged;
    std::map<int, std::string> cols;  // column number -> "width" or "hidden"
};
std::vector<TXlsxSheet> XlsxSheets(const std::string& file);
// The parts of a package as text.
std::map<std::string, std::string> XlsxParts(const std::string& file);

// Value of a formula; `cell` gives a referenced cell's value ("H12"). `separator` separates
// arguments; the other of "," and ";" is the decimal separator.
double Evaluate(const std::string& formula, char separator, const std::function<double(const std::string&)>& cell);

// "AB" -> 28.
int ColumnOf(const std::string& ref);
int RowOf(const std::string& ref);
std::string Ref(int col, int row);  // 1-based

}  // namespace lurax::xlstest
