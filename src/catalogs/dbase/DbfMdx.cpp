/*
 * Turns the tags of a production index into the bytes of an index file, and reads the tag
 * directory of such a file back. BuildMdx assembles the whole image in one growing string: the
 * file header, then for each tag a blank header block, its tree from AppendTree, and only then the
 * header's contents, since the root page is known last. Places in the image are kept as offsets
 * because the string may move when it grows. WriteMdxFile puts the finished image on disk.
 * ReadMdxDirectory relies on the same offsets, so a layout change must be made on both sides.
 */
#include "catalogs/dbase/DbfMdx.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfFile.h"
#include "catalogs/dbase/DbfIndex.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace lurax::dbase {
namespace fs = std::filesystem;
namespace {

constexpr std::uint8_t kMdxVersion = 2;
constexpr int kTagTableOffset = 544;
constexpr int kTagTableEntries = 0x30;  // the count the header states; 47 fit before page 4
constexpr int kKeyExprOffset = 24;
// The closing NUL is included, so an expression has at most 219 bytes. Counted from offset 24 the
// room ends at 244, just before the flag at 245.
constexpr int kExprRoom = 220;
constexpr int kHasForOffset = 245;
constexpr int kHasKeysOffset = 246;
// 762 + 220 = 982, so a condition fits in a 1024-byte block but not in a 512-byte one.
constexpr int kForExprOffset = 762;
constexpr int kPageHeader = 8;  // entry count and a reserved word

// Stores the low byte first and drops bits above the sixteenth. The bytes are overwritten in
// place, so both must already exist in the string.
void Put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The casts keep bytes from 0x80 up from being sign-extended into the result.
std::uint32_t Get16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

std::uint32_t Get32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

void PutDate(std::string& b, std::size_t at) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900, so 2024 is stored as 124; the remainder keeps it within one byte.
    b[at] = static_cast<char>(tm.tm_year % 256);
    b[at + 1] = static_cast<char>(tm.tm_mon + 1);
    b[at + 2] = static_cast<char>(tm.tm_mday);
}

// A NUL-terminated text inside [at, at + room) of the buffer; false when it runs out.
bool GetText(const std::string& b, std::size_t at, std::size_t room, std::string& out) {
    if (at >= b.size()) return false;
    // Cutting the room at the end of the buffer keeps memchr from reading past it. On failure
    // `out` is left as it was.
    room = std::min(room, b.size() - at);
    const void* nul = std::memchr(b.data() + at, 0, room);
    if (!nul) return false;
    out.assign(b.data() + at, static_cast<const char*>(nul));
    return true;
}

[[noreturn]] void DamagedMdx(const fs::path& path, const std::string& what) {
    RaiseDbf(DbfErrorKind::Damaged, "Zbiór indeksowy jest uszkodzony ("_cp + what + ")", path.string());
}

// An item is a 4-byte page or record number and the key, rounded up to a multiple of 4: a 12-byte
// key gives 19 / 4 * 4 = 16, a 10-byte key also 16.
int ItemLength(int keyLength) { return (keyLength + 4 + 3) / 4 * 4; }
// The extra 4 bytes are kept free for the last child pointer of an upper page, which has no key.
// Items of 16 bytes give 1012 / 16 = 63 keys; these end at 1016 and the pointer at 1020, inside
// the 1024-byte block.
int MaxKeys(int itemLength) { return (kMdxBlockSize - kPageHeader - 4) / itemLength; }

// A finished page as the level above needs it: its number and the last key found anywhere under
// it.
struct TreeLevelEntry {
    std::uint32_t page;
    std::string lastKey;
};

