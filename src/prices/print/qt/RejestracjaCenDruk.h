// Registers the range dialogs of the price-list printouts with the window factory.
// Main (GUI) thread only.
#pragma once

namespace lurax {

// "TCenMatDruk" takes the opener's current index in `Symbol` (its first two digits start the
// range) and the opener's three price-column levels as a std::vector<std::string> in `Dane`.
void RejestrujOknaDrukuCen();

}  // namespace lurax
