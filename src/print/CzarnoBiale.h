// The colours of black-and-white printing, shared by every player of a recorded picture (the
// painter's and the PDF writer's): text black but for the light grey that marks hints on
// forms, pens black, every fill white. White stays white: a white pen or text masks what lies
// beneath it on the page (a leader under a label, a missing block), and turned black it would
// paint the very box it hides. Any thread.
#pragma once

#include "print/Obraz.h"

namespace lurax {

inline bool KolorBialy(TKolor k) { return (k & 0xFFFFFF) == 0xFFFFFF; }

inline TKolor KolorTekstuCzB(TKolor k, bool czarnoBialo) {
    return !czarnoBialo || (k & 0xFFFFFF) == 0xDDDDDD || KolorBialy(k) ? k : 0;
}

inline TPioro PioroCzB(TPioro p, bool czarnoBialo) {
    if (czarnoBialo && !KolorBialy(p.Kolor)) p.Kolor = 0;
    return p;
}

inline TWypelnienie PedzelCzB(TWypelnienie w, bool czarnoBialo) {
    if (czarnoBialo) w.Kolor = 0xFFFFFF;
    return w;
}

}  // namespace lurax
