// Operations on whole local tables that other parts of the program would phrase as dBASE
// SQL: a distinct list of a field's values, the deletion of the records in a key range, the
// rewrite of a field's prefix, and a record copy with the target's current tag dropped. They
// run on the engine directly, so no statement text is ever built from user input; each tells
// how many records it touched. Called on the thread that uses the tables.
#pragma once

#include "catalogs/dbase/DbfBatch.h"
#include "catalogs/dbase/DbfIndex.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::dbase {

// The distinct values of a field over the records that are not deleted, as texts (cp1250,
// trailing blanks dropped), in ascending byte order of those texts.
std::vector<std::string> DistinctValues(Table& table, std::string_view field);

// Deletes the records whose key in `tag` lies from `low` to `high` (compared over the
// bounds' own lengths, so a partial key covers every key that begins with it). Records
// already deleted are not counted. Returns the number deleted.
std::uint32_t DeleteKeyRange(ProductionIndex& index, std::string_view tag, std::string_view low, std::string_view high);

// In every record that is not deleted and whose `field` begins with `oldPrefix`, replaces
// that prefix by `newPrefix` (texts in cp1250). All values are checked to fit the field
// before the first is written. Returns the number of records changed.
std::uint32_t RewritePrefix(Table& table, std::string_view field, std::string_view oldPrefix,
                            std::string_view newPrefix);

// Appends what `source` shows to the table of `target` while `target` walks in natural order
// (its tag put back afterwards, also on failure); the tags are still kept up to date.
std::uint32_t CopyRecords(Cursor& target, Cursor& source, const std::vector<FieldMapping>& mappings = {});

}  // namespace lurax::dbase
