// Works price lists: the norm-keyed lists behind the price column of the norm names.
#include "catalogs/zbCenCR.h"

namespace lurax {

TZbCenCR::TZbCenCR(int pageSize) : TZbNorm(pageSize) { SetZbiorKatalog("CEN"); }

// The base's SYMBOL comes from its constructor; each list adds only its price field.
TZbCenCRI::TZbCenCRI(int pageSize) : TZbCenCR(pageSize) { TZbCenCRI::DefiniujPola(); }

void TZbCenCRI::DefiniujPola() { DodajPoleFloat("WARTI", 10, 2); }

TZbCenCRT::TZbCenCRT(int pageSize) : TZbCenCR(pageSize) { TZbCenCRT::DefiniujPola(); }

void TZbCenCRT::DefiniujPola() { DodajPoleFloat("WART", 10, 2); }

}  // namespace lurax
