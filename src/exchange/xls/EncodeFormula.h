// The formula encoder of the .xls writer: the text of a spreadsheet formula (without the
// leading "=") becomes BIFF5 formula tokens in reverse Polish order. References reach column
// GZ and row 16384; functions come from `TExcelFunctions` or, for names the table lacks, from
// the owner's list of external names. Every fault raises `EFormulaError` with an English text.
// Threads: one encoder belongs to one thread (it keeps the formula being read).
#pragma once

#include "core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lurax {

LURAX_EXCEPTION(EFormulaError, Exception);

class TEncodeFormula {
public:
    // Answers -1 for "none".
    using TLookup = std::function<int(std::string_view name)>;

    // Character between function arguments in formula text.
    char ArgSeparator = ',';
    // Decimal separator of numbers in formula text (the program's).
    char DecimalSeparator = ',';
    // The BIFF level of the owner; only BIFF5 is written.
    int BiffLevel = 5;
    // Words read as the logical constants, compared without regard to case.
    std::string StrTRUE = "TRUE";
    std::string StrFALSE = "FALSE";

    // A function name missing from the table gives the index of an external name.
    TLookup OnExternFunction;
    // A defined name gives a name index.
    TLookup OnDefinedName;
    // A sheet name gives a sheet index.
    TLookup OnSheetName;

    // Writes the tokens into buffer and returns their length in bytes; -1 without a buffer.
    // Tokens that would pass the capacity raise "Formula buffer owerflow"; nothing past
    // buffer + capacity is ever written.
    int Encode(std::string_view formula, std::uint8_t* buffer, int capacity);
};

}  // namespace lurax
