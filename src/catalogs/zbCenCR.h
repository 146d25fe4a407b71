// The works price lists on the online service (catalogue folder "CEN", one table per list
// symbol such as "CR241T"): a works price per norm, keyed by the norm symbol's key form.
// "...I" lists carry the price in WARTI, the others in WART. The norm-names data set joins
// them into its price column.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNorm.h"

namespace lurax {

class TZbCenCR : public TZbNorm {
public:
    // SYMBOL and the "XSYMB" index; the table is the list's symbol, set by its user.
    explicit TZbCenCR(int pageSize = 50);

protected:
    std::string NazwaKlasy() const override { return "TZbCenCR"; }
};

// A ministerial list: SYMBOL, WARTI.
class TZbCenCRI : public TZbCenCR {
public:
    explicit TZbCenCRI(int pageSize = 50);
    void DefiniujPola() override;

protected:
    std::string NazwaKlasy() const override { return "TZbCenCRI"; }
};

// A traditional (or composite) list: SYMBOL, WART.
class TZbCenCRT : public TZbCenCR {
public:
    explicit TZbCenCRT(int pageSize = 50);
    void DefiniujPola() override;

protected:
    std::string NazwaKlasy() const override { return "TZbCenCRT"; }
};

}  // namespace lurax
