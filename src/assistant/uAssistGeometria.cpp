/*
 * Computes positions and sizes with integer arithmetic on rectangles; no function keeps state
 * between calls. Avoiding areas is the one job built in stages: for each area the window is
 * shifted by the shorter possible way, first under a strict condition, then under a looser one,
 * and is narrowed only when both fail. The size calculation settles the width before the height,
 * because the height of the text depends on it.
 */
#include "assistant/uAssistGeometria.h"

#include "core/SysUtils.h"

#include <algorithm>
#include <cstdlib>

namespace lurax {

int RozmiarZWartosci(const std::string& wartosc, bool szerokosc, int ekran, int pasek) {
    if (!wartosc.empty() && wartosc.back() == '%') {
        const int n = StrToInt(wartosc.substr(0, wartosc.size() - 1));
        // "50%" of a 1920 wide screen with a bar of 16 gives 960 - 44 = 916. ObliczRozmiar() adds
        // the same 44, or 66 for a height, back to the window.
        return n * ekran / 100 - (szerokosc ? pasek + 28 : 66);
    }
    return StrToInt(wartosc);
}

TProstokatAsysty ProstokatUnikania(const TProstokatAsysty& r, int x1, int y1, int x2, int y2) {
    TProstokatAsysty a;
    // A negative x1 counts outward from the right edge, and an x2 below 1 does so for the end; a
    // positive x2 is a width. For a control at 100..200, offsets 10 and 30 give 110..140, 10 and 0
    // give 110..200, and -5 and 30 give 205..235. The vertical pair works alike.
    a.l = x1 >= 0 ? r.l + x1 : r.r - x1;
    a.r = x2 >= 1 ? a.l + x2 : r.r - x2;
    a.t = y1 >= 0 ? r.t + y1 : r.b - y1;
    a.b = y2 >= 1 ? a.t + y2 : r.b - y2;
    return a;
}

TPunktAsysty PolozenieWObszarze(const TProstokatAsysty& o, const std::string& tryb, int w, int h, bool pulpit) {
    const int sx = o.l + (o.W() - w) / 2, sy = o.t + (o.H() - h) / 2;
    const int lewo = o.l + 10, gora = o.t + 10, prawo = o.r - w - 10, dol = o.b - h - 10;
    if (tryb == "left") return {lewo, sy};
    if (tryb == "top") return {sx, gora};
    if (tryb == "bottom") return {sx, dol};
    if (tryb == "lefttop") return {lewo, gora};
    if (tryb == "leftbottom") return {lewo, dol};
    if (tryb == "righttop") return {prawo, gora};
    if (tryb == "rightbottom") return {prawo, dol};
    if (tryb == "center") return {sx, sy};
    if (pulpit && tryb == "rightup") return {prawo, 170};
    if (pulpit && tryb.compare(0, 4, "rgup") == 0) {
        std::int32_t y = 0;
        // The character at index 4 is skipped and at most three from index 5 are read, so
        // "rgup=250" gives y 250.
        TryStrToInt(tryb.size() > 5 ? tryb.substr(5, 3) : std::string(), y);
        return {prawo, y};
    }
    // "right" ends here, and so does any mode not matched above, including the desktop-only ones
    // when `pulpit` is false.
    return {prawo, sy};
}

std::optional<TPunktAsysty> PolozenieKontrolki(const TProstokatAsysty& r, const std::string& tryb, int w, int h,
                                               int ekranH) {
    if (r.l == 0 || r.t == 0) return std::nullopt;
    const int sy = r.t + (r.H() - h) / 2;
    if (tryb == "left") return TPunktAsysty{r.l - w - 20, sy};
    if (tryb == "right") return TPunktAsysty{r.r + 20, sy};
    const TPunktAsysty nad{r.l - 15, r.t - h - 20};
    if (tryb == "above") return nad;
    // Every remaining mode means below, unless that passes the screen: bottom 900 + 20 + height
    // 200 = 1120 on a 1080 screen puts the window above instead.
    if (r.b + 20 + h > ekranH) return nad;
    return TPunktAsysty{r.l - 15, r.b + 20};
}

TProstokatAsysty NaEkranie(TProstokatAsysty r, int ekranW, int ekranH) {
    // Taken before l and t change, since W() and H() are computed from the edges; the result is
    // rebuilt from these.
    const int w = r.W(), h = r.H();
    if (r.r > ekranW) r.l = ekranW - 10 - w;
    if (r.b > ekranH) r.t = ekranH - 10 - h;
    // The minimum is applied last, so a window too large for the screen keeps its top left corner
    // visible and runs over the far edge.
    r.l = std::max(r.l, 10);
    r.t = std::max(r.t, 10);
    return {r.l, r.t, r.l + w, r.t + h};
}

namespace {

struct Kandydat {
    bool jest = false;
    int przesuniecie = 0;  // signed shift along its axis
};

Kandydat Poziomy(const TProstokatAsysty& r, const TProstokatAsysty& a, const TProstokatAsysty& p, bool srodek) {
    const int cx = (r.l + r.r) / 2;
    // Right of the area is tried before left. With `srodek` the area must end by the window's
    // centre, which limits the shift to half its width: window 100..300 and area 50..150 have
    // centre 200, so the shift is 150 - 100 = +50.
    if (p.r - a.r >= r.W() && (!srodek || a.r <= cx)) return {true, a.r - r.l};
    if (a.l - p.l >= r.W() && (!srodek || a.l >= cx)) return {true, a.l - r.r};
    return {};
}

// The same rule vertically, with the space below tried before the space above.
Kandydat Pionowy(const TProstokatAsysty& r, const TProstokatAsysty& a, const TProstokatAsysty& p, bool srodek) {
    const int cy = (r.t + r.b) / 2;
    if (p.b - a.b >= r.H() && (!srodek || a.b <= cy)) return {true, a.b - r.t};
    if (a.t - p.t >= r.H() && (!srodek || a.t >= cy)) return {true, a.t - r.b};
    return {};
}

bool Przesun(TProstokatAsysty& r, const Kandydat& x, const Kandydat& y) {
    if (!x.jest && !y.jest) return false;
    // The shorter shift wins and a tie goes to the vertical one: +50 across against -40 up moves
    // the window up by 40.
    if (y.jest && (!x.jest || std::abs(y.przesuniecie) <= std::abs(x.przesuniecie))) {
        r.t += y.przesuniecie;
        r.b += y.przesuniecie;
    } else {
        r.l += x.przesuniecie;
        r.r += x.przesuniecie;
    }
    return true;
}

// No side has room for the whole window: the wider band beside the area takes it, narrowed.
void Scisnij(TProstokatAsysty& r, const TProstokatAsysty& a, const TProstokatAsysty& p) {
    const int lewy = a.l - p.l, prawy = p.r - a.r;
    // The window is never widened. An area 300..700 in a work area 0..1000 leaves 300 on both
    // sides, so a 400 wide window becomes 700..1000, right being preferred on a tie.
    const int w = std::min(r.W(), std::max(lewy, prawy));
    if (prawy >= lewy) {
        r.l = a.r;
    } else {
        r.l = a.l - w;
    }
    r.r = r.l + w;
}

}  // namespace

TProstokatAsysty OminObszary(TProstokatAsysty r, const std::vector<TProstokatAsysty>& obszary,
                             const TProstokatAsysty& praca) {
    for (const TProstokatAsysty& a : obszary) {
        // Each area is tested against the rectangle as already moved for the earlier ones, so the
        // order of the list affects the result.
        if (!r.Przecina(a)) continue;
        if (Przesun(r, Poziomy(r, a, praca, true), Pionowy(r, a, praca, true))) continue;
        if (Przesun(r, Poziomy(r, a, praca, false), Pionowy(r, a, praca, false))) continue;
        Scisnij(r, a, praca);
    }
    return r;
}

TRozmiarOkna ObliczRozmiar(const TUstawieniaRozmiaru& u, const TStanRozmiaru& s,
                           const std::function<int(int)>& wysokoscTekstu) {
    TRozmiarOkna o{u.Szer, u.Wys, u.MinSzer, u.MaxSzer, u.MinWys, u.MaxWys};
    // With a bar of 16 and an open list of 150 this is 44 + 160 = 204, turning a page width of 350
    // into 554. The bounds grow equally, so they stay comparable.
    const int dodatek = s.Pasek + 28 + (s.ListaOtwarta ? s.SzerListy + 10 : 0);
    o.Szer += dodatek;
    o.MinSzer += dodatek;
    o.MaxSzer += dodatek;
    // A height of 0 must stay 0 here, as it marks a height to be measured from the text below.
    if (o.Wys > 0) o.Wys += 66;
    o.MinWys += 66;
    o.MaxWys += 66;
    // std::clamp requires the lower bound not to exceed the upper, so a maximum below the minimum
    // is raised to it.
    o.Szer = std::clamp(o.Szer, o.MinSzer, std::max(o.MinSzer, o.MaxSzer));
    // Applied after the clamp, so the earlier width is taken even outside the bounds; the height
    // is clamped last instead.
    if (s.ListaOtwarta) o.Szer = s.UzytkownikZLista ? s.StaraSzer : std::max(o.Szer, s.StaraSzer);
    if (o.Wys == 0) o.Wys = (wysokoscTekstu ? wysokoscTekstu(o.Szer) : 0) + s.Naglowek + 32;
    if (s.ListaOtwarta) o.Wys = s.UzytkownikZLista ? s.StaraWys : std::max({o.Wys, s.StaraWys, s.BiezacaWys});
    o.Wys = std::clamp(o.Wys, o.MinWys, std::max(o.MinWys, o.MaxWys));
    return o;
}

}  // namespace lurax
