/*
 * Turns a drawn picture into the bytes of an enhanced metafile, and such bytes back into a
 * picture. On the way out `ZapiszEmf` has `TZapisEmf` walk the picture's elements and append
 * records to a `TPisarz` buffer, then patches the totals into the header. On the way in
 * `CzytajBajtyEmf` takes a metafile from a print stream and has `SprawdzEmf` walk its chain of
 * record sizes. `CzytajEmf` does not repeat that check, so its bytes must have passed it.
 * `TOdtwarzaczEmf` then replays the records against a device context state, a stack of saved
 * states and a table of objects, adding elements to the picture as it goes.
 */
#include "print/Emf.h"

#include "print/CzytnikWydruku.h"
#include "print/Jednostki.h"
#include "print/LineDruk.h"

#include "platform/CodePage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <vector>

namespace lurax {
namespace {

constexpr std::uint32_t kEmrHeader = 1, kEmrEof = 14;
constexpr std::uint32_t kSygnatura = 0x464D4520;  // " EMF"
// The header as written: the 88 basic bytes, 12 for pixel format and OpenGL, 8 for the device size
// in micrometres.
constexpr std::size_t kNaglowek = 108;
// The shortest header accepted on reading; the basic fields end here, so every header offset used
// below lies inside it.
constexpr std::size_t kMinNaglowek = 88;

// Copied with memcpy because a record's field need not be aligned in the buffer. There is no
// bounds check: the caller must know that `at + 4` bytes exist.
std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Coordinates from outside files may be anything a float holds: kept within what an int
// carries, NaN as 0.
int Calk(double v) {
    // NaN is the one value unequal to itself; clamp would hand it on to lround unchanged.
    if (!(v == v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// An append-only buffer. `Rekord` writes only the 8-byte head, and the caller must then append
// exactly `rozmiar - 8` bytes, because nothing compares the two. `Rekord(kSelectObject, 12)`, for
// instance, is followed by a single `U`.
class TPisarz {
public:
    std::string b;
    // Counts the header and the end record as well; `ZapiszEmf` stores it in the header.
    int rekordy = 0;
    void U(std::uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    void I(std::int32_t v) { U(static_cast<std::uint32_t>(v)); }
    // `rozmiar` covers the whole record, its 8-byte head included, and has to be a multiple of 4
    // to pass `SprawdzEmf`.
    void Rekord(std::uint32_t typ, std::uint32_t rozmiar) {
        U(typ);
        U(rozmiar);
        ++rekordy;
    }
};

}  // namespace

// The table is indexed by the record type, so the order and the "?" placeholder at 69 must stay:
// without it every later name would shift by one. Types past the end, such as 98, give "?" too.
std::string NazwaRekorduEmf(std::uint32_t typ) {
    static const char* const kNazwy[] = {"?",
                                         "EMR_HEADER",
                                         "EMR_POLYBEZIER",
                                         "EMR_POLYGON",
                                         "EMR_POLYLINE",
                                         "EMR_POLYBEZIERTO",
                                         "EMR_POLYLINETO",
                                         "EMR_POLYPOLYLINE",
                                         "EMR_POLYPOLYGON",
                                         "EMR_SETWINDOWEXTEX",
                                         "EMR_SETWINDOWORGEX",
                                         "EMR_SETVIEWPORTEXTEX",
                                         "EMR_SETVIEWPORTORGEX",
                                         "EMR_SETBRUSHORGEX",
                                         "EMR_EOF",
                                         "EMR_SETPIXELV",
                                         "EMR_SETMAPPERFLAGS",
                                         "EMR_SETMAPMODE",
                                         "EMR_SETBKMODE",
                                         "EMR_SETPOLYFILLMODE",
                                         "EMR_SETROP2",
                                         "EMR_SETSTRETCHBLTMODE",
                                         "EMR_SETTEXTALIGN",
                                         "EMR_SETCOLORADJUSTMENT",
                                         "EMR_SETTEXTCOLOR",
                                         "EMR_SETBKCOLOR",
                                         "EMR_OFFSETCLIPRGN",
                                         "EMR_MOVETOEX",
                                         "EMR_SETMETARGN",
                                         "EMR_EXCLUDECLIPRECT",
                                         "EMR_INTERSECTCLIPRECT",
                                         "EMR_SCALEVIEWPORTEXTEX",
                                         "EMR_SCALEWINDOWEXTEX",
                                         "EMR_SAVEDC",
                                         "EMR_RESTOREDC",
                                         "EMR_SETWORLDTRANSFORM",
                                         "EMR_MODIFYWORLDTRANSFORM",
                                         "EMR_SELECTOBJECT",
                                         "EMR_CREATEPEN",
                                         "EMR_CREATEBRUSHINDIRECT",
                                         "EMR_DELETEOBJECT",
                                         "EMR_ANGLEARC",
                                         "EMR_ELLIPSE",
                                         "EMR_RECTANGLE",
                                         "EMR_ROUNDRECT",
                                         "EMR_ARC",
                                         "EMR_CHORD",
                                         "EMR_PIE",
                                         "EMR_SELECTPALETTE",
                                         "EMR_CREATEPALETTE",
                                         "EMR_SETPALETTEENTRIES",
                                         "EMR_RESIZEPALETTE",
                                         "EMR_REALIZEPALETTE",
                                         "EMR_EXTFLOODFILL",
                                         "EMR_LINETO",
                                         "EMR_ARCTO",
                                         "EMR_POLYDRAW",
                                         "EMR_SETARCDIRECTION",
                                         "EMR_SETMITERLIMIT",
                                         "EMR_BEGINPATH",
                                         "EMR_ENDPATH",
                                         "EMR_CLOSEFIGURE",
                                         "EMR_FILLPATH",
                                         "EMR_STROKEANDFILLPATH",
                                         "EMR_STROKEPATH",
                                         "EMR_FLATTENPATH",
                                         "EMR_WIDENPATH",
                                         "EMR_SELECTCLIPPATH",
                                         "EMR_ABORTPATH",
                                         "?",
                                         "EMR_GDICOMMENT",
                                         "EMR_FILLRGN",
                                         "EMR_FRAMERGN",
                                         "EMR_INVERTRGN",
                                         "EMR_PAINTRGN",
                                         "EMR_EXTSELECTCLIPRGN",
                                         "EMR_BITBLT",
                                         "EMR_STRETCHBLT",
                                         "EMR_MASKBLT",
                                         "EMR_PLGBLT",
                                         "EMR_SETDIBITSTODEVICE",
                                         "EMR_STRETCHDIBITS",
                                         "EMR_EXTCREATEFONTINDIRECTW",
                                         "EMR_EXTTEXTOUTA",
                                         "EMR_EXTTEXTOUTW",
                                         "EMR_POLYBEZIER16",
                                         "EMR_POLYGON16",
                                         "EMR_POLYLINE16",
                                         "EMR_POLYBEZIERTO16",
                                         "EMR_POLYLINETO16",
                                         "EMR_POLYPOLYLINE16",
                                         "EMR_POLYPOLYGON16",
                                         "EMR_POLYDRAW16",
                                         "EMR_CREATEMONOBRUSH",
                                         "EMR_CREATEDIBPATTERNBRUSHPT",
                                         "EMR_EXTCREATEPEN",
                                         "EMR_POLYTEXTOUTA",
                                         "EMR_POLYTEXTOUTW"};
    return typ < std::size(kNazwy) ? kNazwy[typ] : "?";
}

// Checks the structure only: the header's signature and total length, then a chain of records that
// ends exactly at the last byte with an end record. The contents of the records are left to the
// player, which tests each record's length itself.
bool SprawdzEmf(std::string_view b) {
    if (b.size() < kMinNaglowek || b.size() % 4 != 0) return false;
    const std::uint32_t rozmiar = U32(b, 4);
    if (U32(b, 0) != kEmrHeader || U32(b, 40) != kSygnatura || U32(b, 48) != b.size()) return false;
    if (rozmiar < kMinNaglowek || rozmiar > b.size() || rozmiar % 4 != 0) return false;
    std::size_t at = rozmiar;
    // Starting from the header's type makes a file that is nothing but a header fail the last
    // test.
    std::uint32_t typ = kEmrHeader;
    while (at < b.size()) {
        // Compared as a remainder, not as `at + 8`, and done before the type and size are read.
        if (b.size() - at < 8) return false;
        typ = U32(b, at);
        const std::uint32_t n = U32(b, at + 4);
        // A size of 0 would keep the walk here, and in `Graj`, on the same record for ever; a size
        // beyond the remainder would lead out of the buffer.
        if (n < 8 || n % 4 != 0 || n > b.size() - at) return false;
        at += n;
    }
    return typ == kEmrEof;
}

// Reads in two steps, since the total length stands inside the header: first the 88 bytes certain
// to be there, then the rest. With a stated length of 200 the second step asks for 112 bytes. The
// finished bytes go through `SprawdzEmf`, on which `CzytajEmf` depends.
std::string CzytajBajtyEmf(TCzytnikWydruku& c) {
    c.Rekord(znacznik::kPole);
    std::string b = c.Bajty(kMinNaglowek);
    const std::uint32_t n = U32(b, 48);
    // The length is tested before it is used; below 88 the next count would be negative.
    if (U32(b, 0) != kEmrHeader || U32(b, 40) != kSygnatura || n < kMinNaglowek) c.Blad();
    b += c.Bajty(static_cast<std::int64_t>(n) - static_cast<std::int64_t>(kMinNaglowek));
    if (!SprawdzEmf(b)) c.Blad();
    return b;
}

// ---- Writing

namespace {

// Records of the subset we write.
enum : std::uint32_t {
    kPolygon = 3,
    kPolyline = 4,
    kSetBkMode = 18,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kMoveTo = 27,
    kIntersectClip = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kRectangle = 43,
    kLineTo = 54,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kSetMapMode = 17,
    kStretchDiBits = 81,
    kBitBlt = 76,
    kSetDiBitsToDevice = 80,
    kCreateFont = 82,
    kTextOutA = 83,
    kTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kSetBkColor = 25,
    kSetMapperFlags = 16,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetStretchMode = 21,
    kGdiComment = 70,
    kSetMiterLimit = 58,
    // Lies past the end of the name table, but `RekordPomijany` accepts it, so its name is not
    // needed for the log.
    kSetIcmMode = 98
};
// The high bit marks a stock object and the low byte is its number, which the player's `Wybierz`
// switches on: 5 is the null brush, 8 the null pen.
constexpr std::uint32_t kStockNullBrush = 0x80000005, kStockNullPen = 0x80000008, kStockSystemFont = 0x8000000D;
// One fixed handle for each kind of object. At most one of a kind is in use, so changing it means
// deleting and creating under the same number, and the header can state a constant handle count.
constexpr std::uint32_t kUchwytFontu = 1, kUchwytPiora = 2, kUchwytPedzla = 3;
// The average width of a face at its natural scale, as a share of the em: `SkalaX` travels
// as the LOGFONT width against this.
constexpr double kSredniaSzerokosc = 0.5;

// Writes the elements as records, remembering the font, pen, brush and text colour last written so
// that an unchanged one is not repeated. The remembered values must match what a player holds at
// the same point of the stream, or an element would be drawn with the wrong object.
class TZapisEmf {
public:
    explicit TZapisEmf(TPisarz& p) : fP(p) {}

    // Each point is written as `x * sx + dx` and `y * sy + dy`, rounded. Nested pictures are
    // flattened by calling this again with a combined scale and shift, so the metafile has no
    // trace of the nesting.
    void Rysuj(const TObraz& o, double sx, double sy, double dx, double dy) {
        auto X = [&](int x) { return static_cast<std::int32_t>(std::lround(x * sx + dx)); };
        auto Y = [&](int y) { return static_cast<std::int32_t>(std::lround(y * sy + dy)); };
        for (const TElementObrazu& e : o.Elementy()) {
            if (const auto* t = std::get_if<TRunTekstu>(&e)) {
                Czcionka(o.Czcionki().at(t->Czcionka), sy);
                Kolor(t->Kolor);
                const std::u16string_view z = o.Tekst(*t);
                const int* poz = o.Pozycje(*t);
                std::vector<std::int32_t> dxy(z.size());
                for (std::size_t i = 0; i < z.size(); ++i) {
                    // A character's advance reaches to the next one's position, the last one's to
                    // the end of the run. Positions 0, 7, 15 and a width of 22 give 7, 8, 7 at
                    // scale 1.
                    const int nast = i + 1 < z.size() ? poz[i + 1] : t->Szerokosc;
                    dxy[i] = static_cast<std::int32_t>(std::lround((nast - poz[i]) * sx));
                }
                // The first position is added to the start because the advances hold only
                // differences. An empty run has no first position to read.
                TekstW(X(t->X + (z.empty() ? 0 : poz[0])), Y(t->Y), z, dxy);
            } else if (const auto* l = std::get_if<TOdcinek>(&e)) {
                Pioro(true, l->Pioro, sy);
                Punkt(kMoveTo, X(l->X1), Y(l->Y1));
                Punkt(kLineTo, X(l->X2), Y(l->Y2));
            } else if (const auto* r = std::get_if<TProstokatEl>(&e)) {
                Pioro(r->ZPiorem, r->Pioro, sy);
                Pedzel(r->Pedzel);
                fP.Rekord(kRectangle, 24);
                fP.I(X(r->R.Left)), fP.I(Y(r->R.Top)), fP.I(X(r->R.Right)), fP.I(Y(r->R.Bottom));
            } else if (const auto* w = std::get_if<TWielokat>(&e)) {
                Pioro(w->ZPiorem, w->Pioro, sy);
                // An open line has no inside, so the brush is left as it was.
                if (w->Zamkniety) Pedzel(w->Pedzel);
                // 28 bytes of head, bounds and point count, then 8 for each point: a triangle
                // takes 52.
                fP.Rekord(w->Zamkniety ? kPolygon : kPolyline, static_cast<std::uint32_t>(28 + 8 * w->Punkty.size()));
                fP.I(0), fP.I(0), fP.I(0), fP.I(0);
                fP.U(static_cast<std::uint32_t>(w->Punkty.size()));
                for (const TPunkt& pt : w->Punkty) fP.I(X(pt.X)), fP.I(Y(pt.Y));
            } else if (const auto* b = std::get_if<TRastrEl>(&e)) {
                // The size is the difference of the rounded edges, not a rounded width, so
                // neighbouring bitmaps meet without a gap. At scale 0.5 the edges 1 and 4 become 1
                // and 2, a width of 1.
                if (b->Rastr)
                    Rastr(*b->Rastr, X(b->R.Left), Y(b->R.Top), X(b->R.Right) - X(b->R.Left),
                          Y(b->R.Bottom) - Y(b->R.Top));
            } else if (const auto* n = std::get_if<TPodobraz>(&e)) {
                // A missing picture is skipped, and so is one without size, by which the next
                // lines would divide.
                if (!n->Obraz || n->Obraz->Szerokosc() <= 0 || n->Obraz->Wysokosc() <= 0) continue;
                // The scale that fits the nested picture into its rectangle: 200 units wide shown
                // in 100 halves it, on top of the outer scale.
                const double nsx = sx * n->R.Szerokosc() / n->Obraz->Szerokosc();
                const double nsy = sy * n->R.Wysokosc() / n->Obraz->Wysokosc();
                Rysuj(*n->Obraz, nsx, nsy, X(n->R.Left), Y(n->R.Top));
            } else if (const auto* c = std::get_if<TObciecie>(&e)) {
                // Intersecting can only narrow a clip, so the context is saved first; the matching
                // `TKoniecObciecia` gets the wider clip back by restoring.
                fP.Rekord(kSaveDc, 8);
                fP.Rekord(kIntersectClip, 24);
                fP.I(X(c->R.Left)), fP.I(Y(c->R.Top)), fP.I(X(c->R.Right)), fP.I(Y(c->R.Bottom));
            } else if (std::holds_alternative<TKoniecObciecia>(e)) {
                fP.Rekord(kRestoreDc, 12);
                // Minus one means the most recent save, so nested clips close from the inside out.
                fP.I(-1);
                // Restoring also restores the objects selected before the clip.
                fFont.reset(), fPioroJest = false, fPedzelJest = false;
                // The text colour is context state, not an object, but restoring brings back its
                // old value too.
                fKolorJest = false;
            }
        }
    }

    // Releases what is still selected. It must follow the last `Rysuj` and come before the end
    // record.
    void Koniec() {
        Usun(kUchwytFontu, kStockSystemFont, fFont.has_value());
        Usun(kUchwytPiora, kStockNullPen, fPioroJest);
        Usun(kUchwytPedzla, kStockNullBrush, fPedzelJest);
    }

private:
    void Wybierz(std::uint32_t uchwyt) {
        fP.Rekord(kSelectObject, 12);
        fP.U(uchwyt);
    }
    // GDI does not delete an object that is selected, so a stock object takes its place first.
    // After that the handle is free for the next object of the kind. With `jest` false nothing has
    // been created and nothing is written.
    void Usun(std::uint32_t uchwyt, std::uint32_t zapas, bool jest) {
        if (!jest) return;
        Wybierz(zapas);
        fP.Rekord(kDeleteObject, 12);
        fP.U(uchwyt);
    }
    void Punkt(std::uint32_t typ, std::int32_t x, std::int32_t y) {
        fP.Rekord(typ, 16);
        fP.I(x), fP.I(y);
    }
    void Kolor(TKolor k) {
        // The flag is needed beside the value: `fKolor` starts at 0, which is also black, and
        // black text must still get its first record.
        if (fKolorJest && fKolor == k) return;
        fKolorJest = true, fKolor = k;
        fP.Rekord(kSetTextColor, 12);
        fP.U(k);
    }
    void Czcionka(const TCzcionkaRunu& c, double sy) {
        TCzcionkaRunu cc = c;
        // Scaled before the comparison, so the same font in a nested picture of another scale
        // counts as a different one and gets its own record.
        cc.Wysokosc = static_cast<int>(std::lround(c.Wysokosc * sy));
        if (fFont && *fFont == cc) return;
        Usun(kUchwytFontu, kStockSystemFont, fFont.has_value());
        fFont = cc;
        // 8 bytes of head, 4 of handle and 92 of LOGFONTW.
        fP.Rekord(kCreateFont, 104);
        fP.U(kUchwytFontu);
        // A negative LOGFONT height asks for the em height; a positive one would mean the taller
        // character cell.
        fP.I(-cc.Wysokosc);
        // Zero leaves the width to the face. Otherwise a height of 20 with `SkalaX` 0.8 gives 20 *
        // 0.5 * 0.8 = 8, which `NowyFont` turns back into 0.8.
        fP.I(cc.SkalaX == 1.0 ? 0
                              : static_cast<std::int32_t>(std::lround(cc.Wysokosc * kSredniaSzerokosc * cc.SkalaX)));
        fP.I(0), fP.I(0);
        fP.I(cc.Pogrubiona ? 700 : 400);
        // Four byte fields in one number, lowest first: italic, underline, strikeout (left 0) and
        // the character set, where 1 is the default set. `NowyFont` reads the first two as bytes
        // 32 and 33.
        fP.U(static_cast<std::uint32_t>(cc.Kursywa) | static_cast<std::uint32_t>(cc.Podkreslona) << 8 | 1u << 24);
        fP.U(0);  // precision, quality, pitch
        // The field is always 32 units long. Copying at most 31 characters leaves a terminating
        // zero, so a longer name is cut.
        std::u16string nazwa(32, u'\0');
        for (std::size_t i = 0; i < cc.Nazwa.size() && i < 31; ++i)
            nazwa[i] = ToUnicode(CodePage::Cp1250, static_cast<unsigned char>(cc.Nazwa[i]));
        fP.b.append(reinterpret_cast<const char*>(nazwa.data()), 64);
        Wybierz(kUchwytFontu);
        if (!fTrybTekstu) {
            fTrybTekstu = true;
            fP.Rekord(kSetBkMode, 12);
            fP.U(1);  // transparent
            // The y written with each run is its baseline. With this alignment `Tekst` takes it as
            // it stands; with top alignment it would move the text down by 0.8 of its height.
            fP.Rekord(kSetTextAlign, 12);
            fP.U(24);  // baseline, left
        }
    }
    // Selects the pen for the next shape, or the stock null pen when `jest` is false. The width is
    // compared after scaling, so one pen at two scales makes two records.
    void Pioro(bool jest, const TPioro& p, double sy) {
        if (!jest) {
            if (fPioroJest || !fBezPiora) Wybierz(kStockNullPen);
            Usun(kUchwytPiora, kStockNullPen, fPioroJest);
            fPioroJest = false, fBezPiora = true;
            return;
        }
        const int grubosc = static_cast<int>(std::lround(p.Grubosc * sy));
        if (fPioroJest && fPioro.Kolor == p.Kolor && fPioro.Grubosc == grubosc) return;
        Usun(kUchwytPiora, kStockNullPen, fPioroJest);
        fPioro = {p.Kolor, grubosc};
        fPioroJest = true, fBezPiora = false;
        fP.Rekord(kCreatePen, 28);
        // Handle, solid style, width as a point whose y is unused, and colour; `NowePioro` reads
        // them back from offsets 8, 12, 16 and 24.
        fP.U(kUchwytPiora), fP.U(0), fP.I(grubosc), fP.I(0), fP.U(p.Kolor);
        Wybierz(kUchwytPiora);
    }
    // Selects the fill for the next closed shape. "No fill" is written on each call, since no flag
    // remembers the null brush; a solid brush is written only when its colour changes.
    void Pedzel(const TWypelnienie& w) {
        if (!w.Jest) {
            Usun(kUchwytPedzla, kStockNullBrush, fPedzelJest);
            fPedzelJest = false;
            Wybierz(kStockNullBrush);
            return;
        }
        if (fPedzelJest && fPedzel.Kolor == w.Kolor) return;
        Usun(kUchwytPedzla, kStockNullBrush, fPedzelJest);
        fPedzel = w, fPedzelJest = true;
        fP.Rekord(kCreateBrush, 24);
        fP.U(kUchwytPedzla), fP.U(0), fP.U(w.Kolor), fP.U(0);
        Wybierz(kUchwytPedzla);
    }
    void TekstW(std::int32_t x, std::int32_t y, std::u16string_view z, const std::vector<std::int32_t>& dx) {
        const std::uint32_t n = static_cast<std::uint32_t>(z.size());
        // The text is padded to a multiple of 4 so that the distances after it stay aligned. Three
        // characters take 6 bytes, padded to 8, and the record is 76 + 8 + 12 = 96 bytes.
        const std::uint32_t napis = (n * 2 + 3) / 4 * 4;
        fP.Rekord(kTextOutW, 76 + napis + 4 * n);
        fP.I(0), fP.I(0), fP.I(-1), fP.I(-1);  // bounds not computed
        fP.U(1);                               // compatible graphics mode
        fP.U(0), fP.U(0);                      // scales (unused in that mode)
        fP.I(x), fP.I(y);
        // Character count, offset of the text from the record's start, and options; with options 0
        // the rectangle that follows is not used.
        fP.U(n), fP.U(76), fP.U(0);
        fP.I(0), fP.I(0), fP.I(-1), fP.I(-1);
        fP.U(76 + napis);
        const std::size_t at = fP.b.size();
        fP.b.append(reinterpret_cast<const char*>(z.data()), n * 2);
        // Resizing to the padded length fills the gap with zeros; without it the distances would
        // not start at the offset just written.
        fP.b.resize(at + napis, '\0');
        // One distance for each character, as the record's size assumes; `dx` must be as long as
        // `z`.
        for (std::int32_t d : dx) fP.I(d);
    }
    void Rastr(const TRastr& r, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy) {
        const std::uint32_t bity = static_cast<std::uint32_t>(r.Piksele.size() * 4);
        // 80 bytes of record fields, a 40-byte bitmap header, then the pixels; hence the offsets
        // 80 and 120 below. A 2 by 2 bitmap makes 136 bytes.
        fP.Rekord(kStretchDiBits, 80 + 40 + bity);
        fP.I(x), fP.I(y), fP.I(x + cx), fP.I(y + cy);
        fP.I(x), fP.I(y), fP.I(0), fP.I(0), fP.I(r.Szerokosc), fP.I(r.Wysokosc);
        fP.U(80), fP.U(40), fP.U(120), fP.U(bity);
        fP.U(0), fP.U(0x00CC0020);  // RGB colours, SRCCOPY
        fP.I(cx), fP.I(cy);
        fP.U(40), fP.I(r.Szerokosc), fP.I(-r.Wysokosc);  // rows top to bottom
        fP.U(1 | 32u << 16), fP.U(0), fP.U(bity), fP.I(0), fP.I(0), fP.U(0), fP.U(0);
        // A number 0xAARRGGBB lies in memory as blue, green, red, alpha, the order a 32-bit bitmap
        // wants. Rows of 32-bit pixels need no padding.
        for (std::uint32_t px : r.Piksele) fP.U(px);
    }

    TPisarz& fP;
    // Holds the font as written, with its height already scaled.
    std::optional<TCzcionkaRunu> fFont;
    TPioro fPioro;
    TWypelnienie fPedzel;
    TKolor fKolor = 0;
    bool fPioroJest = false, fBezPiora = false, fPedzelJest = false, fKolorJest = false, fTrybTekstu = false;
};

}  // namespace

// Writes the header with its totals left 0, then the elements, the clean-up and the end record,
// and fills the totals in last, when the length is known.
std::string ZapiszEmf(const TObraz& obraz) {
    TPisarz p;
    const int w = obraz.Szerokosc(), h = obraz.Wysokosc();
    p.Rekord(kEmrHeader, kNaglowek);
    // The bounds include their last pixel: 100 units wide is 0 to 99, and `CzytajEmf` adds the 1
    // again. A width of 0 also gives 0 to 0, which reads back as 1.
    p.I(0), p.I(0), p.I(w > 0 ? w - 1 : 0), p.I(h > 0 ? h - 1 : 0);  // bounds, device units
    const int fw = static_cast<int>(JednostkiNaMm(w) * 100), fh = static_cast<int>(JednostkiNaMm(h) * 100);
    p.I(0), p.I(0), p.I(fw), p.I(fh);  // frame, 0.01 mm
    p.U(kSygnatura);
    p.U(0x10000);
    p.U(0), p.U(0);                                                      // bytes and records, patched
    // Handle 0 is reserved, so three objects need a count of 4.
    p.U(4);                                                              // handles: font, pen, brush
    p.U(0), p.U(0), p.U(0);                                              // description, palette
    // At least 1, also for a tiny or empty picture, since a reader derives its scale by dividing
    // by the device size.
    p.I(w > 0 ? w : 1), p.I(h > 0 ? h : 1);                              // device, pixels
    p.I(fw / 100 > 0 ? fw / 100 : 1), p.I(fh / 100 > 0 ? fh / 100 : 1);  // device, mm
    p.U(0), p.U(0), p.U(0);                                              // pixel format, OpenGL
    p.I(fw * 10), p.I(fh * 10);                                          // device, micrometres
    TZapisEmf z(p);
    z.Rysuj(obraz, 1, 1, 0, 0);
    // The objects have to be released while records may still follow, before the end record.
    z.Koniec();
    p.Rekord(kEmrEof, 20);
    // No palette entries, their offset, and the record's own size repeated as the last field of
    // the file.
    p.U(0), p.U(16), p.U(20);
    const std::uint32_t bajty = static_cast<std::uint32_t>(p.b.size());
    const std::uint32_t rekordy = static_cast<std::uint32_t>(p.rekordy);
    // Offsets 48 and 52 are the two fields written as 0 above; `SprawdzEmf` compares the first
    // with the real length.
    std::memcpy(p.b.data() + 48, &bajty, 4);
    std::memcpy(p.b.data() + 52, &rekordy, 4);
    return p.b;
}

// ---- Reading

namespace {

// An entry of the player's object table. `Rodzaj` tells which of the other fields counts;
// `PustePioro` belongs to the pen.
struct TObiektGdi {
    enum { oFont, oPioro, oPedzel } Rodzaj = oFont;
    TCzcionkaRunu Font;
    bool PustePioro = false;
    TPioro Pioro;
    TWypelnienie Pedzel;
};

// Where a blit record keeps its device-independent bitmap and which part of it it draws.
struct TBlit {
    std::uint32_t OffBmi = 0, CbBmi = 0, OffBity = 0, CbBity = 0;
    std::int32_t XSrc = 0, YSrc = 0, CxSrc = 0, CySrc = 0;
    // The destination in logical units.
    std::int32_t X = 0, Y = 0, Cx = 0, Cy = 0;
    // A band of scan lines (device blits): the bits hold only these, the first at `Start`.
    std::uint32_t Start = 0, Linie = UINT32_MAX;
};

// What a save keeps and a restore brings back, as one copy. Objects are held by value, so a saved
// state does not depend on the object table.
struct TStanDc {
    TCzcionkaRunu Font{"Arial", true, 16, 1.0, false, false, false};
    bool PustePioro = false;
    TPioro Pioro;
    TWypelnienie Pedzel{true, 0xFFFFFF};
    TKolor KolorTekstu = 0;
    std::uint32_t Wyrownanie = 0;
    // Mode 1 is MM_TEXT. The window and viewport below take part only in modes 7 and 8, isotropic
    // and anisotropic.
    std::uint32_t TrybMapowania = 1;
    double OknoX = 0, OknoY = 0, OknoW = 1, OknoH = 1, WidokX = 0, WidokY = 0, WidokW = 1, WidokH = 1;
    // The world transform as two rows and a shift: x' = m0*x + m2*y + m4, y' = m1*x + m3*y + m5.
    // It starts as the identity.
    double Swiat[6] = {1, 0, 0, 1, 0, 0};
    // Clips opened since the last save; the picture needs a `TKoniecObciecia` for each of them.
    int Obciecia = 0;
    // The current position in logical units, mapped only when something is drawn from it.
    double PozX = 0, PozY = 0;
};

// Replays a checked metafile into a picture. `Graj` cuts out one record at a time as `fR`, and
// `Rekord` either changes the state `fS` or adds an element built from it. The offsets used by the
// readers count from the start of the record, head included.
class TOdtwarzaczEmf {
public:
    // `x0` and `y0` are the corner of the header's bounds; `Mapuj` subtracts them so that the
    // picture starts at 0, 0.
    TOdtwarzaczEmf(std::string_view b, TObraz& o, int x0, int y0) : fB(b), fO(o), fX0(x0), fY0(y0) {}

    // Starts behind the header, whose size stands at offset 4. A record that cannot be played is
    // logged and passed over, so one unknown record does not cost the rest of the picture.
    void Graj() {
        std::size_t at = U32(fB, 4);
        while (at + 8 <= fB.size()) {
            const std::uint32_t typ = U32(fB, at), n = U32(fB, at + 4);
            fR = fB.substr(at, n);
            if (!Rekord(typ)) {
                char msg[120];
                std::snprintf(msg, sizeof msg, "PlayEnhMetaFileRecord failed, EMFRType = %u (%s)", typ,
                              NazwaRekorduEmf(typ).c_str());
                DziennikDruku(msg);
            }
            // Advances only because each size was found to be at least 8 by `SprawdzEmf`.
            at += n;
        }
        // A file may end with saves it never restored. The clips of the current level and of each
        // saved one are closed here, so that every `TObciecie` has its end.
        for (; fS.Obciecia > 0; --fS.Obciecia) fO.Dodaj(TKoniecObciecia{});
        for (const TStanDc& s : fStos)
            for (int i = 0; i < s.Obciecia; ++i) fO.Dodaj(TKoniecObciecia{});
    }

private:
    // To be asked before `U`, `I`, `I16` or `F`, which read without a check of their own.
    bool Ma(std::size_t n) const { return fR.size() >= n; }
    std::uint32_t U(std::size_t at) const { return U32(fR, at); }
    std::int32_t I(std::size_t at) const { return static_cast<std::int32_t>(U32(fR, at)); }
    std::int16_t I16(std::size_t at) const {
        std::int16_t v;
        std::memcpy(&v, fR.data() + at, 2);
        return v;
    }
    float F(std::size_t at) const {
        float v;
        std::memcpy(&v, fR.data() + at, 4);
        return v;
    }

    // Takes logical coordinates through the world transform, then from window to viewport, then to
    // the picture's corner. With a window 1000 wide, a viewport 500 wide, both origins 0 and `fX0`
    // 10, x = 200 becomes 100 and then 90.
    void Mapuj(double x, double y, double& ox, double& oy) const {
        const double* m = fS.Swiat;
        double wx = m[0] * x + m[2] * y + m[4], wy = m[1] * x + m[3] * y + m[5];
        if (fS.TrybMapowania == 7 || fS.TrybMapowania == 8) {
            // The divisors cannot be 0: they start at 1 and `UstawStan` refuses a zero extent.
            wx = (wx - fS.OknoX) * fS.WidokW / fS.OknoW + fS.WidokX;
            wy = (wy - fS.OknoY) * fS.WidokH / fS.OknoH + fS.WidokY;
        }
        ox = wx - fX0, oy = wy - fY0;
    }
    TPunkt Pt(double x, double y) const {
        double ox, oy;
        Mapuj(x, y, ox, oy);
        return {Calk(ox), Calk(oy)};
    }
    // Lengths along y (font heights, pen widths).
    double SkalaY() const {
        // Both terms are needed under rotation. After a quarter turn m3 is 0 and m1 is 1 or -1, so
        // the length still comes out as 1.
        double s = std::hypot(fS.Swiat[1], fS.Swiat[3]);
        // Extents may have opposite signs to turn the axis round; a length must stay positive.
        if (fS.TrybMapowania == 7 || fS.TrybMapowania == 8) s *= std::fabs(fS.WidokH / fS.OknoH);
        return s;
    }
    double SkalaX() const {
        double s = std::hypot(fS.Swiat[0], fS.Swiat[2]);
        if (fS.TrybMapowania == 7 || fS.TrybMapowania == 8) s *= std::fabs(fS.WidokW / fS.OknoW);
        return s;
    }
    TProstokat Prost(std::size_t at) const {
        // The mapping may swap the corners, so they are sorted below and the rectangle always has
        // left <= right and top <= bottom.
        const TPunkt a = Pt(I(at), I(at + 4)), b = Pt(I(at + 8), I(at + 12));
        return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    }
    TPioro Pioro() const {
        TPioro p = fS.Pioro;
        // The pen is kept in logical units and scaled when used, because the transform may change
        // after it was selected.
        p.Grubosc = Calk(p.Grubosc * SkalaY());
        return p;
    }

    bool Rekord(std::uint32_t typ);
    bool UstawStan(std::uint32_t typ);
    bool ZmienSwiat();
    bool Linia();
    bool PrzywrocDc();
    bool NowePioro();
    bool NowyPedzel();
    bool NowyFont();
    bool Tekst(bool unicode);
    bool Wielokat(bool zamkniety, bool krotkie);
    bool Rastr();
    bool DibDoUrzadzenia();
    bool Blit();
    bool Dib(const TBlit& b);
    bool Wybierz(std::uint32_t uchwyt);

    std::string_view fB, fR;
    TObraz& fO;
    // Pixels of the bitmaps drawn so far. A bitmap's size comes from the file: a few bytes may
    // ask for gigabytes, once or record after record, so one picture holds a bounded number.
    std::int64_t fPikseleRastrow = 0;
    // 33,554,432 pixels over the whole picture, whatever the number of bitmaps.
    static constexpr std::int64_t kMaksPikseliRastrow = std::int64_t{32} << 20;
    int fX0, fY0;
    TStanDc fS;
    std::vector<TStanDc> fStos;
    // Objects by handle. Creating under a handle already in use replaces the old entry.
    std::map<std::uint32_t, TObiektGdi> fObiekty;
};

// Records a replayed picture passes over: what they set (background, fill and stretch modes,
// colour management, ...) changes nothing that is drawn here.
bool RekordPomijany(std::uint32_t typ) {
    switch (typ) {
        case kEmrHeader:
        case kEmrEof:
        case kSetBkMode:
        case kSetBkColor:
        case kSetMapperFlags:
        case kSetPolyFillMode:
        case kSetRop2:
        case kSetStretchMode:
        case kGdiComment:
        case kSetMiterLimit:
        case kSetIcmMode: return true;
        default: return false;
    }
}

// Returns false for a record that is too short, holds values that cannot be used or is not
// supported; `Graj` then logs it. Each branch tests the record's length before it reads a field.
bool TOdtwarzaczEmf::Rekord(std::uint32_t typ) {
    if (RekordPomijany(typ)) return true;
    switch (typ) {
        case kSetTextColor:
        case kSetTextAlign:
        case kSetMapMode:
        case kSetWindowOrg:
        case kSetViewportOrg:
        case kSetWindowExt:
        case kSetViewportExt: return UstawStan(typ);
        case kSetWorldTransform:
            if (!Ma(32)) return false;
            // Six floats behind the head, which is why 32 bytes are required.
            for (int i = 0; i < 6; ++i) fS.Swiat[i] = F(8 + 4 * static_cast<std::size_t>(i));
            return true;
        case kModifyWorldTransform: return ZmienSwiat();
        case kMoveTo:
            if (!Ma(16)) return false;
            fS.PozX = I(8), fS.PozY = I(12);
            return true;
        case kLineTo: return Linia();
        case kRectangle:
            if (!Ma(24)) return false;
            fO.Dodaj(TProstokatEl{Prost(8), !fS.PustePioro, Pioro(), fS.Pedzel});
            return true;
        case kIntersectClip:
            if (!Ma(24)) return false;
            fO.Dodaj(TObciecie{Prost(8)});
            ++fS.Obciecia;
            return true;
        case kSaveDc:
            // Each save copies the whole state, so the depth is limited; the limit keeps a file of
            // nothing but saves from piling up copies.
            if (fStos.size() >= 1000) return false;
            fStos.push_back(fS);
            // The saved copy keeps its own count and the new level starts from none, so a restore
            // closes only the clips opened since this save.
            fS.Obciecia = 0;
            return true;
        case kRestoreDc: return PrzywrocDc();
        case kSelectObject: return Ma(12) && Wybierz(U(8));
        case kDeleteObject:
            if (!Ma(12)) return false;
            // The state holds copies, so deleting an object that is still selected does not change
            // what is drawn next.
            fObiekty.erase(U(8));
            return true;
        case kCreatePen: return NowePioro();
        case kCreateBrush: return NowyPedzel();
        case kCreateFont: return NowyFont();
        case kTextOutA: return Tekst(false);
        case kTextOutW: return Tekst(true);
        case kPolygon: return Wielokat(true, false);
        case kPolyline: return Wielokat(false, false);
        case kPolygon16: return Wielokat(true, true);
        case kPolyline16: return Wielokat(false, true);
        case kStretchDiBits: return Rastr();
        case kSetDiBitsToDevice: return DibDoUrzadzenia();
        case kBitBlt: return Blit();
        default: return false;
    }
}

bool TOdtwarzaczEmf::UstawStan(std::uint32_t typ) {
    // These records carry two numbers, the others one, hence the two lengths.
    const bool para = typ == kSetWindowOrg || typ == kSetViewportOrg || typ == kSetWindowExt || typ == kSetViewportExt;
    if (!Ma(para ? 16 : 12)) return false;
    switch (typ) {
        case kSetTextColor: fS.KolorTekstu = U(8); return true;
        case kSetTextAlign: fS.Wyrownanie = U(8); return true;
        case kSetMapMode: fS.TrybMapowania = U(8); return true;
        case kSetWindowOrg: fS.OknoX = I(8), fS.OknoY = I(12); return true;
        case kSetViewportOrg: fS.WidokX = I(8), fS.WidokY = I(12); return true;
        default: break;
    }
    // An extent of zero would divide by zero in the mapping.
    if (I(8) == 0 || I(12) == 0) return false;
    // Only the two extent records get this far; the switch has returned for the rest.
    if (typ == kSetWindowExt) fS.OknoW = I(8), fS.OknoH = I(12);
    else fS.WidokW = I(8), fS.WidokH = I(12);
    return true;
}

// Changes the world transform in one of four ways: 1 resets it, and its matrix is ignored; 2 and 3
// multiply; 4 replaces. Any other mode is refused with the transform unchanged.
bool TOdtwarzaczEmf::ZmienSwiat() {
    if (!Ma(36)) return false;
    double m[6];
    for (int i = 0; i < 6; ++i) m[i] = F(8 + 4 * static_cast<std::size_t>(i));
    const std::uint32_t tryb = U(32);
    double* w = fS.Swiat;
    if (tryb == 1) {
        const double j[6] = {1, 0, 0, 1, 0, 0};
        std::copy(j, j + 6, w);
    } else if (tryb == 2 || tryb == 3) {
        // 2: the new transform first (left), 3: last (right).
        const double* a = tryb == 2 ? m : w;
        const double* b = tryb == 2 ? w : m;
        // Collected apart from `w`, which is also one of the factors. `a` acts first: with `m`
        // doubling and `w` shifting by 10, mode 2 takes 5 to 10 and then 20, mode 3 takes it to 15
        // and then 30.
        const double r[6] = {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],
                             a[2] * b[0] + a[3] * b[2],        a[2] * b[1] + a[3] * b[3],
                             a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
        std::copy(r, r + 6, w);
    } else if (tryb == 4) {
        std::copy(m, m + 6, w);
    } else {
        return false;
    }
    return true;
}

bool TOdtwarzaczEmf::Linia() {
    if (!Ma(16)) return false;
    if (!fS.PustePioro)
        fO.Dodaj(
            TOdcinek{Pioro(), Pt(fS.PozX, fS.PozY).X, Pt(fS.PozX, fS.PozY).Y, Pt(I(8), I(12)).X, Pt(I(8), I(12)).Y});
    // The position moves on even when the null pen drew nothing, as the next line starts from
    // here.
    fS.PozX = I(8), fS.PozY = I(12);
    return true;
}

bool TOdtwarzaczEmf::PrzywrocDc() {
    if (!Ma(12)) return false;
    const std::int32_t n = I(8);
    // A negative number counts back from the latest save, a positive one names a level. With three
    // saves, 3 undoes one and 1 undoes all three; 4 gives 0 and 5 wraps to a huge value, both
    // refused below. Widening first keeps the lowest int from overflowing when negated.
    const std::size_t ile = n < 0 ? static_cast<std::size_t>(-static_cast<std::int64_t>(n))
                                  : fStos.size() + 1 - static_cast<std::size_t>(n);
    if (n == 0 || ile == 0 || ile > fStos.size()) return false;
    for (std::size_t i = 0; i < ile; ++i) {
        // The clips of the level being left are closed before its count is overwritten, inner
        // levels first.
        for (; fS.Obciecia > 0; --fS.Obciecia) fO.Dodaj(TKoniecObciecia{});
        fS = fStos.back();
        fStos.pop_back();
    }
    return true;
}

bool TOdtwarzaczEmf::NowePioro() {
    if (!Ma(28)) return false;
    TObiektGdi o;
    o.Rodzaj = TObiektGdi::oPioro;
    // The low four bits are the pen style and 5 is the null pen. Dashed and dotted styles are not
    // kept: they become ordinary pens.
    o.PustePioro = (U(12) & 0xF) == 5;
    o.Pioro = {U(24), I(16)};
    fObiekty[U(8)] = o;
    return true;
}

bool TOdtwarzaczEmf::NowyPedzel() {
    if (!Ma(24)) return false;
    TObiektGdi o;
    o.Rodzaj = TObiektGdi::oPedzel;
    // Style 1 is the null brush. Any other style, hatching included, becomes a plain fill of the
    // brush's colour.
    o.Pedzel = {U(12) != 1, U(16)};
    fObiekty[U(8)] = o;
    return true;
}

bool TOdtwarzaczEmf::NowyFont() {
    if (!Ma(104)) return false;
    TObiektGdi o;
    const std::int32_t h = I(12), w = I(16);
    // Only the size of the height is kept, not the sign. The lowest int has no positive
    // counterpart and becomes 0.
    o.Font.Wysokosc = h == INT32_MIN ? 0 : h < 0 ? -h : h;
    // The reverse of what `TZapisEmf::Czcionka` writes: width 8 at height 20 gives 8 / (20 * 0.5)
    // = 0.8. A width of 0 or less, or no height, means the natural scale.
    o.Font.SkalaX = w > 0 && o.Font.Wysokosc > 0 ? w / (o.Font.Wysokosc * kSredniaSzerokosc) : 1.0;
    o.Font.Pogrubiona = I(28) >= 600;
    o.Font.Kursywa = fR[32] != 0;
    o.Font.Podkreslona = fR[33] != 0;
    for (std::size_t i = 0; i < 32; ++i) {
        char16_t z;
        std::memcpy(&z, fR.data() + 40 + 2 * i, 2);
        // The name ends at the first zero or after 32 units, so a field without a terminator is
        // not read past its end.
        if (z == 0) break;
        const int c = FromUnicode(CodePage::Cp1250, z);
        // A character with no cp1250 code becomes a question mark.
        o.Font.Nazwa += static_cast<char>(c < 0 ? '?' : c);
    }
    fObiekty[U(8)] = o;
    return true;
}

bool TOdtwarzaczEmf::Wybierz(std::uint32_t uchwyt) {
    // Stock objects are not in the table; they are told by the high bit and set directly.
    if (uchwyt & 0x80000000u) {
        switch (uchwyt & 0xFF) {
            case 0: fS.Pedzel = {true, 0xFFFFFF}; return true;
            case 4: fS.Pedzel = {true, 0}; return true;
            case 5: fS.Pedzel = {false, 0}; return true;
            case 6: fS.PustePioro = false, fS.Pioro = {0xFFFFFF, 0}; return true;
            case 7: fS.PustePioro = false, fS.Pioro = {0, 0}; return true;
            case 8: fS.PustePioro = true; return true;
            default: return true;  // stock fonts and palettes: keep what is selected
        }
    }
    const auto it = fObiekty.find(uchwyt);
    // An unknown handle leaves the current objects as they are.
    if (it == fObiekty.end()) return false;
    const TObiektGdi& o = it->second;
    if (o.Rodzaj == TObiektGdi::oFont) fS.Font = o.Font;
    if (o.Rodzaj == TObiektGdi::oPioro) fS.PustePioro = o.PustePioro, fS.Pioro = o.Pioro;
    if (o.Rodzaj == TObiektGdi::oPedzel) fS.Pedzel = o.Pedzel;
    return true;
}

bool TOdtwarzaczEmf::Tekst(bool unicode) {
    if (!Ma(76)) return false;
    const std::uint32_t n = U(44), offNapis = U(48), offDx = U(72);
    const std::size_t znak = unicode ? 2 : 1;
    // The count is held to the record's size first, so the products stay small, and the offset is
    // tested before it is subtracted.
    if (n > fR.size() || offNapis > fR.size() || n * znak > fR.size() - offNapis) return false;
    // An offset of 0 means the record brings no distances; the advances are then estimated below.
    if (offDx != 0 && (offDx > fR.size() || std::size_t{n} * 4 > fR.size() - offDx)) return false;
    std::u16string z(n, u'\0');
    for (std::uint32_t i = 0; i < n; ++i) {
        if (unicode) std::memcpy(&z[i], fR.data() + offNapis + 2 * i, 2);
        else z[i] = ToUnicode(CodePage::Cp1250, static_cast<unsigned char>(fR[offNapis + i]));
    }
    TCzcionkaRunu f = fS.Font;
    const double sy = SkalaY(), sx = SkalaX();
    f.Wysokosc = Calk(f.Wysokosc * sy);
    std::vector<int> poz(n);
    double x = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Positions are rounded from the running sum, so errors do not add up. Advances of 3.3
        // give 0, 3, 7, 10, where adding rounded ones would give 0, 3, 6, 9.
        poz[i] = Calk(x);
        // Without distances each character counts as half the font height: 10 pixels at height 20
        // and natural scale.
        x += offDx ? I(offDx + 4 * i) * sx : f.Wysokosc * kSredniaSzerokosc * f.SkalaX;
    }
    const int szer = Calk(x);
    // Alignment bit 1 means the text starts at the current position and the record's own point is
    // ignored.
    double rx = (fS.Wyrownanie & 1) ? fS.PozX : I(36), ry = (fS.Wyrownanie & 1) ? fS.PozY : I(40);
    TPunkt p = Pt(rx, ry);
    // Centring is 6 and contains the bit for right alignment, 2, so it has to be tested first. A
    // run 50 wide moves left by 25 when centred, by 50 when right-aligned.
    if ((fS.Wyrownanie & 6) == 6) p.X -= szer / 2;
    else if (fS.Wyrownanie & 2) p.X -= szer;
    // The picture wants the baseline. A point at the top goes down by 0.8 of the height, one at
    // the bottom up by 0.2: at height 20 that is 16 and 4. Baseline alignment, 24, needs no shift.
    if ((fS.Wyrownanie & 24) == 0) p.Y += Calk(f.Wysokosc * 0.8);
    else if ((fS.Wyrownanie & 24) == 8) p.Y -= Calk(f.Wysokosc * 0.2);
    // `x` is in picture pixels and the position in logical units, so the scale is divided out; a
    // scale of 0 is replaced by 1.
    if (fS.Wyrownanie & 1) fS.PozX += x / (sx > 0 ? sx : 1);
    fO.DodajTekst(fO.Czcionka(f), fS.KolorTekstu, p.X, p.Y, z, poz.data(), szer);
    return true;
}

bool TOdtwarzaczEmf::Wielokat(bool zamkniety, bool krotkie) {
    if (!Ma(28)) return false;
    const std::uint32_t n = U(24);
    const std::size_t pkt = krotkie ? 4 : 8;
    // Dividing the room instead of multiplying the count avoids an overflow. A 100-byte record has
    // room for 9 long points or 18 short ones.
    if (n > (fR.size() - 28) / pkt) return false;
    TWielokat w;
    w.Zamkniety = zamkniety;
    w.ZPiorem = !fS.PustePioro;
    w.Pioro = Pioro();
    w.Pedzel = zamkniety ? fS.Pedzel : TWypelnienie{};
    w.Punkty.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t at = 28 + pkt * i;
        w.Punkty.push_back(krotkie ? Pt(I16(at), I16(at + 2)) : Pt(I(at), I(at + 4)));
    }
    fO.Dodaj(std::move(w));
    return true;
}

// One row of a DIB of 1, 4, 8, 24 or 32 bits a pixel into ARGB; `paleta` holds the colour
// table of the paletted depths.
void WierszDib(const unsigned char* p, std::uint32_t bpp, std::int32_t x0, std::int32_t n,
               const std::vector<std::uint32_t>& paleta, std::uint32_t* out) {
    for (std::int32_t i = 0; i < n; ++i) {
        // 64 bits, because the sum and the bit offset made from it may not fit an int.
        const std::int64_t x = static_cast<std::int64_t>(x0) + i;
        if (bpp >= 24) {
            const unsigned char* q = p + x * (bpp / 8);
            // Bytes are stored blue, green, red. Alpha is set to opaque, also at 32 bits, where
            // the fourth byte is not read.
            out[i] = 0xFF000000u | q[2] << 16 | q[1] << 8 | q[0];
            continue;
        }
        const std::int64_t bit = x * bpp;
        const unsigned bajt = p[bit / 8];
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at bit 8 and is
        // shifted by 4, pixel 3 at bit 12 and is shifted by 0.
        const unsigned idx = (bajt >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index beyond a short colour table gives opaque black.
        out[i] = idx < paleta.size() ? paleta[idx] : 0xFF000000u;
    }
}

bool TOdtwarzaczEmf::Rastr() {
    if (!Ma(80)) return false;
    // Filled by position, so the order of the fields in `TBlit` matters here and in the two
    // methods below. The raster operation of the record is not looked at.
    TBlit b{U(48), U(52), U(56), U(60), I(32), I(36), I(40), I(44), I(24), I(28), I(72), I(76)};
    return Dib(b);
}

bool TOdtwarzaczEmf::DibDoUrzadzenia() {
    if (!Ma(76)) return false;
    // Drawn pixel for pixel: the destination is as large as the source.
    TBlit b{U(48), U(52), U(56), U(60), I(32), I(36), I(40), I(44), I(24), I(28), I(40), I(44), U(68), U(72)};
    return Dib(b);
}

bool TOdtwarzaczEmf::Blit() {
    if (!Ma(100)) return false;
    const std::uint32_t rop = U(40);
    // A bitmap header of length 0 marks a blit without a source.
    if (U(88) == 0) {
        // No source: the destination is painted with the brush, or black or white.
        constexpr std::uint32_t kPatCopy = 0x00F00021, kBlackness = 0x00000042, kWhiteness = 0x00FF0062;
        TWypelnienie w = rop == kPatCopy     ? fS.Pedzel
                         : rop == kBlackness ? TWypelnienie{true, 0}
                         : rop == kWhiteness ? TWypelnienie{true, 0xFFFFFF}
                                             : TWypelnienie{};
        // Copying with a null brush paints nothing and counts as done; any other operation without
        // a source is reported as not played.
        if (!w.Jest) return rop == kPatCopy;
        const TPunkt a = Pt(I(24), I(28)),
                     c = Pt(static_cast<double>(I(24)) + I(32), static_cast<double>(I(28)) + I(36));
        fO.Dodaj(TProstokatEl{
            {std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y)}, false, {}, w});
        return true;
    }
    // This record does not scale, so the source takes the destination's width and height.
    TBlit b{U(84), U(88), U(92), U(96), I(44), I(48), I(32), I(36), I(24), I(28), I(32), I(36)};
    return Dib(b);
}

// Draws the bitmap of any of the three blit records: checks its header and byte counts, cuts the
// requested part to the bitmap, keeps the rows the record holds, converts them and places them in
// the matching share of the target.
bool TOdtwarzaczEmf::Dib(const TBlit& b) {
    if (b.CbBmi < 40 || b.OffBmi > fR.size() || b.CbBmi > fR.size() - b.OffBmi || b.OffBity > fR.size() ||
        b.CbBity > fR.size() - b.OffBity)
        return false;
    const std::string_view bmi = fR.substr(b.OffBmi, b.CbBmi);
    const std::uint32_t rozmiarNagl = U32(bmi, 0);
    const std::int32_t w = static_cast<std::int32_t>(U32(bmi, 4)), hs = static_cast<std::int32_t>(U32(bmi, 8));
    const std::uint32_t bpp = U32(bmi, 12) >> 16, kompresja = U32(bmi, 16);
    // Only uncompressed bitmaps are read. A negative height means rows from top to bottom; its
    // lowest value is refused.
    if (rozmiarNagl < 40 || rozmiarNagl > bmi.size() || w <= 0 || hs == 0 || hs == INT32_MIN || kompresja != 0)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    std::vector<std::uint32_t> paleta;
    if (bpp <= 8) {
        std::uint32_t n = U32(bmi, 32);
        // A count of 0 stands for the full table of the depth, for instance 16 colours at 4 bits;
        // a larger count is cut to that.
        if (n == 0 || n > (1u << bpp)) n = 1u << bpp;
        // The table follows the header at its stated size, which may be more than 40.
        if (n > (bmi.size() - rozmiarNagl) / 4) return false;
        for (std::uint32_t i = 0; i < n; ++i)
            paleta.push_back(0xFF000000u | (U32(bmi, rozmiarNagl + 4 * i) & 0xFFFFFF));
    }
    const std::int64_t h = hs < 0 ? -static_cast<std::int64_t>(hs) : hs;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 9 bytes and take 12.
    const std::int64_t wiersz = (static_cast<std::int64_t>(w) * bpp + 31) / 32 * 4;
    const std::int64_t pasOd = std::min<std::int64_t>(b.Start, h), pas = std::min<std::int64_t>(b.Linie, h - pasOd);
    // The bytes must cover the whole band, which keeps every row read below inside the record.
    if (pas > static_cast<std::int64_t>(b.CbBity) / wiersz) return false;
    // The part drawn, held to the bitmap. A bottom-up bitmap's source y counts from its bottom
    // row, as do its scan lines.
    const std::int64_t x0 = std::clamp<std::int64_t>(b.XSrc, 0, w),
                       x1 = std::clamp<std::int64_t>(static_cast<std::int64_t>(b.XSrc) + b.CxSrc, x0, w);
    // The top row of the wanted part, counted from the top of the image. For a bottom-up bitmap
    // 100 high, source y 10 and height 30 give 60, that is rows 60 to 89.
    const std::int64_t gora = hs < 0 ? b.YSrc : h - (static_cast<std::int64_t>(b.YSrc) + b.CySrc);
    // The lower limit of the second clamp is `yd`, so a negative source height gives an empty part
    // instead of a reversed one.
    const std::int64_t yd = std::clamp<std::int64_t>(gora, 0, h), yg = std::clamp<std::int64_t>(gora + b.CySrc, yd, h);
    const std::int64_t cw = x1 - x0, ch = yg - yd;
    if (cw <= 0 || ch <= 0) return true;  // nothing of the bitmap is drawn
    // Only the rows of the drawn part that the record's band of scan lines holds are kept
    // (the rest stays clear): a bitmap's claimed size then never outgrows the bytes behind it.
    const std::int64_t yOd = std::clamp<std::int64_t>(hs < 0 ? pasOd - yd : h - yd - pasOd - pas, 0, ch);
    // Bottom-up, a band of the first 40 lines of 100 is the bottom of the image: with the whole
    // bitmap drawn, rows 60 to 100 are kept.
    const std::int64_t yDo = std::clamp<std::int64_t>(hs < 0 ? pasOd + pas - yd : h - yd - pasOd, yOd, ch);
    if (yDo <= yOd) return true;
    // Tested against what is left of the allowance, before memory is taken. One byte of a 1-bit
    // bitmap grows to eight 32-bit pixels, so 4 MiB of bits can use it all up.
    if (cw * (yDo - yOd) > kMaksPikseliRastrow - fPikseleRastrow) return false;
    fPikseleRastrow += cw * (yDo - yOd);
    auto r = std::make_shared<TRastr>();
    r->Szerokosc = static_cast<int>(cw), r->Wysokosc = static_cast<int>(yDo - yOd);
    r->Piksele.resize(static_cast<std::size_t>(cw * (yDo - yOd)));
    for (std::int64_t y = yOd; y < yDo; ++y) {
        const std::int64_t linia = (hs < 0 ? yd + y : h - 1 - (yd + y)) - pasOd;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(fR.data() + b.OffBity + linia * wiersz);
        WierszDib(p, bpp, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(cw), paleta,
                  r->Piksele.data() + (y - yOd) * cw);
    }
    // The target keeps the share of the drawn part that the kept rows cover.
    const double yA =
        static_cast<double>(b.Y) + static_cast<double>(b.Cy) * static_cast<double>(yOd) / static_cast<double>(ch);
    // With a target 200 high, a drawn part of 100 rows and rows 60 to 100 kept, the bitmap covers
    // 120 to 200 of the target.
    const double yC =
        static_cast<double>(b.Y) + static_cast<double>(b.Cy) * static_cast<double>(yDo) / static_cast<double>(ch);
    const TPunkt a = Pt(b.X, yA), c = Pt(static_cast<double>(b.X) + b.Cx, yC);
    fO.Dodaj(TRastrEl{std::move(r), {std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y)}});
    return true;
}

}  // namespace

// Sizes the picture from the header's bounds and replays the records into it. Records that fail
// are only logged, so the result may lack elements but is never null.
std::shared_ptr<TObraz> CzytajEmf(std::string_view b) {
    const std::int64_t x0 = static_cast<std::int32_t>(U32(b, 8)), y0 = static_cast<std::int32_t>(U32(b, 12));
    const std::int64_t x1 = static_cast<std::int32_t>(U32(b, 16)), y1 = static_cast<std::int32_t>(U32(b, 20));
    // Each side is held to 1,048,576, and reversed bounds give 0. The differences are taken in 64
    // bits, since two ints far apart would overflow.
    constexpr std::int64_t kMaks = 1 << 20;
    auto obraz = std::make_shared<TObraz>(static_cast<int>(std::clamp<std::int64_t>(x1 - x0 + 1, 0, kMaks)),
                                          static_cast<int>(std::clamp<std::int64_t>(y1 - y0 + 1, 0, kMaks)));
    TOdtwarzaczEmf(b, *obraz, static_cast<int>(x0), static_cast<int>(y0)).Graj();
    return obraz;
}

}  // namespace lurax
