// Laying the printout document out into pages: page breaks at 294 mm, page-header lines
// repeated while a block's sub-blocks run, lines kept together, fields drawn onto the page
// canvas, finished pages handed on.
#include "print/Jednostki.h"
#include "print/LineDruk.h"
#include "print/PamiecPol.h"
#include "print/PamiecWydruku.h"
#include "print/RysujRtf.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace lurax {
namespace {

// Borrowed, not owned: whoever installs a renderer keeps it alive. While it is null, RTF fields
// take up only their margins and draw nothing.
IRysownikRtf* gRtf = nullptr;

constexpr float kDwaLinie = 20.0f;  // mm: two lines both lower than this stay together
constexpr int kPoleSiatki = 128 | (128 << 8) | (128 << 16);
constexpr std::string_view kKropkiRzadkie =
    ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .";
constexpr std::string_view kKropkiGeste =
    ".................................................................................................";

// Restores a value when the scope ends, also on an exception.
template <class T>
class TPrzywroc {
public:
    // The value to restore is given separately and need not be the current one: `PoczatekStrony`
    // passes false while the flag is already true.
    TPrzywroc(T& v, T stara) : fV(v), fStara(stara) {}
    ~TPrzywroc() { fV = fStara; }
    TPrzywroc(const TPrzywroc&) = delete;
    TPrzywroc& operator=(const TPrzywroc&) = delete;

private:
    T& fV;
    T fStara;
};

int Zaokraglij(double v) { return static_cast<int>(std::nearbyint(v)); }  // ties to even, as Round

// One shared buffer keeps its capacity between measurements; its content holds only until the next
// one.
std::vector<TLiniaTekstu>& LinieRoboczePomiaru() {
    static std::vector<TLiniaTekstu> l;
    return l;
}

}  // namespace

IRysownikRtf* RysownikRtf() { return gRtf; }
// Returns the previous renderer so that the caller can put it back.
IRysownikRtf* UstawRysownikRtf(IRysownikRtf* rysownik) {
    IRysownikRtf* p = gRtf;
    gRtf = rysownik;
    return p;
}

// The layout walk; a friend of the document classes.
class TUklad {
public:
    static void RysujBlok(TMLineWydruk& d, TMLine& b, float& y);
    static void RysujLinie(TMLineWydruk& d, TLinie& r, float& y);
    static void PowtorzNaglowki(TMLineWydruk& d, TMLine& b, float& y);
    // The parts of `RysujBlok`: the leading and header lines (true when the headers moved to
    // a new page with the first sub-block), a sub-block, the closing lines.
    static bool PoczatekBloku(TMLineWydruk& d, TMLine& b, float& y);
    static void RysujPodblok(TMLineWydruk& d, TMLine& b, TMLine& pod, bool pierwszyPrzeniesiony, float& y);
    static void KoniecBloku(TMLineWydruk& d, TMLine& b, float& y);

private:
    static bool Miesci(TMLineWydruk& d, TLinie& r, float y);
    static float PierwszyKrok(TMLineWydruk& d, TLinie& r);
    static bool SamePomijalne(TLinie& r);
    static bool Pomijalna(TLinia& l);
    // On return `y` stands below the repeated headers, or at 0 when there are none.
    static void NowaStrona(TMLineWydruk& d, float& y) {
        d.ZamknijStrone(y);
        d.PoczatekStrony(y);
    }
    // Breaking a page that holds nothing but header lines gains nothing: the next page would
    // start with the same headers. What does not fit then runs past the foot of the page.
    static bool MoznaZlamac(TMLineWydruk& d) { return !d.fPowtarzanie && d.fTresc; }
    static void RysujLinia(TMLineWydruk& d, TLinia& l, float& y);
    static int RysujPole(TMLineWydruk& d, TPole& p, float& y, int wysStylu, int wysLinii);
    static int RysujKreske(TMLineWydruk& d, TPole& p, int top);
    static int RysujRtf(TMLineWydruk& d, TPole& p, float& y, int top);
    static int WymusLinie(TMLineWydruk& d, const TProstokat& r, TPole& p, int& pozycja, double skala);
    static int RysujTekst(TMLineWydruk& d, TPole& p, int& top, int wysStylu, int wysLinii);
    static void Zapamietaj(TMLineWydruk& d, TPole& p, int top, int wysokosc);
};

// ---- Measuring

