// Numbers, amounts and dates as text in the program's fixed formats (decimal comma, a blank
// between thousands, dates "dd-mm-yyyy"), amounts in Polish words, Polish plural forms, and
// the day-count dates (days since 1899-12-30, the fraction being the time of day).
// Any thread may call these routines: they keep no state.
#pragma once

#include "core/Types.h"

#include <string>
#include <string_view>

namespace lurax {

// ---- Numbers. The value is first taken to 18 significant digits, then that decimal text
// is rounded half away from zero at the wanted decimals (so 0.125 gives "0,13" and
// 1.005L gives "1,01"). Decimals are clamped to 0..18. A result that rounds to zero carries
// no minus; infinities and NaN give "INF", "-INF" and "NAN".
std::string FixStr(int decimals, Extended x);  // no thousands separator
std::string FixStr0(Extended x);
std::string FixStr1(Extended x);
std::string FixStr2(Extended x);
std::string FixStr3(Extended x);
std::string FixStr4(Extended x);
std::string FixStr5(Extended x);

std::string NumStr(int decimals, Extended x);  // with a blank between thousands
std::string NumStr0(Extended x);
std::string NumStr2(Extended x);
std::string NumStr3(Extended x);

// `FixStr2` with decimals; without them `FixStr0` followed by ",- ".
std::string KwotaStr(bool zGroszami, Extended x);

// Removes trailing "0" after the decimal comma, and the comma when nothing follows it;
// a text without a comma is returned unchanged.
std::string ObetnijZera(std::string_view text);

// The amount in Polish words followed by the grosze, "jeden tysiąc dwieście 50/100".
// Raises EConvertError when the whole part exceeds 2147483647 (or x is not finite).
std::string KwotaSlownie(Extended x);

// The Polish form of a word for a count: form1 for 1 (and 101, 201 ...), form2 for 2-4,
// 22-24 ..., form5 otherwise.
std::string Odmiana(long long n, std::string_view form1, std::string_view form2, std::string_view form5);
void Odmiana(long long n, std::string_view form1, std::string_view form2, std::string_view form5, std::string& result);

// ---- Durations. "05s", "01m 05s", "1g 02m 05s".
std::string CzasTrwaniaStr(long long seconds);

// ---- Dates. Years 1 to 9999. A negative day count is a day before 1899-12-30 whose
// fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00).
// Invalid parts raise EConvertError.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
bool IsLeapYear(int year);
TDateTime Now();  // local time, to the millisecond

std::string DataStr(TDateTime date);      // "dd-mm-yyyy"
std::string DateTimeStr(TDateTime date);  // "dd-mm-yyyy hh:mm:ss"

}  // namespace lurax
