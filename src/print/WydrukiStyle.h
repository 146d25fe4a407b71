// What the style editor needs without a window: its sample estimate, the styles that "one
// font for all tables" changes, and the style list of print parameters taken from a sheet.
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace lurax {

class TParamWydruku;
class TStyle;
class TWermat2;

// The sample estimate "00101010": three nested groups "01" with a composite item holding one
// sub-item with labour, materials, equipment and two measurement lines. With `wzor` it takes
// that estimate's kind and price levels. Calculated.
std::unique_ptr<TWermat2> PrzykladStylu(const TWermat2* wzor);

// The styles of the tables, which share one face on request.
const std::array<std::string_view, 23>& StyleTabel();

// Stores every style of the sheet but the default one, in sheet order, in the parameters
// (so a later style of a name overrides an earlier one).
void ZapiszStyleWParametrach(TStyle& arkusz, TParamWydruku& param);

}  // namespace lurax
