// Fuzzes the .xls formula encoder: any text, any capacity. It may refuse the text with its
// error, but never writes past the capacity (the guard bytes behind it stay) nor crashes.
#include "exchange/xls/EncodeFormula.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int capacity = data[0] * 8 + 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    lurax::TEncodeFormula encoder;
    encoder.ArgSeparator = ';';
    int externs = 0;
    encoder.OnExternFunction = [&](std::string_view) { return externs++; };
    encoder.OnSheetName = [](std::string_view name) { return name == "Arkusz" ? 0 : -1; };
    encoder.OnDefinedName = [](std::string_view) { return -1; };
    std::vector<std::uint8_t> buffer(static_cast<size_t>(capacity) + 16, 0xA5);
    try {
        const int n = encoder.Encode(text, buffer.data(), capacity);
        if (n < 0 || n > capacity) std::abort();
    } catch (const lurax::EFormulaError&) {}
    for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i)
        if (buffer[i] != 0xA5) std::abort();
    return 0;
}
