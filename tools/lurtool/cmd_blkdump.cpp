// lurtool blk-dump FILE: the block tree of any block-stream file.
//
// Prints the magic and the content name, then one line per block: id, start and end offsets,
// indented by nesting. Value bytes are scanned for block headers whose end lies within the
// enclosing block (or the file): such a block is shown nested where it stands, so blocks that
// follow a block's own values (the sub-items of an item after its reference) appear too. The
// value bytes in between are shown as ranges. A file whose blocks run outside their parent or the file is reported
// as damaged (exit 1) after the part that could be read.
#include "Command.h"

#include "core/BlkStream.h"
#include "core/BufStream.h"
#include "core/Exceptions.h"
#include "platform/CodePage.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace lurax;

struct BlockHeader {
    bool tagged = false;
    bool cutShort = false;  // the tag is there, but the header runs past the limit
    uint16_t id = 0;
    int64_t end = 0;
};

// The block header at `position`, or an untagged one.
BlockHeader PeekHeader(TStream& stream, int64_t position, int64_t limit) {
    BlockHeader h;
    stream.SetPosition(position);
    if (limit - position < kBlkHeaderSize) {
        char tag[5];
        h.cutShort = limit - position >= 5 && stream.Read(tag, 5) == 5 && std::string_view(tag, 5) == kBlkTag;
        return h;
    }
    int32_t end;
    h.tagged = BlkReadBlockHeader(stream, h.id, end);
    h.end = end;
    return h;
}

bool FitsIn(const BlockHeader& h, int64_t start, int64_t limit) {
    return h.tagged && h.end >= start + kBlkHeaderSize && h.end <= limit;
}

class Dumper {
public:
    Dumper(TStream& stream, std::ostream& out) : stream_(stream), out_(out) {}

    // Returns an empty text when the file is whole, else what is wrong with it.
    std::string Run() {
        const int64_t size = stream_.Size();
        bytes_.resize(static_cast<size_t>(size));
        stream_.SetPosition(0);
        if (size > 0) stream_.ReadBuffer(bytes_.data(), size);
        stream_.SetPosition(0);
        char magic[9];
        if (stream_.Read(magic, sizeof magic) != sizeof magic) return "too short for a block-stream header";
        const std::string_view m(magic, sizeof magic);
        if (m != kBlkMagic && m != kBlkOldMagic) return "not a block-stream file (unknown magic)";
        const std::string name = BlkGetStr(stream_);
        out_ << "magic " << m << "\ncontent \"" << ToUtf8(name) << "\"\n";
        return Walk(stream_.Position(), size);
    }

private:
    // Walks the blocks iteratively (a damaged file may claim deep nesting).
    std::string Walk(int64_t position, int64_t fileSize) {
        std::vector<int64_t> limits{fileSize};
        while (!limits.empty()) {
            const int64_t limit = limits.back();
            if (position >= limit) {
                limits.pop_back();
                continue;
            }
            const BlockHeader h = PeekHeader(stream_, position, limit);
            if (h.cutShort)
                return "damaged block at " + std::to_string(position) + ": header cut short at " +
                       std::to_string(limit);
            if (!h.tagged) {
                const int64_t next = NextBlock(position + 1, limit);
                Line(limits.size()) << "values start " << position << " end " << next << '\n';
                position = next;
                continue;
            }
            if (!FitsIn(h, position, limit))
                return "damaged block id " + std::to_string(h.id) + " at " + std::to_string(position) + ": end " +
                       std::to_string(h.end) + " outside " + std::to_string(position + kBlkHeaderSize) + ".." +
                       std::to_string(limit);
            const int64_t content = position + kBlkHeaderSize;
            Line(limits.size()) << "block id " << h.id << " start " << position << " end " << h.end
                                << (h.end == content ? " (empty)" : "") << '\n';
            if (h.end > content && NextBlock(content, h.end) < h.end) {
                limits.push_back(h.end);
                position = content;
            } else {
                position = h.end;
            }
        }
        return {};
    }

    // The first position from `from` on where a block header lies whose end is within
    // `limit`, else `limit`.
    int64_t NextBlock(int64_t from, int64_t limit) {
        const std::string_view all(bytes_);
        for (size_t p = all.find(kBlkTag, static_cast<size_t>(from));
             p != std::string_view::npos && static_cast<int64_t>(p) < limit; p = all.find(kBlkTag, p + 1)) {
            if (FitsIn(PeekHeader(stream_, static_cast<int64_t>(p), limit), static_cast<int64_t>(p), limit))
                return static_cast<int64_t>(p);
        }
        return limit;
    }

    std::ostream& Line(size_t depth) { return out_ << std::string(2 * (depth - 1), ' '); }

    TStream& stream_;
    std::ostream& out_;
    std::string bytes_;
};

int Run(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool blk-dump FILE\n";
        return 2;
    }
    TBufFileStream stream(args[0]);
    std::string fault;
    try {
        fault = Dumper(stream, std::cout).Run();
    } catch (const EReadError&) {
        fault = "truncated (unexpected end of the file)";
    }
    if (fault.empty()) return 0;
    std::cout.flush();
    std::cerr << args[0] << ": " << fault << '\n';
    return 1;
}

const lurtool::Registration reg{"blk-dump", "FILE", &Run};

}  // namespace
