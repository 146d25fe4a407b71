// The groups of a large estimate read in parts on the kept threads.
#pragma once

namespace lurax {

class TGrupy;
class TStream;
class TWermat2;

// Reads the `n` group records that follow in `stream` (container version `wersja`) in parts on
// the kept threads, while the estimate's uses wait to be linked (TOdroczoneUzycia): each part
// reads its run of records from its own view of the bytes, its groups are added to `grupy` in
// order on the calling thread, and the notices and uses each part kept are told to the
// estimate as one thread reading them all would have told them. False, with the stream where
// it stood and nothing read, when the read does not split (a small estimate, no threads free,
// records not in memory or not to be stepped over) or a part failed: the caller then reads
// them on its own thread, and says what is wrong where anything is. With `od`, the first `od`
// of the `n` are read already (the stream stands at the next one's record).
bool WczytajGrupyWCzesciach(TWermat2& kosztorys, TGrupy& grupy, TStream& stream, int wersja, int n, int od = 0);

}  // namespace lurax
