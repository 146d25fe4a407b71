// The per-item blocks of texts (second symbols, technical-conditions numbers, own unit names)
// read for a large estimate split by groups over the kept threads.
#pragma once

#include <functional>
#include <string>

namespace lurax {

class TPozycja;
class TStream;
class TWermat2;

// What an item takes from its entry of a per-item block of texts.
using TTekstPozycji = std::function<void(TPozycja&, std::string&&)>;

// One text per item of the all-items list, in order (the groups' lists one after another),
// each handed to `ustaw` with its item: split by groups over the kept threads, each part from
// its own view of the bytes, the notices its items give counted apart and told to the
// estimate at the join. False, with nothing read and the stream where it stood, when it does
// not split (few items, the threads taken, the list not yet the groups' lists, bytes not in
// memory or too few for every text): the caller then reads them on its own thread, which
// meets a shortage where it always did and says so.
bool WczytajTekstyWCzesciach(TWermat2& kosztorys, TStream& stream, const TTekstPozycji& ustaw);

}  // namespace lurax
