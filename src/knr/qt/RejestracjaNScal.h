// Registers the composite elements window "TKnrNScal" with the window factory. Modes of a
// request: "Normalny" and "Wykopy" (the menu: an open window of that mode is activated),
// "Wybor"/"WyborScalone" and "WyborWykopy" (a picker of elements or excavations for the
// requesting window: `PoWyborze` receives the chosen symbol, its name and unit code).
// Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknaElementowScalonych();

}  // namespace lurax
