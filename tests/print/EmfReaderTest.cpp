// The printout-picture reader against metafiles it did not write: pictures recorded by an
// outside library, and blits laid out by hand after the record tables; and the pictures we
// write read by an outside converter.
#include "print/Emf.h"
#include "print/Obraz.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <unistd.h>

namespace lurax {
namespace {

template <class T>
std::vector<const T*> Wszystkie(const TObraz& o) {
    std::vector<const T*> w;
    for (const auto& e : o.Elementy())
        if (const auto* t = std::get_if<T>(&e)) w.push_back(t);
    return w;
}

#ifdef LURAX_LIBEMF_FIXTURES
std::shared_ptr<TObraz> Czytaj(const char* nazwa) {
    std::string sciezka = LURAX_LIBEMF_FIXTURES;
    sciezka.append("/").append(nazwa);
    const std::string b = TrescPliku(sciezka);
    EXPECT_TRUE(SprawdzEmf(b)) << nazwa;
    return CzytajEmf(b);
}

TEST(OutsideMetafiles, TextAndShapesRecordedByAnotherWriter) {
    const auto o = Czytaj("text-shapes.emf");
    const auto teksty = Wszystkie<TRunTekstu>(*o);
    ASSERT_EQ(teksty.size(), 2u);
    // The 8-bit run is in the font's code page (East European), the wide one as it is.
    EXPECT_EQ(o->Tekst(*teksty[0]), u"Kosztorys łóż");
    EXPECT_EQ(o->Tekst(*teksty[1]), u"Razemą");
    EXPECT_EQ(teksty[0]->Kolor, 0x0000FFu);
    EXPECT_EQ(teksty[0]->X, 10);
    EXPECT_EQ(teksty[0]->Y, 40);
    const TCzcionkaRunu& f = o->Czcionki().at(teksty[0]->Czcionka);
    EXPECT_EQ(f.Nazwa, "Arial");
    EXPECT_EQ(f.Wysokosc, 20);
    EXPECT_TRUE(f.Pogrubiona);

    const auto linie = Wszystkie<TOdcinek>(*o);
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_EQ(linie[0]->Pioro.Kolor, 0xFF0000u);
    EXPECT_EQ(linie[0]->Pioro.Grubosc, 3);
    EXPECT_EQ(std::tie(linie[0]->X1, linie[0]->Y1, linie[0]->X2, linie[0]->Y2), std::make_tuple(5, 100, 150, 100));

    const auto prost = Wszystkie<TProstokatEl>(*o);
    ASSERT_EQ(prost.size(), 1u);
    EXPECT_EQ(prost[0]->R, (TProstokat{20, 110, 60, 140}));
    EXPECT_EQ(prost[0]->Pedzel.Kolor, 0x008000u);
    const auto wielokaty = Wszystkie<TWielokat>(*o);
    ASSERT_EQ(wielokaty.size(), 1u);
    EXPECT_EQ(wielokaty[0]->Punkty.size(), 3u);
    EXPECT_EQ(wielokaty[0]->Punkty[2].X, 120);
    EXPECT_EQ(wielokaty[0]->Punkty[2].Y, 140);
}

TEST(OutsideMetafiles, WindowViewportAndWorldTransforms) {
    const auto o = Czytaj("transforms.emf");
    const auto prost = Wszystkie<TProstokatEl>(*o);
    ASSERT_EQ(prost.size(), 3u);
    EXPECT_EQ(prost[0]->R, (TProstokat{0, 0, 20, 10}));
    EXPECT_EQ(prost[1]->R, (TProstokat{50, 0, 70, 10}));
    // The world transform went with the restored state.
    EXPECT_EQ(prost[2]->R, (TProstokat{0, 20, 20, 30}));
}
#endif

// ---- Blits laid out by hand

class TRekord {
public:
    explicit TRekord(std::uint32_t typ) { U(typ), U(0); }
    TRekord& U(std::uint32_t v) { return Dopisz(&v, 4); }
    TRekord& I(std::int32_t v) { return Dopisz(&v, 4); }
    TRekord& Zera(std::size_t n) {
        b.append(n, '\0');
        return *this;
    }
    TRekord& Dopisz(const void* p, std::size_t n) {
        b.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::size_t Rozmiar() const { return b.size(); }
    std::string Gotowy() {
        while (b.size() % 4) b += '\0';
        const std::uint32_t n = static_cast<std::uint32_t>(b.size());
        std::memcpy(b.data() + 4, &n, 4);
        return b;
    }
    std::string b;
};

// A bitmap info header for `w` x `h` (negative: top-down) at `bpp`, with a colour table.
std::string Bmi(std::int32_t w, std::int32_t h, std::uint16_t bpp, const std::vector<std::uint32_t>& paleta = {}) {
    TRekord r(0);
    r.b.clear();
    r.U(40).I(w).I(h).U(1u | static_cast<std::uint32_t>(bpp) << 16).U(0).U(0).I(0).I(0);
    r.U(static_cast<std::uint32_t>(paleta.size())).U(0);
    for (std::uint32_t c : paleta) r.U(c);
    return r.b;
}

// A picture of our own writer with `rekordy` put before its end.
std::string ZRekordow(const std::vector<std::string>& rekordy) {
    std::string emf = ZapiszEmf(TObraz(100, 100));
    const std::size_t eof = emf.size() - 20;
    std::string srodek;
    for (const auto& r : rekordy) srodek += r;
    emf.insert(eof, srodek);
    std::uint32_t n = static_cast<std::uint32_t>(emf.size()), liczba;
    std::memcpy(emf.data() + 48, &n, 4);
    std::memcpy(&liczba, emf.data() + 52, 4);
    liczba += static_cast<std::uint32_t>(rekordy.size());
    std::memcpy(emf.data() + 52, &liczba, 4);
    return emf;
}

// EMR_BITBLT with a source bitmap, or without one (then only the raster operation paints).
std::string BitBlt(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t rop,
                   const std::string& bmi = {}, const std::string& bity = {}, std::int32_t xs = 0,
                   std::int32_t ys = 0) {
    TRekord r(76);
    r.Zera(16).I(x).I(y).I(cx).I(cy).U(rop).I(xs).I(ys);
    const float jedn[6] = {1, 0, 0, 1, 0, 0};
    r.Dopisz(jedn, sizeof jedn).U(0).U(0);
    const std::uint32_t off = 100;
    r.U(bmi.empty() ? 0 : off).U(static_cast<std::uint32_t>(bmi.size()));
    r.U(bmi.empty() ? 0 : off + static_cast<std::uint32_t>(bmi.size())).U(static_cast<std::uint32_t>(bity.size()));
    r.b += bmi + bity;
    return r.Gotowy();
}

// EMR_SETDIBITSTODEVICE drawing the source part (xs, ys, cx, cy) at (x, y); the bits hold
// `linie` scan lines from `start` (all when -1).
std::string SetDib(std::int32_t x, std::int32_t y, std::int32_t xs, std::int32_t ys, std::int32_t cx, std::int32_t cy,
                   const std::string& bmi, const std::string& bity, std::int32_t start = 0, std::int32_t linie = -1) {
    TRekord r(80);
    r.Zera(16).I(x).I(y).I(xs).I(ys).I(cx).I(cy);
    const std::uint32_t off = 76;
    r.U(off).U(static_cast<std::uint32_t>(bmi.size())).U(off + static_cast<std::uint32_t>(bmi.size()));
    r.U(static_cast<std::uint32_t>(bity.size())).U(0).I(start).I(linie < 0 ? cy : linie);
    r.b += bmi + bity;
    return r.Gotowy();
}

std::string Bgr(std::initializer_list<std::uint32_t> piksele) {
    std::string s;
    for (std::uint32_t p : piksele) s += {char(p & 0xFF), char(p >> 8 & 0xFF), char(p >> 16 & 0xFF)};
    return s;
}

TEST(BlitRecords, BitBltAndSetDibitsArePlayedAsImages) {
    // 2 x 2 at 24 bits, bottom-up: the first row in memory is the bottom one; rows are padded
    // to four bytes.
    const std::string bity =
        Bgr({0x0000FF, 0x00FF00}) + std::string(2, '\0') + Bgr({0xFF0000, 0xFFFFFF}) + std::string(2, '\0');
    const auto o = CzytajEmf(ZRekordow(
        {BitBlt(10, 20, 2, 2, 0x00CC0020, Bmi(2, 2, 24), bity), SetDib(30, 40, 1, 0, 1, 2, Bmi(2, 2, 24), bity)}));
    const auto r = Wszystkie<TRastrEl>(*o);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->R, (TProstokat{10, 20, 12, 22}));
    ASSERT_EQ(r[0]->Rastr->Piksele.size(), 4u);
    EXPECT_EQ(r[0]->Rastr->Piksele, (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));
    // Only the right column, drawn pixel for pixel.
    EXPECT_EQ(r[1]->R, (TProstokat{30, 40, 31, 42}));
    EXPECT_EQ(r[1]->Rastr->Piksele, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF00FF00}));
}

