// Registers the range dialogs of the catalogue printouts with the window factory.
// Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknaDrukuKnr();

}  // namespace lurax
