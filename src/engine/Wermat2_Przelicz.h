// Shared pieces of the estimate calculation: where each stage rounds at the program's
// rounding level, the digit checks of a cost breakdown, and the printout of an estimate's
// totals for maintainers. The calculation itself is in Wermat2_Przelicz_Pozycja.cpp
// (items), Wermat2_Przelicz_Grupa.cpp (groups) and Wermat2_Przelicz.cpp (the estimate);
// a large estimate's is split over threads as the last part of this header says.
//
// Main thread only, like the whole estimate model (the split parts run while the calling
// thread waits for them).
#pragma once

#include "core/ProgramState.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"

#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TPoziomyCen;
class TWermat2;

// The stages of the rounding level (0..5): a stage at or below the level rounds to whole
// units instead of grosze.
inline bool PelneJednostkowe() { return PoziomZaokraglania <= 1; }  // item unit values
inline bool PelneKoncowe() { return PoziomZaokraglania <= 2; }      // item final values
inline bool PelneGrupy() { return PoziomZaokraglania <= 3; }        // group and estimate sums
inline bool PelneKosztorysu() { return PoziomZaokraglania <= 4; }   // net, VAT, gross

// An amount beyond every printout's digits (or not a number at all, after an absurd price
// or quantity) is held at +-10^15: far past every overflow limit, so the flags of every
// sum above it are set, yet finite, so no infinity or NaN is ever stored.
constexpr Extended kGranicaKwot = 1e15L;
inline Extended Ograniczona(Extended x) {
    if (std::isnan(x)) return kGranicaKwot;
    if (x > kGranicaKwot) return kGranicaKwot;
    if (x < -kGranicaKwot) return -kGranicaKwot;
    return x;
}
// The overflow flags of a breakdown at 8 digits (9 for materials and the total), after
// each amount is held within the bound above.
void SprawdzWartosci(TWartosci& w);

// A rate or coefficient kept as a single, widened and put back on its decimal step, so the
// binary error of the single never decides a grosz (0.7 is 0.69999999 as a single).
Extended Stawka(Single s, Extended krok);
// Rate n of the price levels (the labour rate on 0.01, the others on 0.001) and
// coefficient n (on 0.001), each put back on the step its setter rounds to.
Extended StawkaPoziomow(const TPoziomyCen& p, int n);
Extended WspPoziomow(const TPoziomyCen& p, int n);

// The calculated totals of an estimate as lines "name<TAB>value" (cp1250): the estimate's
// components, net, VAT, gross and investor materials, then one line per group with its
// full symbol and its totals. Calculates the estimate first when it is stale.
std::vector<std::string> OpisWartosciKosztorysu(TWermat2& kosztorys);

}  // namespace lurax

namespace lurax {

class TWartosciGrupa;

class TPozSrodki;
class TPozycje;

// Asks for an item's uses (when `same`) and their resources and variants of the side
// (t: offer; when `powiazane`) ahead of a walk over them.
void ZapowiedzSrodki(const TPozSrodki& uzycia, bool t, bool same, bool powiazane);
// The same for the items after item i of a list (1-based), as a pipeline: the next item's
// resources and variants (when `powiazane`), the uses of the one after, the use list of
// the next, and so on; for the items whose unit values are stale, or for all when
// `wszystkie`.
void ZapowiedzKolejne(const TPozycje& pozycje, int i, bool t, bool wszystkie, bool powiazane);

// The all-items record of a group's values: the ordinary items, plus the works-price total
// once (the ordinary total re-summed from the components for the traditional kinds).
void LiczRazem(TWartosciGrupa& w, bool tradycyjny);

// Splits a works-price record's total into its six components by the shares, rounded to
// the step when `zaokraglaj`; the rounding remainder goes to the largest component, so the
// components add up to the total, which stays as it is.
void RozbijKwote(TWartosci& c, const TWartosci& udzialy, bool zaokraglaj, Extended krok);

}  // namespace lurax

namespace lurax {

class TBledy;
class TGrupyRO;

// The whole calculation and the whole check of a large estimate split over the process's kept
// threads (`watki::Rozloz`), with the result of one thread doing all of it: every top group's
// calculation touches only its own subtree, and the check of each group adds its problems to
// a list of its own part, the lists then joined in the groups' order; the resource totals
// are added from the parts' lists in the walk's order. What the groups share is made ready on
// the calling thread first (the subgroup lists, the run's rates and prices, the one-off
// equipment costs), the parts stop with the caller's stop flag, and the changes they count go
// to the estimate once they end.
//
// Each returns false, having done nothing, when the estimate is too small to gain from it,
// when its groups cannot be done apart, or when the threads are busy with another caller's
// work (the main thread's calculation and an undo restore's being prepared): the caller then
// does the work itself, on its own thread. In Wermat2_Przelicz_Czesci.cpp.

// Calculates every top group in `glowne` (TGrupa::Przelicz), as a loop over them in order
// would. Not while any item links scaffolding: its quantity follows the labour hours of
// items in other groups as far as that loop has come.
bool PrzeliczGlowneWCzesciach(TWermat2& kosztorys, TGrupyRO& glowne);

// Adds the problems of every group of the estimate (TGrupa::Sprawdz), in the groups' order.
bool SprawdzGrupyWCzesciach(TWermat2& kosztorys, TBledy& bledy, bool przedmiar);

// How many parts a walk over all the estimate's groups is split into: 0 when the estimate is
// too small to gain from it or no threads are kept.
int CzesciGrup(const TWermat2& kosztorys);

// Runs praca(c, od, do) for each part c of `czesci` (from CzesciGrup) over the consecutive
// range [od, do) of the estimate's groups (0-based places in Grupy()), under the caller's
// stop flag and counting the parts' changes for the estimate; an exception of a part is
// thrown here (the first part's of those that had one) once all have ended. False, having
// run nothing, when the threads are another caller's.
bool RozlozGrupy(TWermat2& kosztorys, int czesci, const std::function<void(int, int, int)>& praca);

// Runs czesc(c) for each part c of `czesci` on the kept threads and the caller, each under the
// caller's stop flag and counting the estimate's changes apart in zmiany[c] (made here;
// `odczyt`: the parts of a read, whose groups join the list after them), an exception of a
// part kept in bledy[c]. The caller tells the estimate the changes (TWermat2::ZmianyCzesci)
// once it knows it keeps what the parts did. False, having run nothing, when the threads are
// another caller's.
bool RozlozZmiany(TWermat2& kosztorys, int czesci, bool odczyt, const std::function<void(int)>& czesc,
                  std::vector<TZmianyCzesci>& zmiany, std::vector<std::exception_ptr>& bledy);

}  // namespace lurax