unsigned TPole::Format() const {
    // Fields set to the bottom or given an ellipsis are single lines, even where wrapping was
    // asked for as well. Measuring and drawing of plain text share these flags, so that both break
    // lines alike.
    unsigned f = DT_NOPREFIX | DT_NOCLIP;
    if (!BezZawijania) f |= DT_WORDBREAK | DT_EDITCONTROL;
    if (Wyrownanie == 1) f |= DT_RIGHT;
    if (Wyrownanie == 2) f |= DT_CENTER;
    if (DoDolu) f |= DT_BOTTOM | DT_SINGLELINE;
    if (Wielokropek) f |= DT_END_ELLIPSIS | DT_SINGLELINE;
    return f;
}

int TPole::Wysokosc(TMLineWydruk& dokument) {
    TStyl& s = StylObj(dokument.Style);
    // The font is asked for before the cache is tested, because this call may rebuild it and so
    // change the generation that the test compares.
    const TFont& f = s.GetFont();
    if (fWysokosc >= 0 && fGeneracjaStylu == s.Generacja()) return fWysokosc;
    fGeneracjaStylu = s.Generacja();
    if (Rodzaj == rObraz) {
        const TObraz* o = Obraz().get();
        // A picture is stretched to the page width: on a page 2000 units wide, one of 400 by 100
        // is 500 high. The product is taken in 64 bits so that it cannot overflow an int.
        fWysokosc = (o && o->Szerokosc() > 0)
                        ? static_cast<int>(static_cast<long long>(SzerokoscStrony()) * o->Wysokosc() / o->Szerokosc())
                        : 0;
    } else if (Rodzaj == rRtf) {
        int poz = 0;
        // A null canvas asks for measuring only. The rectangle is one page high, so a text that
        // runs over several pages is measured for its first one.
        const int h = gRtf ? gRtf->RysujRtf(nullptr, {0, 0, Szerokosc, WysokoscStrony()}, Tekst(), poz,
                                            Wydruki_WspMM() / 100.0, true)
                           : 0;
        // The same margins that `RysujRtf` leaves when drawing, 0.5 mm above and 1 mm below; the
        // two places must change together.
        fWysokosc = h + MmNaJednostki(0.5) + MmNaJednostki(1.0);
    } else if (Rodzaj == rKreska && fDlugosc == 0 && Szerokosc > MmNaJednostki(100.0)) {
        // The thin rule of `DodajCienkaKreske`. An empty rule of 100 mm or less goes on to be
        // measured as text.
        fWysokosc = 10;
    } else {
        auto& linie = LinieRoboczePomiaru();
        PodzielTekst(*f.Metryki, Tekst(), Szerokosc, Format(), linie);
        fWysokosc = static_cast<int>(linie.size()) * f.Metryki->Wysokosc;
    }
    return fWysokosc;
}

// The heights are added in device units and converted once, so rounding does not pile up. A run
// that ends exactly at the foot still fits.
bool TUklad::Miesci(TMLineWydruk& d, TLinie& r, float y) {
    int suma = 0;
    for (int i = 0; i < r.Count(); ++i) suma += r.GetLinia(i).Wysokosc(d);
    return static_cast<float>(JednostkiNaMm(suma)) + y <= kWysokoscStronyMM;
}

// What a run puts on the page before it may break: an unsplittable run whole, a splittable
// one its first line, or both when its only two lines stay together (`RysujLinie`).
float TUklad::PierwszyKrok(TMLineWydruk& d, TLinie& r) {
    const int n = r.Count();
    if (n == 0) return 0;
    float h = r.GetLinia(0).WysokoscMM(d);
    if (!r.MoznaDzielic) {
        for (int i = 1; i < n; ++i) h += r.GetLinia(i).WysokoscMM(d);
        return h;
    }
    // Must follow the rule for the last two lines in `RysujLinie`. Lines of 6 and 8 mm count as
    // 14, but 6 and 25 as 6, since the second is not kept with the first.
    if (n == 2 && h < kDwaLinie) {
        const float druga = r.GetLinia(1).WysokoscMM(d);
        if (druga < kDwaLinie) h += druga;
    }
    return h;
}

// Also true for a run with no lines, which keeps `PowtorzNaglowki` from repeating headers for a
// block without closing lines.
bool TUklad::SamePomijalne(TLinie& r) {
    for (int i = 0; i < r.Count(); ++i) {
        TLinia& l = r.GetLinia(i);
        const bool kreska = l.Count() == 1 && l.Pole(0).Rodzaj == TPole::rKreska;
        if (!l.Pomijaj && !kreska) return false;
    }
    return true;
}

