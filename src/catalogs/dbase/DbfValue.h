// Encoding of field values in the record: numbers as right-aligned ASCII, dates as
// YYYYMMDD, logical values, the binary numbers and timestamps of level 7, and the code page
// translation between the file and the program's cp1250 text.
// Any thread may call these: they keep no state beyond tables built once.
#pragma once

#include "core/Types.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lurax::dbase {

// Dates as the program's day counts (days since 1899-12-30).
TDateTime DateFromYmd(int year, int month, int day);
void YmdFromDate(TDateTime date, int& year, int& month, int& day);

// "YYYYMMDD": empty or blank text, or text that is no valid date, gives nothing.
std::optional<TDateTime> ParseDateText(std::string_view text);
std::string FormatDateText(TDateTime date);

// Right-aligned ASCII numbers. Blank text gives nothing; "*" padding and a decimal comma
// are tolerated on reading.
std::optional<Extended> ParseNumberText(std::string_view text);
// Rounds half away from zero to `decimals` places; nothing when it does not fit `width`.
std::optional<std::string> FormatNumberText(Extended value, int width, int decimals);

// Level 7 binary kinds: 4-byte integers and 8-byte doubles stored big-endian with the sign
// bit flipped (so that bytes sort like values), timestamps as a day number and milliseconds.
std::int32_t DecodeInt32(const char* p);
void EncodeInt32(std::int32_t v, char* p);
double DecodeDouble(const char* p);
void EncodeDouble(double v, char* p);
bool IsZeroBytes(const char* p, std::size_t n);
TDateTime DecodeTimestamp(const char* p);
void EncodeTimestamp(TDateTime t, char* p);

// Byte-to-byte translation between two code pages through a table built once per pair.
std::string Translate(std::string_view text, CodePage from, CodePage to);

}  // namespace lurax::dbase
