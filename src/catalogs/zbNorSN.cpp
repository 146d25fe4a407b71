/*
 * Sets up the table of element names under the composite element key.
 */
#include "catalogs/zbNorSN.h"

namespace lurax {

TZbNorSN::TZbNorSN(int pageSize) : TZbNormS(pageSize) {
    UstawSciezke("KNR\\NORSN");
    DodajPoleStr("NAZWA", 59);
    UstawKlucz("XNORS", "SYMBOL,LP1,LP2,LP3");
}

}  // namespace lurax