TEST(BlitRecords, BottomUpSourcesCountFromTheBottomAndBandsHoldTheirLines) {
    // 1 x 3 at 24 bits, bottom-up: blue (bottom), green, red (top).
    const std::string pad(1, '\0');
    const std::string bity = Bgr({0x0000FF}) + pad + Bgr({0x00FF00}) + pad + Bgr({0xFF0000}) + pad;
    // The source's lowest row alone; then a band of the two upper lines drawn whole.
    const auto o = CzytajEmf(ZRekordow({SetDib(0, 0, 0, 0, 1, 1, Bmi(1, 3, 24), bity),
                                        SetDib(5, 0, 0, 0, 1, 3, Bmi(1, 3, 24), bity.substr(4), 1, 2)}));
    const auto r = Wszystkie<TRastrEl>(*o);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->Rastr->Piksele, (std::vector<std::uint32_t>{0xFF0000FF}));
    // The bottom line was not in the band: it stays clear, so the picture covers the band's two
    // upper lines only, on their share of the target.
    EXPECT_EQ(r[1]->Rastr->Piksele, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00}));
    EXPECT_EQ(r[1]->R, (TProstokat{5, 0, 6, 2}));
}

TEST(BlitRecords, PalettedBitmapsAndBlitsWithoutASource) {
    // 1 bit a pixel, top-down, 3 x 1: white, black, white through a two-colour table.
    const std::string mono = Bmi(3, -1, 1, {0x000000, 0xFFFFFF});
    const std::string bit1 = std::string(1, char(0xA0)) + std::string(3, '\0');
    // 8 bits a pixel, 2 x 1, indices 2 and 0.
    const std::string pal8 = Bmi(2, 1, 8, {0x112233, 0x445566, 0x778899});
    const std::string bit8 = std::string{char(2), char(0)} + std::string(2, '\0');
    const auto o =
        CzytajEmf(ZRekordow({BitBlt(0, 0, 3, 1, 0x00CC0020, mono, bit1), SetDib(0, 5, 0, 0, 2, 1, pal8, bit8),
                             BitBlt(50, 50, 10, 5, 0x00000042), BitBlt(60, 60, 10, 5, 0x005A0049)}));
    const auto r = Wszystkie<TRastrEl>(*o);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->Rastr->Piksele, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(r[1]->Rastr->Piksele, (std::vector<std::uint32_t>{0xFF778899, 0xFF112233}));
    // BLACKNESS fills; a pattern operation we do not mix is skipped.
    const auto p = Wszystkie<TProstokatEl>(*o);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->R, (TProstokat{50, 50, 60, 55}));
    EXPECT_EQ(p[0]->Pedzel.Kolor, 0u);
    EXPECT_FALSE(p[0]->ZPiorem);
}

