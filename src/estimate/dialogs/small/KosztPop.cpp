/*
 * Formats stored backups as display lines, each paired with its number.
 */
#include "estimate/dialogs/small/KosztPop.h"

#include "core/ext_Liczby.h"
#include "net/net_Store.h"

namespace lurax {

std::string TekstKopii(const TNetLurFileObj& kopia) {
    return std::to_string(kopia.Numer) + ". " + kopia.Data + " (" + std::to_string(kopia.IloscPozycji) + " " +
           Odmiana(kopia.IloscPozycji, "pozycja", "pozycje", "pozycji") + ")";
}

std::vector<TLiniaKopii> LinieKopii(const std::vector<const TNetLurFileObj*>& kopie) {
    std::vector<TLiniaKopii> linie;
    // Null entries, numbers below 1 and negative counts are dropped, so a line's index may differ
    // from its index in the input.
    for (const TNetLurFileObj* k : kopie)
        if (k && k->Numer > 0 && k->IloscPozycji >= 0) linie.push_back({TekstKopii(*k), k->Numer});
    return linie;
}

}  // namespace lurax
