// Rendering of RTF text into a rectangle of a page, for the RTF fields of printouts. The
// rich-text library installs the renderer; without one an RTF field takes only its margins
// and draws nothing. Main thread only.
#pragma once

#include "print/Kanwa.h"

#include <string_view>

namespace lurax {

class IRysownikRtf {
public:
    virtual ~IRysownikRtf() = default;
    // Renders `rtf` from the character `pozycja` (0 the start) into the rectangle at `skala`
    // device units per unit, or only measures it when `kanwa` is null. Returns the height used
    // (0 for an empty text) and sets `pozycja` to the first character that did not fit, or 0
    // when everything fitted. With `kolory` false the text takes the canvas font's colour.
    virtual int RysujRtf(TKanwa* kanwa, const TProstokat& r, std::string_view rtf, int& pozycja, double skala,
                         bool kolory) = 0;
};

IRysownikRtf* RysownikRtf();
IRysownikRtf* UstawRysownikRtf(IRysownikRtf* rysownik);  // returns the previous one

}  // namespace lurax
