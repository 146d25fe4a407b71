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
// does the work itself, on its own thread.
#pragma once

#include <functional>

namespace lurax {

class TBledy;
class TGrupyRO;
class TWermat2;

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

}  // namespace lurax
