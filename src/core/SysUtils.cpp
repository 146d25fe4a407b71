#include "core/SysUtils.h"

#include "core/Exceptions.h"
#include "core/FormatSettings.h"

#include <cerrno>
#include <cmath>
#include <locale.h>
#include <stdlib.h>

namespace lurax {
namespace {

bool JestCyfra(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Quoted(const char* pattern, std::string_view text) {
    std::string message = pattern;
    const auto at = message.find("%s");
    message.replace(at, 2, text);
    return message;
}

// Parses an integer of `bits` bits (32 or 64) as the platform's Val did. The magnitude is
// gathered unsigned; a decimal value is then checked against the signed range, a hexadecimal
// one against the width only (it is a bit pattern).
bool ParseInteger(std::string_view text, int bits, std::int64_t& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return false;

    const std::uint64_t widthMax = bits == 64 ? UINT64_MAX : UINT32_MAX;
    const std::uint64_t limit = hex ? widthMax : (widthMax >> 1) + (negative ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = hex ? HexDigit(text[i]) : (JestCyfra(text[i]) ? text[i] - '0' : -1);
        if (d < 0) return false;
        if (magnitude > (limit - static_cast<unsigned>(d)) / base) return false;
        magnitude = magnitude * base + static_cast<unsigned>(d);
    }
    if (hex && bits == 32) {
        // A 32-bit pattern: "$FFFFFFFF" is -1.
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        value = negative ? -static_cast<std::int64_t>(pattern) : pattern;
        if (value < INT32_MIN || value > INT32_MAX) return false;  // "-$80000000"
        return true;
    }
    // Two's complement negation of the magnitude gives the value for both widths.
    const std::uint64_t bitsValue = negative ? (~magnitude + 1) : magnitude;
    value = static_cast<std::int64_t>(bitsValue);
    return true;
}

// The C locale as an object, so the conversion never depends on the process's locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Checks the syntax and copies the number into `ascii` with "." as the decimal point.
bool NormaliseFloat(std::string_view text, char decimalSeparator, std::string& ascii) {
    size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ') ++i;
    while (end > i && text[end - 1] == ' ') --end;
    if (i < end && (text[i] == '+' || text[i] == '-')) ascii += text[i++];
    size_t digits = 0;
    for (; i < end && JestCyfra(text[i]); ++i, ++digits) ascii += text[i];
    if (i < end && text[i] == decimalSeparator) {
        ascii += '.';
        for (++i; i < end && JestCyfra(text[i]); ++i, ++digits) ascii += text[i];
    }
    if (digits == 0) return false;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) ascii += text[i++];
        size_t expDigits = 0;
        for (; i < end && JestCyfra(text[i]); ++i, ++expDigits) ascii += text[i];
        if (expDigits == 0) return false;
    }
    return i == end;
}

}  // namespace

bool TryStrToInt64(std::string_view text, std::int64_t& value) { return ParseInteger(text, 64, value); }

bool TryStrToInt(std::string_view text, std::int32_t& value) {
    std::int64_t v = 0;
    if (!ParseInteger(text, 32, v)) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t v = 0;
    if (!TryStrToInt(text, v)) throw EConvertError(Quoted(kSInvalidInteger, text));
    return v;
}

std::int64_t StrToInt64(std::string_view text) {
    std::int64_t v = 0;
    if (!TryStrToInt64(text, v)) throw EConvertError(Quoted(kSInvalidInteger, text));
    return v;
}

bool TextToFloat(std::string_view text, Extended& value, char decimalSeparator) {
    std::string ascii;
    if (!NormaliseFloat(text, decimalSeparator, ascii)) return false;
    errno = 0;
    char* stop = nullptr;
    const Extended v = strtold_l(ascii.c_str(), &stop, CLocale());
    if (stop != ascii.c_str() + ascii.size()) return false;
    if (std::isinf(v)) return false;  // beyond the extended range
    value = v;
    return true;
}

bool TryStrToFloat(std::string_view text, Extended& value) {
    return TextToFloat(text, value, FormatSettings.DecimalSeparator);
}

Extended StrToFloat(std::string_view text) {
    Extended v = 0;
    if (!TryStrToFloat(text, v)) throw EConvertError(Quoted(kSInvalidFloat, text));
    return v;
}

}  // namespace lurax