// A lone rule is dropped after a page break, but not in a header, where it belongs to the heading.
// That depends on `Stan`, so the state must be right before lines are drawn.
bool TUklad::Pomijalna(TLinia& l) {
    if (l.Pomijaj) return true;
    return l.Count() == 1 && l.Pole(0).Rodzaj == TPole::rKreska && l.Linie().Blok().Stan != TMLine::sNaglowek;
}

// ---- Blocks and runs

bool TUklad::PoczatekBloku(TMLineWydruk& d, TMLine& b, float& y) {
    // The state is set before drawing, because a page break inside `RysujLinie` reads it in
    // `PowtorzNaglowki`: in this phase the block's own headers are not yet repeated.
    b.Stan = TMLine::sWstepne;
    RysujLinie(d, b.Wstepne, y);
    if (d.Przerwij) return false;
    b.Stan = TMLine::sNaglowek;
    bool przeniesione = false;
    if (b.Naglowek.Count() > 0 && !b.fBloki.empty()) {
        // The headers are followed by the first line that the first sub-block itself can offer,
        // from its leading or its closing lines. If it has neither, no joint check is made.
        TMLine& pierwszy = *b.fBloki.front().blok;
        TLinie* r = pierwszy.Wstepne.Count() > 0  ? &pierwszy.Wstepne
                    : pierwszy.Stopka.Count() > 0 ? &pierwszy.Stopka
                                                  : nullptr;
        // Headers never stand alone at the foot of a page: they move with the first line under them.
        if (r && MoznaZlamac(d) && !Miesci(d, b.Naglowek, y + PierwszyKrok(d, *r))) {
            d.ZamknijStrone(y);
            // Must precede `PoczatekStrony`: in this state the repetition draws this block's
            // headers on the new page, which is why they are not drawn again below. Left at
            // `sNaglowek`, they would be missing.
            b.Stan = TMLine::sBloki;
            d.PoczatekStrony(y);
            przeniesione = true;
        }
    }
    if (!przeniesione) RysujLinie(d, b.Naglowek, y);
    b.Stan = TMLine::sBloki;
    return przeniesione;
}

void TUklad::RysujPodblok(TMLineWydruk& d, TMLine& b, TMLine& pod, bool pierwszyPrzeniesiony, float& y) {
    // When the headers have just moved to a fresh page, the break asked for by the first sub-block
    // is already done; a second one would leave a page with headers alone.
    if (pod.NowaStrona && !pierwszyPrzeniesiony) NowaStrona(d, y);
    b.StronaPoczatkowa = d.fZamkniete + 1;
    RysujBlok(d, pod, y);
}

void TUklad::KoniecBloku(TMLineWydruk& d, TMLine& b, float& y) {
    b.Stan = TMLine::sStopka;
    RysujLinie(d, b.Stopka, y);
    // A finished block no longer repeats its headers on the pages that follow.
    b.Stan = TMLine::sGotowy;
}

// Walks the tree by recursion. After `Przerwij` it returns at once, without the closing lines, and
// the callers above it do the same.
void TUklad::RysujBlok(TMLineWydruk& d, TMLine& b, float& y) {
    const bool przeniesione = PoczatekBloku(d, b, y);
    if (d.Przerwij) return;
    for (std::size_t i = 0; i < b.fBloki.size(); ++i) {
        RysujPodblok(d, b, *b.fBloki[i].blok, i == 0 && przeniesione, y);
        if (d.Przerwij) return;
    }
    KoniecBloku(d, b, y);
}

