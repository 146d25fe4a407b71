// Excavation widths by type letter and pipe diameter (KNR\B_SW), ordered by "A,D" with the
// diameter kept as text ("0.50").
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zb.h"
#include "core/Types.h"

#include <string>

namespace lurax {

class TZbNorBSW : public TZbior {
public:
    explicit TZbNorBSW(int pageSize = 50);

    // Stands on the row of the type with the largest diameter not above the given one;
    // false when the type has none (or the diameter is 0, or the table is empty).
    static bool ZnajdzWierszBSW(TZbior& zbior, const std::string& type, Extended diameter);
};

}  // namespace lurax
