// The block stream: the program's one binary container. A header names the content; blocks
// carry an id and the absolute offset of their end, so a reader steps over whatever it does
// not know; inside blocks go strings, scalars and lists in the encodings below. All values
// are little-endian; strings are cp1250 bytes.
//
// Any thread may call these routines on a stream of its own. The stack of open blocks
// (BlkBeginBlock/BlkEndBlock) is per thread: one thread must close the blocks it opened in one
// stream before it opens blocks in another.
//
// Readers bound every length and count by the bytes left in the stream: damaged input raises
// the stream's read error (EReadError "Stream read error") before anything large is allocated.
#pragma once

#include "core/Classes.h"
#include "core/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

inline constexpr std::string_view kBlkMagic = "LURAX2001";
inline constexpr std::string_view kBlkOldMagic = "LURAX2000";
inline constexpr std::string_view kBlkTag = "BLOCK";
inline constexpr int kBlkHeaderSize = 11;  // tag, 16-bit id, 32-bit end

// ---- Header ----
void BlkWriteHeader(TStream& stream, std::string_view name);
// True when the magic is known and the content name equals `name` exactly.
bool BlkReadHeader(TStream& stream, std::string_view name);

// ---- Blocks ----
// A block of known content length (end markers: length 0).
void BlkWriteBlock(TStream& stream, uint16_t id, int32_t length);
// A block whose end is patched by the matching BlkEndBlock.
void BlkBeginBlock(TStream& stream, uint16_t id);
// Raises EStreamError when the thread has no open block or the innermost one is in another stream.
void BlkEndBlock(TStream& stream);
// Reads a block header; false when its tag is not "BLOCK" (id and end are read regardless).
bool BlkReadBlockHeader(TStream& stream, uint16_t& id, int32_t& end);

// Open blocks of the calling thread (0 when it has no stack).
int BlkOpenBlockCount();
bool BlkThreadHasBlockStack();

// Drops the blocks that a failed write left open on this thread: it remembers the depth at
// construction and cuts the stack back to it when destroyed, so the next write starts clean.
class BlkWriteScope {
public:
    BlkWriteScope() : depth_(BlkOpenBlockCount()) {}
    ~BlkWriteScope();
    BlkWriteScope(const BlkWriteScope&) = delete;
    BlkWriteScope& operator=(const BlkWriteScope&) = delete;

private:
    int depth_;
};

// Collects, while it lives, the positions of the end fields of the blocks this thread writes
// (the innermost collector collects). Block ends are absolute positions, so a writer that
// moves a stretch of written bytes elsewhere must shift the ends inside it.
class BlkEndFields {
public:
    explicit BlkEndFields(std::vector<int64_t>& into);
    ~BlkEndFields();
    BlkEndFields(const BlkEndFields&) = delete;
    BlkEndFields& operator=(const BlkEndFields&) = delete;

private:
    std::vector<int64_t>* previous_;
};

// The standard reader loop over a sequence of blocks: reads block headers until a header
// without the tag (returns false) or the end marker `endId` (returns true; the stream stands
// after the marker's header). Every other block goes to `handler`, which reads what it knows;
// afterwards the stream is put at the block's end, so unknown blocks and unread content are
// skipped. A block whose end lies before its own content raises EReadError (damaged input).
using BlkBlockHandler = std::function<void(uint16_t id, int32_t end)>;
bool BlkReadBlocks(TStream& stream, uint16_t endId, const BlkBlockHandler& handler);

// ---- Values ----
void BlkWrite(TStream& stream, const void* buffer, int64_t count);
void BlkRead(TStream& stream, void* buffer, int64_t count);

void BlkWriteByte(TStream& stream, uint8_t value);
void BlkReadByte(TStream& stream, uint8_t& value);
uint8_t BlkGetByte(TStream& stream);

void BlkWriteBool(TStream& stream, bool value);
void BlkReadBool(TStream& stream, bool& value);
bool BlkGetBool(TStream& stream);

void BlkWriteWord(TStream& stream, uint16_t value);
void BlkWriteSmallInt(TStream& stream, int16_t value);
void BlkReadWord(TStream& stream, uint16_t& value);
void BlkReadSmallInt(TStream& stream, int16_t& value);
uint16_t BlkGetWord(TStream& stream);

void BlkWriteInt(TStream& stream, int32_t value);
void BlkReadInt(TStream& stream, int32_t& value);
int32_t BlkGetInt(TStream& stream);

void BlkWriteSingle(TStream& stream, Single value);
void BlkReadSingle(TStream& stream, Single& value);

void BlkWriteExtended(TStream& stream, Extended value);
void BlkReadExtended(TStream& stream, Extended& value);
Extended BlkGetExtended(TStream& stream);

void BlkWriteStr(TStream& stream, std::string_view value);
void BlkReadStr(TStream& stream, std::string& value);
std::string BlkGetStr(TStream& stream);

// The N+1 strings array[0..n], no count.
void BlkWriteStrArray(TStream& stream, const std::vector<std::string>& array, int n);
void BlkReadStrArray(TStream& stream, std::vector<std::string>& array, int n);

// A 32-bit count, then the strings; the reader appends to the list it is given.
void BlkWriteStrings(TStream& stream, const std::vector<std::string>& list);
void BlkReadStrings(TStream& stream, std::vector<std::string>& list);

// The whole memory stream, no length; the caller frames it (as a rule in a block of that length).
void BlkWriteMem(TStream& stream, const TMemoryStream& memory);
// Empties `memory` and copies `count` bytes into it (its position ends at 0).
void BlkReadMem(TStream& stream, TMemoryStream& memory, int64_t count);

}  // namespace lurax
