// The limits of an estimate's structures, each stated once and used by every side that
// meets it: the container's writer and reader, the editing paths and the loading of
// composites from the catalogues. Whatever an edit lets a user make, the program's own
// reader takes back; an edit that would pass a limit is refused at once, with words.
// Any thread (plain constants and checks over one estimate's items).
#pragma once

#include "core/Exceptions.h"

#include <cstdint>
#include <string>

namespace lurax {

class TPozycja;

// An edit or a load refused because it would pass a limit: a plain message, nothing changed
// by the refused step.
LURAX_EXCEPTION(EWermatLimit, ESafeException);

// How deep sub-items lie: an item of a group is at level 0, its sub-items at level 1, theirs
// at 2. Composite norms nest a few levels; the reader has always taken this many, so every
// estimate stored until now is still read.
inline constexpr int kMaxPoziomPodpozycji = 17;

// The largest estimate a packed estimate file (.luz) may unpack to: far above the largest
// estimate the store takes, so every stored estimate can be packed and read back.
inline constexpr std::int64_t kMaxRozmiarKosztorysu = 512ll << 20;

// The level of an item (0 for an item of a group).
int PoziomPozycji(const TPozycja& p);
// How many levels of sub-items lie beneath the item (0: none).
int GlebokoscPodpozycji(const TPozycja& p);
// Raises EWermatLimit when a sub-item would lie at `poziom`.
void SprawdzPoziomPodpozycji(int poziom);
// The refusal's text.
std::string TekstLimituPodpozycji();

}  // namespace lurax
