// The page settings of the printout preview, held for the whole program: four margins and
// lines per page kept in the settings section "WydrPodglad", and the first page number,
// which always starts at 1. Main thread only.
#pragma once

#include "core/MyIniFiles.h"

#include <cstdint>

namespace lurax {

struct TUstawieniaPodgladu {
    std::int32_t MargT = 0, MargB = 0, MargL = 0, MargR = 0;
    std::int32_t LiniiNaStr = 0;
    std::int32_t PierwszaStrona = 1;
};

// The margins and lines per page of the default print parameters; the first page 1.
TUstawieniaPodgladu DomyslneUstawieniaPodgladu();
// The program's settings, the defaults until the settings file is read.
TUstawieniaPodgladu& UstawieniaPodgladu();

// Reads the section; missing keys take the default print parameters' margins and lines.
void WczytajUstawieniaPodgladu(TMyIniFile& ini);
void ZapiszUstawieniaPodgladu(TMyIniFile& ini);

}  // namespace lurax
