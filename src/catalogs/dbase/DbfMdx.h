// The production index file (".MDX") in the common dBASE IV layout: a 2048-byte file header
// with the tag table, then per tag a header block and its B-tree of key pages. Blocks are 1024
// bytes (two 512-byte pages; page numbers count 512-byte pages). Character keys are the
// file's bytes padded with blanks, numeric keys 12-byte BCD numbers.
// Only the tag directory is read back; the key pages are written for other readers.
// Any thread may call these; they touch only the files they are given.
#pragma once

#include "platform/CodePage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lurax::dbase {

class IndexTag;

inline constexpr int kMdxPageSize = 512;
inline constexpr int kMdxBlockSize = 1024;
inline constexpr int kMdxHeaderSize = 2048;  // header (544) and the tag table
inline constexpr int kMdxTagEntrySize = 32;
inline constexpr int kMdxNumericKeyLength = 12;

// One entry of the tag directory as the file describes it.
struct MdxTagInfo {
    std::string name;
    std::string expression;  // cp1250
    std::string condition;   // cp1250; empty when the tag has none
    char keyType = 'C';      // 'C', 'N' or 'D'
    int keyLength = 0;       // bytes of a key in the file
};

// Reads the tag directory. Raises EDbfError: NotFound when the file is missing, Damaged when
// its header, tag table or a tag header does not fit the file, UnknownFormat for a version
// this engine does not know. Expressions are translated from `fileCodePage`.
std::vector<MdxTagInfo> ReadMdxDirectory(const std::filesystem::path& path, CodePage fileCodePage);

// The whole file for the tags (in the given order), as bytes. `tableName` is the table's
// file name without extension.
std::string BuildMdx(const std::string& tableName, const std::vector<const IndexTag*>& tags, CodePage fileCodePage);

// Writes the file under a temporary name beside `path`, flushes it and renames it over the
// old one: a failure leaves the old file as it was.
void WriteMdxFile(const std::filesystem::path& path, const std::string& bytes);

// The 12-byte BCD form of a number in numeric keys, and back.
std::string EncodeBcdKey(long double value);
long double DecodeBcdKey(const std::string& bytes);

}  // namespace lurax::dbase
