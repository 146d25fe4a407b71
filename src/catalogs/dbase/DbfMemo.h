// The memo file of a table (".DBT"): values of memo and binary fields in blocks. New files
// have the layout with a block header (block size in the file header, 64 by default); files
// of the oldest layout (512-byte blocks ended by 0x1A) are read only.
// A MemoFile belongs to the thread that uses its table.
#pragma once

#include "catalogs/dbase/DbfFile.h"
#include "catalogs/dbase/DbfHeader.h"

#include <cstdint>
#include <string>

namespace lurax::dbase {

class MemoFile {
public:
    MemoFile() = default;

    // Writes the header of a new, empty memo file into `file`.
    static MemoFile Create(DbfFile file, int blockSize, const std::string& tableStem);
    // Checks the header of an existing memo file.
    static MemoFile Open(DbfFile file, MemoLayout layout);

    bool IsOpen() const { return file_.IsOpen(); }
    int BlockSize() const { return blockSize_; }
    MemoLayout Layout() const { return layout_; }
    DbfFile& File() { return file_; }

    // The value stored from `block` on; every length is checked against the file.
    std::string Read(std::uint32_t block) const;
    // Stores `value` and returns its first block (0 for an empty value: no block at all).
    // The old value's blocks are reused when the new one fits in them.
    std::uint32_t Write(const std::string& value, std::uint32_t oldBlock);

private:
    std::uint32_t BlocksInUse(std::uint32_t block) const;
    std::uint32_t Allocate(std::uint32_t blocks);

    DbfFile file_;
    MemoLayout layout_ = MemoLayout::None;
    int blockSize_ = 0;
};

// The block number of a memo pointer in a record (10 characters, blank when there is none).
// Malformed pointers raise Damaged.
std::uint32_t ParseMemoPointer(std::string_view text, const std::string& fileName);
std::string FormatMemoPointer(std::uint32_t block);

}  // namespace lurax::dbase
