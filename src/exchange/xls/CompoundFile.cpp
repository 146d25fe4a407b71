/*
 * Lays one stream out as a compound document in memory. The plan comes first, because the sector
 * counts fix both the buffer size and the sector numbers written later; then the header, stream,
 * directory, FAT and any DIFAT sectors are filled in at their planned places. The buffer starts as
 * zeros, so padding and unused fields need no writing, and the Put helpers expect their target
 * bytes to exist already.
 */
#include "exchange/xls/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lurax {
namespace {

constexpr std::uint32_t kSector = 512;
constexpr std::uint32_t kPerSector = kSector / 4;  // FAT entries or sector numbers per sector
constexpr std::uint32_t kHeaderDifat = 109;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kMiniCutoff = 4096;

void Put16(std::string& s, size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds up: 4096 bytes give 8 sectors, 4097 give 9.
std::uint32_t Sectors(std::uint64_t bytes) { return static_cast<std::uint32_t>((bytes + kSector - 1) / kSector); }

// Directory entry `index` of the directory sector.
void PutEntry(std::string& dir, int index, std::string_view name, std::uint8_t type, std::uint32_t child,
              std::uint32_t start, std::uint32_t size) {
    const size_t at = static_cast<size_t>(index) * 128;
    for (size_t i = 0; i < name.size(); ++i) Put16(dir, at + 2 * i, static_cast<unsigned char>(name[i]));
    // The length is in bytes, two per character, with the closing zero: "Root Entry" gives (10 +
    // 1) * 2 = 22. The name field has 64 bytes, hence the limit of 31 characters.
    Put16(dir, at + 64, static_cast<std::uint16_t>(name.empty() ? 0 : (name.size() + 1) * 2));
    dir[at + 66] = static_cast<char>(type);
    dir[at + 67] = 1;            // black: a tree of one node per level is trivially balanced
    Put32(dir, at + 68, kFree);  // left sibling
    Put32(dir, at + 72, kFree);  // right sibling
    Put32(dir, at + 76, child);
    Put32(dir, at + 116, start);
    Put32(dir, at + 120, size);
}

// Sector 0 follows the 512-byte header, so sector 2 begins at 1536.
std::uint64_t CompoundSectorAt(std::uint32_t n) { return kSector + std::uint64_t(n) * kSector; }

// The sectors in file order after the header: the stream, the directory, the FAT, the DIFAT.
struct CompoundLayout {
    std::uint32_t streamSectors = 0, dirStart = 0, fat = 1, fatStart = 0, difat = 0, difatStart = 0, total = 0;
};

CompoundLayout PlanCompoundLayout(std::uint32_t streamSectors) {
    const std::uint32_t dirSectors = 1;
    CompoundLayout l;
    l.streamSectors = streamSectors;
    // FAT and DIFAT sectors count themselves: grow until the FAT covers every sector.
    for (;;) {
        // Each DIFAT sector lists 127 FAT sectors and keeps its last entry as a link. 110 FAT
        // sectors need (1 + 126) / 127 = 1, and 237 need (128 + 126) / 127 = 2.
        l.difat = l.fat > kHeaderDifat ? (l.fat - kHeaderDifat + kPerSector - 2) / (kPerSector - 1) : 0;
        const std::uint64_t total = std::uint64_t(streamSectors) + dirSectors + l.fat + l.difat;
        // A stream of 8 sectors needs 8 + 1 + 1 = 10 entries, and one FAT sector has 128. Each
        // further step adds 128 entries but at most two sectors, so the loop ends.
        if (std::uint64_t(l.fat) * kPerSector >= total) break;
        ++l.fat;
    }
    l.dirStart = streamSectors;
    l.fatStart = l.dirStart + dirSectors;
    l.difatStart = l.fatStart + l.fat;
    l.total = l.difatStart + l.difat;
    return l;
}

void PutCompoundHeader(std::string& out, const CompoundLayout& l) {
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), kSignature, 8);
    Put16(out, 0x18, 0x003E);  // minor version
    Put16(out, 0x1A, 0x0003);  // major version 3
    Put16(out, 0x1C, 0xFFFE);  // little-endian
    Put16(out, 0x1E, 9);       // 512-byte sectors
    Put16(out, 0x20, 6);       // 64-byte mini sectors
    Put32(out, 0x2C, l.fat);
    Put32(out, 0x30, l.dirStart);
    Put32(out, 0x38, kMiniCutoff);
    Put32(out, 0x3C, kEndOfChain);  // no mini FAT
    Put32(out, 0x40, 0);
    Put32(out, 0x44, l.difat ? l.difatStart : kEndOfChain);
    Put32(out, 0x48, l.difat);
    for (std::uint32_t i = 0; i < kHeaderDifat; ++i) Put32(out, 0x4C + 4 * i, i < l.fat ? l.fatStart + i : kFree);
}

}  // namespace

std::string BuildCompoundFile(std::string_view streamName, std::string_view stream) {
    // A 100-byte stream is recorded as 4096 bytes in the directory too, because readers look for
    // anything shorter in the mini stream.
    const std::uint64_t streamSize = std::max<std::uint64_t>(stream.size(), kMiniCutoff);
    const CompoundLayout l = PlanCompoundLayout(Sectors(streamSize));
    std::string out(kSector + std::uint64_t(l.total) * kSector, '\0');
    PutCompoundHeader(out, l);
    std::memcpy(out.data() + CompoundSectorAt(0), stream.data(), stream.size());

    std::string dir(kSector, '\0');
    // The sector holds four entries of 128 bytes. All are first written as empty, then 0 and 1 are
    // overwritten; the root's child 1 is the index of the stream's entry.
    for (int i = 0; i < 4; ++i) PutEntry(dir, i, "", 0, kFree, 0, 0);
    PutEntry(dir, 0, "Root Entry", 5, 1, kEndOfChain, 0);
    PutEntry(dir, 1, streamName, 2, kFree, 0, static_cast<std::uint32_t>(streamSize));
    std::memcpy(out.data() + CompoundSectorAt(l.dirStart), dir.data(), kSector);

    // FAT: the stream's chain, the directory's end, the FAT's and DIFAT's own marks.
    std::vector<std::uint32_t> table(std::uint64_t(l.fat) * kPerSector, kFree);
    // Each entry names the sector that follows: 8 stream sectors give 1 to 7 and then the end
    // mark.
    for (std::uint32_t i = 0; i < l.streamSectors; ++i) table[i] = i + 1 < l.streamSectors ? i + 1 : kEndOfChain;
    table[l.dirStart] = kEndOfChain;
    for (std::uint32_t i = 0; i < l.fat; ++i) table[l.fatStart + i] = kFatSect;
    for (std::uint32_t i = 0; i < l.difat; ++i) table[l.difatStart + i] = kDifSect;
    for (size_t i = 0; i < table.size(); ++i) Put32(out, CompoundSectorAt(l.fatStart) + 4 * i, table[i]);

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    std::uint32_t next = kHeaderDifat;
    for (std::uint32_t d = 0; d < l.difat; ++d) {
        const std::uint64_t at = CompoundSectorAt(l.difatStart + d);
        // `next` runs on across DIFAT sectors: the first lists FAT sectors 109 to 235, the second
        // starts at 236.
        for (std::uint32_t i = 0; i < kPerSector - 1; ++i, ++next)
            Put32(out, at + 4 * i, next < l.fat ? l.fatStart + next : kFree);
        Put32(out, at + 4 * (kPerSector - 1), d + 1 < l.difat ? l.difatStart + d + 1 : kEndOfChain);
    }
    return out;
}

}  // namespace lurax
