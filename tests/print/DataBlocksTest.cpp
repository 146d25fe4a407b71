// The data blocks of a template: the body format, every kind's rendering (as text dumps),
// vertical packing, the strips the printouts place, and the editor's collisions.
#include "EstimateFixture.h"

#include "core/BlkStream.h"
#include "print/BlokiDanych.h"
#include "print/Szablony_Types.h"
#include "print/Wermat2_Szablony.h"
#include "print/Zrzut.h"
#include "print/qt/DrawMetafile.h"
#include "print/qt/DrukQt.h"

#include "support/Golden.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace lurax {
namespace {

std::string Tresc(recSzablon& s) { return std::string(s.Stream.Memory(), static_cast<std::size_t>(s.Stream.Size())); }

recBlok& Blok(TBlokiDanych& l, int rodzaj, int top, int wys, int left = 20, int right = 736) {
    recBlok& b = l.DodajBlok();
    b.Rodzaj = rodzaj;
    b.Prostokat = {left, top, right, top + wys};
    b.ProstokatPierwotny = b.Prostokat;
    b.Szerokosc = right - left;
    b.Wysokosc = wys;
    return b;
}

TEST(PrintDataBlocks, BodyRoundTripIsByteForByte) {
    for (int typ : {0, 3, 6}) {
        auto s = SzablonSystemowy(false, true, typ);
        const std::string przed = Tresc(*s);
        recSzablon kopia;
        kopia.Kopiuj(*s);
        TBlokiDanych l(kopia);
        l.Wczytaj(false);
        EXPECT_GT(l.Ilosc(), 2);
        l.Zapisz();
        EXPECT_EQ(Tresc(kopia), przed) << typ;
    }
}

TEST(PrintDataBlocks, EmptyBodyAndOlderSecondListLabels) {
    recSzablon s;
    s.OpisZamaw = "bez zmian";
    TBlokiDanych l(s);
    l.Wczytaj();
    EXPECT_EQ(s.OpisZamaw, "bez zmian");
    EXPECT_EQ(l.Ilosc(), 0);

    // An older body: the second materials label stored without its "!".
    SzablonDomyslny(s);
    s.WierszePoziomow.fill(false);
    s.OpisPoziomMA2 = "drugi";
    l.Zapisz();
    std::string t = Tresc(s);
    const std::size_t i = t.find("!drugi");
    ASSERT_NE(i, std::string::npos);
    t.replace(i, 6, "drugi!");  // the same length, so the framing holds
    s.Stream.Clear();
    s.Stream.WriteBuffer(t.data(), static_cast<std::int64_t>(t.size()));
    l.Wczytaj(false);
    EXPECT_EQ(s.OpisPoziomMA2, "");
    EXPECT_TRUE(s.WierszePoziomow[5]);
    EXPECT_EQ(s.OpisPoziomSP2, "");
    EXPECT_FALSE(s.WierszePoziomow[8]);
    EXPECT_EQ(s.TytulOkresy, "POWYKONAWCZY");
}

// Every kind once, rendered for printing and for the editor, plain and blind.
std::string ZrzutBlokow(TWermat2& k, bool doWydruku) {
    recSzablon s;
    s.Typ = 0;
    s.Tradycyjny = true;
    SzablonDomyslny(s);
    UstawMaskeWartosci(s, 0x3F);
    TBlokiDanych l(s);
    l.Wermat = &k;
    l.Param = &k.ParamWydruku();
    l.Nazwy = &k.Nazwy();
    l.PoziomyT = &k.PoziomyCenT();
    l.PoziomyI = &k.PoziomyCenI();
    l.WierszePoziomow = MaskaPoziomowSzablonu(s);
    l.WierszeWartosci = MaskaWartosciSzablonu(s);
    int y = 0;
    for (int r : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18}) {
        recBlok& b = Blok(l, r, y, 0);
        b.Szerokosc = 0;
        if (r == 0) b.Tekst = "Tekst swobodny";
        if (r == 9) b.RodzajNowy = 101;
        y += 40;
    }
    l.Rysuj(nullptr, doWydruku);
    std::string w;
    for (int i = 0; i < l.Ilosc(); ++i) {
        recBlok& b = l.Blok(i);
        w += "---- kind " + std::to_string(b.Rodzaj) + (b.BrakDanychBloku ? " (no data)" : "") + ", " +
             std::to_string(b.Szerokosc) + " x " + std::to_string(b.Wysokosc) + "\n" + ZrzutObrazu(*b.Obraz);
    }
    return w;
}

