// What a calculation keeps of the groups from run to run, so that a run after one item
// changed costs that item's group and the groups above it, whatever the size of the
// estimate: the groups marked since the last run (every group whose calculated state was
// dropped, and every group with a scaffolding item, whose quantity follows items elsewhere),
// and the sums of the top groups held in a balanced tree of partial sums. A run that
// recalculates everything and a run after a change add up the same tree, so their totals
// agree to the last bit.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <vector>

namespace lurax {

class TGrupa;
class TGrupyRO;
class TWartosciGrupa;
class TWartosciKosztorys;

// What the estimate's totals take from a top group (`TGrupyPrzeliczenia::DodajDo`): the
// ordinary items' breakdown, the labour surcharge, the hours and the works-price total.
struct TSumaGrup {
    Extended Zwykle[7] = {};
    Extended DoplataR[7] = {};
    Extended Godziny = 0;
    Extended CRupr = 0;

    void Wez(const TWartosciGrupa& w);
    void Suma(const TSumaGrup& a, const TSumaGrup& b);
};

class TGrupyPrzeliczenia {
public:
    // The group is to be looked at by the next run: its calculated state was dropped, or it
    // has a scaffolding item.
    void Oznacz(TGrupa& g);
    // A group going away leaves the marks.
    void Odznacz(const TGrupa& g);
    // The marks since the last run, which start afresh.
    std::vector<TGrupa*> Wez();
    // A group with a scaffolding item recalculated in this run (kept for the next).
    void ZRusztowaniem(TGrupa& g) { fRusztowania.push_back(&g); }
    // At the end of a complete run: the groups with scaffolding items are marked for the next.
    void OznaczRusztowania();

    // The tree of the top groups' sums, from each group's current values.
    void Buduj(TGrupyRO& glowne, std::uint64_t pokolenie);
    // Whether the tree was built from this list of top groups (the estimate counts each
    // rebuild of the list).
    bool Aktualne(std::uint64_t pokolenie) const { return fPokolenie == pokolenie && fPokolenie != 0; }
    // The top groups whose values changed; false (nothing done) when one of them is not at
    // the place the tree knows it by.
    bool Popraw(TGrupyRO& glowne, const std::vector<TGrupa*>& zmienione);
    // Adds the sum of all top groups to the estimate's totals.
    void DodajDo(TWartosciKosztorys& w) const;

    // How many marks the last run took (for tests).
    std::size_t OstatnioOznaczonych() const { return fOstatnioOznaczonych; }

private:
    std::vector<TGrupa*> fOznaczone;  // empty places: groups that left since marked
    std::size_t fPustych = 0;
    std::vector<TGrupa*> fRusztowania;
    std::uint64_t fZnak = 1;  // the marks of the current list carry this number
    std::size_t fOstatnioOznaczonych = 0;
    // Node 1 is the root, node i sums nodes 2i and 2i+1, the leaves start at fLiscie.
    std::vector<TSumaGrup> fDrzewo;
    std::size_t fLiscie = 0;
    std::uint64_t fPokolenie = 0;
};

}  // namespace lurax
