// The excavation dialog's three catalogue sets over an estimate window's data module: the
// excavation norms of the composite-element catalogue (KNR\NORSB), the trench width table
// (KNR\B_SW) and the norm names (KNR\NAZNORM2). Threads: as the data sets, one thread.
#pragma once

#include "estimate/ZadaniaPozycji.h"

#include <memory>

namespace lurax {

class TZbiorySzerokosciWykopu;

class TZbioryWykopu {
public:
    explicit TZbioryWykopu(TKosztDM& dm);
    ~TZbioryWykopu();
    IZbiorNormB& NormyB() { return *normy_; }
    ITabelaBSW& Szerokosci() { return *szerokosci_; }
    IZbiorNorm& Nazwy() { return *nazwy_; }

private:
    std::unique_ptr<IZbiorNormB> normy_;
    std::unique_ptr<ITabelaBSW> szerokosci_;
    std::unique_ptr<IZbiorNorm> nazwy_;
};

}  // namespace lurax
