// The estimate window's small dialogs and their registration with the window factory.
// Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/small/KosztOpcje.h"

namespace lurax {

// Registers "TKosztPokaz" (asked by an estimate window: its estimate's problems, with
// "&Dalej" when the request's mode is "Drukuj"; other modes through the request types of
// ZadaniaMalych.h), "TKosztOpcje", "TKosztTES", "TKosztPop", "TKosztWzorzec" and
// "TKosztPrzenum", and installs the window of the own price-list question.
void RejestrujOknaMale();

}  // namespace lurax
