// Copying records between tables field by field: the batch append that fills a new table
// from an old one (conversions, imports). Values pass through their meaning (text, number,
// date, logical, bytes), so widths, kinds and code pages of the two tables may differ.
// Called on the thread that uses both tables.
#pragma once

#include "catalogs/dbase/DbfCursor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax::dbase {

struct FieldMapping {
    std::string target;  // field of the table written
    std::string source;  // field of the table read
};

// Every target field that the source has under the same name (without regard to case).
std::vector<FieldMapping> SameNameMappings(const Table& target, const Table& source);

// Copies one value; a text cut to a narrower field, a number that does not fit raises.
void CopyValue(const Record& from, int fromField, Record& to, int toField);

// Appends every record the source cursor shows (from its first) to `target` with the
// mappings (all same-name fields when empty). Returns the number of records appended.
std::uint32_t BatchAppend(Table& target, Cursor& source, const std::vector<FieldMapping>& mappings = {});

}  // namespace lurax::dbase