// Appends the tag's B-tree pages to `out` (which ends on a block boundary); returns the root.
std::uint32_t AppendTree(std::string& out, const std::vector<std::pair<std::string, std::uint32_t>>& keys,
                         int keyLength) {
    // The tree is built from the leaves upwards, so the root is the last page appended. Keys are
    // never compared here: they must arrive in index order and be no longer than keyLength, or
    // they would run into the next item.
    const int item = ItemLength(keyLength);
    const int maxKeys = MaxKeys(item);
    auto newBlock = [&out]() {
        const auto page = static_cast<std::uint32_t>(out.size() / kMdxPageSize);
        out.append(kMdxBlockSize, '\0');
        return page;
    };
    auto entryAt = [&](std::uint32_t page, int i) {
        return static_cast<std::size_t>(page) * kMdxPageSize + kPageHeader + static_cast<std::size_t>(i) * item;
    };
    // Pages are filled evenly, so that no page is left nearly empty.
    auto split = [](std::size_t count, std::size_t perPage) {
        // At least one page is made even for no keys, so an empty tag still gets a root. With 63
        // per page, 130 entries need 3 pages of 44, 43 and 43 rather than 63, 63 and 4.
        const std::size_t pages = std::max<std::size_t>(1, (count + perPage - 1) / perPage);
        std::vector<std::size_t> sizes(pages, count / pages);
        for (std::size_t i = 0; i < count % pages; ++i) ++sizes[i];
        return sizes;
    };

    std::vector<TreeLevelEntry> level;
    std::size_t next = 0;
    for (std::size_t n : split(keys.size(), static_cast<std::size_t>(maxKeys))) {
        const std::uint32_t page = newBlock();
        Put32(out, static_cast<std::size_t>(page) * kMdxPageSize, static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < n; ++i, ++next) {
            const std::size_t at = entryAt(page, static_cast<int>(i));
            // In a leaf the number before the key is the record number; in the upper pages it is
            // the child's page.
            Put32(out, at, keys[next].second);
            out.replace(at + 4, keys[next].first.size(), keys[next].first);
        }
        // The empty key stands only for the single leaf of an empty tag, where no upper level is
        // built to use it.
        level.push_back({page, n > 0 ? keys[next - 1].first : std::string()});
    }
    while (level.size() > 1) {
        std::vector<TreeLevelEntry> upper;
        std::size_t child = 0;
        // A page holds one child more than it has keys, hence maxKeys + 1: with 63 keys, 64
        // children.
        for (std::size_t n : split(level.size(), static_cast<std::size_t>(maxKeys) + 1)) {
            // n children: n - 1 keys (each the last key under its child) and a last pointer.
            const std::uint32_t page = newBlock();
            Put32(out, static_cast<std::size_t>(page) * kMdxPageSize, static_cast<std::uint32_t>(n - 1));
            for (std::size_t i = 0; i < n; ++i, ++child) {
                const std::size_t at = entryAt(page, static_cast<int>(i));
                Put32(out, at, level[child].page);
                if (i + 1 < n) out.replace(at + 4, level[child].lastKey.size(), level[child].lastKey);
            }
            // The last child's key was left out of this page; it is handed up instead, to separate
            // this page from its neighbour one level higher.
            upper.push_back({page, level[child - 1].lastKey});
        }
        level = std::move(upper);
    }
    return level.front().page;
}

// The tags' directory threads: a binary search tree of the names in table order.
void PutThreads(std::string& out, const std::vector<const IndexTag*>& tags) {
    // Links are table positions counted from 1, so 0 can mean no child. The first tag is the root,
    // and its parent byte stays 0.
    std::vector<int> left(tags.size(), 0), right(tags.size(), 0);
    for (std::size_t i = 1; i < tags.size(); ++i) {
        std::size_t at = 0;
        for (;;) {
            // Smaller names go left, others right. For B, A, C in table order, entry B gets left 2
            // and right 3, and both A and C get parent 1.
            auto& link = tags[i]->Name() < tags[at]->Name() ? left[at] : right[at];
            if (link == 0) {
                link = static_cast<int>(i) + 1;
                const std::size_t e = kTagTableOffset + i * kMdxTagEntrySize;
                out[e + 18] = static_cast<char>(at + 1);
                break;
            }
            at = static_cast<std::size_t>(link - 1);
        }
    }
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::size_t e = kTagTableOffset + i * kMdxTagEntrySize;
        out[e + 16] = static_cast<char>(left[i]);
        out[e + 17] = static_cast<char>(right[i]);
    }
}

// The file's first pages; the page count is put in once the whole file is built.
std::string MdxFileHeader(const std::string& tableName, std::size_t tagCount) {
    std::string out(kMdxHeaderSize, '\0');
    out[0] = static_cast<char>(kMdxVersion);
    PutDate(out, 1);
    // The name is cut to 15 bytes, which leaves byte 19 as a closing zero. Both lengths must
    // agree, or replace would shift everything behind it.
    out.replace(4, std::min<std::size_t>(tableName.size(), 15), tableName.substr(0, 15));
    Put16(out, 20, kMdxBlockSize / kMdxPageSize);
    Put16(out, 22, kMdxBlockSize);
    out[24] = 1;  // production index
    out[25] = static_cast<char>(kTagTableEntries);
    out[26] = static_cast<char>(kMdxTagEntrySize);
    Put16(out, 28, static_cast<std::uint32_t>(tagCount));
    PutDate(out, 44);
    return out;
}

}  // namespace

