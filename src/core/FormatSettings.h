// The program's fixed number and date formats. They are set once and never follow the
// system locale: decimal comma, a blank between thousands, dates "dd-mm-yyyy".
// Any thread may read them.
#pragma once

namespace lurax {

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = ' ';
    char DateSeparator = '-';
    const char* ShortDateFormat = "dd-mm-yyyy";
    const char* DateTimeFormat = "dd-mm-yyyy hh:mm:ss";
};

inline constexpr TFormatSettings FormatSettings{};

}  // namespace lurax
