/*
 * Writes and reads a tagged binary container: a header with a magic and a name, then blocks made
 * of a tag, an id, an end position and content. Ends are absolute stream positions, which lets a
 * reader skip a block it does not know. A block of unknown length is begun with a zero end that is
 * filled in when it is closed, so begun blocks are kept on a stack for each thread and must be
 * closed innermost first. The value functions below supply the content and have to be read back in
 * the order and types they were written.
 */
#include "core/BlkStream.h"

#include "core/Exceptions.h"
#include "core/Granice.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace lurax {

// Values are copied to the stream as they lie in memory, so the byte order of the machine is that
// of the format.
static_assert(std::endian::native == std::endian::little, "the container is little-endian");

namespace {

// ---- Bounds ----

[[noreturn]] void RaiseReadError() { throw EReadError(kSReadError); }

// Raises the read error when fewer than `count` bytes are left (or `count` is negative).
void RequireRemaining(TStream& stream, int64_t count) { WymagajMiejsca(stream, count); }

// Strings up to this length are read without asking the stream for its size: asking costs
// system calls on file streams, and a short read raises anyway after a small allocation.
constexpr int64_t kCheapLength = 4096;

// ---- Stack of open blocks ----

struct OpenBlock {
    TStream* stream;
    int64_t endField;  // position of the block's end field
};

// Exists only while a block is open on this thread; whoever removes the last entry also frees the
// vector.
thread_local std::unique_ptr<std::vector<OpenBlock>> tOpenBlocks;
// Not owned: points to the list of the innermost living BlkEndFields, or is null when nobody
// collects the positions.
thread_local std::vector<int64_t>* tEndFields = nullptr;

// The format has 32 bits for an end position, so anything above 2147483647 is refused instead of
// being cut to a wrong offset.
int32_t ToOffset(int64_t position) {
    if (position < 0 || position > std::numeric_limits<int32_t>::max())
        throw EWriteError("Block stream larger than 2 GB");
    return static_cast<int32_t>(position);
}

void WriteTag(TStream& stream, uint16_t id) {
    stream.WriteBuffer(kBlkTag.data(), static_cast<int64_t>(kBlkTag.size()));
    BlkWriteWord(stream, id);
}

template <typename T>
void WriteRaw(TStream& stream, T value) {
    stream.WriteBuffer(&value, sizeof value);
}

// A value that lies whole in a memory stream's bytes is copied out with a fixed-size copy
// (a few instructions); a large read meets hundreds of thousands of them, and the general
// transfer with its copy of a variable length cost several times that each.
template <typename T>
T ReadRaw(TStream& stream) {
    T value;
    // Null means the bytes cannot be taken directly; the general read then does the work and
    // raises on a short stream.
    if (const char* p = stream.WezWprost(sizeof value)) {
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    stream.ReadBuffer(&value, sizeof value);
    return value;
}

}  // namespace

// ---- Header ----

void BlkWriteHeader(TStream& stream, std::string_view name) {
    stream.WriteBuffer(kBlkMagic.data(), static_cast<int64_t>(kBlkMagic.size()));
    BlkWriteStr(stream, name);
}

// False means a foreign magic or another name, while a stream that is too short raises. After a
// foreign magic the name is left unread. Both the current and the older magic are accepted.
bool BlkReadHeader(TStream& stream, std::string_view name) {
    char magic[9];
    static_assert(sizeof magic == kBlkMagic.size());
    stream.ReadBuffer(magic, sizeof magic);
    const std::string_view got(magic, sizeof magic);
    if (got != kBlkMagic && got != kBlkOldMagic) return false;
    return BlkGetStr(stream) == name;
}

// ---- Blocks ----

void BlkWriteBlock(TStream& stream, uint16_t id, int32_t length) {
    WriteTag(stream, id);
    if (tEndFields) tEndFields->push_back(stream.Position());
    // The 4 is the end field itself: with the field at position 107 and 20 bytes of content, the
    // stored end is 107 + 4 + 20 = 131. The caller must then write exactly `length` bytes.
    BlkWriteInt(stream, ToOffset(stream.Position() + 4 + length));
}

// For content whose length is not known yet. The zero only holds the place until BlkEndBlock
// returns to it, so the stream must be able to seek.
void BlkBeginBlock(TStream& stream, uint16_t id) {
    WriteTag(stream, id);
    const int64_t endField = stream.Position();
    if (tEndFields) tEndFields->push_back(endField);
    BlkWriteInt(stream, 0);
    if (!tOpenBlocks) tOpenBlocks = std::make_unique<std::vector<OpenBlock>>();
    tOpenBlocks->push_back({&stream, endField});
}

void BlkEndBlock(TStream& stream) {
    if (!tOpenBlocks || tOpenBlocks->empty()) throw EStreamError("BlkEndBlock without an open block");
    const OpenBlock block = tOpenBlocks->back();
    // Checked before the pop, so a call with the wrong stream leaves the stack as it was.
    if (block.stream != &stream) throw EStreamError("BlkEndBlock: the innermost open block belongs to another stream");
    tOpenBlocks->pop_back();
    if (tOpenBlocks->empty()) tOpenBlocks.reset();
    const int64_t end = stream.Position();
    stream.SetPosition(block.endField);
    BlkWriteInt(stream, ToOffset(end));
    // Back to the end of the content, or the next write would overwrite the block just closed.
    stream.SetPosition(end);
}

// The id and end are read even when the tag is wrong, so after a false result the stream stands
// past all three fields and the two outputs hold no usable values.
bool BlkReadBlockHeader(TStream& stream, uint16_t& id, int32_t& end) {
    char tag[5];
    static_assert(sizeof tag == kBlkTag.size());
    stream.ReadBuffer(tag, sizeof tag);
    BlkReadWord(stream, id);
    BlkReadInt(stream, end);
    return std::string_view(tag, sizeof tag) == kBlkTag;
}

int BlkOpenBlockCount() { return tOpenBlocks ? static_cast<int>(tOpenBlocks->size()) : 0; }

bool BlkThreadHasBlockStack() { return tOpenBlocks != nullptr; }

// Collectors nest: the inner one takes over and the previous one receives nothing until it
// returns. The list must outlive this object, and both ends must run on the same thread.
BlkEndFields::BlkEndFields(std::vector<int64_t>& into) : previous_(tEndFields) { tEndFields = &into; }

BlkEndFields::~BlkEndFields() { tEndFields = previous_; }

// Drops the blocks above the remembered depth, such as those left open by an exception. Only the
// stack is cut back; the end fields of those blocks keep their zero in the stream.
BlkWriteScope::~BlkWriteScope() {
    if (!tOpenBlocks || static_cast<int>(tOpenBlocks->size()) <= depth_) return;
    tOpenBlocks->resize(static_cast<size_t>(depth_));
    if (tOpenBlocks->empty()) tOpenBlocks.reset();
}

// Passes each block to the handler until the one with `endId`, where it stops right after the
// header without using that block's end. False means a wrong tag.
bool BlkReadBlocks(TStream& stream, uint16_t endId, const BlkBlockHandler& handler) {
    for (;;) {
        uint16_t id;
        int32_t end;
        if (!BlkReadBlockHeader(stream, id, end)) return false;
        if (id == endId) return true;
        // An end before the content would send the loop backwards, possibly for ever.
        if (end < stream.Position()) RaiseReadError();
        handler(id, end);
        // The handler may read only part of the content or ignore the id; the next header is
        // looked for at the stored end either way.
        stream.SetPosition(end);
    }
}

// ---- Values ----

void BlkWrite(TStream& stream, const void* buffer, int64_t count) { stream.WriteBuffer(buffer, count); }
void BlkRead(TStream& stream, void* buffer, int64_t count) { stream.ReadBuffer(buffer, count); }

void BlkWriteByte(TStream& stream, uint8_t value) { WriteRaw(stream, value); }
void BlkReadByte(TStream& stream, uint8_t& value) { value = ReadRaw<uint8_t>(stream); }
uint8_t BlkGetByte(TStream& stream) { return ReadRaw<uint8_t>(stream); }

void BlkWriteBool(TStream& stream, bool value) { BlkWriteByte(stream, value ? 1 : 0); }
// Any byte other than zero reads as true, though the writer produces only 0 and 1.
void BlkReadBool(TStream& stream, bool& value) { value = BlkGetByte(stream) != 0; }
bool BlkGetBool(TStream& stream) { return BlkGetByte(stream) != 0; }

void BlkWriteWord(TStream& stream, uint16_t value) { WriteRaw(stream, value); }
void BlkWriteSmallInt(TStream& stream, int16_t value) { WriteRaw(stream, value); }
void BlkReadWord(TStream& stream, uint16_t& value) { value = ReadRaw<uint16_t>(stream); }
void BlkReadSmallInt(TStream& stream, int16_t& value) { value = ReadRaw<int16_t>(stream); }
uint16_t BlkGetWord(TStream& stream) { return ReadRaw<uint16_t>(stream); }

void BlkWriteInt(TStream& stream, int32_t value) { WriteRaw(stream, value); }
void BlkReadInt(TStream& stream, int32_t& value) { value = ReadRaw<int32_t>(stream); }
int32_t BlkGetInt(TStream& stream) { return ReadRaw<int32_t>(stream); }

void BlkWriteSingle(TStream& stream, Single value) { WriteRaw(stream, value); }
void BlkReadSingle(TStream& stream, Single& value) { value = ReadRaw<Single>(stream); }

// The x87 format keeps its 10 significant bytes first; the rest of a long double is padding.
void BlkWriteExtended(TStream& stream, Extended value) { stream.WriteBuffer(&value, 10); }

void BlkReadExtended(TStream& stream, Extended& value) { value = BlkGetExtended(stream); }

Extended BlkGetExtended(TStream& stream) {
    // Zeroed because only 10 bytes are read; the padding copied along with them would otherwise be
    // indeterminate.
    unsigned char bytes[sizeof(Extended)] = {};
    if (const char* p = stream.WezWprost(10)) {
        std::memcpy(bytes, p, 10);
    } else {
        stream.ReadBuffer(bytes, 10);
    }
    Extended value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The first byte is the length itself up to 253, or a marker: 254 for a 16-bit length, 255 for a
// 32-bit one. A text of 300 bytes takes 1 + 2 + 300 = 303, one of 70000 takes 1 + 4 + 70000 =
// 70005.
void BlkWriteStr(TStream& stream, std::string_view value) {
    const auto length = static_cast<int64_t>(value.size());
    if (length <= 253) {
        BlkWriteByte(stream, static_cast<uint8_t>(length));
    } else if (length <= 65535) {
        BlkWriteByte(stream, 254);
        BlkWriteWord(stream, static_cast<uint16_t>(length));
    } else {
        if (length > std::numeric_limits<int32_t>::max()) throw EWriteError(kSWriteError);
        BlkWriteByte(stream, 255);
        BlkWriteInt(stream, static_cast<int32_t>(length));
    }
    if (length > 0) stream.WriteBuffer(value.data(), length);
}

void BlkReadStr(TStream& stream, std::string& value) {
    const uint8_t b = BlkGetByte(stream);
    const int64_t length = b == 254 ? BlkGetWord(stream) : b == 255 ? BlkGetInt(stream) : b;
    value.clear();
    // Also covers a negative 32-bit length from a damaged stream, which gives an empty text.
    if (length <= 0) return;
    // Straight from memory the text is copied once, without zeroing it first.
    if (const char* bajty = stream.WezWprost(length)) {
        value.assign(bajty, static_cast<size_t>(length));
        return;
    }
    // A long length is checked against what is left before memory is set aside for it.
    if (length > kCheapLength) RequireRemaining(stream, length);
    value.resize(static_cast<size_t>(length));
    stream.ReadBuffer(value.data(), length);
}

std::string BlkGetStr(TStream& stream) {
    std::string value;
    BlkReadStr(stream, value);
    return value;
}

// `n` is the last index, not a count: 2 writes three strings and -1 none. No count is stored, so
// the reader must know `n`.
void BlkWriteStrArray(TStream& stream, const std::vector<std::string>& array, int n) {
    if (n < -1 || static_cast<size_t>(n + 1) > array.size()) RaiseListIndexError(n);
    for (int i = 0; i <= n; ++i) BlkWriteStr(stream, array[static_cast<size_t>(i)]);
}

void BlkReadStrArray(TStream& stream, std::vector<std::string>& array, int n) {
    if (n < -1) RaiseListIndexError(n);
    RequireRemaining(stream, int64_t{n} + 1);  // every string takes at least one byte
    array.assign(static_cast<size_t>(n + 1), std::string());
    for (auto& s : array) BlkReadStr(stream, s);
}

// Unlike the array form, this one stores the count first.
void BlkWriteStrings(TStream& stream, const std::vector<std::string>& list) {
    if (list.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw EWriteError(kSWriteError);
    BlkWriteInt(stream, static_cast<int32_t>(list.size()));
    for (const auto& s : list) BlkWriteStr(stream, s);
}

// Adds to what the list already holds; clear it first to replace the contents.
void BlkReadStrings(TStream& stream, std::vector<std::string>& list) {
    const int32_t count = BlkGetInt(stream);
    RequireRemaining(stream, count);  // every string takes at least one byte
    list.reserve(list.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) list.push_back(BlkGetStr(stream));
}

void BlkWriteMem(TStream& stream, const TMemoryStream& memory) { memory.SaveToStream(stream); }

// The target is emptied before the check, so it is left empty when too few bytes remain. On
// success it is rewound, ready to be read from its start.
void BlkReadMem(TStream& stream, TMemoryStream& memory, int64_t count) {
    memory.Clear();
    RequireRemaining(stream, count);
    if (count == 0) return;
    memory.SetSize(count);
    if (auto* source = dynamic_cast<TMemoryStream*>(&stream)) {
        // Straight out of the source's memory.
        const int64_t position = source->Position();
        std::memcpy(memory.Memory(), source->Memory() + position, static_cast<size_t>(count));
        source->SetPosition(position + count);
    } else {
        stream.ReadBuffer(memory.Memory(), count);
    }
    memory.SetPosition(0);
}

}  // namespace lurax
