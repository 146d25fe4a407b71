// The overhead sets of the groups and their items, read group by group from the container's
// blocks: on the calling thread, or for a large estimate split by groups over the kept threads.
#pragma once

namespace lurax {

class TGrupa;
class TPozycje;
class TStream;
class TWermat2;

// Set n (and m, when not negative) of each item of the list, read in turn (as they are: the
// reader overwrites them whole).
void CzytajNarzutyPozycji(const TPozycje& pozycje, TStream& stream, int n, int m = -1);

// The group's set n (and m, when not negative), then the same sets of each of its items.
void CzytajNarzutyGrupy(TGrupa& grupa, TStream& stream, int n, int m = -1);

// CzytajNarzutyGrupy for every group of the estimate in turn, split by groups over the kept
// threads, each part from its own view of the bytes. False, with nothing read and the stream
// where it stood, when it does not split (few items, the threads taken, groups already linked
// to their parents, the bytes not in memory or too few for every set): the caller then reads
// them on its own thread, which meets a shortage where one thread does and says so.
bool WczytajNarzutyWCzesciach(TWermat2& kosztorys, TStream& stream, int n, int m = -1);

}  // namespace lurax
