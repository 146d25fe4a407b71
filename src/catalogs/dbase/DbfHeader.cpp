/*
 * Turns the leading bytes of a table file into a TableHeader, and a declaration into such bytes.
 * ReadHeader learns the version and lengths from the fixed part, picks one of two descriptor
 * layouts, then walks the descriptors to the terminator and raises at the first value that does
 * not fit. For a new table LayOutFields has to run first: it normalizes and checks the declaration
 * and returns the record length, while BuildHeader writes what it is given unchecked. Reading and
 * creating apply different rules, so some fields that can be read cannot be created.
 */
#include "catalogs/dbase/DbfHeader.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfSettings.h"
#include "core/CpLiteral.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace lurax::dbase {
namespace {

constexpr std::uint32_t kMaxRecordLength = 32767;

// The casts to unsigned char keep bytes from 0x80 up from being sign-extended into the result.
// Bytes 0x41 0x01 give 0x0141, which is 321. The caller makes sure that both bytes exist.
std::uint32_t Le16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

std::uint32_t Le32(const std::string& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// Writes the lowest `bytes` bytes of `v`, lowest first; higher ones are dropped without a check,
// so the caller must know that the value fits.
void PutLe(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

[[noreturn]] void Damaged(const DbfFile& file, std::string_view what) {
    RaiseDbf(DbfErrorKind::Damaged, std::string(what), file.Name());
}

// The version decides where ReadHeader looks for every field, so an unlisted one is refused before
// anything else is interpreted. A version added here must also be sorted into Level7 and Memo,
// which treat a version they do not name as not level 7 and without a memo.
bool KnownVersion(std::uint8_t v) {
    return v == kLevel5Version || v == kLevel5VersionWithMemo || v == kLevel3VersionWithMemo || v == kLevel7Version ||
           v == kLevel7VersionWithMemo;
}

// The length a field kind must have, 0 when it is free.
int FixedLength(char type) {
    switch (type) {
        case 'D': return 8;
        case 'L': return 1;
        case 'M':
        case 'B':
        case 'G': return 10;
        case 'I':
        case '+': return 4;
        case 'O':
        case '@': return 8;
        default: return 0;
    }
}

// C, N and F are named because FixedLength returns 0 for them, the same answer it gives for an
// unknown letter.
bool KnownType(char type) { return type == 'C' || type == 'N' || type == 'F' || FixedLength(type) != 0; }

// Relies on the caller for a whole descriptor lying inside `b`; nothing here checks the bounds.
// The offset is left for ReadHeader, which knows the lengths of the fields before this one.
FieldDescriptor ParseDescriptor(const DbfFile& file, const std::string& b, std::size_t at, bool level7) {
    FieldDescriptor f;
    const std::size_t nameLen = level7 ? 32 : 11;
    const std::size_t typeAt = level7 ? 32 : 11;
    const std::size_t lenAt = level7 ? 33 : 16;
    const std::size_t flagAt = level7 ? 37 : 31;
    // A name that fills its whole area has no zero byte, so the area's length ends the loop as
    // well.
    for (std::size_t i = 0; i < nameLen && b[at + i] != '\0'; ++i) f.name += b[at + i];
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    if (f.name.empty()) Damaged(file, "Pusta nazwa pola w nagłówku"_cpv);
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(b[at + typeAt])));
    f.length = static_cast<unsigned char>(b[at + lenAt]);
    f.decimals = static_cast<unsigned char>(b[at + lenAt + 1]);
    f.indexFlag = b[at + flagAt] != 0;
    if (!KnownType(f.type)) RaiseDbf(DbfErrorKind::UnknownFormat, "Nieznany typ pola "_cp + f.name, file.Name());
    const int fixed = FixedLength(f.type);
    if (f.length == 0 || (fixed != 0 && f.length != fixed)) Damaged(file, "Nieprawidłowa długość pola w nagłówku"_cpv);
    // Looser than CheckWidth: a stored number of length 5 with 4 decimals is accepted here, though
    // it could not be declared for a new table.
    if ((f.type == 'N' || f.type == 'F') && f.decimals >= f.length && f.decimals != 0)
        Damaged(file, "Nieprawidłowa liczba miejsc po przecinku w nagłówku"_cpv);
    // For the other kinds the byte after the length is ignored rather than refused.
    if (f.type != 'N' && f.type != 'F') f.decimals = 0;
    return f;
}

}  // namespace

bool TableHeader::Level7() const { return version == kLevel7Version || version == kLevel7VersionWithMemo; }

MemoLayout TableHeader::Memo() const {
    if (version == kLevel3VersionWithMemo) return MemoLayout::Level3;
    if (version == kLevel5VersionWithMemo || version == kLevel7VersionWithMemo) return MemoLayout::Level4;
    return MemoLayout::None;
}