TEST(PrintDataBlocks, EveryKindRendered) {
    testing::KosztorysWydruku e;
    e.k->Nazwy().setPole(TNazwyKoszt::kWykonNazwa1, NaKodWewn("Budex sp. z o.o."));
    e.k->ParamWydruku().setTekst(TParamWydruku::kKosztorysant, NaKodWewn("Jan Kowalski"));
    e.k->Przelicz();
    std::string w = "==== printing\n" + ZrzutBlokow(*e.k, true);
    w += "==== editor\n" + ZrzutBlokow(*e.k, false);
    e.k->ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, true);
    w += "==== blind\n" + ZrzutBlokow(*e.k, true);
    testing::KosztorysWydruku p(TWermat2::kTradycyjny, true);
    w += "==== bill of quantities\n" + ZrzutBlokow(*p.k, true);
    EXPECT_TRUE(test::MatchesGolden("print/bloki-danych.txt", w));
}

TEST(PrintDataBlocks, MissingDataCollapsesAndPullsTheRestUp) {
    testing::KosztorysWydruku e;
    recSzablon s;
    TBlokiDanych l(s);
    l.Wermat = e.k.get();
    l.Nazwy = &e.k->Nazwy();
    l.Param = &e.k->ParamWydruku();
    Blok(l, kBlokTytul, 10, 30);
    Blok(l, kBlokWykon, 50, 60);  // the fixture has no contractor
    Blok(l, kBlokZamaw, 120, 60);
    l.Rysuj(nullptr, true);
    l.Sortuj();
    l.UlozPionowo();
    EXPECT_TRUE(l.Blok(1).BrakDanychBloku);
    EXPECT_EQ(l.Blok(1).Prostokat.Wysokosc(), 2);
    // 10 units under the title, 10 under the collapsed block: up by the 58 units freed.
    EXPECT_EQ(l.Blok(1).Prostokat.Top, l.Blok(0).Prostokat.Bottom + 10);
    EXPECT_EQ(l.Blok(2).Prostokat.Top, l.Blok(1).Prostokat.Bottom + 10);
}

