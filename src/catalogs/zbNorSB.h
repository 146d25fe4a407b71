// Excavation data of the elements of composite norms (KNR\NORSB).
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNormaS.h"

namespace lurax {

class TZbNorSB : public TZbNormS {
public:
    explicit TZbNorSB(int pageSize = 50);
};

}  // namespace lurax
