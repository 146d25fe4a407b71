/*
 * Runs a yes/no question through a callback, treating a switched-off question, an empty callback
 * and EAbort as "no".
 */
#include "estimate/dialogs/small/KosztWlasne.h"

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

}  // namespace lurax
