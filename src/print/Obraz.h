// Recorded pictures: a page of a printout and every picture placed on one is a display list
// of our own (text runs with the glyph positions measured at layout, lines, rectangles,
// polygons, raster images, nested pictures and clips) in device units of the 96 dpi
// reference. A finished picture is immutable and shared: a viewer that still holds pages of a
// printout laid out again keeps them alive. One player (print/qt) draws a picture into any
// painter rectangle.
//
// Threads: a picture is built by one thread; a finished one may be read by any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lurax {

struct TProstokat {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Szerokosc() const { return Right - Left; }
    int Wysokosc() const { return Bottom - Top; }
    bool Zawiera(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
    bool operator==(const TProstokat&) const = default;
};

// The font of a text run. A Windows face (`Windows` true) is mapped to a free face when
// drawn; a face recorded from a painter is drawn as named. `Wysokosc` is the em height in
// device units; `SkalaX` the horizontal scale that gives the face its average width.
struct TCzcionkaRunu {
    std::string Nazwa;
    bool Windows = true;
    int Wysokosc = 0;
    double SkalaX = 1.0;
    bool Pogrubiona = false, Kursywa = false, Podkreslona = false;
    bool operator==(const TCzcionkaRunu&) const = default;
};

// Colours are Windows values: red in the low byte.
using TKolor = std::uint32_t;

struct TPioro {
    TKolor Kolor = 0;
    int Grubosc = 1;  // device units; 0 draws one device pixel wide
    bool operator==(const TPioro&) const = default;
};

// A run of text on one baseline: characters [Start, Start + Dlugosc) of the picture's text
// pool, each at X + its position of the position pool.
struct TRunTekstu {
    std::uint32_t Czcionka = 0;  // index into the picture's fonts
    TKolor Kolor = 0;
    int X = 0, Y = 0;   // Y is the baseline
    int Szerokosc = 0;  // advance of the whole run
    std::uint32_t Start = 0, Dlugosc = 0;
};

struct TOdcinek {
    TPioro Pioro;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct TWypelnienie {
    bool Jest = false;
    TKolor Kolor = 0;
};

struct TProstokatEl {
    TProstokat R;
    bool ZPiorem = true;
    TPioro Pioro;
    TWypelnienie Pedzel;
};

struct TPunkt {
    int X = 0, Y = 0;
};

struct TWielokat {
    std::vector<TPunkt> Punkty;
    bool Zamkniety = true;
    bool ZPiorem = true;
    TPioro Pioro;
    TWypelnienie Pedzel;
};

// A raster image, 32-bit ARGB rows top to bottom.
struct TRastr {
    int Szerokosc = 0, Wysokosc = 0;
    std::vector<std::uint32_t> Piksele;
};

struct TRastrEl {
    std::shared_ptr<const TRastr> Rastr;
    TProstokat R;
};

class TObraz;
struct TPodobraz {
    std::shared_ptr<const TObraz> Obraz;
    TProstokat R;  // the picture is stretched into this rectangle
};

// Drawing is clipped to the rectangle until the matching `TKoniecObciecia`; clips nest.
struct TObciecie {
    TProstokat R;
};
struct TKoniecObciecia {};

using TElementObrazu =
    std::variant<TRunTekstu, TOdcinek, TProstokatEl, TWielokat, TRastrEl, TPodobraz, TObciecie, TKoniecObciecia>;

class TObraz {
public:
    TObraz(int szerokosc, int wysokosc) : fSzerokosc(szerokosc), fWysokosc(wysokosc) {}
    virtual ~TObraz() = default;

    int Szerokosc() const { return fSzerokosc; }
    int Wysokosc() const { return fWysokosc; }
    const std::vector<TElementObrazu>& Elementy() const { return fElementy; }
    const std::vector<TCzcionkaRunu>& Czcionki() const { return fCzcionki; }
    std::u16string_view Tekst(const TRunTekstu& r) const {
        return std::u16string_view(fZnaki).substr(r.Start, r.Dlugosc);
    }
    const int* Pozycje(const TRunTekstu& r) const { return fPozycje.data() + r.Start; }
    bool Pusty() const { return fElementy.empty(); }

    // ---- Recording (before the picture is shared).
    std::uint32_t Czcionka(const TCzcionkaRunu& c);
    // `pozycje` holds one position per character, relative to the run's X.
    void DodajTekst(std::uint32_t czcionka, TKolor kolor, int x, int y, std::u16string_view tekst, const int* pozycje,
                    int szerokosc);
    // The element is made in its place in the list: an element handed over as a whole
    // variant would be moved through a temporary of all its kinds.
    template <class T>
    void Dodaj(T&& e) {
        fElementy.emplace_back(std::forward<T>(e));
    }
    void UstawRozmiar(int szerokosc, int wysokosc) { fSzerokosc = szerokosc, fWysokosc = wysokosc; }
    // Room for as much as the other picture holds: pages of one printout are alike, so a new
    // page reserved after the last one records without growing its lists step by step.
    void ZarezerwujJak(const TObraz& wzor);

private:
    int fSzerokosc, fWysokosc;
    std::vector<TElementObrazu> fElementy;
    std::vector<TCzcionkaRunu> fCzcionki;
    std::u16string fZnaki;
    std::vector<int> fPozycje;
};

// One page of a printout: a picture of 210 x 294 mm.
class TStronaWydruku : public TObraz {
public:
    using TObraz::TObraz;
};

}  // namespace lurax
