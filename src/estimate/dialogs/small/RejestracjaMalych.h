// The estimate window's small dialogs and their registration with the window factory.
// Main (GUI) thread only.
#pragma once

#include <functional>

namespace lurax {

// What the options list reads and sets of the program's settings; the shell installs them.
struct TUstawieniaOpcji {
    std::function<bool()> ModZawartPozycji;
    std::function<void(bool)> UstawModZawartPozycji;
    std::function<bool()> PodsumowaniaPozI;
    std::function<void(bool)> UstawPodsumowaniaPozI;
    // Every open estimate window rebuilds its rows after the program-wide flags changed.
    std::function<void()> PrzebudujKosztorysy;
};
TUstawieniaOpcji& UstawieniaOpcji();

// Registers "TKosztPokaz" (asked by an estimate window: its estimate's problems, with
// "&Dalej" when the request's mode is "Drukuj"; other modes through the request types of
// ZadaniaMalych.h), "TKosztOpcje", "TKosztTES", "TKosztPop", "TKosztWzorzec" and
// "TKosztPrzenum", and installs the window of the own price-list question.
void RejestrujOknaMale();

}  // namespace lurax