TableHeader ReadHeader(const DbfFile& file) {
    const std::uint64_t size = file.Size();
    // The shortest header still needs one byte after the fixed part, for the terminator.
    if (size < static_cast<std::uint64_t>(kHeaderSize) + 1) Damaged(file, "Uszkodzony nagłówek tabeli"_cpv);
    std::string b(kHeaderSize, '\0');
    file.ReadAt(0, b.data(), b.size());
    TableHeader h;
    h.version = static_cast<std::uint8_t>(b[0]);
    if (!KnownVersion(h.version)) RaiseDbf(DbfErrorKind::UnknownFormat, "Nieznany format pliku"_cp, file.Name());
    h.year = 1900 + static_cast<unsigned char>(b[1]);
    h.month = static_cast<unsigned char>(b[2]);
    h.day = static_cast<unsigned char>(b[3]);
    h.recordCount = Le32(b, 4);
    h.headerLength = Le16(b, 8);
    h.recordLength = Le16(b, 10);
    h.productionIndex = static_cast<std::uint8_t>(b[kProductionIndexFlagOffset]);
    h.languageDriver = static_cast<std::uint8_t>(b[kLanguageDriverOffset]);

    const bool level7 = h.Level7();
    const std::size_t first = kHeaderSize + (level7 ? kLevel7HeaderExtra : 0);
    const std::size_t descSize = level7 ? kLevel7DescriptorSize : kDescriptorSize;
    // The upper limit keeps the second read inside the file; the lower one leaves room for at
    // least the terminator.
    if (h.headerLength < first + 1 || h.headerLength > size) Damaged(file, "Uszkodzony nagłówek tabeli"_cpv);
    // Two bytes are the least a record can have: the deletion flag and one byte of data.
    if (h.recordLength < 2 || h.recordLength > kMaxRecordLength) Damaged(file, "Nieprawidłowa długość rekordu"_cpv);

    std::string all(h.headerLength, '\0');
    file.ReadAt(0, all.data(), all.size());
    std::size_t at = first;
    const std::size_t maxFields = level7 ? kMaxLevel7Fields : kMaxFields;
    // Starts after the deletion flag. Fields of 10 and 8 bytes get offsets 1 and 11, and `offset`
    // ends at 19, the least record length that holds them.
    int offset = 1;
    while (true) {
        // Must come before `all[at]` is looked at: a header without a terminator would otherwise
        // be read past its end.
        if (at >= h.headerLength) Damaged(file, "Brak końca opisu pól w nagłówku"_cpv);
        if (all[at] == kFieldTerminator) break;
        // Refuses a descriptor cut off by the end of the header. The count is tested after the
        // terminator, so a table with exactly `maxFields` fields still passes.
        if (at + descSize > h.headerLength || h.fields.size() == maxFields)
            Damaged(file, "Brak końca opisu pól w nagłówku"_cpv);
        FieldDescriptor f = ParseDescriptor(file, all, at, level7);
        f.offset = offset;
        offset += f.length;
        h.fields.push_back(std::move(f));
        at += descSize;
    }
    if (h.fields.empty()) Damaged(file, "Tabela bez pól"_cpv);
    // Only a record too short for its fields is damaged; one with spare bytes after the last field
    // is accepted.
    if (static_cast<std::uint32_t>(offset) > h.recordLength) Damaged(file, "Pola nie mieszczą się w rekordzie"_cpv);
    // Multiplied in 64 bits, because a large count times the record length would wrap in 32 bits
    // and slip under the file size.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(h.headerLength) + static_cast<std::uint64_t>(h.recordCount) * h.recordLength;
    // The size is taken again after the count was read: another copy appending right now
    // writes its record before it raises the count, so a fresh size always covers the count.
    if (needed > file.Size()) Damaged(file, "Liczba rekordów przekracza rozmiar pliku"_cpv);
    return h;
}

