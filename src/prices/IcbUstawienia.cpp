/*
 * Reads and writes the search settings through the installed callbacks, with reading and writing
 * each falling back on its own to a static copy.
 */
#include "prices/IcbUstawienia.h"

namespace lurax {

namespace {

TUstawieniaIcb& WlasneIcb() {
    static TUstawieniaIcb u;
    return u;
}

}  // namespace

TUslugiIcb& UslugiIcb() {
    static TUslugiIcb u;
    return u;
}

TUstawieniaIcb CzytajUstawieniaIcb() {
    if (auto& f = UslugiIcb().Czytaj) return f();
    return WlasneIcb();
}

void ZapiszUstawieniaIcb(const TUstawieniaIcb& u) {
    if (auto& f = UslugiIcb().Zapisz) f(u);
    else WlasneIcb() = u;
}

}  // namespace lurax
