/*
 * Inspects and prunes the group tree of an estimate, which is held as a flat 1-based list whose
 * entries point to their parents through Nadrzedna(). Some functions only scan that list for
 * repeated symbols, depth or remaining subgroups. The two deleting functions change it, so
 * positions obtained earlier should not be reused after them.
 */
#include "estimate/dialogs/small/KosztWzorzec.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace lurax {

std::vector<bool> PowtorzoneSymbole(const TWermat2& k) {
    const TGrupy& grupy = k.Grupy();
    std::vector<std::string> symbole;
    std::unordered_map<std::string, int> ile;
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        symbole.push_back(grupy.Grupa(i)->getSymbolPelny());
        ++ile[symbole.back()];
    }
    std::vector<bool> wynik;
    wynik.reserve(symbole.size());
    // A second pass is needed because a repeat is known only once all symbols are counted; A, B, A
    // gives true, false, true.
    for (const std::string& s : symbole) wynik.push_back(ile[s] > 1);
    return wynik;
}

int SzerokoscSymboli(const TWermat2& k) {
    int poziom = 0;
    const TGrupy& grupy = k.Grupy();
    for (int i = 1; i <= grupy.GetCount(); ++i) poziom = std::max(poziom, grupy.Grupa(i)->getPoziom());
    // A deepest level of 2 gives 21 * 2 + 31 = 73 pixels.
    return 21 * poziom + 31;
}

namespace {

bool Potomek(const TGrupa* g, const TGrupa& przodek) {
    // The walk starts at the group itself, so a group counts as its own descendant.
    for (; g; g = g->Nadrzedna())
        if (g == &przodek) return true;
    return false;
}

}  // namespace

void UsunGrupeWzorca(TWermat2& k, TGrupa& grupa) {
    TGrupy& grupy = k.Grupy();
    bool zostaje = false;
    // One group outside the doomed subtree is enough. The test comes before Usun, so a refusal
    // leaves the list unchanged.
    for (int i = 1; i <= grupy.GetCount() && !zostaje; ++i) zostaje = !Potomek(grupy.Grupa(i), grupa);
    if (!zostaje) throw Exception("To jest już ostatnia grupa !"_cp);
    grupy.Usun(grupy.IndexOf(&grupa));
}

void UsunPodzialKosztorysow(TWermat2& k) {
    TWermatUpdate zmiana(k);
    TGrupy& grupy = k.Grupy();
    // Going down from the last position keeps the lower ones, still to be visited, from shifting
    // when a group leaves the list.
    for (int i = grupy.GetCount(); i >= 1; --i)
        if (!grupy.Grupa(i)->Nadrzedna()) grupy.UsunZostawPodgrupy(i);
}

bool SaPodgrupy(const TWermat2& k) {
    const TGrupy& grupy = k.Grupy();
    for (int i = 1; i <= grupy.GetCount(); ++i)
        if (grupy.Grupa(i)->Nadrzedna()) return true;
    return false;
}

}  // namespace lurax
