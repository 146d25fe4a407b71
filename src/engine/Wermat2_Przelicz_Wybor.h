// Look-ups that a calculation keeps from run to run so that a run after one item changed
// costs that item, not every resource and group of the estimate: which price variants are
// the investor's materials, and whether some top group carries a lump sum of its own. Each
// is kept for one estimate at a time and found again when anything it follows may have
// changed: the structure and order counters of the model, and the notices below.
//
// Main thread only, like the whole estimate model (the kept look-ups are per thread).
#pragma once

#include "core/Types.h"

namespace lurax {

class TWermat2;

// A variant's purchase-cost mode or investor's flag, or a resource's kind, changed.
void ZmianaWyboruCen();
// A group's own lump sum of indirect costs or of profit changed.
void ZmianaKwotGrup();

// The investor's materials (LiczMatInw): the variants summed in the order of a walk over all
// resources and their lists.
Extended SumaMatInw(const TWermat2& k);
// Whether some top group has its own (or its subgroups') lump sum: [0] indirect costs,
// [1] profit.
void KwotyWGrupach(TWermat2& k, bool kwoty[2]);

}  // namespace lurax
