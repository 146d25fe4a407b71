// The mouse playback thread: glides the pointer to a target along a precomputed path (slow at
// both ends), clicks, waits, and stops when the user takes the mouse. Threads: see
// uAssistWatek.h.
#pragma once

#include "assistant/uAssistWatek.h"

namespace lurax {

struct TParametryKursora {
    TPunktAsysty Cel;
    unsigned Flagi = 0;  // TFlagiKlikniecia
    int Wait = 0, ForceWait = 0;
    int Poziom = 0;  // speed level 0-3
    int EkranW = 0, EkranH = 0;
};

class TAssistCursorThread final : public TAssistWatek {
public:
    // A target off the screen terminates the thread at once (result 1, no message).
    TAssistCursorThread(IAssistWejscie& we, IAssistZegar& zegar, TParametryKursora p);
    ~TAssistCursorThread() override;

private:
    void Execute() override;
    std::string BladOgolny() const override;
    void Ruch();
    void Klik();
    void Pauza(long ms);
    TParametryKursora p_;
};

}  // namespace lurax
