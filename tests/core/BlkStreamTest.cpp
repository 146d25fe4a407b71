/*
 * Pins down the byte layout of the Blk functions by writing into memory streams, comparing the raw
 * bytes and reading them back. A block is an 11-byte header (the tag BLOCK, a 16-bit id, a 32-bit
 * absolute end position) followed by its content; readers move by that end, so content they do not
 * know can be passed over. Begin and end calls keep the open blocks on a stack that belongs to the
 * thread, and the end is filled in when a block closes. Later tests feed damaged input and run
 * several writers at once.
 */
#include "core/BlkStream.h"
#include "core/BufStream.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <thread>

using namespace lurax;

namespace {

std::string Bytes(TMemoryStream& m) { return std::string(m.Memory(), static_cast<size_t>(m.Size())); }

void Put(TMemoryStream& m, std::string_view bytes) { m.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); }

// Copied with memcpy because the offsets used, such as 10 or 21, are not aligned for an int32_t.
// The caller must keep offset + 4 within the stream's size.
int32_t IntAt(TMemoryStream& m, int64_t offset) {
    int32_t v;
    std::memcpy(&v, m.Memory() + offset, 4);
    return v;
}

}  // namespace

// Up to 253 the first byte is the length itself; FE announces a 16-bit length and FF a 32-bit one,
// low byte first. The cases sit on both sides of each switch: 254 is 0x00FE and gives FE FE 00,
// 65536 is 0x00010000 and gives FF 00 00 01 00.
TEST(BlkStream, StringLengthEncodings) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    // Prefixes holding a zero byte need the explicit size, since a plain literal would end at the
    // first zero.
    const Case cases[] = {
        {0, std::string("\x00", 1)},
        {253, "\xFD"},
        {254, std::string("\xFE\xFE\x00", 3)},
        {65535, "\xFE\xFF\xFF"},
        {65536, std::string("\xFF\x00\x00\x01\x00", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'a');
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
        TMemoryStream m;
        BlkWriteStr(m, text);
        EXPECT_EQ(Bytes(m), c.prefix + text);
        m.SetPosition(0);
        // Starts filled so that the comparison, above all for length 0, shows that reading
        // replaces the old text.
        std::string back = "leftover";
        BlkReadStr(m, back);
        EXPECT_EQ(back, text);
        EXPECT_EQ(m.Position(), m.Size());
    }
}

TEST(BlkStream, ScalarsRoundTripInTheirWidths) {
    TMemoryStream m;
    BlkWriteByte(m, 200);
    BlkWriteBool(m, true);
    BlkWriteBool(m, false);
    Put(m, "\x07");  // any non-zero byte reads as true
    BlkWriteWord(m, 65534);
    BlkWriteSmallInt(m, -2);
    BlkWriteInt(m, -123456789);
    BlkWriteSingle(m, 0.125f);
    BlkWriteExtended(m, 1.0L);
    BlkWriteExtended(m, -1234567.891L);
    uint8_t raw[3] = {1, 2, 3};
    BlkWrite(m, raw, 3);
    EXPECT_EQ(m.Size(), 1 + 1 + 1 + 1 + 2 + 2 + 4 + 4 + 10 + 10 + 3);
    // 1.0 in the 80-bit format: mantissa with the explicit integer bit, exponent 0x3FFF.
    EXPECT_EQ(Bytes(m).substr(16, 10), std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10));

    m.SetPosition(0);
    uint8_t b;
    BlkReadByte(m, b);
    EXPECT_EQ(b, 200);
    bool t, f;
    BlkReadBool(m, t);
    BlkReadBool(m, f);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_TRUE(BlkGetBool(m));
    int16_t asSigned;
    // The word 65534 and the small integer -2 share the bits FFFE, so each is read here through
    // the other's type.
    BlkReadSmallInt(m, asSigned);  // 16 bits read into either signedness
    EXPECT_EQ(asSigned, -2);
    EXPECT_EQ(BlkGetWord(m), 65534);
    EXPECT_EQ(BlkGetInt(m), -123456789);
    Single s;
    BlkReadSingle(m, s);
    EXPECT_EQ(s, 0.125f);
    EXPECT_EQ(BlkGetExtended(m), 1.0L);
    Extended e;
    BlkReadExtended(m, e);
    EXPECT_EQ(e, -1234567.891L);
    uint8_t back[3];
    BlkRead(m, back, 3);
    EXPECT_EQ(std::memcmp(back, raw, 3), 0);
    // Everything written has been consumed, so one more byte must raise instead of leaving a
    // made-up value.
    EXPECT_THROW(BlkGetByte(m), EReadError);
}

