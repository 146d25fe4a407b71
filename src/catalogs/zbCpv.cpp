// CPV codes: a prefix key search.
#include "catalogs/zbCpv.h"

namespace lurax {

TZbCpv::TZbCpv(int pageSize) : TZbior(pageSize) {
    UstawSciezke("LUR\\CPV");
    DodajPoleInt("POZ", 6);
    DodajPoleStr("KOD", 10);
    DodajPoleStr("NAZ", 150);
    // Keys compare as prefixes as long as the searched value.
    UstawKlucz("XKOD", "KOD", true);
}

bool TZbCpv::ZnajdzKod(const std::string& code) {
    const std::string prefix = code.substr(0, 8);
    FindKey({prefix});
    return Active() && !IsEmpty() && PoleStr(2).substr(0, 8) == prefix;
}

}  // namespace lurax
