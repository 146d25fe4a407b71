// The keyboard playback thread: types a text (mode 0) or presses a named key a number of times
// with Shift, Ctrl and Alt (mode 1), with the pauses of its speed level, and stops when the
// user moves the mouse during a pause. Threads: see uAssistWatek.h.
#pragma once

#include "assistant/uAssistWatek.h"

namespace lurax {

struct TParametryKlawiatury {
    int Tryb = 0;       // 0 type `Tekst`, 1 press key `Tekst`
    std::string Tekst;  // cp1250
    bool Shift = false, Ctrl = false, Alt = false;
    int Speed = 1;  // the "speed" attribute
    int Ile = 1;    // "count"
    int Wait = 0, ForceWait = 0;
    int Poziom = 0;  // speed level 0-3
};

class TAssistKeyThread final : public TAssistWatek {
public:
    TAssistKeyThread(IAssistWejscie& we, IAssistZegar& zegar, TParametryKlawiatury p);
    ~TAssistKeyThread() override;

private:
    void Execute() override;
    std::string BladOgolny() const override;
    void Nacisnij(int kod, const std::string& tekst, bool shift, bool ctrl, bool alt);
    void Pauza(long ms);
    TParametryKlawiatury p_;
};

}  // namespace lurax
