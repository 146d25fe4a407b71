// The built-in functions of the BIFF formula format: for every function number 0-360 its
// name and the least and greatest number of arguments. The formula encoder looks names up
// here; numbers without a published name carry their own number as the name.
// Any thread may read the table: it is constant.
#pragma once

#include <cstdint>
#include <string_view>

namespace lurax {

struct TExcelFunction {
    std::uint8_t MinArgs;
    std::uint8_t MaxArgs;
    std::string_view Name;
};

class TExcelFunctions {
public:
    static constexpr int kCount = 361;

    // Entry n (0-360); the caller keeps within the range.
    static const TExcelFunction& Get(int n);
    // The number of the first entry whose name equals the upper-case name, or -1.
    static int Find(std::string_view upperName);
};

}  // namespace lurax
