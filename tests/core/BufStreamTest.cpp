/*
 * Checks a read-only stream that buffers another one, by counting how often the source is read and
 * moved. Reads and seeks inside the buffered 1024 bytes must cost no source call, while leaving
 * that range refills the buffer or moves the source. The fixture's source holds a byte pattern
 * computed from the position, so a wrong offset shows up in the data as well as in the counters.
 * The last test runs the same reading over a real file of blocks.
 */
#include "core/BlkStream.h"
#include "core/BufStream.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace lurax;

namespace {

// Bytes in memory, counting what the buffered stream asks of them.
class CountingStream : public TStream {
public:
    int reads = 0;
    int seeks = 0;
    int64_t Read(void* buffer, int64_t count) override {
        ++reads;
        return memory.Read(buffer, count);
    }
    int64_t Write(const void* buffer, int64_t count) override { return memory.Write(buffer, count); }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        ++seeks;
        return memory.Seek(offset, origin);
    }
    int64_t Size() override { return memory.Size(); }
    void SetSize(int64_t newSize) override { memory.SetSize(newSize); }

private:
    TMemoryStream memory;
};

class BufStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2000; ++i) {
            // The period 251 does not divide 1024, so bytes one buffer apart differ: position 0
            // holds 0, position 1024 holds 20.
            const char c = static_cast<char>(i % 251);
            source.WriteBuffer(&c, 1);
        }
        source.SetPosition(0);
        // Cleared after the filling, so that the counters cover only the calls made by the test.
        source.reads = source.seeks = 0;
    }
    static char At(int64_t position) { return static_cast<char>(position % 251); }
    void ExpectBytesFrom(const std::string& got, int64_t position) {
        // Compares just the bytes that arrived; a short read passes here, so its length has to be
        // checked separately.
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], At(position + static_cast<int64_t>(i))) << i;
    }
    std::string ReadN(int64_t n) {
        std::string out(static_cast<size_t>(n), '\0');
        // Cut to the count that Read returned, which makes a short read visible as a shorter
        // string.
        out.resize(static_cast<size_t>(buf.Read(out.data(), n)));
        return out;
    }

    CountingStream source;
    // Declared after source, so it is built later and destroyed first, while the source it points
    // to still exists.
    TBufStream buf{&source, false};
};

}  // namespace

TEST_F(BufStreamTest, ReadAcrossTheBufferEdgeRefillsOnce) {
    ExpectBytesFrom(ReadN(1020), 0);
    EXPECT_EQ(source.reads, 1);
    const std::string ten = ReadN(10);  // 4 from the first buffer, 6 from a refill
    ASSERT_EQ(ten.size(), 10u);
    ExpectBytesFrom(ten, 1020);
    EXPECT_EQ(source.reads, 2);
    EXPECT_EQ(buf.Position(), 1030);
    EXPECT_EQ(source.seeks, 0);
}

TEST_F(BufStreamTest, SeeksInsideTheBufferCostNoSourceCall) {
    ReadN(500);
    // Position 500 less 100 is 400, still within the buffered range 0 to 1024.
    EXPECT_EQ(buf.Seek(-100, soCurrent), 400);
    ExpectBytesFrom(ReadN(50), 400);
    EXPECT_EQ(buf.Seek(0, soBeginning), 0);
    EXPECT_EQ(buf.Seek(1023, soBeginning), 1023);
    ExpectBytesFrom(ReadN(1), 1023);
    EXPECT_EQ(buf.Position(), 1024);  // the end of the buffered range: still no source call
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(source.seeks, 0);
}

TEST_F(BufStreamTest, SeekBeyondTheBufferMovesTheSource) {
    ReadN(1004);  // 20 bytes left in the buffer
    // Counts from the reader's position 1004, not from the source, which already stands at 1024
    // and would give 1074.
    EXPECT_EQ(buf.Seek(50, soCurrent), 1054);
    EXPECT_EQ(source.seeks, 1);
    ExpectBytesFrom(ReadN(5), 1054);
    EXPECT_EQ(buf.Seek(-10, soEnd), 1990);
    ExpectBytesFrom(ReadN(100), 1990);  // only the 10 that exist
    char c;
    EXPECT_EQ(buf.Read(&c, 1), 0);
    EXPECT_THROW(buf.ReadBuffer(&c, 1), EReadError);
    EXPECT_EQ(buf.Seek(5, static_cast<TSeekOrigin>(7)), 0);  // unknown origin
}

TEST_F(BufStreamTest, WritingIsRefused) {
    try {
        buf.WriteBuffer("x", 1);
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "TBufStream is read only");
    }
    EXPECT_THROW(buf.SetSize(1), EStreamError);
}

TEST(BufFileStream, ReadsABlockFileAndRefusesWritesAndMissingFiles) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lurax-buf-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "plik ą.blk").string();
    {
        TMemoryStream m;
        BlkWriteHeader(m, "Wydruk");
        // A block takes at least 22 bytes, so 500 of them run far past one buffer and the reader
        // must refill inside headers and values.
        for (int i = 0; i < 500; ++i) {
            BlkBeginBlock(m, 4);
            BlkWriteExtended(m, i * 0.5L);
            BlkWriteStr(m, std::string(static_cast<size_t>(i % 7), 'z'));
            BlkEndBlock(m);
        }
        BlkWriteBlock(m, 1, 0);
        m.SaveToFile(name);
    }
    {
        TBufFileStream f(name);
        EXPECT_EQ(f.Kind(), TStreamKind::BufferedFile);
        EXPECT_GE(f.Handle(), 0);
        EXPECT_TRUE(f.FileStream().ModificationTime().has_value());
        EXPECT_EQ(f.FileStream().FileName(), name);
        ASSERT_TRUE(BlkReadHeader(f, "Wydruk"));
        Extended sum = 0;
        // The handler leaves the string unread, so the loop also has to seek to each block's end.
        EXPECT_TRUE(BlkReadBlocks(f, 1, [&](uint16_t, int32_t) { sum += BlkGetExtended(f); }));
        // The sum is 124750 * 0.5 = 62375; halves and their sums are exact in binary, so plain
        // equality holds.
        EXPECT_EQ(sum, 499 * 500 / 2 * 0.5L);
        EXPECT_EQ(f.Position(), f.Size());
        EXPECT_THROW(f.WriteBuffer("x", 1), EStreamError);
    }
    const std::string missing = (dir / "missing.blk").string();
    try {
        TBufFileStream f(missing);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + missing);
    }
    EXPECT_THROW(TFileStreamEx(missing, 0), EFOpenError);
    std::filesystem::remove_all(dir);
}
