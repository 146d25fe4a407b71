// The arithmetic of the page viewer: page size per zoom level, scroll ranges and positions,
// positions on pages under a point, and what each key does. The viewer widget
// (print/qt/EmfViewer.h) only paints and forwards input. Main (GUI) thread only.
#pragma once

#include <cstdint>

namespace lurax {

enum class TEmfZoomLevel : std::uint8_t {
    zoomPageH,
    zoomPageAvg,
    zoomPageW,
    zoomTextW,
    zoomExtra1,
    zoomExtra2,
    zoomExtra3
};

// A place in the printout: the page index plus the fraction of the page's height, and the
// fraction across the page's width.
struct TPozycjaStrony {
    double Pozycja = 0, Wpoprzek = 0;
};

struct TUkladPodgladu {
    int W = 0, H = 0;    // the client area without the scroll bar strip
    int PW = 0, PH = 0;  // one page on screen
    int Strony = 0;
    TEmfZoomLevel Zoom = TEmfZoomLevel::zoomPageW;
    int MargLeft = 5, MargRight = 5, MargTop = 5, MargBottom = 10;  // mm of the paper
    int VMax = 0, HMax = 0, VPos = 0, HPos = 0;

    // Recomputes the page size and ranges; with `zachowaj` each position keeps its share of
    // its range.
    void Uklad(bool zachowaj);
    void UstawV(int v);
    void UstawH(int h);

    int Krok() const { return PH + 10; }
    // The page left edge on screen.
    int Lewa() const;
    int PageNr() const;
    void UstawPageNr(int n) { UstawV((n - 1) * Krok()); }
    TPozycjaStrony PunktStrony(int x, int y) const;
    void PrzewinDo(int x, int y, const TPozycjaStrony& p);
    // The place at the centre of the view.
    TPozycjaStrony Srodek() const { return PunktStrony(W / 2, H / 2); }
};

enum class TAkcjaKlawiszaPodgladu {
    Brak,
    EkranWyzej,
    EkranNizej,
    Poczatek,
    Koniec,
    Wyzej,
    Nizej,
    Lewo,
    Prawo,
    LewaKrawedz,
    PrawaKrawedz,
    SzerokoscStrony,
    Powieksz,
    Pomniejsz,
    PokazStrone,
    WysokoscStrony
};
// `klawisz` is a Qt key code; `keypad` tells the numeric keypad (with Num Lock on its digits
// arrive as digits).
TAkcjaKlawiszaPodgladu AkcjaKlawisza(int klawisz, bool keypad, bool ctrl);

}  // namespace lurax