void TUklad::RysujLinie(TMLineWydruk& d, TLinie& r, float& y) {
    // While headers are repeated no break is allowed, or starting a page would start another one.
    if (r.NowaStrona && !d.fPowtarzanie) NowaStrona(d, y);
    const int n = r.Count();
    bool poPrzerwie = false;
    if (!r.MoznaDzielic && n > 0 && !d.fPowtarzanie && !Miesci(d, r, y)) {
        if (MoznaZlamac(d)) {
            NowaStrona(d, y);
            // Tells the loop that its first line now opens a page, where a separating line is left
            // out.
            poPrzerwie = true;
        }
        // Tested again because the repeated headers take room too. The run is drawn even if it
        // does not fit; the log entry is the only consequence.
        if (!Miesci(d, r, y)) DziennikDruku("Wydruk: blok linii wyższy niż strona"_cp);
    }
    for (int i = 0; i < n; ++i) {
        TLinia& l = r.GetLinia(i);
        if (r.MoznaDzielic && !d.fPowtarzanie) {
            float h = l.WysokoscMM(d);
            // Keeps the last line from standing alone on a page. At 280 mm with lines of 6 and 10
            // mm left, the sum of 296 exceeds 294, so both move, although the first would still
            // fit.
            if (h < kDwaLinie && n > 1 && i == n - 2) {
                const float ostatnia = r.GetLinia(n - 1).WysokoscMM(d);
                if (ostatnia < kDwaLinie) h += ostatnia;
            }
            if (y + h > kWysokoscStronyMM) {
                if (MoznaZlamac(d)) {
                    NowaStrona(d, y);
                    poPrzerwie = true;
                }
                if (y + h > kWysokoscStronyMM) DziennikDruku("Wydruk: linia wyższa niż strona"_cp);
            }
        }
        if (!((poPrzerwie || d.fPowtarzanie) && Pomijalna(l))) RysujLinia(d, l, y);
        // Only the line directly after the break may be dropped; a second separator following it
        // is drawn.
        poPrzerwie = false;
        const int stan = r.Blok().Stan;
        // Counts lines that were left out as well, so that the total reaches `IloscLinii`. Header
        // lines are not counted in either number.
        if (stan == TMLine::sWstepne || stan == TMLine::sStopka || stan == TMLine::sBloki) ++d.fLiczbaLinii;
        if (d.OnLinia) d.OnLinia(r, d);
        // Checked right after the handler, so a stop requested there takes effect before the next
        // line.
        if (d.Przerwij) return;
    }
}

void TUklad::PowtorzNaglowki(TMLineWydruk& d, TMLine& b, float& y) {
    // A block's closing lines (a table's totals) carried to a new page stand under its
    // headings too, as its sub-blocks' lines do.
    if (b.Stan != TMLine::sBloki && b.Stan != TMLine::sStopka) return;
    // Closing lines that a break leaves out (a rule between items) would leave the headings
    // with nothing of their block under them.
    if (b.Stan == TMLine::sStopka && SamePomijalne(b.Stopka)) return;
    // Puts the block's phase back after the headers, also when drawing throws; otherwise later
    // breaks would repeat the wrong headers.
    TPrzywroc<int> stan(b.Stan, b.Stan);
    // In this state the lines do not count as page content, their rules are kept and the line
    // counter stands still.
    b.Stan = TMLine::sNaglowek;
    RysujLinie(d, b.Naglowek, y);
    // Outer headers come first, then those of sub-blocks. Sub-blocks not yet begun or already
    // finished return at once, so only the branch being printed adds its headers.
    for (TMLine::TPodblok& p : b.fBloki) PowtorzNaglowki(d, *p.blok, y);
}

// ---- Lines and fields

void TUklad::RysujLinia(TMLineWydruk& d, TLinia& l, float& y) {
    // From now on the page holds more than headers, and `MoznaZlamac` permits a break.
    if (l.Linie().Blok().Stan != TMLine::sNaglowek) d.fTresc = true;
    // Two measures are kept apart: the highest single text row lines the fields up at the bottom,
    // the highest field gives the rectangle its height.
    int wysStylu = 0, wysLinii = 0;
    for (int i = 0; i < l.Count(); ++i) {
        TPole& p = l.Pole(i);
        if (p.Rodzaj == TPole::rOdstep) continue;
        wysStylu = std::max(wysStylu, p.StylObj(d.Style).WysokoscTekstu());
        wysLinii = std::max(wysLinii, p.Wysokosc(d));
    }
    int przesuw = 0;
    for (int i = 0; i < l.Count(); ++i) {
        TPole& p = l.Pole(i);
        // Fields of a line start at the same `y`, which moves only after the loop. The exception
        // is an RTF field that runs on to another page: it changes `y`, and fields after it are
        // drawn there.
        if (p.Rodzaj != TPole::rOdstep) przesuw = std::max(przesuw, RysujPole(d, p, y, wysStylu, wysLinii));
    }
    y += static_cast<float>(JednostkiNaMm(przesuw)) + d.OdstepLinii;
}

