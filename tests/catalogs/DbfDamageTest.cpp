// Damaged and foreign tables must end in the engine's error, never in a crash or a huge
// allocation: each case takes a good table and breaks one thing.
#include "DbfTestUtil.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfTable.h"
#include "fuzz/DbfInput.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace lurax::dbase;
using lurax::dbase::test::PatchBytes;
using lurax::dbase::test::ReadFileBytes;
using lurax::dbase::test::TempDir;

namespace {

// Header 32 + 2 descriptors + terminator = 97 bytes; records of 1 + 5 + 10 bytes.
constexpr int kHeaderLength = 97;
constexpr int kRecordLength = 16;

// Writes two records with a memo of 100 characters each. The table object is destroyed on return,
// before a case alters the files.
void MakeGood(const std::filesystem::path& path) {
    auto t = Table::Create(path, {CharField("NAZWA", 5), MemoField("OPIS")});
    for (int i = 0; i < 2; ++i) {
        Record r = t->NewRecord();
        r.SetString(0, "abc");
        r.SetString(1, std::string(100, 'm'));
        t->Append(r);
    }
}

// Gives the four bytes lowest first, as the header stores them: 3 becomes 03 00 00 00. The braces
// build a string of exactly four characters, zeros included.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

}  // namespace

TEST(DbfDamage, BrokenTablesRaiseTheRightKindOfError) {
    // The offsets follow the dBase header: version at 0, record count at 4, header length at 8,
    // record length at 10, and the first field's kind at 32 + 11. A count of 3 needs 97 + 3 * 16 =
    // 145 bytes, where two records take 129. A kind of D fails because the field is 5 wide and a
    // date takes 8. Values holding a zero byte are given an explicit length, since a plain literal
    // would end there.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& dbf, const std::filesystem::path& dbt)> breakIt;
        DbfErrorKind kind;
    } cases[] = {
        {"file shorter than a header", [](auto& f, auto&) { std::filesystem::resize_file(f, 20); },
         DbfErrorKind::Damaged},
        {"header cut inside the descriptors", [](auto& f, auto&) { std::filesystem::resize_file(f, 60); },
         DbfErrorKind::Damaged},
        {"record count beyond the file", [](auto& f, auto&) { PatchBytes(f, 4, Le32(3)); }, DbfErrorKind::Damaged},
        {"huge record count", [](auto& f, auto&) { PatchBytes(f, 4, Le32(0xFFFFFFFF)); }, DbfErrorKind::Damaged},
        {"header length beyond the file", [](auto& f, auto&) { PatchBytes(f, 8, "\xFF\xFF"); }, DbfErrorKind::Damaged},
        {"header length too short", [](auto& f, auto&) { PatchBytes(f, 8, std::string("\x10\x00", 2)); },
         DbfErrorKind::Damaged},
        {"record length zero", [](auto& f, auto&) { PatchBytes(f, 10, std::string("\x00\x00", 2)); },
         DbfErrorKind::Damaged},
        {"fields longer than the record", [](auto& f, auto&) { PatchBytes(f, 10, std::string("\x05\x00", 2)); },
         DbfErrorKind::Damaged},
        {"no terminator", [](auto& f, auto&) { PatchBytes(f, kHeaderLength - 1, "A"); }, DbfErrorKind::Damaged},
        {"date field of wrong width", [](auto& f, auto&) { PatchBytes(f, 32 + 11, "D"); }, DbfErrorKind::Damaged},
        {"unknown version", [](auto& f, auto&) { PatchBytes(f, 0, "\x30"); }, DbfErrorKind::UnknownFormat},
        {"unknown field kind", [](auto& f, auto&) { PatchBytes(f, 32 + 11, "X"); }, DbfErrorKind::UnknownFormat},
        {"memo file missing", [](auto&, auto& m) { std::filesystem::remove(m); }, DbfErrorKind::NotFound},
        {"memo file truncated", [](auto&, auto& m) { std::filesystem::resize_file(m, 10); }, DbfErrorKind::Damaged},
    };
    for (const auto& tc : cases) {
        // Each case works in its own folder, so the damage of one does not reach the next.
        TempDir dir;
        MakeGood(dir / "T.DBF");
        tc.breakIt(dir / "T.DBF", dir / "T.DBT");
        try {
            // The error has to come from opening itself. An exception of another type is not
            // caught below and fails the test.
            Table::Open(dir / "T.DBF");
            ADD_FAILURE() << tc.name << ": opened";
        } catch (const EDbfError& e) {
            EXPECT_EQ(e.Kind(), tc.kind) << tc.name << ": " << e.what();
        }
    }
}

