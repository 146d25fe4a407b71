// The CPV vocabulary of construction works on the online service (LUR\CPV), searched by
// code prefix.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zb.h"

#include <string>

namespace lurax {

class TZbCpv : public TZbior {
public:
    explicit TZbCpv(int pageSize = 50);
    // Stands on the row of the code's first 8 characters (the check digit after the dash
    // does not count); true when that row's code begins with them.
    bool ZnajdzKod(const std::string& code);
};

}  // namespace lurax