void TUklad::Zapamietaj(TMLineWydruk& d, TPole& p, int top, int wysokosc) {
    // Keeps the drawn place for hit testing; a field drawn again on a later page overwrites it.
    p.fNarysowane = true;
    p.fGora = top;
    p.fWysokoscNarysowana = wysokosc;
    if (d.Siatka()) {
        TKanwa& k = d.GetCanvas();
        k.UstawPioro({kPoleSiatki, 1});
        k.Ramka(p.Prostokat());
    }
}

int TUklad::RysujKreske(TMLineWydruk& d, TPole& p, int top) {
    TStyl& s = p.StylObj(d.Style);
    const TFont& f = s.GetFont();
    TKanwa& k = d.GetCanvas();
    const int h = p.Wysokosc(d);
    // The height is split in elevenths for the double rule: at 110 units from top 0 the middle is
    // 55 and the two lines lie at 45 and 65.
    const int dol = top + h, srodek = top + (dol - top) / 2, odstep = (dol - top) / 11;
    const int lewy = p.X, prawy = p.X + p.Szerokosc;
    const int cienka = MmNaJednostki(static_cast<double>(d.GruboscKreski));
    switch (p.RodzajKreski) {
        case 0:
        case 3:
            k.UstawPioro(
                {f.Kolor, p.RodzajKreski == 3 ? MmNaJednostki(static_cast<double>(3 * d.GruboscKreski)) : cienka});
            k.Linia(lewy, srodek, prawy, srodek);
            break;
        case 1:
        case 2: {
            k.UstawPioro({f.Kolor, cienka});
            // At least 1, or the loops below would not advance for a font whose zero has no width.
            const int D = std::max(1, Zaokraglij(1.4 * s.SzerokoscZera()));
            if (p.RodzajKreski == 2) {
                for (int x = lewy; x < prawy; x += D) {
                    k.Linia(x, srodek - odstep, std::min(x + D, prawy), srodek - odstep);
                    k.Linia(x, srodek + odstep, std::min(x + D, prawy), srodek + odstep);
                }
            } else {
                // With a zero 100 units wide, D is 140, the dash 91 and the gap 32. The last dash
                // is cut at the right edge of the field.
                const int odc = std::max(1, Zaokraglij(0.65 * D));
                const int przerwa = Zaokraglij(0.35 * odc);
                for (int x = lewy; x < prawy; x += odc + przerwa) k.Linia(x, srodek, std::min(x + odc, prawy), srodek);
            }
            break;
        }
        // An unknown kind draws nothing but still takes up its height.
        default: break;
    }
    return h;
}

// A fresh page too short for the next line would never make progress: the line is drawn
// clipped to the page instead, in a rectangle tall enough for it, so the text goes on.
int TUklad::WymusLinie(TMLineWydruk& d, const TProstokat& r, TPole& p, int& pozycja, double skala) {
    TKanwa& k = d.GetCanvas();
    k.Obetnij(r);
    const int przed = pozycja;
    int h = 0;
    // Doubles the height offered until the renderer moves on: 1000 units of room give tries of
    // 2001, 4002 and so on. The limit of 2^30 ends the loop and keeps the bottom edge within an
    // int.
    for (long long wys = 2LL * r.Wysokosc() + 1; pozycja == przed && wys < (1LL << 30); wys *= 2)
        h = gRtf->RysujRtf(&k, {r.Left, r.Top, r.Right, static_cast<int>(r.Top + wys)}, p.Tekst(), pozycja, skala,
                           true);
    k.KoniecObciecia();
    if (pozycja == przed) pozycja = 0;  // a renderer that never fits anything: give up the rest
    // The caller places the next content by this height, so it must not exceed the page.
    return std::min(h, r.Wysokosc());
}

int TUklad::RysujRtf(TMLineWydruk& d, TPole& p, float& y, int top) {
    if (!gRtf) return p.Wysokosc(d);
    const double skala = Wydruki_WspMM() / 100.0;
    // The renderer returns in it where the text goes on; 0 means that all of it was drawn.
    int pozycja = 0;
    TProstokat r{p.X, top + MmNaJednostki(0.5), p.X + p.Szerokosc, WysokoscStrony()};
    int h = gRtf->RysujRtf(&d.GetCanvas(), r, p.Tekst(), pozycja, skala, true);
    // A long text continues on further pages under the repeated headers.
    while (pozycja > 0) {
        // `ZamknijStrone` ignores a page whose `y` is 0, so the height reached is stored first. It
        // then sets `y` to 0, and `PoczatekStrony` moves it below the headers.
        y = static_cast<float>(JednostkiNaMm(top + h));
        d.ZamknijStrone(y);
        d.PoczatekStrony(y);
        // The new page's canvas starts without a font (or with the headers' last one).
        const TFont& f = p.StylObj(d.Style).GetFont();
        d.GetCanvas().UstawCzcionke(f.Metryki, f.Kolor);
        top = MmNaJednostki(y);
        r = {p.X, top, p.X + p.Szerokosc, WysokoscStrony()};
        const int przed = pozycja;
        h = gRtf->RysujRtf(&d.GetCanvas(), r, p.Tekst(), pozycja, skala, true);
        // An unmoved position would repeat the same page for ever, so progress is forced.
        if (pozycja == przed) h = WymusLinie(d, r, p, pozycja, skala);
    }
    // Covers only the part on the last page; `y` was moved to that page through the reference.
    return h + MmNaJednostki(1.0);
}