TEST(DbfDamage, BrokenMemoPointersAndBlocksRaiseOnReading) {
    // 97 + 1 + 5 = 103: past the header, the deletion mark and the first field. The pointer is ten
    // characters of text, so the patches are padded to that width and leave the next record
    // untouched.
    const std::uint64_t pointerAt = kHeaderLength + 1 + 5;  // first record's memo pointer
    // The memo patches at 512 hit the block of the first record, with its length four bytes in.
    // 9999999999 exceeds 4294967295, the largest 32-bit value, and a length of 3 is less than the
    // block's own header.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& dbf, const std::filesystem::path& dbt)> breakIt;
    } cases[] = {
        {"pointer past the end", [&](auto& f, auto&) { PatchBytes(f, pointerAt, "    999999"); }},
        {"pointer beyond 32 bits", [&](auto& f, auto&) { PatchBytes(f, pointerAt, "9999999999"); }},
        {"pointer not a number", [&](auto& f, auto&) { PatchBytes(f, pointerAt, "      12x4"); }},
        {"block length past the end", [](auto&, auto& m) { PatchBytes(m, 512 + 4, Le32(0x7FFFFFFF)); }},
        {"block length below its header", [](auto&, auto& m) { PatchBytes(m, 512 + 4, Le32(3)); }},
        {"block without signature", [](auto&, auto& m) { PatchBytes(m, 512, "abcd"); }},
    };
    for (const auto& tc : cases) {
        TempDir dir;
        MakeGood(dir / "T.DBF");
        tc.breakIt(dir / "T.DBF", dir / "T.DBT");
        // Outside the try block on purpose of the check: opening and reading the record must
        // succeed, and the damage shows when the memo is fetched.
        auto t = Table::Open(dir / "T.DBF");
        const Record r = t->Read(1);
        try {
            // Record numbers start at 1 and field indexes at 0, so this is the memo OPIS of the
            // first record.
            r.GetString(1);
            ADD_FAILURE() << tc.name << ": read";
        } catch (const EDbfError& e) {
            EXPECT_EQ(e.Kind(), DbfErrorKind::Damaged) << tc.name << ": " << e.what();
        }
        // One bad memo must not spoil the open table: the second record still gives its full text.
        EXPECT_EQ(t->Read(2).GetString(1), std::string(100, 'm')) << tc.name;
    }
}

TEST(DbfDamage, ADamagedTableCanStillBeRemoved) {
    TempDir dir;
    MakeGood(dir / "T.DBF");
    std::filesystem::resize_file(dir / "T.DBF", 20);
    // Opening this file fails, so Remove must manage without it. The empty folder shows that the
    // memo file goes as well.
    Table::Remove(dir / "T.DBF");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Every input the fuzzer of the engine ever crashed on stays a case here: it must end in
// the engine's own error or be read, never crash.
TEST(DbfDamage, KeptFuzzInputsEndInTheEnginesError) {
    const std::filesystem::path kept = std::filesystem::path(lurax::test::RegressFolder()) / "dbf";
    TempDir dir;
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kept)) {
        // Adds the input's file name to failures reported in this pass of the loop.
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = ReadFileBytes(entry.path());
        // The engine's own error is an accepted ending, and so is a normal return; another
        // exception type escapes and fails the test.
        try {
            lurax::fuzz::ReadDbfInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), dir.Path());
        } catch (const EDbfError&) {}
        ++cases;
    }
    // Without this an empty folder would let the test pass with nothing tried.
    EXPECT_GT(cases, 0) << "no kept inputs in " << kept;
}
