// The rows of a worksheet: a window in memory, the rest in a private temporary file.
#include "exchange/xlsx/ooXML_rows.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "exchange/xlsx/ooXML_util.h"
#include "platform/PrivateTemp.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lurax {
namespace {

// Text is handed out and merged ranges are moved to the file in pieces of about this size; the
// file's write buffer holds four of them.
constexpr std::size_t kPiece = 64 * 1024;
constexpr std::size_t kCache = 256;
// Cells are printed back without turning line ends or attribute blanks into others, and a
// text of blanks alone stays.
constexpr unsigned kParse =
    (pugi::parse_default & ~(pugi::parse_eol | pugi::parse_wconv_attribute)) | pugi::parse_ws_pcdata_single;

// Lets pugixml print straight onto the end of a string. It keeps a reference, so the string must
// outlive the writer.
struct TAppendWriter : pugi::xml_writer {
    std::string& out;
    explicit TAppendWriter(std::string& o) : out(o) {}
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// The column of a cell reference ("AB12" gives 28).
int ColumnOfRef(const char* ref) {
    int n = 0;
    for (; *ref >= 'A' && *ref <= 'Z'; ++ref) n = n * 26 + (*ref - 'A' + 1);
    return n;
}

[[noreturn]] void FileFailed(int err) {
    throw Exception("Błąd zapisu pliku tymczasowego arkusza: "_cp + std::string(std::strerror(err)));
}

}  // namespace

// An unnamed file in the private temporary folder, appended to through a buffer and read
// at any place. Gone with its descriptor.
class TSheetRows::TFile {
public:
    // Gives null when there is no private folder or no file can be made; the callers then keep
    // their data in memory.
    static std::unique_ptr<TFile> Open() {
        const std::string base = platform::PrivateTempBase();
        if (base.empty()) return nullptr;
        int fd = ::open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Used where O_TMPFILE is not supported. mkstemp writes the real name into `pattern`,
            // and unlinking it at once leaves the file reachable only by its descriptor.
            std::string pattern = base + "arkusz.XXXXXX";
            fd = ::mkstemp(pattern.data());
            if (fd < 0) return nullptr;
            ::unlink(pattern.c_str());
        }
        return std::unique_ptr<TFile>(new TFile(fd));
    }
    ~TFile() { ::close(fd_); }

    // Returns the offset the bytes will have in the file, counting those still buffered: with 1000
    // bytes written and 24 waiting it is 1024. Bytes are never moved later, so callers can keep
    // the offset.
    std::int64_t Append(std::string_view bytes) {
        const std::int64_t at = size_ + static_cast<std::int64_t>(buffer_.size());
        buffer_.append(bytes);
        if (buffer_.size() >= 4 * kPiece) Flush();
        return at;
    }

    void Read(std::int64_t at, void* into, std::size_t n) {
        // The bytes wanted may still be in the buffer, so it is written out first.
        Flush();
        char* p = static_cast<char*>(into);
        while (n > 0) {
            const ssize_t r = ::pread(fd_, p, n, at);
            if (r < 0 && errno == EINTR) continue;
            // pread may give fewer bytes than asked, hence the loop. A result of 0 means the file
            // ends too early and is reported as an I/O error.
            if (r <= 0) FileFailed(r < 0 ? errno : EIO);
            p += r;
            at += r;
            n -= static_cast<std::size_t>(r);
        }
    }

private:
    explicit TFile(int fd) : fd_(fd) {}

    void Flush() {
        const char* p = buffer_.data();
        std::size_t n = buffer_.size();
        while (n > 0) {
            // Writes at `size_`, which moves on with each partial write, so the next round
            // continues where the last one stopped.
            const ssize_t w = ::pwrite(fd_, p, n, size_);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) FileFailed(w < 0 ? errno : ENOSPC);
            p += w;
            n -= static_cast<std::size_t>(w);
            size_ += w;
        }
        buffer_.clear();
    }

    int fd_;
    std::int64_t size_ = 0;
    std::string buffer_;
};

// With a window of at least 2, SpillOldest leaves at least one row in memory.
TSheetRows::TSheetRows(std::size_t window) : window_(std::max<std::size_t>(window, 2)), cache_(kCache) {
    holder_ = doc_.append_child("rows");
}

// Defined here because destroying `file_` needs the complete TFile, which the header only
// declares.
TSheetRows::~TSheetRows() = default;

// Gives the row in memory, creating it or reading it back from the file. The reference holds until
// a later call moves that row out.
TSheetRows::TRow& TSheetRows::RowAt(int row) {
    if (auto it = rows_.find(row); it != rows_.end()) return it->second;
    // Room is made before the row comes in, so the row asked for is never the one moved out.
    if (rows_.size() >= window_) SpillOldest();
    auto it = rows_.try_emplace(row).first;
    TRow& r = it->second;
    // The new node goes before the next higher row, so the nodes under `holder_` keep the order of
    // the map.
    auto next = std::next(it);
    r.node = next == rows_.end() ? holder_.append_child("row") : holder_.insert_child_before("row", next->second.node);
    r.node.append_attribute("r") = row;
    if (static_cast<std::size_t>(row) < places_.size() && places_[static_cast<std::size_t>(row)].offset >= 0)
        Reload(row, r);
    return r;
}

