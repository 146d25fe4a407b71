// The norm catalogue library's windows and their registration with the window factory.
// Main (GUI) thread only.
#pragma once

namespace lurax {

// Registers "TKnrNormy", "TKnrNazwy" and "TKnrSzukaj" (the search for a window of another
// library: `TZadanieOkna::Dane` holds a `TZadanieSzukaniaNorm`, the opener is `Zrodlo`).
// A "TKnrNormy" request in mode "Wybor" opens the norms window as a picker that
// starts at the request's symbol (variants chosen apart when the symbol holds "."); the
// opener takes the window returned as a `TOknoKatalogu` and sets `PoWyborze` to receive the
// choice. Without an asking window the window belongs to the main window.
void RejestrujOknaKnr();

}  // namespace lurax