// Byte 0 holds the decimal exponent from a base of 0x34, byte 1 the sign bit, the digit count
// shifted by 2 and a constant low bit, and the rest two digits per byte. For -12.5 the digits are
// 125 and exp10 is 1, giving 0x36, 0x8D, 0x12, 0x50 and zeros.
std::string EncodeBcdKey(long double value) {
    std::string out(kMdxNumericKeyLength, '\0');
    // Infinities and NaN have no digits to store and share the key of zero, which has a digit
    // count of 0.
    if (!std::isfinite(value) || value == 0) {
        out[0] = 0x34;
        out[1] = 0x01;
        return out;
    }
    // Fifteen significant digits: what the keys (doubles) carry, so that 0.1 stays 0.1.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", std::fabs(value));
    std::string digits;
    const char* p = buf;
    // Only digits are taken, so the sign-free text may have any decimal separator the locale sets.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    out[0] = static_cast<char>(0x34 + exp10 + 1);
    out[1] = static_cast<char>((digits.size() << 2) | 0x01 | (value < 0 ? 0x80 : 0));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int d = digits[i] - '0';
        char& b = out[2 + i / 2];
        // The even digit sets the high half and clears the low one; the odd digit is then added to
        // it. Fifteen digits fill at most 8 of the 10 bytes.
        b = static_cast<char>(i % 2 == 0 ? (d << 4) : (static_cast<unsigned char>(b) | d));
    }
    return out;
}

// Reverses EncodeBcdKey: 0x36, 0x8D, 0x12, 0x50 gives exp 2 and count 3, so 125 is scaled by 10 to
// the power -1 and negated to -12.5. Bytes of any other length than a numeric key give 0.
long double DecodeBcdKey(const std::string& bytes) {
    if (bytes.size() != static_cast<std::size_t>(kMdxNumericKeyLength)) return 0;
    const int exp = static_cast<unsigned char>(bytes[0]) - 0x34;
    const int count = (static_cast<unsigned char>(bytes[1]) >> 2) & 0x1F;
    long double v = 0;
    for (int i = 0; i < count && i < 20; ++i) {
        const auto b = static_cast<unsigned char>(bytes[2 + static_cast<std::size_t>(i / 2)]);
        v = v * 10 + (i % 2 == 0 ? b >> 4 : b & 0x0F);
    }
    v *= std::pow(10.0L, exp - count);
    return (static_cast<unsigned char>(bytes[1]) & 0x80) ? -v : v;
}

std::vector<MdxTagInfo> ReadMdxDirectory(const fs::path& path, CodePage fileCodePage) {
    DbfFile f = DbfFile::Open(path, false);
    const std::uint64_t size = f.Size();
    if (size < static_cast<std::uint64_t>(kMdxHeaderSize)) DamagedMdx(path, "nagłówek"_cp);
    std::string head(kMdxHeaderSize, '\0');
    f.ReadAt(0, head.data(), head.size());
    if (static_cast<unsigned char>(head[0]) != kMdxVersion) DamagedMdx(path, "wersja"_cp);
    const std::uint32_t blockBytes = Get16(head, 22);
    // At least one page is required because the fixed offsets used below, up to the condition flag
    // at 245, must lie inside the block that is read.
    if (blockBytes < kMdxPageSize || blockBytes % kMdxPageSize != 0 || blockBytes > 32 * kMdxPageSize)
        DamagedMdx(path, "rozmiar bloku"_cp);
    const std::uint32_t count = Get16(head, 28);
    if (count > static_cast<std::uint32_t>(kMaxTags) || static_cast<unsigned char>(head[26]) != kMdxTagEntrySize)
        DamagedMdx(path, "tablica indeksów"_cp);

    std::vector<MdxTagInfo> tags;
    std::string block(blockBytes, '\0');
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t e = kTagTableOffset + i * kMdxTagEntrySize;
        const std::uint32_t page = Get32(head, e);
        // Widened before multiplying, so that a large page number cannot wrap round and pass the
        // size check below. Pages 0 to 3 belong to the file header.
        const std::uint64_t at = static_cast<std::uint64_t>(page) * kMdxPageSize;
        if (page < kMdxHeaderSize / kMdxPageSize || at + blockBytes > size) DamagedMdx(path, "nagłówek indeksu"_cp);
        MdxTagInfo t;
        // Eleven bytes with the closing NUL, so a name has at most 10 characters.
        if (!GetText(head, e + 4, 11, t.name) || t.name.empty()) DamagedMdx(path, "nazwa indeksu"_cp);
        f.ReadAt(at, block.data(), block.size());
        t.keyType = block[9];
        t.keyLength = static_cast<int>(Get16(block, 12));
        // 'D' passes here, but ProductionIndex::LoadDirectory accepts only 'N' or 'C' and reports
        // such a tag as not fitting the table.
        if ((t.keyType != 'C' && t.keyType != 'N' && t.keyType != 'D') || t.keyLength < 1 || t.keyLength > 240)
            DamagedMdx(path, t.name);
        if (!GetText(block, kKeyExprOffset, kExprRoom, t.expression) || t.expression.empty()) DamagedMdx(path, t.name);
        // A block too small to reach the condition's room leaves the condition empty even if the
        // flag is set.
        if (block[kHasForOffset] != 0 && blockBytes >= static_cast<std::uint32_t>(kForExprOffset + kExprRoom) &&
            !GetText(block, kForExprOffset, kExprRoom, t.condition))
            DamagedMdx(path, t.name);
        // BuildMdx translates the other way. Definitions are kept in cp1250, so that
        // ProductionIndex::Install can compare those read from the file with the ones in memory.
        t.expression = Translate(t.expression, fileCodePage, CodePage::Cp1250);
        t.condition = Translate(t.condition, fileCodePage, CodePage::Cp1250);
        tags.push_back(std::move(t));
    }
    return tags;
}

