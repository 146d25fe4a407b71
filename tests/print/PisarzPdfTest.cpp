// The PDF writer of our own, read back by independent readers: a printout written page by
// page as it is laid out reads as the same printout written from its held pages and keeps
// none of them; shapes drawn in black and white keep masks white and paint no boxes, while
// text stays searchable text in both (pdftotext, and pages rendered by pdftoppm).
#include "EstimateFixture.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "print/Jednostki.h"
#include "print/Kanwa.h"
#include "print/LineDruk.h"
#include "print/Wydruki.h"
#include "print/WydrukiWermat.h"
#include "print/Zrzut.h"
#include "print/qt/DrukPdf.h"
#include "print/qt/DrukQt.h"
#include "print/qt/PisarzPdf.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>

namespace lurax {
namespace {

namespace fs = std::filesystem;

class PisarzPdf : public ::testing::Test {
protected:
    void SetUp() override { InstalujDrukQt(); }
    void TearDown() override { OdinstalujDrukQt(); }

    std::string Tekst(const std::string& pdf) {
        const auto t = testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
        EXPECT_EQ(t.exitCode, 0) << t.err;
        return t.out;
    }

    test::TempDir tmp_;
    fs::path katalog_{tmp_.Path()};
};

// Three pages: a heading with the page number repeated on each, lines with Polish letters.
class TWydrukProbny : public TWydruk {
public:
    void UstawStyle() override {
        TWydruk::UstawStyle();
        Tekst().Style.UstawStyl("NAG", 0, "Times New Roman", 1, 100);
        Tekst().Style.UstawStyl("PL", 0, "Arial", 0, 132);  // Baltic set: the internal letter code
    }
    void Przygotuj() override {
        TWydruk::Przygotuj();
        TLinia& n = Tekst().NowaLiniaNaglowka();
        n.Styl = "NAG";
        n.DodajDoLewej("WYDRUK PRÓBNY"_cp, 60);
        n.DodajPole(40, "Strona %n").Rodzaj = TPole::rNumerStrony;
        TMLine& b = Tekst().NowyBlok();
        b.Styl = "PL";
        b.Wstepne.MoznaDzielic = true;
        for (int i = 1; i <= 200; ++i) {
            TLinia& l = b.NowaLinia();
            l.DodajDoLewej(NaKodWewn(std::to_string(i) + " zażółć gęślą jaźń"_cp), 100);
            l.DodajLiczbe(std::to_string(i) + ",25", 20);
        }
    }
};

TEST_F(PisarzPdf, APrintoutWrittenAsItIsLaidOutReadsAsItsHeldPagesAndKeepsNone) {
    const TMarginesy m{20, 10, 15, 25};
    TWydrukProbny w;
    int widziane = 0;
    w.OnNextPage = [&](TWydruk&, const std::shared_ptr<const TStronaWydruku>&) { ++widziane; };
    w.Przygotuj();
    const std::string strumien = (katalog_ / "strumien.pdf").string();
    ZapiszPdfA4(strumien, w, m, "Próba"_cp);
    EXPECT_EQ(widziane, 3);
    EXPECT_TRUE(w.Tekst().Strony().empty());

    // Laid out again, this time holding its pages, as the preview does.
    w.Paginuj();
    ASSERT_EQ(w.Tekst().Strony().size(), 3u);
    const std::string trzymane = (katalog_ / "trzymane.pdf").string();
    ZapiszPdfA4(trzymane, w.Tekst().Strony(), m, "Próba"_cp);

    const std::string t = Tekst(strumien);
    EXPECT_EQ(t, Tekst(trzymane));
    for (const char* s : {"Strona 1", "Strona 2", "Strona 3", "WYDRUK PRÓBNY", "1 zażółć gęślą jaźń", "200,25"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    const auto info = testing::RunTool("/usr/bin/pdfinfo", {strumien});
    EXPECT_NE(info.out.find("Title:           Próba"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info.out;
}

// A printout written while it is built (each group laid out, written and freed as soon as it
// is complete) has the pages of the same printout built whole and laid out after: page
// breaks, repeated headers, groups on new pages and page numbers alike. So for each printout
// that hands its groups on: the calculation, the bill of quantities and the labour.
struct TBudowany {
    const char* nazwa;
    std::function<std::unique_ptr<TWydrukWermata>()> utworz;
    int grupyOdStrony;  // the option that puts each group on a new page; 0 none
};

const TBudowany kBudowane[] = {
    {"kalkulacja", [] { return std::make_unique<TWydrukKalkulacja>(); }, 27},
    {"przedmiar", [] { return std::make_unique<TWydrukPrzedmiar>(); }, 38},
    {"robocizna", [] { return std::make_unique<TWydrukRobocizny>(); }, 0},
};

class PisarzPdfBudowany : public PisarzPdf {
protected:
    PisarzPdfBudowany() {
        for (int g = 1; g <= 4; ++g) {
            TGrupa* grupa = e_.Grupa(std::to_string(g + 3), "Grupa robót "_cp + std::to_string(g));
            for (int i = 1; i <= 25; ++i) {
                TPozycja* p = e_.Pozycja(grupa, 0, "0201-01" + std::to_string(10 + i),
                                         "Roboty numer " + std::to_string(i), 1.5L * i);
                e_.Uzyj(p, kTypRobocizna, 0.25L * i, 21.5L, "", "Robotnicy");
                e_.Uzyj(p, kTypMaterial, 1.1L, 12.34L * g, "11010" + std::to_string(10 + i),
                        "Żwir "_cp + std::to_string(i));
            }
        }
        e_.k->Przelicz();
    }
    // The printout built whole and laid out.
    std::unique_ptr<TWydrukWermata> Caly(const TBudowany& b) {
        auto w = b.utworz();
        w->Wermat = e_.k.get();
        w->Przygotuj();
        w->Paginuj();
        return w;
    }
    testing::KosztorysWydruku e_{TWermat2::kOfertowy};
};

TEST_F(PisarzPdfBudowany, APrintoutWrittenWhileBuiltHasThePagesOfOneBuiltWhole) {
    const TMarginesy m{20, 10, 15, 25};
    for (const TBudowany& b : kBudowane)
        for (bool grupyOdStrony : {false, true}) {
            if (grupyOdStrony && b.grupyOdStrony == 0) continue;
            SCOPED_TRACE(std::string(b.nazwa) + (grupyOdStrony ? ", grupy od strony" : ""));
            if (b.grupyOdStrony) e_.k->ParamWydruku().setOpcja(b.grupyOdStrony, grupyOdStrony);
            const auto caly = Caly(b);
            const std::string trzymane = (katalog_ / "trzymane.pdf").string();
            ZapiszPdfA4(trzymane, caly->Tekst().Strony(), m, "Próba"_cp);

            const auto w = b.utworz();
            w->Wermat = e_.k.get();
            std::vector<std::shared_ptr<const TStronaWydruku>> strony;
            std::size_t wCzasieBudowy = 0;  // pages written before the printout was built whole
            w->OnNextPage = [&](TWydruk& x, const std::shared_ptr<const TStronaWydruku>& s) {
                strony.push_back(s);
                if (x.Etap() == 1) ++wCzasieBudowy;
            };
            const std::string budowane = (katalog_ / "budowane.pdf").string();
            ZbudujPdfA4(budowane, *w, m, "Próba"_cp);

            ASSERT_GT(caly->Tekst().Strony().size(), 3u);
            EXPECT_GT(wCzasieBudowy, 0u);
            EXPECT_EQ(ZrzutStron(strony), ZrzutStron(caly->Tekst().Strony()));
            const std::string t = Tekst(budowane);
            EXPECT_EQ(t, Tekst(trzymane));
            EXPECT_NE(t.find("numer 25"), std::string::npos) << t;
            // Nothing of it is kept: the printout is built again before another use.
            EXPECT_EQ(w->Tekst().Korzen().IloscBlokow(), 0);
            EXPECT_TRUE(w->Tekst().Strony().empty());
        }
}

// A layout begun while building is ended by the layout after it even when the switch that began
// it is turned off in between: the groups built after are laid out, not lost.
TEST_F(PisarzPdfBudowany, ALayoutBegunWhileBuildingEndsWholeWhenTheSwitchIsTurnedOff) {
    const TBudowany& b = kBudowane[0];
    const auto caly = Caly(b);
    const auto w = b.utworz();
    w->Wermat = e_.k.get();
    std::vector<std::shared_ptr<const TStronaWydruku>> strony;
    w->OnNextPage = [&](TWydruk& x, const std::shared_ptr<const TStronaWydruku>& s) {
        strony.push_back(s);
        x.Tekst().NaBiezaco = false;
    };
    w->Tekst().TrzymajStrony = false;
    w->Tekst().NaBiezaco = true;
    w->Przygotuj();
    ASSERT_FALSE(strony.empty());
    w->Paginuj();
    EXPECT_EQ(ZrzutStron(strony), ZrzutStron(caly->Tekst().Strony()));
}

// A grey page rendered by pdftoppm: darkness 0 (white) to 255 (black) at a point in mm.
struct TSzaraStrona {
    int W = 0, H = 0;
    std::string Piksele;
    static constexpr double kDpi = 50;
    int Ciemnosc(double xMM, double yMM) const {
        const int x = static_cast<int>(xMM / 25.4 * kDpi), y = static_cast<int>(yMM / 25.4 * kDpi);
        return 255 - static_cast<unsigned char>(Piksele.at(static_cast<std::size_t>(y) * W + x));
    }
};

TSzaraStrona Renderuj(const std::string& pdf, int strona, const fs::path& katalog) {
    const std::string nr = std::to_string(strona), prefiks = (katalog / ("s" + nr)).string();
    const auto r =
        testing::RunTool("/usr/bin/pdftoppm", {"-gray", "-r", "50", "-f", nr, "-l", nr, "-singlefile", pdf, prefiks});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(prefiks + ".pgm", std::ios::binary);
    std::string magia;
    TSzaraStrona s;
    int maks = 0;
    in >> magia >> s.W >> s.H >> maks;
    in.get();
    s.Piksele.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(magia, "P5");
    EXPECT_EQ(s.Piksele.size(), static_cast<std::size_t>(s.W) * s.H);
    return s;
}

TEST_F(PisarzPdf, BlackAndWhiteKeepsMasksWhitePaintsNoBoxAndKeepsTheText) {
    // Device units: 10 mm is about 38 units of the page's 96 dpi reference.
    auto mm = [](double v) { return MmNaJednostki(v); };
    TStronaWydruku s(SzerokoscStrony(), WysokoscStrony());
    TProstokatEl pudlo;  // a dark box, as a template's filled heading
    pudlo.R = {mm(20), mm(20), mm(80), mm(60)};
    pudlo.Pedzel = {true, 0x404040};
    s.Dodaj(pudlo);
    TOdcinek linia;  // a red leader, half of it masked by a white box drawn over it
    linia.Pioro = {0x0000FF, mm(2)};
    linia.X1 = mm(20), linia.Y1 = linia.Y2 = mm(100), linia.X2 = mm(180);
    s.Dodaj(linia);
    TProstokatEl maska;
    maska.R = {mm(100), mm(90), mm(190), mm(110)};
    maska.Pioro = {0xFFFFFF, 1};
    maska.Pedzel = {true, 0xFFFFFF};
    s.Dodaj(maska);
    TCzcionkaRunu arial;
    arial.Nazwa = "Arial";
    arial.Wysokosc = mm(8);
    const std::u16string napis{u'Z', u'a', u'\u017C', u'\u00F3', u'\u0142', u'\u0107'};  // "Zażółć"
    std::vector<int> poz;
    for (std::size_t i = 0; i < napis.size(); ++i) poz.push_back(static_cast<int>(i) * mm(5));
    s.DodajTekst(s.Czcionka(arial), 0x0000FF, mm(20), mm(150), napis, poz.data(), mm(30));

    const std::string pdf = (katalog_ / "czb.pdf").string();
    TPisarzPdf p(pdf, "");
    for (bool czb : {false, true}) {
        p.NowaStrona(210, 297);
        p.Rysuj(s, 0, 0, 210, 294, czb);
    }
    p.Zakoncz();

    const TSzaraStrona kolor = Renderuj(pdf, 1, katalog_), czb = Renderuj(pdf, 2, katalog_);
    EXPECT_GT(kolor.Ciemnosc(50, 40), 150);  // the box, dark in colour
    EXPECT_LT(czb.Ciemnosc(50, 40), 10);     // and white in black and white
    for (const TSzaraStrona* r : {&kolor, &czb}) {
        EXPECT_GT(r->Ciemnosc(60, 100), 20);   // the open half of the leader
        EXPECT_LT(r->Ciemnosc(140, 100), 10);  // the masked half stays hidden
    }
    EXPECT_GT(czb.Ciemnosc(60, 100), kolor.Ciemnosc(60, 100));  // red drawn black
    // Letters at made-up places: the reader may see gaps between them.
    std::string t = Tekst(pdf);
    std::erase(t, ' ');
    const std::string napisUtf8 = "Zażółć";
    int ile = 0;
    for (std::size_t k = t.find(napisUtf8); k != std::string::npos; k = t.find(napisUtf8, k + 1)) ++ile;
    EXPECT_EQ(ile, 2) << t;
}

// The embedded subsets carry outlines, not only the map back to Unicode that pdftotext reads:
// where the reader places a word (Polish letters among them), the rendered page has ink.
TEST_F(PisarzPdf, EmbeddedGlyphsHaveInkWhereTheReaderFindsTheirWords) {
    TWydrukProbny w;
    w.Przygotuj();
    const std::string pdf = (katalog_ / "tusz.pdf").string();
    ZapiszPdfA4(pdf, w, {20, 10, 15, 25}, "Próba"_cp);
    const auto bbox = testing::RunTool("/usr/bin/pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    ASSERT_EQ(bbox.exitCode, 0) << bbox.err;
    const TSzaraStrona strona = Renderuj(pdf, 1, katalog_);
    const std::regex slowo(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::map<std::string, int> tusz;
    for (std::sregex_iterator i(bbox.out.begin(), bbox.out.end(), slowo), koniec; i != koniec; ++i) {
        const std::string tekst = (*i)[5];
        if (tekst != "zażółć" && tekst != "gęślą" && tekst != "PRÓBNY" && tekst != "Strona") continue;
        const auto mm = [&](int k) { return std::stod((*i)[k]) * 25.4 / 72; };
        int najciemniej = 0;
        for (double x = mm(1); x < mm(3); x += 0.25)
            for (double y = mm(2); y < mm(4); y += 0.25) najciemniej = std::max(najciemniej, strona.Ciemnosc(x, y));
        tusz[tekst] = std::max(tusz[tekst], najciemniej);
    }
    ASSERT_EQ(tusz.size(), 4u) << bbox.out;
    for (const auto& [tekst, najciemniej] : tusz) EXPECT_GT(najciemniej, 100) << tekst;
}

// An image is written once however often and from however many copies it is drawn; another
// image of the same size is its own.
TEST_F(PisarzPdf, AnImageDrawnAgainFromACopyIsWrittenOnce) {
    const auto rastr = [](std::uint32_t kolor) {
        auto r = std::make_shared<TRastr>();
        r->Szerokosc = r->Wysokosc = 8;
        r->Piksele.assign(64, kolor);
        return r;
    };
    const std::string pdf = (katalog_ / "obrazy.pdf").string();
    TPisarzPdf p(pdf, "");
    for (std::uint32_t kolor : {0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF405060u}) {
        TStronaWydruku s(100, 100);
        TKanwa(s).Rastr(rastr(kolor), {10, 10, 50, 50});
        p.NowaStrona(210, 297);
        p.Rysuj(s, 0, 0, 100, 100);
    }
    p.Zakoncz();
    std::ifstream in(pdf, std::ios::binary);
    const std::string bajty{std::istreambuf_iterator<char>(in), {}};
    int obrazow = 0;
    for (std::size_t k = bajty.find("/Subtype /Image"); k != std::string::npos;
         k = bajty.find("/Subtype /Image", k + 1))
        ++obrazow;
    EXPECT_EQ(obrazow, 2);
    EXPECT_NE(testing::RunTool("/usr/bin/pdfimages", {"-list", pdf}).out.find("8     8"), std::string::npos);
}

}  // namespace
}  // namespace lurax