// A row moved to the file comes back: its cells, in their order, and its numbers.
void TSheetRows::Reload(int row, TRow& into) {
    TPlace& place = places_[static_cast<std::size_t>(row)];
    std::string text(place.textSize, '\0');
    file_->Read(place.offset, text.data(), text.size());
    // Must come before `place` is cleared below, since SpilledNumbers finds the bytes through the
    // same entry.
    into.numbers = SpilledNumbers(row);
    pugi::xml_document parsed;
    if (!parsed.load_buffer(text.data(), text.size(), kParse, pugi::encoding_utf8))
        throw Exception("Błąd odczytu pliku tymczasowego arkusza"_cp);
    // The empty node RowAt just made marks the position: the parsed row is copied in after it,
    // then the marker is removed.
    const pugi::xml_node empty = into.node;
    into.node = holder_.insert_copy_after(parsed.document_element(), empty);
    holder_.remove_child(empty);
    // The handles must point at the copies under `holder_`, because `parsed` goes away at the end
    // of this method.
    for (pugi::xml_node c = into.node.child("c"); c; c = c.next_sibling("c"))
        into.cells[ColumnOfRef(c.attribute("r").value())] = c;
    // From here the row counts as being in memory only; otherwise RowsSize would add it twice.
    place = TPlace{};
    --spilled_;
    // Forgets cached numbers, which would be stale once the row is changed and spilled again. Row
    // 0 never matches a lookup. If the slot held another row, that one is just read again.
    cache_[static_cast<std::size_t>(row) % kCache].row = 0;
}

// The oldest half of the window goes to the file; without a file every row stays.
void TSheetRows::SpillOldest() { Spill(window_ / 2); }

void TSheetRows::SpillAll() {
    if (!rows_.empty()) Spill(0);
}