// A block without its data, as the page editor shows it: both lines of its note drawn within
// the block's height, the second line's letters clear of the block's foot and frame.
TEST(PrintDataBlocks, AMissingDataNoteStaysWithinItsBlock) {
    InstalujDrukQt();
    {
        testing::KosztorysWydruku e;
        recSzablon s;
        TBlokiDanych l(s);
        l.Wermat = e.k.get();
        l.Nazwy = &e.k->Nazwy();
        l.Param = &e.k->ParamWydruku();
        Blok(l, kBlokWykon, 50, 60);  // the fixture has no contractor
        l.Rysuj(nullptr, false);
        const recBlok& b = l.Blok(0);
        ASSERT_TRUE(b.BrakDanychBloku);
        ASSERT_TRUE(b.Obraz);
        const TObraz& o = *b.Obraz;
        ASSERT_EQ(o.Wysokosc(), b.Wysokosc);
        // The picture drawn at its own size into an image that reaches further down.
        constexpr int kPonizej = 40;
        QImage obraz(o.Szerokosc(), o.Wysokosc() + kPonizej, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        {
            QPainter p(&obraz);
            RysujMetaplik(p, QRect(0, 0, o.Szerokosc(), o.Wysokosc()), o, false);
        }
        // The editor draws the picture a pixel down in the block's panel and its frame on the
        // panel's last row: the letters keep clear of the last two rows.
        int tusz = 0;
        for (int y = o.Wysokosc() - 2; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (qGray(obraz.pixel(x, y)) < 160) ++tusz;
        EXPECT_EQ(tusz, 0) << "the note's letters reach the block's foot at " << o.Wysokosc() << ": " << tusz
                           << " dark pixels in its last rows or below";
    }
    OdinstalujDrukQt();
}

std::vector<int> Wysokosci(const std::vector<std::shared_ptr<const TObraz>>& paski) {
    std::vector<int> w;
    for (const auto& p : paski) w.push_back(p->Wysokosc());
    return w;
}

TEST(PrintDataBlocks, StripsAroundThePrintoutPlace) {
    recSzablon s;
    TBlokiDanych l(s);
    Blok(l, kBlokMiejsce, 120, 30);
    EXPECT_EQ(Wysokosci(l.Paski(true, false)), (std::vector<int>{49, 49, 19}));

    // A title page has no printout place: all its blocks are the header.
    TBlokiDanych t(s);
    Blok(t, kBlokTekst, 0, 40);
    Blok(t, kBlokTekst, 20, 40, 400, 700);  // overlapping rows join one strip
    Blok(t, kBlokTekst, 100, 20);
    // A strip is bottom minus top high; the blank strip runs from below the group to above
    // the next block.
    EXPECT_EQ(Wysokosci(t.Paski(true, false)), (std::vector<int>{60, 38, 20}));
    EXPECT_TRUE(t.Paski(false, true).empty());

    // Header and footer together: a 5-unit rule where the printout goes.
    TBlokiDanych n(s);
    Blok(n, kBlokTekst, 0, 40);
    Blok(n, kBlokMiejsce, 41, 10);
    Blok(n, kBlokTekst, 60, 20);
    EXPECT_EQ(Wysokosci(n.Paski(true, true)), (std::vector<int>{40, 5, 6, 20}));
    EXPECT_EQ(Wysokosci(n.Paski(false, true)), (std::vector<int>{6, 20}));
}

TEST(PrintDataBlocks, DataBlocksSideBySideCollideFreeTextsDoNot) {
    const struct {
        int a, b;
        bool koliduja;
    } przypadki[] = {
        {kBlokZamaw, kBlokWykon, true},    {kBlokTekst, kBlokWykon, true},   {kBlokTekst, kBlokTekst, false},
        {kBlokPodpis, kBlokPodpis, false}, {kBlokZamaw, kBlokPodpis, false},
    };
    for (const auto& p : przypadki) {
        recSzablon s;
        TBlokiDanych l(s);
        recBlok& a = Blok(l, p.a, 100, 50, 20, 300);
        Blok(l, p.b, 120, 50, 400, 700);
        EXPECT_EQ(l.Koliduje(a.Prostokat, &a), p.koliduja) << p.a << " " << p.b;
    }
    // Pushing down: the collider moves under the block and pushes its own collider on.
    recSzablon s;
    TBlokiDanych l(s);
    recBlok& a = Blok(l, kBlokZamaw, 100, 50);
    Blok(l, kBlokWykon, 140, 50);
    Blok(l, kBlokSporz, 200, 50);
    l.UsunKolizje();
    EXPECT_EQ(l.Blok(1).Prostokat.Top, a.Prostokat.Bottom + 2);
    EXPECT_EQ(l.Blok(2).Prostokat.Top, l.Blok(1).Prostokat.Bottom + 2);
    EXPECT_FALSE(l.Blok(2).Kolizja);
}

TEST(PrintDataBlocks, CopyAndPasteOfABlock) {
    recSzablon s;
    TBlokiDanych l(s);
    recBlok& a = Blok(l, kBlokTekst, 10, 20);
    a.TekstRtf = "{\\rtf1 x}";
    a.CzcionkaWartosci.Rozmiar = 14;
    recBlok& b = Blok(l, kBlokZamaw, 50, 20);
    l.WklejBlok(b);
    EXPECT_EQ(b.Rodzaj, kBlokZamaw);
    l.ZapamietajBlok(a);
    a.Tekst = "changed later";
    l.WklejBlok(b);
    EXPECT_EQ(b.Rodzaj, kBlokTekst);
    EXPECT_EQ(b.TekstRtf, a.TekstRtf);
    EXPECT_EQ(b.CzcionkaWartosci.Rozmiar, 14);
    EXPECT_EQ(b.Tekst, "");
}

}  // namespace
}  // namespace lurax
