/*
 * Computes where pages of 210 by 297 proportion lie in a scrolling view and maps keys to viewer
 * actions. Uklad sets the page size and scroll ranges that the other layout methods rely on, so it
 * has to run again after a change of view size, zoom, margins or page count. Pages stack every
 * Krok() pixels, with 5 pixels above the first. PunktStrony turns a screen point into a place on a
 * page, and PrzewinDo scrolls that place back under a point, for instance after a zoom.
 */
#include "print/EmfUklad.h"

#include <algorithm>
#include <cmath>

namespace lurax {

namespace {

constexpr double kProporcja = 210.0 / 297.0;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Keeps the share of the range: 300 of 1000 becomes 600 of 2000. An empty old or new range gives
// 0, which also avoids dividing by zero.
int Przeskaluj(int poz, int staryMax, int nowyMax) {
    if (staryMax <= 0 || nowyMax <= 0) return 0;
    return Round(static_cast<double>(poz) / staryMax * nowyMax);
}

}  // namespace

void TUkladPodgladu::Uklad(bool zachowaj) {
    switch (Zoom) {
        case TEmfZoomLevel::zoomPageH: PH = H - 10, PW = Round(PH * kProporcja); break;
        case TEmfZoomLevel::zoomPageAvg: PW = Round(((H - 10) * kProporcja + (W - 12)) * 0.5); break;
        case TEmfZoomLevel::zoomPageW: PW = W - 12; break;
        // Widens the page until the text between its side margins about fills the view: W = 800
        // with margins 5 and 5 gives 840 - 6 = 834.
        case TEmfZoomLevel::zoomTextW: PW = Round(W / (1 - (MargLeft + MargRight) / 210.0)) - 6; break;
        case TEmfZoomLevel::zoomExtra1: PW = Round(W * 4.0 / 3); break;
        case TEmfZoomLevel::zoomExtra2: PW = Round(W * 5.0 / 3); break;
        case TEmfZoomLevel::zoomExtra3: PW = Round(W * 6.0 / 3); break;
    }
    if (Zoom != TEmfZoomLevel::zoomPageH) PH = Round(PW / kProporcja);
    // The old ranges are needed for the rescaling below, so they are saved before being
    // overwritten.
    const int staryV = VMax, staryH = HMax;
    HMax = std::max(0, PW - W + 10);
    VMax = std::max(0, Strony * Krok() - H);
    if (zachowaj) {
        VPos = Przeskaluj(VPos, staryV, VMax);
        HPos = Przeskaluj(HPos, staryH, HMax);
    }
    // Relies on the declaration order of TEmfZoomLevel. Only the zoomExtra levels keep the
    // rescaled HPos.
    if (Zoom < TEmfZoomLevel::zoomTextW) HPos = 0;
    else if (Zoom == TEmfZoomLevel::zoomTextW) HPos = Round(PW * MargLeft / 210.0) + 3;
    // Clamps even without `zachowaj`, since the ranges may have shrunk.
    UstawV(VPos);
    UstawH(HPos);
}

void TUkladPodgladu::UstawV(int v) { VPos = std::clamp(v, 0, VMax); }
void TUkladPodgladu::UstawH(int h) { HPos = std::clamp(h, 0, HMax); }

int TUkladPodgladu::Lewa() const { return PW < W ? (W - PW) / 2 : 5 - HPos; }

int TUkladPodgladu::PageNr() const {
    if (Krok() <= 0) return 1;
    // Counts from 1 and takes the page at the middle of the view, not at its top.
    return static_cast<int>(std::floor((VPos + H / 2 - 5.0) / Krok())) + 1;
}

TPozycjaStrony TUkladPodgladu::PunktStrony(int x, int y) const {
    if (PH <= 0 || PW <= 0) return {};
    const double t = y + VPos - 5;
    const double i = std::floor(t / Krok());
    // A point in the gap below a page still belongs to that page.
    return {i + std::min(0.9999, (t - i * Krok()) / PH), static_cast<double>(x - Lewa()) / PW};
}

void TUkladPodgladu::PrzewinDo(int x, int y, const TPozycjaStrony& p) {
    const double i = std::floor(p.Pozycja);
    UstawV(Round(i * Krok() + (p.Pozycja - i) * PH - y + 5));
    // Solves x = Lewa() + Wpoprzek * PW for HPos; a page narrower than the view is centred and
    // ignores HPos.
    if (PW >= W) UstawH(Round(5 - (x - p.Wpoprzek * PW)));
}

TAkcjaKlawiszaPodgladu AkcjaKlawisza(int k, bool keypad, bool ctrl) {
    using A = TAkcjaKlawiszaPodgladu;
    // Qt key codes of the keys the viewer knows (kept here so this file needs no Qt).
    enum : int {
        kHome = 0x01000010,
        kEnd,
        kLeft,
        kUp,
        kRight,
        kDown,
        kPageUp,
        kPageDown,
        kAsterisk = 0x2a,
        kPlus = 0x2b,
        kMinus = 0x2d,
        kPeriod = 0x2e,
        kSlash = 0x2f,
        kComma = 0x2c,
        kDelete = 0x01000007
    };
    // Tested first, so Ctrl with any key but Home and End does nothing, on the keypad too.
    if (ctrl) return k == kEnd ? A::PrawaKrawedz : k == kHome ? A::LewaKrawedz : A::Brak;
    if (keypad) {
        switch (k) {
            case '9': return A::EkranWyzej;
            case '3': return A::EkranNizej;
            case '7': return A::Poczatek;
            case '1': return A::Koniec;
            case '8': return A::Wyzej;
            case '2': return A::Nizej;
            case '4': return A::Lewo;
            case '6': return A::Prawo;
            case kAsterisk: return A::SzerokoscStrony;
            case kPlus: return A::Powieksz;
            case kMinus: return A::Pomniejsz;
            case kPeriod:
            case kComma:
            case kDelete: return A::PokazStrone;
            case kSlash: return A::WysokoscStrony;
            // Keypad keys not matched here, such as arrows with Num Lock off, go on to the common
            // switch.
            default: break;
        }
    }
    switch (k) {
        case kPageUp: return A::EkranWyzej;
        case kPageDown: return A::EkranNizej;
        case kHome: return A::Poczatek;
        case kEnd: return A::Koniec;
        case kUp: return A::Wyzej;
        case kDown: return A::Nizej;
        case kLeft: return A::Lewo;
        case kRight: return A::Prawo;
        // The zoom hint tells of "+" and "-": the main keyboard's zoom as the keypad's does.
        case kPlus: return A::Powieksz;
        case kMinus: return A::Pomniejsz;
        default: return A::Brak;
    }
}

}  // namespace lurax
