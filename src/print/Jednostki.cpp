/*
 * Converts between page millimetres and device units with one scale held in this unit, so a change
 * of scale affects only later conversions and sizes already converted keep the old one. It also
 * keeps the single log callback that DziennikDruku forwards to.
 */
#include "print/Jednostki.h"

#include <cfenv>
#include <cmath>

namespace lurax {
namespace {

int gWspMM = 180;
std::function<void(const std::string&)>& Dziennik() {
    static std::function<void(const std::string&)> d;
    return d;
}

// The original's Round: ties go to the even neighbour, whatever the FPU mode is.
int ZaokraglijDoParzystej(double v) {
    const double f = std::floor(v);
    const double r = v - f;
    if (r > 0.5) return static_cast<int>(f) + 1;
    if (r < 0.5) return static_cast<int>(f);
    const int n = static_cast<int>(f);
    return (n % 2 == 0) ? n : n + 1;
}

}  // namespace

int Wydruki_WspMM() { return gWspMM; }
// Zero and negative values fall back to 180, so the division in JednostkiNaMm never meets a zero
// scale.
void UstawWydruki_WspMM(int procent) { gWspMM = procent > 0 ? procent : 180; }

// At scale 180, 25.4 mm gives 96 x 1.8 = 172.8, hence 173 units.
int MmNaJednostki(double mm) { return ZaokraglijDoParzystej(kLogPixels * mm / 25.4 * gWspMM / 100.0); }
double JednostkiNaMm(double jednostki) { return jednostki / kLogPixels * 25.4 / (gWspMM / 100.0); }

int SzerokoscStrony() { return MmNaJednostki(kSzerokoscStronyMM); }
int WysokoscStrony() { return MmNaJednostki(kWysokoscStronyMM); }

void UstawDziennikDruku(std::function<void(const std::string&)> dziennik) { Dziennik() = std::move(dziennik); }
void DziennikDruku(const std::string& tekst) {
    if (Dziennik()) Dziennik()(tekst);
}

}  // namespace lurax
