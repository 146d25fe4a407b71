#include "core/ext_Kolory.h"

namespace lurax {

std::int32_t AdjustColor(std::int32_t color, int percent) {
    std::int32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = (color >> shift) & 0xFF;
        // Integer division truncates toward zero, as the formula asks.
        const int v = percent <= 0 ? c + c * percent / 100 : c + (255 - c) * percent / 100;
        out |= (v < 0 ? 0 : v > 255 ? 255 : v) << shift;
    }
    return out;
}

}  // namespace lurax