int TUklad::RysujTekst(TMLineWydruk& d, TPole& p, int& top, int wysStylu, int wysLinii) {
    TStyl& s = p.StylObj(d.Style);
    const TFont& f = s.GetFont();
    TKanwa& k = d.GetCanvas();
    k.UstawCzcionke(f.Metryki, f.Kolor);
    unsigned format = p.Format();
    std::string_view tekst = p.Tekst();
    // Declared outside the branch, because `tekst` becomes a view into it and is used until the
    // end of the method.
    std::string zNumerem;
    if (p.Rodzaj == TPole::rLiczba || p.Rodzaj == TPole::rNumerStrony) {
        // Numbers and page numbers build their flags anew: `BezZawijania` has no effect on them,
        // and a number is set to the right whatever its alignment.
        format = DT_NOPREFIX | DT_WORDBREAK;
        if (p.Rodzaj == TPole::rLiczba || p.Wyrownanie == 1) format |= DT_RIGHT;
        if (p.Rodzaj == TPole::rNumerStrony && p.Wyrownanie == 2) format |= DT_CENTER;
        if (p.DoDolu) format |= DT_BOTTOM | DT_SINGLELINE;
        if (p.Wielokropek) format |= DT_END_ELLIPSIS | DT_SINGLELINE;
    }
    if (p.Rodzaj == TPole::rNumerStrony) {
        const std::size_t n = tekst.find("%n");
        if (n != std::string_view::npos) {
            zNumerem.assign(tekst.substr(0, n));
            // The page being drawn is not closed yet, so with a first page of 5 and three closed
            // pages this gives 8. Only the first "%n" is replaced, and at most 255 characters
            // after it are kept.
            zNumerem += std::to_string(d.fPierwszaStrona + d.fZamkniete);
            zNumerem += tekst.substr(n + 2, 255);
            tekst = zNumerem;
        }
    }
    // Fields of smaller styles sit lower, on the line's common bottom; "LOGO" is centred.
    const int s_h = s.WysokoscTekstu();
    // With a highest row of 40, a style 30 high moves down by 10; a "LOGO" 30 high in a line of
    // 100 moves by 35. `top` is a reference, so the place remembered for the field includes the
    // shift.
    top += p.Styl() == "LOGO" ? (wysLinii - s_h) / 2 : wysStylu - s_h;
    const TProstokat r{p.X, top, p.X + p.Szerokosc, top + wysLinii};
    const int narysowana = k.RysujTekst(tekst, r, format);
    if (p.Rodzaj == TPole::rKropki) {
        // The added "X" leaves a gap between the text and the dots.
        const int w = k.SzerokoscTekstu(std::string(tekst) + "X");
        if (w < p.Szerokosc) {
            // Tells faces with narrow dots from those where dots are as wide as digits. Ten digits
            // of 200 give 160: dots measuring 90 take the spaced pattern, dots measuring 200 the
            // dense one.
            const bool rzadkie = Zaokraglij(0.8 * k.SzerokoscTekstu("0000000000")) > k.SzerokoscTekstu("..........");
            // The dots end 150 units before the field's right edge and are left out when no width
            // remains. Setting them to the right lines them up between rows.
            const TProstokat rk{p.X + w, top, p.X + p.Szerokosc - 150, r.Bottom};
            if (rk.Right > rk.Left) k.RysujTekst(rzadkie ? kKropkiRzadkie : kKropkiGeste, rk, DT_RIGHT | DT_NOPREFIX);
        }
    }
    return narysowana;
}

