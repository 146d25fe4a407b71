// The table file's header and field descriptors: reading them with every length checked
// against the file, and building the header of a new level 5 table.
// Any thread may call these; they touch only the file they are given.
#pragma once

#include "catalogs/dbase/DbfFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax::dbase {

// One physical field of a table (as the file stores it). For creation only name, type,
// length and decimals count; the engine fills in the offsets.
struct FieldDescriptor {
    std::string name;  // as stored, up to 10 characters (31 at level 7)
    char type = 'C';   // C N F D L M B G, and at level 7 also I + O @
    int length = 0;    // bytes in the record
    int decimals = 0;
    int offset = 0;          // position in the record; the deletion flag is byte 0
    bool indexFlag = false;  // descriptor byte that marks a field with a production-index tag

    bool IsMemo() const { return type == 'M' || type == 'B' || type == 'G'; }
    bool IsText() const { return type == 'C' || type == 'M'; }
};

// Convenience constructors for declarations of new tables.
FieldDescriptor CharField(std::string name, int width);
FieldDescriptor NumField(std::string name, int width, int decimals);
FieldDescriptor DateField(std::string name);
FieldDescriptor LogicalField(std::string name);
FieldDescriptor MemoField(std::string name);
FieldDescriptor BinaryField(std::string name);

enum class MemoLayout { None, Level3, Level4 };

struct TableHeader {
    std::uint8_t version = 0;
    int year = 0, month = 0, day = 0;  // last update
    std::uint32_t recordCount = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    std::uint8_t productionIndex = 0;
    std::uint8_t languageDriver = 0;
    std::vector<FieldDescriptor> fields;

    bool Level7() const;
    MemoLayout Memo() const;
};

// Reads and checks the header: a damaged or truncated one raises Damaged, a version or field
// kind this engine does not know raises UnknownFormat. The record count is checked against
// the file's size.
TableHeader ReadHeader(const DbfFile& file);

// Checks a declaration for creation and fills in offsets; returns the record length.
int LayOutFields(std::vector<FieldDescriptor>& fields);

// The header bytes of a new level 5 table (with terminator).
std::string BuildHeader(const TableHeader& header);

// The seven bytes at offset 1: last update date and record count.
std::string UpdateBytes(int year, int month, int day, std::uint32_t count);

}  // namespace lurax::dbase
