/*
 * Counts nesting up through parents and down through sub-items; the check only compares a level
 * the caller has already worked out.
 */
#include "engine/WermatLimity.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Pozycja.h"

#include <algorithm>

namespace lurax {

int PoziomPozycji(const TPozycja& p) {
    int n = 0;
    for (const TPozycja* w = p.Nadrzedna(); w; w = w->Nadrzedna()) ++n;
    return n;
}

int GlebokoscPodpozycji(const TPozycja& p) {
    const TPozycje& pod = p.PozycjeScal();
    int wynik = 0;
    // The deepest branch wins: a sub-item holding one childless sub-item gives 1 + (1 + 0) = 2.
    for (int i = 1; i <= pod.GetCount(); ++i) wynik = std::max(wynik, 1 + GlebokoscPodpozycji(*pod.GetItem(i)));
    return wynik;
}

std::string TekstLimituPodpozycji() {
    return "Przekroczono dopuszczalny poziom podpozycji.\rPodpozycje mogą być zagnieżdżone najwyżej "_cp +
           std::to_string(kMaxPoziomPodpozycji) + " poziomów w głąb pozycji."_cp;
}

void SprawdzPoziomPodpozycji(int poziom) {
    // The limit itself is allowed: 17 passes, 18 throws.
    if (poziom > kMaxPoziomPodpozycji) throw EWermatLimit(TekstLimituPodpozycji());
}

}  // namespace lurax