int TUklad::RysujPole(TMLineWydruk& d, TPole& p, float& y, int wysStylu, int wysLinii) {
    int top = MmNaJednostki(y);
    int narysowana = 0;
    switch (p.Rodzaj) {
        case TPole::rObraz:
            narysowana = p.Wysokosc(d);
            // The picture starts at the left edge of the page and fills its width, whatever the
            // field's own position.
            d.GetCanvas().RysujObraz(p.Obraz(), {0, top, SzerokoscStrony(), top + narysowana});
            break;
        // Returns directly, so a rule is not recorded by `Zapamietaj` and gets no grid frame.
        case TPole::rKreska: return RysujKreske(d, p, top);
        case TPole::rRtf: {
            TStyl& s = p.StylObj(d.Style);
            const TFont& f = s.GetFont();
            d.GetCanvas().UstawCzcionke(f.Metryki, f.Kolor);
            narysowana = RysujRtf(d, p, y, top);
            // The text may have ended on a later page; the place remembered is then the part drawn
            // there.
            top = MmNaJednostki(y);
            break;
        }
        default: narysowana = RysujTekst(d, p, top, wysStylu, wysLinii); break;
    }
    Zapamietaj(d, p, top, narysowana);
    return narysowana;
}

// ---- Pages

void TMLineWydruk::ZerujStan(TMLine& b) {
    // A phase left over from an earlier or aborted layout would make `PowtorzNaglowki` draw
    // headers of blocks not reached yet.
    b.Stan = TMLine::sBezczynny;
    for (TMLine::TPodblok& p : b.fBloki) ZerujStan(*p.blok);
}

// Millimetre rulers along the top and left edges, a number every centimetre.
void TMLineWydruk::RysujLinijki(TKanwa& k) {
    TOpisCzcionki o;
    o.Nazwa = "Courier New";
    o.Wysokosc = Zaokraglij(Wydruki_WspMM() / 10.0);
    o.Charset = 238;
    k.UstawCzcionke(MiernikTekstu().Metryki(o), 0);
    k.UstawPioro({0, 1});
    const int wys = k.Metryki().Wysokosc;
    auto znak = [&](int mm, bool poziomo) {
        // Marks stand at each 5 mm, longer at whole centimetres, and only those get a number.
        if (mm % 5 != 0) return;
        const int p = MmNaJednostki(mm);
        const int dl = MmNaJednostki(mm % 10 == 0 ? 3.5 : 2.5);
        if (poziomo) k.Linia(p, 0, p, dl);
        else k.Linia(0, p, dl, p);
        if (mm % 10 != 0) return;
        const std::string n = std::to_string(mm / 10);
        const int w = k.SzerokoscTekstu(n);
        if (poziomo) k.Tekst(p - w / 2, MmNaJednostki(6.5) - wys / 2, n);
        else k.Tekst(MmNaJednostki(8.0) - w / 2, p - wys / 2, n);
    };
    for (int mm = 1; mm <= 209; ++mm) znak(mm, true);
    for (int mm = 1; mm <= 293; ++mm) znak(mm, false);
}

TKanwa& TMLineWydruk::GetCanvas() {
    // Page and canvas are made on first use. The previous page, when there is one, serves as the
    // measure for how much to reserve.
    if (!fStrona) {
        fStrona = std::make_shared<TStronaWydruku>(SzerokoscStrony(), WysokoscStrony());
        if (fPoprzednia) fStrona->ZarezerwujJak(*fPoprzednia);
    }
    if (!fKanwa) {
        fKanwa = std::make_unique<TKanwa>(*fStrona);
        // Drawn first, so that the rulers lie under the content.
        if (Linijka) RysujLinijki(*fKanwa);
    }
    return *fKanwa;
}

void TMLineWydruk::ZamknijStrone(float& y) {
    // Nothing was placed on the page, so it is not closed; a break at the top of a page or at the
    // end of the document therefore yields no empty page.
    if (y == 0) return;
    // Makes sure a page exists even when the lines so far drew nothing, such as lines of gaps
    // only.
    GetCanvas();
    // The canvas works on the page object and must be gone before the page is handed on as
    // finished.
    fKanwa.reset();
    std::shared_ptr<const TStronaWydruku> strona = std::move(fStrona);
    fStrona.reset();
    if (TrzymajStrony) fStrony.push_back(strona);
    fPoprzednia = strona;
    ++fZamkniete;
    y = 0;
    fTresc = false;
    // Called last, so that the handler sees the counter and the position already set for the next
    // page.
    if (OnNowaStrona) OnNowaStrona(*this, strona);
}

