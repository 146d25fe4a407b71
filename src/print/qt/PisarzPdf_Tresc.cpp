// Page contents: a display list played into a PDF content stream, element by element, as the
// painter's player (Odtwarzacz.cpp) draws it. Coordinates stay the picture's device units;
// the matrix set around a picture maps them onto the sheet.
#include "print/CzarnoBiale.h"
#include "print/qt/PisarzPdf_Stan.h"

#include <QPainterPath>

#include <bit>
#include <cmath>
#include <variant>

namespace lurax {

namespace {

// One of the two hashes that, with its size, name an image's content.
std::uint64_t HashPikseli(const std::vector<std::uint32_t>& piksele, std::uint64_t ziarno) {
    // Mixing the pixel count into the seed makes arrays of different lengths start from different
    // states.
    std::uint64_t h = ziarno ^ piksele.size();
    for (std::uint32_t p : piksele) {
        h ^= (p + ziarno) * 0x87C37B91114253D5ULL;
        h = std::rotl(h, 31) * 0x4CF5AD432745937FULL;
    }
    // THashRastra takes H1 as the map's hash unchanged, so these last shifts fold the high bits
    // down into the low ones.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 33);
}

// Writes the low 16 bits as exactly four hex digits, highest first: 0x1A3 gives 01A3. The fixed
// width is what lets glyph codes stand side by side in one string.
void Hex4(std::string& s, unsigned v) {
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 12; i >= 0; i -= 4) s += kHex[(v >> i) & 0xF];
}

// The operator text brings its own leading space and line end. Passing a lone space as `op` leaves
// the pair as operands for an operator written later, as the curves in TekstKrzywymi need.
void Punkt(std::string& s, double x, double y, const char* op) {
    DopiszLiczbe(s, x);
    s += ' ';
    DopiszLiczbe(s, y);
    s += op;
}

// Red sits in the lowest byte of TKolor and is written first, as the PDF operators expect:
// 0x0000FF with " rg\n" gives "1 0 0 rg".
void Kolor(std::string& s, TKolor k, const char* op) {
    DopiszLiczbe(s, (k & 0xFF) / 255.0);
    s += ' ';
    DopiszLiczbe(s, ((k >> 8) & 0xFF) / 255.0);
    s += ' ';
    DopiszLiczbe(s, ((k >> 16) & 0xFF) / 255.0);
    s += op;
}

void Prostokat(std::string& s, const TProstokat& r) {
    // The loop variable is long long because an int argument would be ambiguous between the two
    // DopiszLiczbe overloads; the casts elsewhere have the same reason. Edges 10, 20, 110, 50 come
    // out as "10 20 100 30 re".
    for (long long v : {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top}) {
        DopiszLiczbe(s, v);
        s += ' ';
    }
    s += "re\n";
}

}  // namespace

// Must follow a Q that may have undone a colour, width or font: the viewer is then back at older
// values, and comparing with the remembered ones would wrongly skip an operator.
void TPisarzPdf::TStan::Nieznany() {
    KolorWypelnienia = KolorPiora = -1;
    GruboscPiora = FontTekstu = -1;
}

// Path operators and q/Q may not stand inside a text object, so this runs before them; a second
// call does nothing. FontTekstu is kept, because the font belongs to the graphics state and
// outlives ET.
void TPisarzPdf::TStan::KoniecTekstu() {
    if (!WTekscie) return;
    Tresc += "ET\n";
    WTekscie = false;
}

void TPisarzPdf::TStan::Wypelnienie(TKolor k) {
    // The top byte is dropped before comparing, so a stored -1 can never equal a colour and the
    // first use always writes the operator.
    k &= 0xFFFFFF;
    if (KolorWypelnienia == k) return;
    KolorWypelnienia = k;
    Kolor(Tresc, k, " rg\n");
}

void TPisarzPdf::TStan::Pioro(const TPioro& p) {
    const TKolor k = p.Kolor & 0xFFFFFF;
    if (KolorPiora != k) {
        KolorPiora = k;
        Kolor(Tresc, k, " RG\n");
    }
    if (GruboscPiora != p.Grubosc) {
        GruboscPiora = p.Grubosc;
        DopiszLiczbe(Tresc, static_cast<long long>(std::max(0, p.Grubosc)));
        Tresc += " w\n";
    }
}

// Ends the path just written: filled, outlined, both or neither.
void TPisarzPdf::TStan::Maluj(bool zPiorem, const TPioro& pioro, const TWypelnienie& pedzel, bool parzystoNieparzyste) {
    if (pedzel.Jest) Wypelnienie(pedzel.Kolor);
    if (zPiorem) Pioro(pioro);
    // The starred operators fill by the even-odd rule, the others by nonzero winding. A path with
    // neither pen nor brush still ends with n, or its segments would join the next path.
    if (pedzel.Jest && zPiorem) Tresc += parzystoNieparzyste ? "B*\n" : "B\n";
    else if (pedzel.Jest) Tresc += parzystoNieparzyste ? "f*\n" : "f\n";
    else Tresc += zPiorem ? "S\n" : "n\n";
}

