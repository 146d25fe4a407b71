// The limit window and the aggregation window and their registration with the window factory.
// Main (GUI) thread only.
#pragma once

namespace lurax {

// Registers "TKosztLimit" (asked by an estimate window: the limit of its estimate) and
// "TKosztZbiorczy" (asked by an estimate window in its collective modes, with the request's
// mode "LimitZbiorczy" or "TabelaZbiorczaWki").
void RejestrujOknaLimitu();

}  // namespace lurax
