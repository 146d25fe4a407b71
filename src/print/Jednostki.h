// Printout geometry: millimetres of the 210 x 294 mm page to device units of the fixed
// 96 dpi reference and back, scaled by the program-wide printout scale; the diagnostic log
// hook of the printout layer. Main thread only (the scale and the hook are program-wide).
#pragma once

#include <functional>
#include <string>

namespace lurax {

inline constexpr float kSzerokoscStronyMM = 210.0f;
inline constexpr float kWysokoscStronyMM = 294.0f;
// The reference device: never the screen, so pages look the same on every machine.
inline constexpr int kLogPixels = 96;

// The printout scale in per cent ("Wydruki_WspMM"); the shell sets it from its settings.
int Wydruki_WspMM();
void UstawWydruki_WspMM(int procent);

// Round-half-even(96 x mm / 25.4 x scale / 100); the same for both axes since the reference
// device is square.
int MmNaJednostki(double mm);
// Not rounded.
double JednostkiNaMm(double jednostki);

int SzerokoscStrony();  // 210 mm in device units
int WysokoscStrony();   // 294 mm in device units

// Diagnostic lines of the layout (a line taller than a page). The windows' error log
// installs itself here; without it the note is dropped.
void UstawDziennikDruku(std::function<void(const std::string&)> dziennik);
void DziennikDruku(const std::string& tekst);

}  // namespace lurax
