// The command registry of lurtool. A command file registers itself with a static
//   static lurtool::Registration reg{"name", "usage line", &Run};
// A command gets its arguments (after its name) and returns the exit code. Texts it prints
// are UTF-8: convert cp1250 with lurax::ToUtf8 at the edge.
#pragma once

#include "core/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace lurtool {

using Args = std::vector<std::string>;
using Handler = std::function<int(const Args&)>;

struct Registration {
    Registration(std::string name, std::string usage, Handler handler);
};

// A number given on the command line, with "," or "." as its decimal point; anything else
// raises the conversion error.
lurax::Extended NumberArg(const std::string& text);

}  // namespace lurtool
