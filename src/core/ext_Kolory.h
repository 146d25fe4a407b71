// Colour and style helpers without a window system. Colours are the program's TColor
// values (0x00BBGGRR). Any thread may call these.
#pragma once

#include <cstdint>

namespace lurax {

// Brightens (percent > 0, toward white) or darkens (percent <= 0, toward black) each of
// red, green and blue; the fourth byte is dropped.
std::int32_t AdjustColor(std::int32_t color, int percent);
// The low three bits of a style byte.
inline std::uint8_t StyleBits(std::uint8_t flags) { return flags & 7; }

}  // namespace lurax
