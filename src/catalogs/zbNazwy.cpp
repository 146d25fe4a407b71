/*
 * Binds the long-name data set to its table and memo field.
 */
#include "catalogs/zbNazwy.h"

namespace lurax {

TZbNazwy::TZbNazwy(int pageSize) : TZbNorm(pageSize) {
    UstawSciezke("KNR\\NAZWY");
    DodajPoleMemo("NAZWA");
}

}  // namespace lurax
