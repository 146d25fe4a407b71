// The printer settings of the print dialog, kept while the program runs and in the settings
// file's section "UstawieniaDrukarki" (the shell reads them at start and writes them at exit).
// Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

struct TUstawieniaDrukarki {
    std::string NazDr;        // the chosen printer entry as listed
    int Tryb = 1;             // 1 normal, 2 reduced, 3 booklet
    bool Odwr = true;         // reverse order
    bool Odwr2 = false;       // reverse everything; counts only together with `Odwr`
    bool DwieStrony = false;  // "2str": duplex by hand
    bool NoAbort = false;     // kept for the settings file; queues have no abort procedure
    bool NoEMF = false;       // bitmap mode
    bool Kolor = false;
    int Kopie = 1;
};

inline TUstawieniaDrukarki UstawieniaDrukarki;

}  // namespace lurax
