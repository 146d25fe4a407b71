/*
 * Turns drawing calls into elements appended to the picture, and does the text layout itself.
 * RysujTekst shortens the text if asked, has PodzielTekst cut it into byte ranges, then places
 * each range through RysujLinie. Breaking and drawing take their advances from the same function,
 * so the measured widths match the recorded glyph positions. A font must be set before any text is
 * measured or drawn, and the line and glyph buffers are members reused from call to call.
 */
#include "print/Kanwa.h"

#include "print/Znaki.h"

namespace lurax {
namespace {

constexpr std::string_view kWielokropek = "...";

bool Przerwa(char c) { return c == ' '; }

// The advance of a character at x: tabs go to the next stop of eight average widths.
int Przesuw(const TMetrykiCzcionki& m, char c, int x, unsigned flagi) {
    if (c == '\t' && (flagi & DT_EXPANDTABS)) {
        // With an average width of 7 the stops are 56 apart, so a tab at x = 60 advances 52, to
        // 112. The minimum of 1 keeps a zero average width from dividing by zero.
        const int krok = std::max(1, 8 * m.SredniaSzerokosc);
        return (x / krok + 1) * krok - x;
    }
    return m.Szerokosci[static_cast<unsigned char>(c)];
}

int SzerokoscOdcinka(const TMetrykiCzcionki& m, std::string_view t, std::size_t od, std::size_t doo, unsigned flagi) {
    int x = 0;
    for (std::size_t i = od; i < doo; ++i) x += Przesuw(m, t[i], x, flagi);
    return x;
}

// Breaks one paragraph [p, q) at blanks; a word wider than the rectangle is broken between
// characters with edit-control breaking, else it runs past the edge on its own line.
void ZawinAkapit(const TMetrykiCzcionki& m, std::string_view t, std::size_t p, std::size_t q, int w, unsigned flagi,
                 std::vector<TLiniaTekstu>& linie) {
    std::size_t i = p;
    // The body runs at least once, so an empty paragraph still yields one line of zero width.
    do {
        int x = 0;
        std::size_t j = i, odstep = std::string_view::npos, poOdstepie = 0;
        bool zlamana = false;
        while (j < q) {
            const char c = t[j];
            const int d = Przesuw(m, c, x, flagi);
            if (Przerwa(c)) {
                // Remembers where the latest gap begins, while poOdstepie follows its end. Blanks
                // never cause a break themselves: they may hang past the edge, and a line broken
                // at the gap leaves them out.
                if (j > i && !Przerwa(t[j - 1])) odstep = j;
                x += d;
                ++j;
                poOdstepie = j;
                continue;
            }
            // The test j > i puts at least one character on each line, so the loop advances even
            // when the rectangle is narrower than a glyph. With characters 10 wide and w = 50,
            // "abc defg" overflows at "e", goes back to the gap and gives "abc" and "defg".
            if (x + d > w && j > i) {
                std::size_t koniec, dalej;
                if (odstep != std::string_view::npos && odstep > i) {
                    koniec = odstep, dalej = poOdstepie;
                } else if (flagi & DT_EDITCONTROL) {
                    koniec = dalej = j;
                } else {
                    koniec = j;
                    while (koniec < q && !Przerwa(t[koniec])) ++koniec;
                    dalej = koniec;
                }
                while (dalej < q && Przerwa(t[dalej])) ++dalej;
                linie.push_back({i, koniec, SzerokoscOdcinka(m, t, i, koniec, flagi)});
                i = dalej;
                zlamana = true;
                break;
            }
            x += d;
            ++j;
        }
        if (!zlamana) {
            // The rest fits, so it becomes the last line, with any trailing blanks counted in its
            // width.
            linie.push_back({i, q, x});
            return;
        }
    } while (i < q);
}

}  // namespace

void PodzielTekst(const TMetrykiCzcionki& m, std::string_view t, int szerokosc, unsigned flagi,
                  std::vector<TLiniaTekstu>& linie) {
    linie.clear();
    if (flagi & DT_SINGLELINE) {
        linie.push_back({0, t.size(), SzerokoscOdcinka(m, t, 0, t.size(), flagi)});
        return;
    }
    std::size_t p = 0;
    for (;;) {
        std::size_t q = p;
        while (q < t.size() && t[q] != '\r' && t[q] != '\n') ++q;
        if (flagi & DT_WORDBREAK) ZawinAkapit(m, t, p, q, szerokosc, flagi, linie);
        else linie.push_back({p, q, SzerokoscOdcinka(m, t, p, q, flagi)});
        // Tested after the line is added, so an empty text gives one line and a text ending in a
        // line break gives an extra empty one.
        if (q >= t.size()) return;
        p = q + ((t[q] == '\r' && q + 1 < t.size() && t[q + 1] == '\n') ? 2 : 1);
    }
}

void TKanwa::UstawCzcionke(std::shared_ptr<const TMetrykiCzcionki> metryki, TKolor kolor) {
    fMetryki = std::move(metryki);
    // Reads the member, because the parameter has been moved from. The metrics must not be null.
    fCzcionka = fObraz.Czcionka(fMetryki->Run);
    fKolorTekstu = kolor;
}

void TKanwa::Linia(int x1, int y1, int x2, int y2) { fObraz.Dodaj(TOdcinek{fPioro, x1, y1, x2, y2}); }

void TKanwa::Ramka(const TProstokat& r) { fObraz.Dodaj(TProstokatEl{r, true, fPioro, {}}); }

void TKanwa::Prostokat(const TProstokat& r) { fObraz.Dodaj(TProstokatEl{r, true, fPioro, fPedzel}); }

void TKanwa::Wielokat(std::vector<TPunkt> punkty, bool zamkniety) {
    // An open outline gets an empty fill whatever brush is set.
    fObraz.Dodaj(TWielokat{std::move(punkty), zamkniety, true, fPioro, zamkniety ? fPedzel : TWypelnienie{}});
}

void TKanwa::Rastr(std::shared_ptr<const TRastr> rastr, const TProstokat& r) {
    fObraz.Dodaj(TRastrEl{std::move(rastr), r});
}

void TKanwa::RysujObraz(std::shared_ptr<const TObraz> obraz, const TProstokat& r) {
    if (obraz) fObraz.Dodaj(TPodobraz{std::move(obraz), r});
}

void TKanwa::Obetnij(const TProstokat& r) { fObraz.Dodaj(TObciecie{r}); }
void TKanwa::KoniecObciecia() { fObraz.Dodaj(TKoniecObciecia{}); }

void TKanwa::RysujLinie(std::string_view tekst, int x, int y, unsigned flagi) {
    const TMetrykiCzcionki& m = *fMetryki;
    const auto& znaki = TablicaZnakow(m.Charset);
    fZnaki.clear();
    fPozycje.clear();
    int dx = 0;
    for (char c : tekst) {
        const auto b = static_cast<unsigned char>(c);
        // Control characters leave no glyph but still advance, so fZnaki and fPozycje stay the
        // same length and later glyphs keep their measured places.
        if (b >= 0x20) {
            fZnaki.push_back(znaki[b]);
            fPozycje.push_back(dx);
        }
        dx += Przesuw(m, c, dx, flagi);
    }
    if (!fZnaki.empty()) fObraz.DodajTekst(fCzcionka, fKolorTekstu, x, y + m.Wznios, fZnaki, fPozycje.data(), dx);
}

int TKanwa::RysujTekst(std::string_view tekst, const TProstokat& r, unsigned flagi) {
    const TMetrykiCzcionki& m = *fMetryki;
    const int w = r.Szerokosc();
    const bool jedna = flagi & DT_SINGLELINE;
    if (jedna && (flagi & DT_END_ELLIPSIS) && m.Szerokosc(tekst) > w) {
        // The longest start that fits together with the ellipsis.
        const int we = m.Szerokosc(kWielokropek);
        std::size_t n = 0;
        int x = 0;
        // With characters 10 wide and w = 60, "abcdefgh" keeps three characters and becomes
        // "abc...". If even the ellipsis is too wide, it stands alone.
        while (n < tekst.size() && x + m.Szerokosci[static_cast<unsigned char>(tekst[n])] + we <= w)
            x += m.Szerokosci[static_cast<unsigned char>(tekst[n++])];
        fSkrocony.assign(tekst.substr(0, n));
        fSkrocony += kWielokropek;
        // From here the view points into fSkrocony, and the line offsets computed below refer to
        // the shortened text.
        tekst = fSkrocony;
    }
    PodzielTekst(m, tekst, w, flagi, fLinie);
    const int lh = m.Wysokosc;
    const int wysokosc = static_cast<int>(fLinie.size()) * lh;
    const bool doDolu = jedna && (flagi & DT_BOTTOM);
    // Leaves before anything is recorded, with the plain text height even for bottom alignment.
    if (flagi & DT_CALCRECT) return wysokosc;
    const int gora = doDolu ? r.Bottom - lh : r.Top;
    auto lewa = [&](const TLiniaTekstu& l) {
        // Right alignment wins when both it and centring are set.
        if (flagi & DT_RIGHT) return r.Right - l.Szerokosc;
        if (flagi & DT_CENTER) return (r.Left + r.Right - l.Szerokosc) / 2;
        return r.Left;
    };
    // A clip is recorded only when some text reaches outside the rectangle: clipping what lies
    // inside changes nothing and costs every page that is played.
    bool obciecie = false;
    if (!(flagi & DT_NOCLIP)) {
        obciecie = gora < r.Top || gora + static_cast<int>(fLinie.size()) * lh > r.Bottom;
        for (std::size_t i = 0; i < fLinie.size() && !obciecie; ++i) {
            const int x = lewa(fLinie[i]);
            obciecie = x < r.Left || x + fLinie[i].Szerokosc > r.Right;
        }
    }
    if (obciecie) Obetnij(r);
    int y = gora;
    for (const TLiniaTekstu& l : fLinie) {
        RysujLinie(tekst.substr(l.Poczatek, l.Koniec - l.Poczatek), lewa(l), y, flagi);
        y += lh;
    }
    // Tests the same flag as the opening call, so the clip is closed exactly when it was opened.
    if (obciecie) KoniecObciecia();
    return doDolu ? r.Bottom - r.Top : wysokosc;
}

// With no flags, a tab takes the width the metrics give it instead of moving to a stop.
void TKanwa::Tekst(int x, int y, std::string_view tekst) { RysujLinie(tekst, x, y, 0); }

}  // namespace lurax