namespace {

// `seen` collects upper-case forms, so "Kod" and "KOD" count as the same name, while the field
// keeps the case it was declared with.
void CheckName(const std::string& name, std::vector<std::string>& seen) {
    bool ok = !name.empty() && name.size() <= 10 && std::isalpha(static_cast<unsigned char>(name[0]));
    for (unsigned char c : name) ok = ok && c < 0x80 && (std::isalnum(c) || c == '_');
    if (!ok) RaiseDbf(DbfErrorKind::Other, "Nieprawidłowa nazwa pola: "_cp + name, "");
    std::string upper;
    for (unsigned char c : name) upper += static_cast<char>(std::toupper(c));
    for (const auto& s : seen)
        if (s == upper) RaiseDbf(DbfErrorKind::Other, "Powtórzona nazwa pola: "_cp + name, "");
    seen.push_back(upper);
}

// Kinds with a fixed length get it here whatever the caller declared, whereas ParseDescriptor
// raises on a wrong one.
void CheckWidth(FieldDescriptor& f) {
    const int fixed = FixedLength(f.type);
    bool ok = true;
    if (f.type == 'C') {
        ok = f.length >= 1 && f.length <= kMaxCharacterWidth;
        f.decimals = 0;
    } else if (f.type == 'N' || f.type == 'F') {
        // Decimals need two more positions, for the point and a digit before it: width 8 allows 6
        // decimals and refuses 7. Without decimals even width 1 is fine.
        ok = f.length >= 1 && f.length <= kMaxNumericWidth && f.decimals >= 0 &&
             (f.decimals == 0 || f.decimals <= f.length - 2);
    } else if (f.type == 'D' || f.type == 'L' || f.IsMemo()) {
        f.length = fixed;
        f.decimals = 0;
    } else {
        ok = false;  // the kinds of newer levels are read, never created
    }
    if (!ok) RaiseDbf(DbfErrorKind::Other, "Nieprawidłowy opis pola: "_cp + f.name, "");
}

}  // namespace

// Changes the fields in place, so when one is refused those before it already carry their new
// values.
int LayOutFields(std::vector<FieldDescriptor>& fields) {
    if (fields.empty() || fields.size() > static_cast<std::size_t>(kMaxFields))
        RaiseDbf(DbfErrorKind::Other, "Nieprawidłowa liczba pól"_cp, "");
    std::vector<std::string> seen;
    int offset = 1;
    for (auto& f : fields) {
        // Comes before CheckWidth, which knows only upper-case letters.
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
        CheckName(f.name, seen);
        CheckWidth(f);
        f.offset = offset;
        offset += f.length;
    }
    if (static_cast<std::uint32_t>(offset) > kMaxRecordLength) RaiseDbf(DbfErrorKind::Other, "Za długi rekord"_cp, "");
    return offset;
}

// The stored header length comes from the size of the bytes built here; `h.headerLength` is not
// used. The record length is taken from `h` and has to be the one LayOutFields returned.
std::string BuildHeader(const TableHeader& h) {
    std::string b(kHeaderSize + h.fields.size() * kDescriptorSize + 1, '\0');
    b[0] = static_cast<char>(h.version);
    const std::string upd = UpdateBytes(h.year, h.month, h.day, h.recordCount);
    std::memcpy(b.data() + 1, upd.data(), upd.size());
    PutLe(b, 8, static_cast<std::uint32_t>(b.size()), 2);
    PutLe(b, 10, h.recordLength, 2);
    b[kProductionIndexFlagOffset] = static_cast<char>(h.productionIndex);
    b[kLanguageDriverOffset] = static_cast<char>(h.languageDriver);
    std::size_t at = kHeaderSize;
    for (const auto& f : h.fields) {
        // At most 10 of the 11 name bytes are filled, so a zero always ends the name.
        std::memcpy(b.data() + at, f.name.data(), std::min<std::size_t>(f.name.size(), 10));
        b[at + 11] = f.type;
        b[at + 16] = static_cast<char>(f.length);
        b[at + 17] = static_cast<char>(f.decimals);
        b[at + 31] = f.indexFlag ? 1 : 0;
        at += kDescriptorSize;
    }
    b[at] = kFieldTerminator;
    return b;
}

// Goes in at offset 1, which puts the count at offset 4, where ReadHeader looks for it.
std::string UpdateBytes(int year, int month, int day, std::uint32_t count) {
    std::string b(7, '\0');
    // One byte counts years from 1900: 2024 is stored as 124 and read back as 2024. Years outside
    // 1900 to 2155 are pulled to the nearest end.
    b[0] = static_cast<char>(std::clamp(year - 1900, 0, 255));
    b[1] = static_cast<char>(month);
    b[2] = static_cast<char>(day);
    PutLe(b, 3, count, 4);
    return b;
}

// Nothing is checked in these helpers; a bad name or width is refused later, by LayOutFields.
FieldDescriptor CharField(std::string name, int width) { return {std::move(name), 'C', width, 0}; }
FieldDescriptor NumField(std::string name, int width, int decimals) { return {std::move(name), 'N', width, decimals}; }
FieldDescriptor DateField(std::string name) { return {std::move(name), 'D', 8, 0}; }
FieldDescriptor LogicalField(std::string name) { return {std::move(name), 'L', 1, 0}; }
FieldDescriptor MemoField(std::string name) { return {std::move(name), 'M', 10, 0}; }
FieldDescriptor BinaryField(std::string name) { return {std::move(name), 'B', 10, 0}; }

}  // namespace lurax::dbase
