// The resource prices window's registration with the window factory. Main (GUI) thread only.
#pragma once

namespace lurax {

// Registers "TKosztCeny" (asked by an estimate window: the prices of its estimate) and sets the
// price levels window's hook that continues into it after accepted levels.
void RejestrujOknaCenKosztorysu();

}  // namespace lurax