// Each character at the place measured at layout: the run's glyphs in one TJ array, a shift
// before a glyph only where the face's own advance would miss the measured place.
void TPisarzPdf::TStan::Tekst(const TObraz& o, const TRunTekstu& r, int font, bool czarnoBialo) {
    TFontPdf& f = Fonty[static_cast<std::size_t>(font)];
    const std::u16string_view t = o.Tekst(r);
    if (t.empty()) return;
    if (!f.TrueType) {
        KoniecTekstu();
        TekstKrzywymi(o, r, f, czarnoBialo);
        return;
    }
    const TCzcionkaRunu& c = o.Czcionki()[r.Czcionka];
    // `h` is the em's height and `a` its width after horizontal scaling: height 16 with SkalaX 0.5
    // gives 16 and 8. Keeping the height at 1 or more keeps `a`, a divisor below, above zero.
    const double h = std::max(1, c.Wysokosc), a = h * (c.SkalaX > 0 ? c.SkalaX : 1.0);
    // Consecutive runs share one text object, since each sets its place absolutely with Tm.
    if (!WTekscie) Tresc += "BT\n";
    WTekscie = true;
    Wypelnienie(KolorTekstuCzB(r.Kolor, czarnoBialo));
    // The font is selected at size 1 and the real size goes into the Tm matrix, so runs that
    // differ only in size need no new Tf.
    if (FontTekstu != font) {
        FontTekstu = font;
        Tresc += "/F";
        DopiszLiczbe(Tresc, static_cast<long long>(font));
        Tresc += " 1 Tf\n";
    }
    // The vertical scale is negative because the picture's y grows downwards; without the sign the
    // letters would stand upside down.
    DopiszLiczbe(Tresc, a);
    Tresc += " 0 0 ";
    DopiszLiczbe(Tresc, -h);
    Tresc += ' ';
    Punkt(Tresc, r.X, r.Y, " Tm\n[");
    const int* poz = o.Pozycje(r);
    // Where the viewer's pen stands, in device units from the run's start, the same origin as
    // `poz`.
    double pioro = 0;
    bool otwarty = false;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const std::uint32_t g = f.Glif(t[k]);
        // The glyph is marked as used, and the first character shown with it is kept as its
        // Unicode value; a later character sharing the glyph does not replace it.
        f.Uzyte[g] = true;
        if (f.Unicode[g] == 0) f.Unicode[g] = t[k];
        const double odstep = poz[k] - pioro;
        if (std::fabs(odstep) > 0.001) {
            // TJ shifts are thousandths of the em and move left when positive, hence the minus.
            // With a = 20 and a gap of 1 the shift is -50. It is rounded to the three decimals
            // that get written, and the pen moves by the rounded value, so errors do not add up
            // along the run.
            const double n = std::round(-odstep * 1000000.0 / a) / 1000.0;
            if (otwarty) Tresc += '>';
            otwarty = false;
            DopiszLiczbe(Tresc, n);
            pioro -= n * a / 1000.0;
        }
        if (!otwarty) Tresc += '<';
        otwarty = true;
        Hex4(Tresc, g);
        // The width is the one the font dictionary states, so the pen follows what the viewer
        // does.
        pioro += f.Szerokosc(g) * a / 1000.0;
    }
    Tresc += otwarty ? ">] TJ\n" : "] TJ\n";
    if (c.Podkreslona) {
        // The underline is a filled rectangle, so the text object has to end first. The fill
        // colour is still the text's, and the bar is at least one unit thick.
        KoniecTekstu();
        Punkt(Tresc, r.X, r.Y + f.PodkreslenieY * h, " ");
        Punkt(Tresc, r.Szerokosc, std::max(1.0, f.PodkreslenieGrubosc * h), " re f\n");
    }
}

