// The renderer of RTF fields and free-text template blocks: the rich-text library's layout
// recorded into the page's picture through the recording paint device. Installed by
// `InstalujDrukQt`. Main (GUI) thread only.
#pragma once

#include "print/RysujRtf.h"

namespace lurax {

class TRysownikRtfQt : public IRysownikRtf {
public:
    int RysujRtf(TKanwa* kanwa, const TProstokat& r, std::string_view rtf, int& pozycja, double skala,
                 bool kolory) override;
};

}  // namespace lurax
