/*
 * Puts a yes/no question through a supplied function, and answers false without asking when the
 * state forbids it or no function is there.
 */
#include "estimate/KosztWlasne.h"

#include "core/Exceptions.h"

namespace lurax {

std::uint8_t TKosztWlasne::StanPytania = 0;

bool TKosztWlasne::Zapytaj(const std::function<bool()>& pokaz) {
    if (StanPytania == kNigdy || !pokaz) return false;
    try {
        return pokaz();
    } catch (const EAbort&) {
        return false;
    }
}

std::function<bool(TSrCena&, TKosztDM*)>& TKosztWlasne::Okno() {
    // Created on the first call, so a window can be installed even during static initialisation.
    static std::function<bool(TSrCena&, TKosztDM*)> f;
    return f;
}

bool TKosztWlasne::Zapytaj(TSrCena& wariant, TKosztDM* dm) {
    if (!Okno()) return Zapytaj(std::function<bool()>());
    return Zapytaj([&] { return Okno()(wariant, dm); });
}

}  // namespace lurax