// A face that cannot be embedded: its glyphs filled as outlines, so the page still looks as
// laid out.
void TPisarzPdf::TStan::TekstKrzywymi(const TObraz& o, const TRunTekstu& r, TFontPdf& f, bool czarnoBialo) {
    const TCzcionkaRunu& c = o.Czcionki()[r.Czcionka];
    // Outlines come at the raw font's pixel size and are scaled to the run's height: from 1000
    // pixels to 16 the factor is 0.016. Qt's outlines also have y growing downwards, so no sign
    // changes here.
    const double sy = std::max(1, c.Wysokosc) / f.Raw.pixelSize(), sx = sy * (c.SkalaX > 0 ? c.SkalaX : 1.0);
    const std::u16string_view t = o.Tekst(r);
    const int* poz = o.Pozycje(r);
    Wypelnienie(KolorTekstuCzB(r.Kolor, czarnoBialo));
    for (std::size_t k = 0; k < t.size(); ++k) {
        const QPainterPath p = f.Raw.pathForGlyph(f.Glif(t[k]));
        const double x0 = r.X + poz[k];
        auto xy = [&](const QPainterPath::Element& e, const char* op) {
            Punkt(Tresc, x0 + e.x * sx, r.Y + e.y * sy, op);
        };
        for (int i = 0; i < p.elementCount(); ++i) {
            const QPainterPath::Element& e = p.elementAt(i);
            if (e.isMoveTo()) {
                xy(e, " m\n");
            } else if (e.isLineTo()) {
                xy(e, " l\n");
            } else if (e.isCurveTo() && i + 2 < p.elementCount()) {
                // Qt keeps a cubic curve as three successive elements, two control points and the
                // end; they make one c operator and the loop skips the two already used.
                xy(e, " ");
                xy(p.elementAt(i + 1), " ");
                xy(p.elementAt(i + 2), " c\n");
                i += 2;
            }
        }
        // Each glyph is filled as a path of its own; a blank, such as a space, has no elements and
        // gets no operator.
        if (p.elementCount() > 0) Tresc += "f\n";
    }
}

// The image's place among the document's images, written to the file when first shown.
std::size_t TPisarzPdf::TStan::Rastr(const std::shared_ptr<const TRastr>& r) {
    auto& poObiekcie = RastryPoObiekcie[r.get()];
    // An address can be reused by a new raster after the old one is freed, so the weak pointer
    // must still lead to this very object. A slot just created holds an empty one and fails the
    // test.
    if (poObiekcie.first.lock() == r) return poObiekcie.second;
    const TKluczRastra klucz{r->Szerokosc, r->Wysokosc, HashPikseli(r->Piksele, 0x9E3779B97F4A7C15ULL),
                             HashPikseli(r->Piksele, 0xC2B2AE3D27D4EB4FULL)};
    if (const auto i = RastryPoTresci.find(klucz); i != RastryPoTresci.end()) {
        // Remembering the object lets its next use skip the hashing.
        poObiekcie = {r, i->second};
        return i->second;
    }
    std::string rgb, alfa;
    rgb.reserve(r->Piksele.size() * 3);
    alfa.reserve(r->Piksele.size());
    bool przezroczysty = false;
    for (std::uint32_t p : r->Piksele) {
        // A pixel is 0xAARRGGBB: 0x80FF0000 adds FF 00 00 to the colours and 80 to the mask.
        rgb += char(p >> 16), rgb += char(p >> 8), rgb += char(p);
        alfa += char(p >> 24);
        przezroczysty |= (p >> 24) != 0xFF;
    }
    std::string slownik = " /Type /XObject /Subtype /Image /Width ";
    DopiszLiczbe(slownik, static_cast<long long>(r->Szerokosc));
    slownik += " /Height ";
    DopiszLiczbe(slownik, static_cast<long long>(r->Wysokosc));
    slownik += " /BitsPerComponent 8";
    // The mask is written first because the image's dictionary must name its object number. The
    // colour space is appended per stream, as the rest of the dictionary text serves both.
    if (przezroczysty) {
        const int maska = NowyObiekt();
        Strumien(maska, alfa, slownik + " /ColorSpace /DeviceGray");
        slownik += " /SMask ";
        DopiszLiczbe(slownik, static_cast<long long>(maska));
        slownik += " 0 R";
    }
    const int nr = NowyObiekt();
    Strumien(nr, rgb, slownik + " /ColorSpace /DeviceRGB");
    Rastry.push_back(nr);
    RastryPoTresci.emplace(klucz, Rastry.size() - 1);
    poObiekcie = {r, Rastry.size() - 1};
    return Rastry.size() - 1;
}

void TPisarzPdf::TStan::Rastr(const TRastrEl& r) {
    // A raster with fewer pixels than its size asks for is skipped, since its stream would be
    // shorter than the dictionary declares.
    if (!r.Rastr || r.Rastr->Szerokosc <= 0 || r.Rastr->Wysokosc <= 0 ||
        r.Rastr->Piksele.size() < std::size_t(r.Rastr->Szerokosc) * std::size_t(r.Rastr->Wysokosc))
        return;
    const std::size_t i = Rastr(r.Rastr);
    // The image's unit square, its first row at the top, onto the rectangle.
    Tresc += "q ";
    DopiszLiczbe(Tresc, static_cast<long long>(r.R.Right - r.R.Left));
    Tresc += " 0 0 ";
    // With Top 20 and Bottom 80 this is -60, so the square's upper edge lands at 80 - 60 = 20.
    DopiszLiczbe(Tresc, static_cast<long long>(r.R.Top - r.R.Bottom));
    Tresc += ' ';
    Punkt(Tresc, r.R.Left, r.R.Bottom, " cm /I");
    DopiszLiczbe(Tresc, static_cast<long long>(i));
    // Only the matrix changed since q, so the remembered colours, width and font still hold and
    // Nieznany is not needed.
    Tresc += " Do Q\n";
}

