// What an opener of the price levels window may hand it through the window factory
// (`TZadanieOkna::Dane`) when it waits for the levels to be entered: the caption, how far
// below the estimate window's top it goes, and what to do after acceptance or cancel. No
// windows here, so any library may include it. Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>

namespace lurax {

class TLurForm;

struct TZadaniePoziomow {
    // The estimate window whose estimate the levels are of, when the opener is its own
    // sub-window (the levels window then goes over that estimate window).
    TLurForm* Kosztorys = nullptr;
    std::string Naglowek;
    int Odstep = 120;
    std::function<void()> PoAkceptacji, PoAnulowaniu;
};

}  // namespace lurax
