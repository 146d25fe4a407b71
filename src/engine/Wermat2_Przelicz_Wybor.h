// Look-ups that a calculation keeps from run to run so that a run after one item changed
// costs that item, not every resource and group of the estimate: which price variants are
// the investor's materials, and whether some top group carries a lump sum of its own. Each
// estimate keeps its own (two estimates open at once never take each other's), found again
// when anything it follows may have changed: the structure and order counters of the
// model, and the notices below.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <vector>

namespace lurax {

class TSrCena;
class TWermat2;

class TWyboryRachunku {
public:
    // A variant's purchase-cost mode or investor's flag, or a resource's kind, changed.
    void ZmianaCen() { ++fZmianyCen; }
    // A group's own lump sum of indirect costs or of profit changed.
    void ZmianaKwot() { ++fZmianyKwot; }

    // The investor's materials (LiczMatInw): the variants summed in the order of a walk over
    // all resources and their lists.
    Extended SumaMatInw(const TWermat2& k);
    // Whether some top group has its own (or its subgroups') lump sum: [0] indirect costs,
    // [1] profit.
    void KwotyWGrupach(TWermat2& k, bool kwoty[2]);

    // How many times each look-up was worked out afresh (for tests).
    std::uint64_t WyboryCen() const { return fWyboryCen; }
    std::uint64_t WyboryKwot() const { return fWyboryKwot; }

    // What a kept look-up was worked out from: the counters that move when the resources,
    // groups or their order change. Counters only grow, so equal marks mean nothing changed
    // in between.
    struct TZnak {
        std::uint64_t Struktura = 0, Kolejnosc = 0, Zmiany = 0, Podgrupy = 0;
        bool T = false;
        bool operator==(const TZnak&) const = default;
    };

private:
    std::uint64_t fZmianyCen = 0, fZmianyKwot = 0;
    std::uint64_t fWyboryCen = 0, fWyboryKwot = 0;
    bool fCenyWazne = false;
    TZnak fZnakCen;
    std::vector<const TSrCena*> fCeny;
    bool fKwotyWazne = false;
    TZnak fZnakKwot;
    bool fKwoty[2] = {false, false};
};

}  // namespace lurax