void TMLineWydruk::PoczatekStrony(float& y) {
    // Keeps `RysujLinie` from breaking the page while the headers are drawn; the guard below
    // clears it, also on an exception.
    fPowtarzanie = true;
    TPrzywroc<bool> powtarzanie(fPowtarzanie, false);
    TUklad::PowtorzNaglowki(*this, *fKorzen, y);
}

void TMLineWydruk::ZacznijUklad() {
    ZarezerwujPamiecWydruku();
    fPowtarzanie = false;
    fStrony.clear();
    fPoprzednia.reset();
    fZamkniete = 0;
    fKanwa.reset();
    fStrona.reset();
    fZajety = true;
    // Runs over attached printouts too, since their roots are sub-blocks here.
    ZerujStan(*fKorzen);
    fTresc = false;
    fLiczbaLinii = 0;
    fIloscLinii = fKorzen->IloscLinii();
    // Makes each style build its font anew on first use. Its new generation makes fields measure
    // again, so heights from an earlier layout are not reused.
    Style.OznaczZmiany();
}

void TMLineWydruk::ZakonczUklad() {
    Style.WyczyscZmiany();
    fZajety = false;
    fNaBiezacoTrwa = false;
}

void TMLineWydruk::Paginuj() {
    // Ends the layout state on every way out, including `Abort` and exceptions from handlers, so
    // the document does not stay busy.
    struct TKoniec {
        TMLineWydruk& d;
        ~TKoniec() { d.ZakonczUklad(); }
    } koniec{*this};
    float y = 0;
    if (fNaBiezacoTrwa) {
        // The rest of a layout begun while building: the sub-blocks built since, the closing
        // lines. `NaBiezaco` may have been cleared since; the layout it began still ends here.
        WypuscBloki();
        // `WypuscBloki` works on `fY`; the closing lines must start where it stopped.
        y = fY;
        if (!Przerwij) TUklad::KoniecBloku(*this, *fKorzen, y);
    } else {
        ZacznijUklad();
        if (Przerwij) Abort();
        TUklad::RysujBlok(*this, *fKorzen, y);
    }
    // Closes the last page, which no break has closed; if nothing stands on it, nothing happens.
    ZamknijStrone(y);
    fPoprzednia.reset();
    // After an abort the mark stays, as the pages do not show the whole document.
    if (!Przerwij) fZmianaUkladu = false;
}

void TMLineWydruk::Wypusc() {
    if (!NaBiezaco || Przerwij) return;
    if (!fNaBiezacoTrwa) {
        // Waits for the first sub-block, because `PoczatekBloku` looks at it to decide whether the
        // headers move to a new page. The root's leading and header lines must be complete by
        // then.
        if (fKorzen->fBloki.empty()) return;
        ZacznijUklad();
        fNaBiezacoTrwa = true;
        fY = 0;
        // The result is kept in a field, since the first sub-block may be laid out after this call
        // has returned.
        fPierwszyPrzeniesiony = TUklad::PoczatekBloku(*this, *fKorzen, fY);
    }
    WypuscBloki();
}

void TMLineWydruk::WypuscBloki() {
    if (Przerwij) return;
    TMLine& k = *fKorzen;
    // Runs on every way out below. Attached blocks are only taken off the list, while own blocks
    // are freed together with their fields; references to them must not be kept past this call.
    struct TZwolnij {
        TMLineWydruk& d;
        ~TZwolnij() {
            // Laid out, or abandoned by an abort: written and not needed again.
            for (TMLine::TPodblok& b : d.fKorzen->fBloki) {
                if (!b.wlasny) continue;
                // Has to come before the delete, since it works on the block.
                d.fPamiec->Zwolnij(*b.blok);
                delete b.blok;
            }
            d.fKorzen->fBloki.clear();
        }
    } zwolnij{*this};
    // The total grows while the document is being built: with 500 lines laid out and 40 waiting it
    // becomes 540. It never shrinks, so progress does not run backwards.
    fIloscLinii = std::max(fIloscLinii, fLiczbaLinii + k.IloscLinii());
    for (TMLine::TPodblok& b : k.fBloki) {
        if (Przerwij) return;
        TUklad::RysujPodblok(*this, k, *b.blok, fPierwszyPrzeniesiony, fY);
        // The moved headers concern the first sub-block alone; later ones may ask for a new page
        // again.
        fPierwszyPrzeniesiony = false;
    }
}

}  // namespace lurax
