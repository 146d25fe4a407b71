/*
 * Keeps memo values in numbered blocks of a separate file, while the table's records hold only the
 * block number as text. Create or Open fixes the layout and block size, from which every position
 * is computed as block times size. Write reuses the old blocks when the value fits there and
 * otherwise claims new ones through Allocate; Read finds the value again by its number. Block 0
 * holds the file header, so the number 0 stands for an empty memo throughout.
 */
#include "catalogs/dbase/DbfMemo.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfSettings.h"
#include "core/CpLiteral.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace lurax::dbase {
namespace {

// Each value of the block-header layout starts with this signature and its length
// (counting these 8 bytes); two 0x1F bytes follow the value for readers that look for them.
constexpr unsigned char kBlockSignature[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr std::size_t kBlockHeader = 8;
// Not counted in the stored length, so it must be added whenever blocks are counted.
constexpr std::size_t kTrailer = 2;

std::uint32_t GetLe32(const unsigned char* p) {
    // The top byte is widened first, as shifting it by 24 as an int could reach the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void SetLe32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

[[noreturn]] void DamagedMemo(const DbfFile& file) {
    RaiseDbf(DbfErrorKind::Damaged, "Uszkodzony plik memo"_cp, file.Name());
}

}  // namespace

// blockSize must fit in the 16 bits stored at bytes 20 and 21 and be at least 8, or Open refuses
// the file.
MemoFile MemoFile::Create(DbfFile file, int blockSize, const std::string& tableStem) {
    MemoFile m;
    m.file_ = std::move(file);
    m.layout_ = MemoLayout::Level4;
    m.blockSize_ = blockSize;
    std::string header(static_cast<std::size_t>(std::max(kMemoHeaderSize, blockSize)), '\0');
    // Rounded up, so that no value shares a block with the header. If blockSize is at least
    // kMemoHeaderSize, the header is one block and this gives 1.
    const auto firstFree = static_cast<std::uint32_t>((header.size() + blockSize - 1) / blockSize);
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    SetLe32(h, firstFree);
    for (std::size_t i = 0; i < 8 && i < tableStem.size(); ++i)
        h[8 + i] = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(tableStem[i])));
    h[20] = static_cast<unsigned char>(blockSize & 0xFF);
    h[21] = static_cast<unsigned char>(blockSize >> 8);
    m.file_.WriteAt(0, header.data(), header.size());
    return m;
}

MemoFile MemoFile::Open(DbfFile file, MemoLayout layout) {
    MemoFile m;
    m.file_ = std::move(file);
    m.layout_ = layout;
    if (m.file_.Size() < 24) DamagedMemo(m.file_);
    if (layout == MemoLayout::Level3) {
        m.blockSize_ = kLevel3MemoBlockSize;
        return m;
    }
    unsigned char h[24];
    m.file_.ReadAt(0, h, sizeof h);
    m.blockSize_ = h[20] | h[21] << 8;
    if (m.blockSize_ == 0) m.blockSize_ = 512;  // files that leave it out use the old size
    if (m.blockSize_ < static_cast<int>(kBlockHeader)) DamagedMemo(m.file_);
    return m;
}

std::string MemoFile::Read(std::uint32_t block) const {
    if (block == 0) return {};
    const std::uint64_t size = file_.Size();
    const std::uint64_t pos = static_cast<std::uint64_t>(block) * blockSize_;
    if (layout_ == MemoLayout::Level3) {
        if (pos >= size) DamagedMemo(file_);
        std::string out;
        std::string chunk;
        // Old-format values have no length: the text runs to the end mark or to the end of the
        // file. The last chunk may be short, and stepping by its real size ends the loop exactly
        // at `size`.
        for (std::uint64_t at = pos; at < size; at += chunk.size()) {
            chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kLevel3MemoBlockSize, size - at)));
            file_.ReadAt(at, chunk.data(), chunk.size());
            const auto end = chunk.find(kEndOfFile);
            out.append(chunk, 0, end);
            if (end != std::string::npos) break;
        }
        return out;
    }
    if (pos + kBlockHeader > size) DamagedMemo(file_);
    unsigned char h[kBlockHeader];
    file_.ReadAt(pos, h, sizeof h);
    if (std::memcmp(h, kBlockSignature, 4) != 0) DamagedMemo(file_);
    const std::uint32_t length = GetLe32(h + 4);
    // The lower limit keeps the subtraction below from wrapping round; the upper one stops a
    // damaged length before memory is reserved for it. A length of 8 is an empty value.
    if (length < kBlockHeader || pos + length > size) DamagedMemo(file_);
    std::string out(length - kBlockHeader, '\0');
    file_.ReadAt(pos + kBlockHeader, out.data(), out.size());
    return out;
}

