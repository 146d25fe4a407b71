// Black-box test of `lurtool blk-dump`.
#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace lurax;

namespace {

using Result = lurax::testing::ToolOutcome;

// The directory argument is ignored, so a file must be named by its full path, as Save returns it.
Result RunLurtool(const std::vector<std::string>& args, const std::filesystem::path&) {
    return lurax::testing::RunLurtool(args);
}

// Gives each test its own directory, named after the process and the test so that parallel runs do
// not meet. Save always uses the same file name: a second call replaces the earlier file, so the
// tool must have run on that one first.
class LurtoolBlkDump : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("lurax-blkdump-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Save(TMemoryStream& m) {
        const std::string name = (dir / "f.blk").string();
        m.SaveToFile(name);
        return name;
    }
    std::filesystem::path dir;
};

// Header 15 bytes; block 10 [15,51) holding block 11 [26,39), end marker 1 [39,50) and one
// value byte; block 12 [51,66) with a plain value; end marker 2 [66,77).
void WriteSample(TMemoryStream& m) {
    // The offsets depend on the name being in the code page: five bytes after ten others make 15.
    // In UTF-8 the first letter takes two bytes and everything after it would shift by one.
    BlkWriteHeader(m, "Żuraw"_cp);
    BlkBeginBlock(m, 10);
    // A block header takes 11 bytes, so this block runs from 26 over its header and a two-byte
    // value to 39.
    BlkBeginBlock(m, 11);
    BlkWriteSmallInt(m, 3);
    BlkEndBlock(m);
    // A block written with size 0 is a bare header, complete at once, and takes no BlkEndBlock.
    BlkWriteBlock(m, 1, 0);
    BlkWriteByte(m, 9);
    BlkEndBlock(m);
    BlkBeginBlock(m, 12);
    BlkWriteInt(m, 5);
    BlkEndBlock(m);
    BlkWriteBlock(m, 2, 0);
}

}  // namespace

// Nesting shows as two blanks per level. A block that holds only values, such as 11 or 12, gets no
// "values" line; the line appears where values stand beside blocks, like the byte at 50.
TEST_F(LurtoolBlkDump, PrintsTheBlockTree) {
    TMemoryStream m;
    WriteSample(m);
    const Result r = RunLurtool({"blk-dump", Save(m)}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "magic LURAX2001\n"
              "content \"Żuraw\"\n"
              "block id 10 start 15 end 51\n"
              "  block id 11 start 26 end 39\n"
              "  block id 1 start 39 end 50 (empty)\n"
              "  values start 50 end 51\n"
              "block id 12 start 51 end 66\n"
              "block id 2 start 66 end 77 (empty)\n");
}

// Blocks that follow values inside their parent, and blocks after the untagged records of
// the file, are found by their headers.
TEST_F(LurtoolBlkDump, BlocksAfterValuesAreShownNested) {
    TMemoryStream m;
    BlkWriteHeader(m, "X");    // 11 bytes
    BlkWriteInt(m, 7);         // untagged record [11,15)
    BlkBeginBlock(m, 400);     // [15,41)
    BlkWriteByte(m, 1);        // [26,27)
    BlkWriteBlock(m, 410, 0);  // [27,38)
    BlkWriteStr(m, "ab");      // [38,41)
    BlkEndBlock(m);
    BlkWriteBlock(m, 2, 0);  // [41,52)
    const Result r = RunLurtool({"blk-dump", Save(m)}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "magic LURAX2001\n"
              "content \"X\"\n"
              "values start 11 end 15\n"
              "block id 400 start 15 end 41\n"
              "  values start 26 end 27\n"
              "  block id 410 start 27 end 38 (empty)\n"
              "  values start 38 end 41\n"
              "block id 2 start 41 end 52 (empty)\n");
}

// The same stream is cut shorter each time, from 64 to 60 to 12 bytes, so the steps must keep this
// order: growing it again would not bring the lost bytes back.
TEST_F(LurtoolBlkDump, DamagedAndForeignFilesExitWithOne) {
    TMemoryStream m;
    WriteSample(m);
    m.SetSize(64);  // cuts block 12 short
    Result r = RunLurtool({"blk-dump", Save(m)}, dir);
    EXPECT_EQ(r.exitCode, 1);
    // The tree is printed as it is read, so the intact block 10 is on stdout although the run
    // fails.
    EXPECT_NE(r.out.find("block id 10 start 15 end 51"), std::string::npos);
    EXPECT_NE(r.err.find("damaged block id 12 at 51"), std::string::npos) << r.err;

    // The header of block 12 spans [51,62), so at 60 bytes it is incomplete and the message gives
    // only the position, no id.
    m.SetSize(60);  // inside the header of block 12
    r = RunLurtool({"blk-dump", Save(m)}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("damaged block at 51"), std::string::npos) << r.err;

    m.SetSize(12);  // inside the content name
    r = RunLurtool({"blk-dump", Save(m)}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("truncated"), std::string::npos) << r.err;

    TMemoryStream foreign;
    // The length is passed by hand and must match the literal: four bytes up to \x04 and nine for
    // the text.
    foreign.WriteBuffer("PK\x03\x04 not ours", 13);
    r = RunLurtool({"blk-dump", Save(foreign)}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("not a block-stream file"), std::string::npos) << r.err;

    r = RunLurtool({"blk-dump", (dir / "missing.blk").string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
}
