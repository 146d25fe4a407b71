/*
 * Turns a stored estimate into the text cells of a list row. A stream over the parts at hand feeds
 * the engine's header reader, whose results are copied into cells, with day counts split into date
 * and time texts. A read that meets a hole ends short and records its place through a reference
 * shared with the caller, so the cells count as final only when that place is still -1. Nothing is
 * kept between calls.
 */
#include "StoreOpis.h"

#include "core/Classes.h"
#include "engine/Wermat2.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lurax::service {
namespace {

// A read-only stream over the parts of a value read so far (no copy); a read that reaches a
// place no part holds ends short there and notes the place.
class TPartsStream : public TStream {
public:
    TPartsStream(const TValueParts& value, std::int64_t& missing) : value_(value), missing_(missing) {}
    int64_t Read(void* buffer, int64_t count) override {
        int64_t done = 0;
        while (done < count && position_ < Size()) {
            const auto place = static_cast<std::size_t>(position_);
            // upper_bound finds the first part starting after the place, so the one before it is
            // the only candidate. With parts of 100 bytes at 0 and 50 bytes at 500, place 520 is
            // byte 20 of the second, while place 200 lies past the end of the first and is noted
            // as missing.
            auto part = value_.parts.upper_bound(place);
            if (part == value_.parts.begin() || place >= std::prev(part)->first + std::prev(part)->second.size()) {
                // Only the first hole is kept, as the engine may go on reading after a short read.
                if (missing_ < 0) missing_ = position_;
                break;
            }
            --part;
            const std::size_t from = place - part->first;
            // Copies up to the end of this part; the loop then goes on in the next one if it
            // adjoins.
            const auto n = std::min<std::size_t>(static_cast<std::size_t>(count - done), part->second.size() - from);
            std::memcpy(static_cast<char*>(buffer) + done, part->second.data() + from, n);
            done += static_cast<int64_t>(n);
            position_ += static_cast<int64_t>(n);
        }
        return done;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
        // A seek before the start stops at 0. One past the end is allowed: the next read gives 0
        // bytes and notes no hole.
        position_ = std::max<int64_t>(0, base + offset);
        return position_;
    }
    int64_t Size() override { return static_cast<int64_t>(value_.size); }

private:
    const TValueParts& value_;
    std::int64_t& missing_;
    int64_t position_ = 0;
};

void PutStamp(std::vector<std::string>& cells, int cell, double days) {
    DataICzas(days, cells[static_cast<std::size_t>(cell)], cells[static_cast<std::size_t>(cell) + 1]);
}

// The engine's own header reader: the head record, the title and settings blocks and the
// history head; groups, items and resources are never parsed.
void ReadHead(TStream& stream, std::vector<std::string>& cells) {
    TWermat2 estimate;
    estimate.WczytajNaglowekKosztorysu(stream);
    const TNazwyKoszt& title = estimate.Nazwy();
    cells[7] = title.PodzialBudObRR() ? "1" : "0";
    // Fields 1 to 15 land in cells 8 to 22.
    for (int i = 1; i <= 15; ++i) cells[static_cast<std::size_t>(i) + 7] = title.getPole(i);
    PutStamp(cells, 23, estimate.HistZmian().getDataUtworzenia());
    PutStamp(cells, 25, estimate.HistZmian().getDataZmiany());
    cells[29] = std::to_string(estimate.IloscPozycjiNaglowek);
}

}  // namespace

bool DataICzas(double days, std::string& date, std::string& time) {
    date.clear();
    time.clear();
    // Dates of the calendar the program uses (years 1 to 9999).
    if (!std::isfinite(days) || days < -693593.0 || days >= 2958466.0) return false;
    // Floor, not truncation, keeps the fraction positive before day 0: -0.25 is day -1 at 18:00.
    double whole = std::floor(days);
    int minutes = static_cast<int>(std::lround((days - whole) * 1440.0));
    // Rounding can reach a full day: a fraction of 0.9999 gives 1440 minutes, which becomes 00:00
    // of the next day instead of 24:00.
    if (minutes >= 1440) {
        minutes -= 1440;
        whole += 1;
    }
    // Civil date from the day number (days since 1970-01-01), Howard Hinnant's algorithm.
    long long z = static_cast<long long>(whole) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", year, month, day);
    date = text;
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    time = text;
    return true;
}

namespace {

std::vector<std::string> CellsOf(TStream& stream) {
    std::vector<std::string> cells(kListCells);
    try {
        ReadHead(stream, cells);
    } catch (const std::exception&) {
        // Clears cells filled before the failure, so that no half-read row is shown. A hole may
        // also end here, so `missing` must be looked at before -1 is taken for a damaged estimate.
        cells.assign(kListCells, std::string());
        cells[7] = "0";
        cells[29] = "-1";
    }
    return cells;
}

}  // namespace

std::vector<std::string> OpisKosztorysu(std::string_view bytes) {
    TValueParts whole;
    whole.size = bytes.size();
    // One part covers the whole value, so no read can meet a hole and `missing` can be dropped.
    whole.parts.emplace(0, bytes);
    std::int64_t missing = -1;
    return OpisKosztorysu(whole, missing);
}

std::vector<std::string> OpisKosztorysu(const TValueParts& value, std::int64_t& missing) {
    // Must be reset before reading: the stream notes a place only while this is negative, so an
    // old value would hide the new hole.
    missing = -1;
    TPartsStream stream(value, missing);
    return CellsOf(stream);
}

}  // namespace lurax::service