// Counts the blocks of the value stored there now, not those once claimed: after a shorter value
// is written in place, the surplus no longer counts. Anything that is not a valid block start
// gives 0 instead of an error, so Write then allocates.
std::uint32_t MemoFile::BlocksInUse(std::uint32_t block) const {
    const std::uint64_t pos = static_cast<std::uint64_t>(block) * blockSize_;
    if (block == 0 || pos + kBlockHeader > file_.Size()) return 0;
    unsigned char h[kBlockHeader];
    file_.ReadAt(pos, h, sizeof h);
    if (std::memcmp(h, kBlockSignature, 4) != 0) return 0;
    const std::uint64_t used = GetLe32(h + 4) + kTrailer;
    return static_cast<std::uint32_t>((used + blockSize_ - 1) / blockSize_);
}

std::uint32_t MemoFile::Allocate(std::uint32_t blocks) {
    // Taken before the header is read, so that two writers cannot be given the same blocks.
    // `blocks` must be at least 1, or the byte written at the end would fall in the preceding
    // block.
    ScopedLock lock(file_, kHeaderLockOffset);
    unsigned char h[4];
    file_.ReadAt(0, h, sizeof h);
    const std::uint64_t endBlock = (file_.Size() + blockSize_ - 1) / blockSize_;
    // The later of the two wins, so data beyond a lagging counter is not overwritten. With
    // 512-byte blocks, a counter of 5 and 3000 bytes in the file, first is 6; claiming 2 blocks
    // sets the counter to 8 and the size to 4096.
    const std::uint64_t first = std::max<std::uint64_t>(GetLe32(h), endBlock);
    if (first + blocks > 0xFFFFFFFFull) RaiseDbf(DbfErrorKind::Other, "Plik memo jest pełny"_cp, file_.Name());
    SetLe32(h, static_cast<std::uint32_t>(first + blocks));
    file_.WriteAt(0, h, sizeof h);
    // The blocks are claimed by extending the file while the lock is still held.
    const char zero = 0;
    file_.WriteAt((first + blocks) * blockSize_ - 1, &zero, 1);
    return static_cast<std::uint32_t>(first);
}

// The caller must store the returned number in the record, as it may differ from oldBlock. An
// empty value returns 0 and leaves the old blocks untouched.
std::uint32_t MemoFile::Write(const std::string& value, std::uint32_t oldBlock) {
    if (layout_ != MemoLayout::Level4)
        RaiseDbf(DbfErrorKind::Other, "Plik memo starego formatu jest tylko do odczytu"_cp, file_.Name());
    if (value.empty()) return 0;
    if (value.size() > 0xFFFFFFFFull - kBlockHeader - kTrailer - blockSize_)
        RaiseDbf(DbfErrorKind::Other, "Za długa wartość pola memo"_cp, file_.Name());
    const std::uint64_t used = kBlockHeader + value.size() + kTrailer;
    // With 512-byte blocks a value of 502 bytes just fills one block (8 + 502 + 2); 503 bytes need
    // two.
    const auto blocks = static_cast<std::uint32_t>((used + blockSize_ - 1) / blockSize_);
    const std::uint32_t block = (oldBlock != 0 && BlocksInUse(oldBlock) >= blocks) ? oldBlock : Allocate(blocks);
    // Whole blocks are written, so the zeros also clear what an older value left in the last one.
    std::string data(static_cast<std::size_t>(blocks) * blockSize_, '\0');
    auto* d = reinterpret_cast<unsigned char*>(data.data());
    std::memcpy(d, kBlockSignature, 4);
    SetLe32(d + 4, static_cast<std::uint32_t>(kBlockHeader + value.size()));
    std::memcpy(d + kBlockHeader, value.data(), value.size());
    d[kBlockHeader + value.size()] = 0x1F;
    d[kBlockHeader + value.size() + 1] = 0x1F;
    file_.WriteAt(static_cast<std::uint64_t>(block) * blockSize_, data.data(), data.size());
    return block;
}

// Leading blanks and NULs are skipped, and the first one after a digit ends the number, with the
// rest not looked at. A field of blanks gives 0, no memo.
std::uint32_t ParseMemoPointer(std::string_view text, const std::string& fileName) {
    std::uint64_t v = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ' ' || c == '\0') {
            if (digits) break;
            continue;
        }
        if (c < '0' || c > '9') RaiseDbf(DbfErrorKind::Damaged, "Nieprawidłowy wskaźnik memo"_cp, fileName);
        digits = true;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so that a long run of digits is refused before the 64-bit sum
        // can overflow.
        if (v > 0xFFFFFFFFull) RaiseDbf(DbfErrorKind::Damaged, "Nieprawidłowy wskaźnik memo"_cp, fileName);
    }
    return static_cast<std::uint32_t>(v);
}

std::string FormatMemoPointer(std::uint32_t block) {
    if (block == 0) return std::string(10, ' ');
    std::string digits = std::to_string(block);
    // The largest 32-bit number has exactly ten digits, so the padding length cannot go below
    // zero.
    return std::string(10 - digits.size(), ' ') + digits;
}

}  // namespace lurax::dbase
