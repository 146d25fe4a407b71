// What accepting an edited row of the resource prices window does to its price variant,
// without any widget: the texts of the editor's eleven fields go into the name, quantity,
// frozen flag, marker or purchase-cost rate and price of the variant. Main thread only.
#pragma once

#include <array>
#include <string>

namespace lurax {

class TSrCena;
class TWermat2;

// The long dashes of the investor side's rate column: the price includes purchase costs.
extern const std::string kBezStawki;

using TPolaWiersza = std::array<std::string, 11>;

// Applies the fields inside one update bracket of the estimate; returns whether the bracket
// ended with a notification. `cenaPrzedEdycja` is the price text the editor started with.
// A zero quantity cannot be scaled: ESafeException "Nie można odtworzyć wyzerowanego
// nakładu", and the bracket is closed all the same.
bool ZapiszWiersz(TWermat2& kosztorys, TSrCena& cena, bool stronaT, const TPolaWiersza& pola,
                  const std::string& cenaPrzedEdycja);

// The "$" key: the offer side toggles the marker "$" against none, the investor side the
// investor's material flag; inside a bracket, so that the change counts.
bool PrzelaczMatInw(TWermat2& kosztorys, TSrCena& cena, bool stronaT);

}  // namespace lurax

namespace lurax {

// Leaving the price field with a changed text: the value field empties, the investor side's
// rate becomes the dashes (a typed price includes purchase costs) and a zero price freezes.
void PoZmianieCeny(TPolaWiersza& pola, bool stronaT);

// The check on leaving a one-letter field: the message (lines split by "|") when the text
// is not allowed, else empty. An empty frozen field counts as a blank; the offer side's
// marker field is 8, the investor side's material field 9, the frozen field 10.
std::string SprawdzPole(int pole, bool stronaT, const std::string& tekst);

}  // namespace lurax
