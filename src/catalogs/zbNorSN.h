// Own names of the elements of composite norms (KNR\NORSN).
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNormaS.h"

namespace lurax {

class TZbNorSN : public TZbNormS {
public:
    explicit TZbNorSN(int pageSize = 50);
};

}  // namespace lurax