// The oldest rows go to the file until `keep` are left.
void TSheetRows::Spill(std::size_t keep) {
    if (!file_) {
        file_ = TFile::Open();
        if (!file_) {
            // A window this large is never filled, so RowAt stops trying to spill.
            window_ = static_cast<std::size_t>(-1) / 2;
            return;
        }
    }
    std::string record;
    while (rows_.size() > keep) {
        // The oldest row is the one with the lowest number, not the one written longest ago.
        auto it = rows_.begin();
        const auto row = static_cast<std::size_t>(it->first);
        record = PrintRow(it->second);
        const auto textSize = static_cast<std::uint32_t>(record.size());
        // Each number follows the text as a raw 4-byte column and 8-byte value, without padding.
        // SpilledNumbers relies on this layout.
        for (const auto& [col, value] : it->second.numbers) {
            const std::int32_t c = col;
            record.append(reinterpret_cast<const char*>(&c), sizeof c);
            record.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        // Growing at least twofold keeps repeated resizing cheap. The table can thus be longer
        // than the last row; unused entries keep offset -1.
        if (places_.size() <= row) places_.resize(std::max(row + 1, places_.size() * 2));
        places_[row] = TPlace{file_->Append(record), textSize, static_cast<std::uint32_t>(it->second.numbers.size())};
        ++spilled_;
        // The node is removed before the map entry that holds its handle. Cell handles given out
        // for this row are invalid afterwards.
        holder_.remove_child(it->second.node);
        rows_.erase(it);
    }
}

std::string TSheetRows::PrintRow(const TRow& row) const {
    std::string out;
    TAppendWriter w(out);
    // Same indent, depth and encoding as in NextRows, so a row's text is identical whether it
    // comes from memory or from the file.
    row.node.print(w, "  ", pugi::format_indent, pugi::encoding_utf8, 2);
    return out;
}

std::vector<std::pair<int, double>> TSheetRows::SpilledNumbers(int row) {
    const TPlace& place = places_[static_cast<std::size_t>(row)];
    std::vector<std::pair<int, double>> out;
    if (place.numbers == 0) return out;
    std::string bytes(place.numbers * (sizeof(std::int32_t) + sizeof(double)), '\0');
    file_->Read(place.offset + place.textSize, bytes.data(), bytes.size());
    out.reserve(place.numbers);
    for (std::size_t i = 0; i < bytes.size(); i += sizeof(std::int32_t) + sizeof(double)) {
        std::int32_t c;
        double v;
        // Copied bytewise because records of 12 bytes leave the doubles unaligned.
        std::memcpy(&c, bytes.data() + i, sizeof c);
        std::memcpy(&v, bytes.data() + i + sizeof c, sizeof v);
        out.emplace_back(c, v);
    }
    return out;
}

// Fill the returned node before touching another row: Cell, SetNumber and EraseNumber may all
// spill this row and invalidate the handle.
pugi::xml_node TSheetRows::Cell(int row, int col) {
    TRow& r = RowAt(row);
    auto [cit, added] = r.cells.try_emplace(col);
    if (added) {
        // Cells must stand in column order within a row, so a new one goes before its next
        // neighbour on the right.
        auto next = std::next(cit);
        cit->second = next == r.cells.end() ? r.node.append_child("c") : r.node.insert_child_before("c", next->second);
        cit->second.append_attribute("r") = (ColumnLetters(col) + std::to_string(row)).c_str();
    } else {
        while (pugi::xml_node child = cit->second.first_child()) cit->second.remove_child(child);
    }
    return cit->second;
}

// Keeps the row's numbers sorted by column with one entry per column. They are stored beside the
// XML and do not appear in the printed text.
void TSheetRows::SetNumber(int row, int col, double value) {
    auto& numbers = RowAt(row).numbers;
    auto it = std::lower_bound(numbers.begin(), numbers.end(), std::pair{col, 0.0},
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    if (it != numbers.end() && it->first == col) it->second = value;
    else numbers.insert(it, {col, value});
}

void TSheetRows::EraseNumber(int row, int col) {
    auto& numbers = RowAt(row).numbers;
    std::erase_if(numbers, [col](const auto& n) { return n.first == col; });
}

// Reads a spilled row's numbers without bringing the row back. They stay in slot row % 256, so
// repeated reads of one row touch the file once; rows 44 and 300 share a slot and displace each
// other.
double TSheetRows::Number(int row, int col) {
    const std::vector<std::pair<int, double>>* numbers = nullptr;
    if (auto it = rows_.find(row); it != rows_.end()) {
        numbers = &it->second.numbers;
    } else if (row > 0 && static_cast<std::size_t>(row) < places_.size() &&
               places_[static_cast<std::size_t>(row)].offset >= 0) {
        TCached& c = cache_[static_cast<std::size_t>(row) % kCache];
        if (c.row != row) {
            c.numbers = SpilledNumbers(row);
            c.row = row;
        }
        numbers = &c.numbers;
    }
    if (!numbers) return 0;
    for (const auto& [c, v] : *numbers)
        if (c == col) return v;
    return 0;
}

void TSheetRows::AddMerge(const std::string& ref) {
    // The element lives in the document only long enough to be printed; what is kept is its text.
    pugi::xml_node m = holder_.append_child("mergeCell");
    m.append_attribute("ref") = ref.c_str();
    TAppendWriter w(mergeText_);
    m.print(w, "  ", pugi::format_indent, pugi::encoding_utf8, 2);
    holder_.remove_child(m);
    ++merges_;
    if (mergeText_.size() >= kPiece) {
        // Without a file the text simply goes on growing in memory.
        if (!file_) file_ = TFile::Open();
        if (file_) {
            mergePieces_.emplace_back(file_->Append(mergeText_), static_cast<std::uint32_t>(mergeText_.size()));
            mergeText_.clear();
        }
    }
}

bool TSheetRows::NextRows(int& row, std::string& out) {
    // `places_` may reach past the last real row. Such numbers add no text, so a call can return
    // true with nothing appended; only false means the end.
    const int last = std::max(rows_.empty() ? 0 : rows_.rbegin()->first, static_cast<int>(places_.size()) - 1);
    if (row > last) return false;
    const std::size_t until = out.size() + kPiece;
    TAppendWriter w(out);
    auto mem = rows_.lower_bound(row);
    // The limit is checked between rows, so a piece can exceed it by part of one row.
    for (; row <= last && out.size() < until; ++row) {
        if (mem != rows_.end() && mem->first == row) {
            mem->second.node.print(w, "  ", pugi::format_indent, pugi::encoding_utf8, 2);
            ++mem;
        } else if (static_cast<std::size_t>(row) < places_.size() &&
                   places_[static_cast<std::size_t>(row)].offset >= 0) {
            const TPlace& p = places_[static_cast<std::size_t>(row)];
            const std::size_t at = out.size();
            out.resize(at + p.textSize);
            file_->Read(p.offset, out.data() + at, p.textSize);
        }
    }
    return true;
}

bool TSheetRows::NextMerges(std::size_t& piece, std::string& out) {
    if (piece < mergePieces_.size()) {
        const auto [at, size] = mergePieces_[piece++];
        const std::size_t from = out.size();
        out.resize(from + size);
        file_->Read(at, out.data() + from, size);
        return true;
    }
    if (piece == mergePieces_.size() && !mergeText_.empty()) {
        // Moving one past the file pieces marks the remaining text as given. With two pieces,
        // calls start at 0, 1 and 2, and the next one, at 3, returns false.
        ++piece;
        out += mergeText_;
        return true;
    }
    return false;
}

// Rows in memory are printed just to be measured. A row is either in memory or has an offset, so
// none is counted twice.
std::uint64_t TSheetRows::RowsSize() {
    std::uint64_t n = 0;
    for (const auto& [row, r] : rows_) n += PrintRow(r).size();
    for (const TPlace& p : places_)
        if (p.offset >= 0) n += p.textSize;
    return n;
}

std::uint64_t TSheetRows::MergesSize() const {
    std::uint64_t n = mergeText_.size();
    for (const auto& piece : mergePieces_) n += piece.second;
    return n;
}

}  // namespace lurax
