// What the estimate lists show of a stored estimate, read from its container head: the
// title texts, the creation and last-change stamps and the item count. Only the head and
// the header blocks are read (the groups and resources are never parsed), so a list of
// many estimates stays cheap. The reader is the engine's header reader.
// Stateless: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::service {

// Cells of a list row (30 cells, cp1250 texts) that come from the estimate itself:
// 7 described flag, 8 plain name, 9 construction, 10 object, 11 kind of works,
// 12-13 location, 14-16 ordering party, 17-19 contractor, 20-22 preparer,
// 23-24 creation date and time, 25-26 last change date and time, 29 item count.
// Cells 0 to 6, 27 and 28 are left empty for the caller. An unreadable estimate gives
// empty texts and the item count -1 (a list must not fail for one damaged entry).
inline constexpr int kListCells = 30;
std::vector<std::string> OpisKosztorysu(std::string_view bytes);

// The same from the parts of a stored value read so far, each at its place in the value: a
// value's header blocks follow its groups, so a large one is read by its head and the part
// the head points to. `missing` is the first place the reader wanted that no part holds
// (-1 when none: the cells are then those of the whole value).
struct TValueParts {
    std::size_t size = 0;                           // of the whole value
    std::map<std::size_t, std::string_view> parts;  // by their places (the caller holds the bytes)
};
std::vector<std::string> OpisKosztorysu(const TValueParts& value, std::int64_t& missing);

// "yyyy-mm-dd" and "hh:nn" of a day count (days since 1899-12-30, time as the fraction);
// empty texts for a value outside the calendar.
bool DataICzas(double days, std::string& date, std::string& time);

}  // namespace lurax::service