TEST(BlkStream, HeaderMagicAndContentName) {
    TMemoryStream m;
    BlkWriteHeader(m, "Wermat");
    EXPECT_EQ(Bytes(m), std::string("LURAX2001\x06Wermat"));

    struct Case {
        std::string bytes;
        bool accepted;
        int64_t positionAfter;
    };
    // Position 16 is 9 bytes of magic, 1 length byte and 6 letters. A wrong name is therefore
    // consumed before false comes back, and the stream is not rewound for the caller.
    const Case cases[] = {
        {"LURAX2001\x06Wermat", true, 16},  {"LURAX2000\x06Wermat", true, 16},  // the older magic
        {"LURAX2001\x06wermat", false, 16},                                     // names compare case-sensitively
        {"LURAX2001\x06Wydruk", false, 16}, {"LURAX1999\x06Wermat", false, 9},  // unknown magic: nothing more is read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TMemoryStream in;
        Put(in, c.bytes);
        in.SetPosition(0);
        EXPECT_EQ(BlkReadHeader(in, "Wermat"), c.accepted);
        EXPECT_EQ(in.Position(), c.positionAfter);
    }
    TMemoryStream shortOne;
    Put(shortOne, "LURAX");
    shortOne.SetPosition(0);
    // Too few bytes for the magic is a read error, unlike a complete but unknown magic, which only
    // returns false.
    EXPECT_THROW(BlkReadHeader(shortOne, "Wermat"), EReadError);
}

TEST(BlkStream, BlocksOfKnownLength) {
    TMemoryStream m;
    Put(m, "xyz");
    BlkWriteBlock(m, 290, 0);
    EXPECT_EQ(Bytes(m).substr(3, 7), std::string("BLOCK\x22\x01", 7));
    // The stored end is the header's start plus 11 plus the given length, here 3 + 11 + 0 = 14.
    // The field lies 7 bytes into the header, behind the tag and the id, hence offset 10.
    EXPECT_EQ(IntAt(m, 10), 3 + 11);
    BlkWriteBlock(m, 5, 100);
    EXPECT_EQ(IntAt(m, 14 + 7), 14 + 11 + 100);

    m.SetPosition(3);
    uint16_t id;
    int32_t end;
    EXPECT_TRUE(BlkReadBlockHeader(m, id, end));
    EXPECT_EQ(id, 290);
    EXPECT_EQ(end, 14);
    m.SetPosition(0);
    EXPECT_FALSE(BlkReadBlockHeader(m, id, end));  // header read regardless of the tag
    EXPECT_EQ(m.Position(), 11);
}

TEST(BlkStream, NestedBlocksArePatchedInnermostFirst) {
    TMemoryStream m;
    EXPECT_FALSE(BlkThreadHasBlockStack());
    // The header of A takes 11 bytes and "a" takes 2, which puts B at 13; B's own header and the
    // 4-byte integer then end at 28.
    BlkBeginBlock(m, 10);  // A at 0
    BlkWriteStr(m, "a");
    BlkBeginBlock(m, 11);  // B at 13
    EXPECT_EQ(BlkOpenBlockCount(), 2);
    BlkWriteInt(m, 42);
    BlkEndBlock(m);
    // Closing a block writes into its header further back, so the position must return to the end,
    // or the next write would land on finished content.
    EXPECT_EQ(m.Position(), 28);
    EXPECT_EQ(IntAt(m, 13 + 7), 28);  // B patched
    EXPECT_EQ(IntAt(m, 7), 0);        // A not yet
    BlkWriteByte(m, 1);
    BlkEndBlock(m);
    EXPECT_EQ(IntAt(m, 7), 29);
    EXPECT_EQ(m.Position(), 29);
    EXPECT_FALSE(BlkThreadHasBlockStack());
}

TEST(BlkStream, MisusedBlockStackRaisesAndWriteScopeCleansUp) {
    TMemoryStream a, b;
    EXPECT_THROW(BlkEndBlock(a), EStreamError);
    BlkBeginBlock(a, 1);
    EXPECT_THROW(BlkEndBlock(b), EStreamError);  // the open block is in another stream
    // The refused call must leave the block open: it can still be closed through the stream it was
    // begun in.
    BlkEndBlock(a);

    try {
        // The exception skips both BlkEndBlock calls. The scope's destructor runs during unwinding
        // and drops the open blocks, which would otherwise stay on the thread's stack and disturb
        // its next write.
        BlkWriteScope scope;
        BlkBeginBlock(a, 1);
        BlkBeginBlock(a, 2);
        throw EWriteError(kSWriteError);  // a save that fails half-way
    } catch (const EWriteError&) {}
    EXPECT_FALSE(BlkThreadHasBlockStack());
}

