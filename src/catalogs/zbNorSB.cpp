/*
 * Sets up the excavation table with a type and six numeric fields, under the composite element
 * key.
 */
#include "catalogs/zbNorSB.h"

namespace lurax {

TZbNorSB::TZbNorSB(int pageSize) : TZbNormS(pageSize) {
    UstawSciezke("KNR\\NORSB");
    DodajPoleStr("TYP", 6);
    for (const char* name : {"D", "H", "S", "M", "PO", "OB"}) DodajPoleFloat(name, 4, 2);
    UstawKlucz("XNORS", "SYMBOL,LP1,LP2,LP3");
}

}  // namespace lurax
