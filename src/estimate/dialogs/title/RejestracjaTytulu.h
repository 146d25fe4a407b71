// The title data windows and their registration with the window factory.
// Main (GUI) thread only.
#pragma once

namespace lurax {

// Registers "TKosztCPV" (a request's `Symbol` is the text to position on; `PoWyborze`
// receives the chosen code and name), "TKosztNazwyEdycja" (asked by an estimate window: the
// names step of a new estimate while the window is in that mode, else the editor of its
// open estimate) and "TKosztInfo" (asked by an estimate window: the estimate chosen in its
// tree; otherwise the request's `Symbol`).
void RejestrujOknaTytulu();

}  // namespace lurax