std::string BuildMdx(const std::string& tableName, const std::vector<const IndexTag*>& tags, CodePage fileCodePage) {
    if (tags.size() > static_cast<std::size_t>(kMaxTags))
        RaiseDbf(DbfErrorKind::Other, "Za dużo indeksów"_cp, tableName);
    std::string out = MdxFileHeader(tableName, tags.size());

    std::vector<std::size_t> tagHeaders;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const IndexTag& tag = *tags[i];
        const bool numeric = tag.Type() == KeyType::Numeric;
        const int keyLength = numeric ? kMdxNumericKeyLength : tag.KeyLength();
        const auto headerPage = static_cast<std::uint32_t>(out.size() / kMdxPageSize);
        // For the first tag this is 2048, page 4, right behind the file header; its tree then
        // starts at page 6.
        tagHeaders.push_back(out.size());
        out.append(kMdxBlockSize, '\0');

        std::vector<std::pair<std::string, std::uint32_t>> keys;
        keys.reserve(tag.Size());
        tag.ForEach([&](std::string_view key, std::uint32_t recno) {
            keys.emplace_back(numeric ? EncodeBcdKey(DecodeNumericKey(key)) : std::string(key), recno);
        });
        const std::uint32_t root = AppendTree(out, keys, keyLength);

        const std::size_t h = tagHeaders.back();
        const char format = tag.Expression().PlainField() >= 0 ? 0x10 : 0x00;
        Put32(out, h, root);
        out[h + 8] = format;
        // Must come out as the letter LoadDirectory expects, 'N' for numeric keys and 'C' for
        // others, or the file is refused at the next opening.
        out[h + 9] = static_cast<char>(tag.Type());
        Put16(out, h + 12, static_cast<std::uint32_t>(keyLength));
        Put16(out, h + 14, static_cast<std::uint32_t>(MaxKeys(ItemLength(keyLength))));
        Put16(out, h + 18, static_cast<std::uint32_t>(ItemLength(keyLength)));
        const std::string expr = Translate(tag.Definition().expression, CodePage::Cp1250, fileCodePage);
        const std::string cond = Translate(tag.Definition().condition, CodePage::Cp1250, fileCodePage);
        // Checked after translation, as the file's bytes are what must fit, and before copying, so
        // that a long text cannot cover the flags or lose its closing NUL.
        if (expr.size() >= static_cast<std::size_t>(kExprRoom) || cond.size() >= static_cast<std::size_t>(kExprRoom))
            RaiseDbf(DbfErrorKind::Other, "Za długie wyrażenie indeksu "_cp + tag.Name(), tableName);
        out.replace(h + kKeyExprOffset, expr.size(), expr);
        out[h + kHasForOffset] = cond.empty() ? 0 : 1;
        out[h + kHasKeysOffset] = tag.Size() > 0 ? 1 : 0;
        out.replace(h + kForExprOffset, cond.size(), cond);

        const std::size_t e = kTagTableOffset + i * kMdxTagEntrySize;
        Put32(out, e, headerPage);
        // The reader looks for a NUL within 11 bytes from here, so a name must not exceed 10
        // bytes.
        out.replace(e + 4, tag.Name().size(), tag.Name());
        out[e + 15] = format;
        out[e + 19] = 0x02;
        out[e + 20] = static_cast<char>(tag.Type());
    }
    PutThreads(out, tags);
    // The total is known only now, so it is patched into the file header and into each tag header.
    const auto pages = static_cast<std::uint32_t>(out.size() / kMdxPageSize);
    Put32(out, 32, pages);
    for (std::size_t h : tagHeaders) Put32(out, h + 4, pages);
    return out;
}

void WriteMdxFile(const fs::path& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The process id and the counter keep writers in other processes and threads from choosing the
    // same name. The same directory is used because a rename cannot cross file systems.
    const fs::path temp = dir / ("~" + path.stem().string() + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1)) + ".$mx");
    try {
        DbfFile f = DbfFile::CreateNew(temp);
        f.WriteAt(0, bytes.data(), bytes.size());
        // Flushing must come before the rename; otherwise a crash could leave the final name on a
        // file whose contents never reached the disk.
        f.Sync();
        f.Rename(path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace lurax::dbase
