// Helpers of the spreadsheet writer tests: Debian's readers run without a
// shell, and our own small readers of what the writers produce: the stream of a compound
// document, the BIFF records of a workbook and a cell map with formulas turned back to text.
#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lurax::xlstest {

using TempDir = lurax::test::TempDir;

// Debian's own interpreter: the python3 modules of Debian packages are visible only to it.
inline const char* kDebianPython = "/usr/bin/python3";
bool PythonHas(const std::string& module);
bool HaveProgram(const std::string& path);
// Standard output of the program (full path first); `status` its exit status.
std::string RunProgram(const std::vector<std::string>& argv, int& status);
std::string RunPython(const std::string& script, const std::vector<std::string>& args, int& status);

std::string ReadFile(const std::filesystem::path& path);

// LibreOffice headless recalculates every formula of the files, whatever value they cache, and
// writes every sheet as CSV ("name-Sheet.csv", UTF-8) into `dir`/csv, with a profile of its own
// under `dir`; `status` its exit status.
inline const char* kSoffice = "/usr/bin/soffice";
void LibreOfficeDoCsv(const TempDir& dir, const std::vector<std::string>& files, int& status);

// The stream `name` of a compound document, read through its FAT and directory; raises
// std::runtime_error on anything malformed.
std::string CompoundStream(const std::string& file, const std::string& name);

struct TRecord {
    std::uint16_t type;
    std::string body;
    size_t offset;  // of the header in the stream
};
std::vector<TRecord> Records(const std::string& book);

std::uint16_t U16(const std::string& s, size_t at);
std::uint32_t U32(const std::string& s, size_t at);
double F64(const std::string& s, size_t at);

// BIFF5 formula tokens as text, arguments joined by ";" ("SUM(A1:B2;C3)", "F11*G11").
std::string FormulaText(const std::string& tokens);

// One cell of a sheet read from the records.
struct TXlsCell {
    char kind = 0;        // 'n' number, 't' text, 'f' formula
    std::string text;     // cp1250 text of a label
    double number = 0;    // a number, or a formula's cached result
    std::string formula;  // formula as text
    int xf = 0;
};
struct TXlsSheet {
    std::map<std::pair<int, int>, TXlsCell> cells;  // (row, col) from 0
    std::map<int, int> rowHeights;                  // row -> twips
    std::map<int, int> colWidths;                   // col -> 1/256 char
};
// The sheets of a workbook's "Book" stream, in order.
std::vector<TXlsSheet> XlsSheets(const std::string& book);

}  // namespace lurax::xlstest