TEST(BlkStream, ReaderLoopSkipsUnknownAndUnreadContent) {
    TMemoryStream m;
    BlkBeginBlock(m, 20);
    BlkWriteInt(m, 1);
    BlkWriteStr(m, "not read by the handler");
    BlkEndBlock(m);
    BlkBeginBlock(m, 99);  // unknown to the reader
    BlkBeginBlock(m, 20);  // ... with a block inside that looks known
    BlkWriteInt(m, 666);
    BlkEndBlock(m);
    BlkEndBlock(m);
    BlkBeginBlock(m, 20);
    BlkWriteInt(m, 2);
    BlkEndBlock(m);
    BlkWriteBlock(m, 1, 0);
    const int64_t afterMarker = m.Position();
    BlkWriteInt(m, 7);

    m.SetPosition(0);
    std::vector<int32_t> seen;
    // The handler reads only the integer of block 20 and nothing of block 99; the loop itself goes
    // to each block's end. That skips the unread string and also the inner block with 666, so only
    // 1 and 2 are seen.
    const bool ended = BlkReadBlocks(m, 1, [&](uint16_t id, int32_t) {
        if (id == 20) seen.push_back(BlkGetInt(m));
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
    // The end marker's header is consumed but what follows it is not, so the caller can go on
    // reading there.
    EXPECT_EQ(m.Position(), afterMarker);

    // Without a marker the sequence ends at the first header without the tag.
    TMemoryStream n;
    BlkWriteBlock(n, 20, 4);
    BlkWriteInt(n, 3);
    // These 11 characters fill exactly one header, so the header is read whole and fails on its
    // tag; fewer would test a short read instead.
    Put(n, "garbage....");
    n.SetPosition(0);
    seen.clear();
    EXPECT_FALSE(BlkReadBlocks(n, 1, [&](uint16_t, int32_t) { seen.push_back(BlkGetInt(n)); }));
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
}

TEST(BlkStream, StringListsArraysAndMemoryBlocks) {
    TMemoryStream m;
    const std::vector<std::string> list{"", "jeden", std::string(300, 'x')};
    BlkWriteStrings(m, list);
    // The last argument is the highest index, not a count: 2 writes three strings and leaves
    // "unused" out.
    BlkWriteStrArray(m, {"a", "b", "c", "unused"}, 2);
    // Index 1 needs two strings. The call must raise before writing anything, because the block
    // header is later read directly after "c".
    EXPECT_THROW(BlkWriteStrArray(m, {"a"}, 1), EListError);
    TMemoryStream empty, payload;
    Put(payload, "payload");
    BlkWriteBlock(m, 7, static_cast<int32_t>(empty.Size()));
    BlkWriteMem(m, empty);
    BlkWriteBlock(m, 8, static_cast<int32_t>(payload.Size()));
    BlkWriteMem(m, payload);

    // Both sources go through the same checks, since BlkReadMem has to give the same result from a
    // memory stream and from a buffered one.
    auto readBack = [&](TStream& in) {
        std::vector<std::string> gotList, gotArray;
        BlkReadStrings(in, gotList);
        EXPECT_EQ(gotList, list);
        BlkReadStrArray(in, gotArray, 2);
        EXPECT_EQ(gotArray, (std::vector<std::string>{"a", "b", "c"}));
        uint16_t id;
        int32_t end;
        TMemoryStream mem;
        // Old content must vanish even when the block read into the stream is empty.
        Put(mem, "old content");
        ASSERT_TRUE(BlkReadBlockHeader(in, id, end));
        BlkReadMem(in, mem, end - in.Position());
        EXPECT_EQ(mem.Size(), 0);
        ASSERT_TRUE(BlkReadBlockHeader(in, id, end));
        BlkReadMem(in, mem, end - in.Position());
        EXPECT_EQ(Bytes(mem), "payload");
        EXPECT_EQ(mem.Position(), 0);
        EXPECT_EQ(in.Position(), in.Size());
    };
    m.SetPosition(0);
    readBack(m);  // straight out of the source's memory
    m.SetPosition(0);
    TBufStream buffered(&m, false);
    readBack(buffered);  // through a temporary buffer
}

// Damaged lengths and counts must fail before anything of that size is allocated.
TEST(BlkStream, DamagedLengthsRaiseReadErrorWithoutHugeAllocation) {
    auto stream = [](std::string_view bytes) {
        auto m = std::make_unique<TMemoryStream>();
        Put(*m, bytes);
        Put(*m, "some bytes that follow");
        m->SetPosition(0);
        return m;
    };
    constexpr size_t kSmall = 1 << 20;
    {
        // The length is 0x7FFFFFF0 with 22 bytes behind it. The capacity check catches a reader
        // that reserves first and finds the data missing afterwards.
        auto m = stream(std::string("\xFF\xF0\xFF\xFF\x7F", 5));  // a string of ~2 GB
        std::string s;
        EXPECT_THROW(BlkReadStr(*m, s), EReadError);
        EXPECT_LT(s.capacity(), kSmall);
    }
    {
        auto m = stream(std::string("\xFE\xFF\xFF", 3));  // 65535 bytes announced, 22 present
        EXPECT_THROW(BlkGetStr(*m), EReadError);
    }
    {
        auto m = stream(std::string("\xFF\xFF\xFF\x7F", 4));  // ~2 G strings
        std::vector<std::string> list;
        EXPECT_THROW(BlkReadStrings(*m, list), EReadError);
        EXPECT_LT(list.capacity(), kSmall);
    }
    {
        auto m = stream(std::string("\xFF\xFF\xFF\xFF", 4));  // a negative count
        std::vector<std::string> list;
        EXPECT_THROW(BlkReadStrings(*m, list), EReadError);
    }
    {
        auto m = stream("");
        std::vector<std::string> array;
        // Here the huge size comes from the caller's highest index instead of from the stream, and
        // the same limit on memory applies.
        EXPECT_THROW(BlkReadStrArray(*m, array, 100000000), EReadError);
        EXPECT_LT(array.capacity(), kSmall);
    }
    // A negative count and one of 2^40 bytes are tried on both reading paths.
    for (int64_t count : {int64_t{-1}, int64_t{1} << 40}) {
        auto m = stream("");
        TMemoryStream mem;
        EXPECT_THROW(BlkReadMem(*m, mem, count), EReadError);
        EXPECT_EQ(mem.Size(), 0);
        TBufStream buffered(m.get(), false);
        EXPECT_THROW(BlkReadMem(buffered, mem, count), EReadError);
    }
    {
        // A block whose end points back into its own header would loop for ever.
        TMemoryStream m;
        // The header ends at 11, so a length of -11 stores the end 0, the block's own start.
        BlkWriteBlock(m, 5, -11);
        m.SetPosition(0);
        EXPECT_THROW(BlkReadBlocks(m, 1, [](uint16_t, int32_t) {}), EReadError);
    }
    {
        auto m = stream(std::string("BLOCK\x05\x00", 7));  // truncated inside the end field
        // Nine bytes hold the tag, the id and only two of the four bytes of the end.
        m->SetSize(9);
        uint16_t id;
        int32_t end;
        EXPECT_THROW(BlkReadBlockHeader(*m, id, end), EReadError);
    }
}

namespace {

// Nested blocks whose contents depend on `seed`, written with many begin/end pairs.
void WriteTree(TMemoryStream& m, int seed) {
    // Each round opens three levels, the innermost empty, and string lengths run from 0 to 39, so
    // the ends to be patched keep changing.
    for (int i = 0; i < 300; ++i) {
        BlkBeginBlock(m, static_cast<uint16_t>(seed));
        BlkWriteInt(m, i * seed);
        BlkBeginBlock(m, static_cast<uint16_t>(i));
        BlkWriteStr(m, std::string(static_cast<size_t>(i % 40), static_cast<char>('a' + seed)));
        BlkBeginBlock(m, 3);
        BlkEndBlock(m);
        BlkEndBlock(m);
        BlkEndBlock(m);
    }
}

}  // namespace

TEST(BlkStream, ThreadsWriteNestedBlocksIntoTheirOwnStreamsAtOnce) {
    constexpr int kThreads = 4;
    std::vector<TMemoryStream> expected(kThreads), actual(kThreads);
    // The expected bytes are made on one thread before any worker starts, so they cannot suffer
    // from a stack shared by mistake.
    for (int t = 0; t < kThreads; ++t) WriteTree(expected[t], t + 1);

    std::latch start(kThreads);
    std::vector<std::thread> threads;
    // Starts at -1 so that a worker that never stored its count is not taken for one with no open
    // blocks.
    std::vector<int> leftOpen(kThreads, -1);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Holds every worker until all four have arrived, so that their writes really overlap.
            start.arrive_and_wait();
            WriteTree(actual[t], t + 1);
            // Must be asked inside the worker, because the count covers only the calling thread's
            // blocks.
            leftOpen[t] = BlkOpenBlockCount();
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(Bytes(actual[t]), Bytes(expected[t])) << "thread " << t;
        EXPECT_EQ(leftOpen[t], 0);
    }
}