TEST(BlitRecords, BitmapsLargerThanTheirBytesAreSkipped) {
    // Claims 100 x 100 at 24 bits over 16 bytes, and a colour table past its header.
    const auto o = CzytajEmf(ZRekordow({BitBlt(0, 0, 100, 100, 0x00CC0020, Bmi(100, 100, 24), std::string(16, '\0')),
                                        SetDib(0, 0, 0, 0, 2, 1, Bmi(2, 1, 8, {}), std::string(4, '\0'))}));
    // The second asks for 256 colours its info header does not hold.
    EXPECT_TRUE(Wszystkie<TRastrEl>(*o).empty());
}

// ---- Our pictures read by an outside converter

TEST(WrittenMetafiles, AnOutsideConverterReadsTheirTexts) {
    const char* conv = "/usr/bin/emf2svg-conv";
    if (access(conv, X_OK) != 0) GTEST_SKIP() << "emf2svg-conv is not installed";
    TObraz o(400, 200);
    TCzcionkaRunu f{"Arial", true, 20, 1.0, true, false, false};
    const int poz[] = {0, 12, 24, 36, 48, 60, 72};
    o.DodajTekst(o.Czcionka(f), 0x0000FF, 10, 40, u"Żółć 12", poz, 84);
    o.Dodaj(TOdcinek{{0x00FF00, 2}, 5, 50, 200, 50});
    o.Dodaj(TProstokatEl{{20, 100, 120, 160}, true, {0, 1}, {true, 0xCCCCCC}});
    test::TempDir dir;
    const std::string emf = dir.Path() + "/p.emf", svg = dir.Path() + "/p.svg";
    std::ofstream(emf, std::ios::binary) << ZapiszEmf(o);
    const auto wynik = testing::RunTool(conv, {"-i", emf, "-o", svg});
    ASSERT_EQ(wynik.exitCode, 0) << wynik.err;
    const std::string s = TrescPliku(svg);
    EXPECT_NE(s.find("Żółć 12"), std::string::npos) << s;
    EXPECT_NE(s.find("font-family=\"Arial\""), std::string::npos);
    EXPECT_NE(s.find("fill=\"#FF0000\""), std::string::npos);  // the text's colour, red
    EXPECT_NE(s.find("<rect"), std::string::npos);
}

}  // namespace
}  // namespace lurax
