// Long names of the levels of the norm catalogues (KNR\NAZWY).
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNorm.h"

namespace lurax {

class TZbNazwy : public TZbNorm {
public:
    explicit TZbNazwy(int pageSize = 50);

protected:
    std::string NazwaKlasy() const override { return "TZbNazwy"; }
};

}  // namespace lurax
