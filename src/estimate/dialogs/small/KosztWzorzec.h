// The review of groups copied in from template estimates: which full symbols repeat, the
// width of the symbol column, deleting one group and removing the extra level that copying
// several templates made. Plain C++, no widgets. Main (GUI) thread only.
#pragma once

#include <vector>

namespace lurax {

class TWermat2;
class TGrupa;

// For each group of the list in order: whether another group has the same full symbol.
std::vector<bool> PowtorzoneSymbole(const TWermat2& k);

// The symbol column: 21 pixels per nesting level of the deepest group, plus 31.
int SzerokoscSymboli(const TWermat2& k);

// Deletes the group with its descendants; raises "To jest już ostatnia grupa !" when that
// would leave the estimate without groups.
void UsunGrupeWzorca(TWermat2& k, TGrupa& grupa);

// Every top-level group goes (from the last), its subgroups moving up a level; one change
// bracket, closed on every path.
void UsunPodzialKosztorysow(TWermat2& k);

// Whether any group is still below another.
bool SaPodgrupy(const TWermat2& k);

}  // namespace lurax