void TPisarzPdf::TStan::Wielokat(const TWielokat& x, bool czarnoBialo) {
    if (x.Punkty.empty()) return;
    for (std::size_t i = 0; i < x.Punkty.size(); ++i)
        Punkt(Tresc, x.Punkty[i].X, x.Punkty[i].Y, i == 0 ? " m\n" : " l\n");
    if (x.Zamkniety) Tresc += "h\n";
    // An open line is only drawn, never filled, as the painter draws it.
    const TWypelnienie pedzel = x.Zamkniety ? PedzelCzB(x.Pedzel, czarnoBialo) : TWypelnienie{};
    Maluj(x.ZPiorem, PioroCzB(x.Pioro, czarnoBialo), pedzel, true);
}

// A picture within the picture, scaled onto its rectangle in a state of its own.
void TPisarzPdf::TStan::Podobraz(const TPodobraz& x, bool czarnoBialo) {
    // Empty pictures are left out because their sizes divide below.
    if (!x.Obraz || x.Obraz->Szerokosc() <= 0 || x.Obraz->Wysokosc() <= 0) return;
    Tresc += "q ";
    DopiszLiczbe(Tresc, double(x.R.Right - x.R.Left) / x.Obraz->Szerokosc());
    Tresc += " 0 0 ";
    DopiszLiczbe(Tresc, double(x.R.Bottom - x.R.Top) / x.Obraz->Wysokosc());
    Tresc += ' ';
    Punkt(Tresc, x.R.Left, x.R.Top, " cm\n");
    // The nested call has its own face table and clip count and closes its own clips, so the Q
    // below matches the q above.
    RysujObraz(*x.Obraz, czarnoBialo);
    KoniecTekstu();
    Tresc += "Q\n";
    Nieznany();
}

void TPisarzPdf::TStan::RysujObraz(const TObraz& o, bool czarnoBialo) {
    // Maps the picture's face numbers to places in Fonty, looked up at first use, so Font is asked
    // once per face used.
    std::vector<int> fonty(o.Czcionki().size(), -1);
    int obciecia = 0;
    for (const TElementObrazu& el : o.Elementy()) {
        if (const TRunTekstu* r = std::get_if<TRunTekstu>(&el)) {
            if (r->Czcionka >= fonty.size()) continue;
            int& font = fonty[r->Czcionka];
            if (font < 0) font = Font(o.Czcionki()[r->Czcionka]);
            Tekst(o, *r, font, czarnoBialo);
            continue;
        }
        KoniecTekstu();
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, TOdcinek>) {
                    Pioro(PioroCzB(x.Pioro, czarnoBialo));
                    Punkt(Tresc, x.X1, x.Y1, " m ");
                    Punkt(Tresc, x.X2, x.Y2, " l S\n");
                } else if constexpr (std::is_same_v<T, TProstokatEl>) {
                    Prostokat(Tresc, x.R);
                    Maluj(x.ZPiorem, PioroCzB(x.Pioro, czarnoBialo), PedzelCzB(x.Pedzel, czarnoBialo), false);
                } else if constexpr (std::is_same_v<T, TWielokat>) {
                    Wielokat(x, czarnoBialo);
                } else if constexpr (std::is_same_v<T, TRastrEl>) {
                    Rastr(x);
                } else if constexpr (std::is_same_v<T, TPodobraz>) {
                    Podobraz(x, czarnoBialo);
                } else if constexpr (std::is_same_v<T, TObciecie>) {
                    Tresc += "q ";
                    Prostokat(Tresc, x.R);
                    // W takes the rectangle as a clip and n ends the path without painting it; the
                    // q before it is what lets Q bring the former clip back.
                    Tresc += "W n\n";
                    ++obciecia;
                } else if constexpr (std::is_same_v<T, TKoniecObciecia>) {
                    // An end without a start is ignored: its Q would undo a state saved outside
                    // this picture.
                    if (obciecia == 0) return;
                    --obciecia;
                    Tresc += "Q\n";
                    Nieznany();
                }
            },
            el);
    }
    KoniecTekstu();
    // Clips the list left open are closed here, after ET, so that every q of this picture has its
    // Q.
    for (; obciecia > 0; --obciecia) Tresc += "Q\n";
    Nieznany();
}

}  // namespace lurax
