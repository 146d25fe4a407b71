// A page put on a printer's page: black and white forces the colours, bitmap bands give the
// same picture as direct drawing and cover the target exactly.
#include "print/Kanwa.h"
#include "print/qt/DrawMetafile.h"
#include "print/qt/DrukQt.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <set>

namespace lurax {
namespace {

class Playback : public ::testing::Test {
protected:
    void SetUp() override { InstalujDrukQt(); }
    void TearDown() override { OdinstalujDrukQt(); }

    // Red and 221-grey text, a blue-filled green-framed box, a yellow line.
    std::shared_ptr<TStronaWydruku> Kolorowa(bool zSzarym = true) {
        auto s = std::make_shared<TStronaWydruku>(400, 300);
        TKanwa k(*s);
        TOpisCzcionki f;
        f.Nazwa = "Arial";
        f.Wysokosc = 40;
        k.UstawCzcionke(MiernikTekstu().Metryki(f), 0x0000FF);
        k.Tekst(10, 10, "Czerwony");
        if (zSzarym) {
            k.UstawCzcionke(MiernikTekstu().Metryki(f), 0xDDDDDD);
            k.Tekst(10, 60, "Szary");
        }
        k.UstawPioro({0x00FF00, 3});
        k.UstawPedzel({true, 0xFF0000});
        k.Prostokat({200, 100, 380, 200});
        k.UstawPioro({0x00FFFF, 5});
        k.Linia(10, 250, 390, 250);
        return s;
    }

    QImage Obraz(QImage::Format f = QImage::Format_RGB32) {
        QImage o(420, 330, f);
        o.fill(Qt::white);
        return o;
    }
};

TEST_F(Playback, BlackAndWhiteLeavesOnlyBlackWhiteAndTheHintGrey) {
    const auto s = Kolorowa();
    QImage o = Obraz();
    {
        QPainter p(&o);
        RysujMetaplik(p, QRect(10, 10, 400, 300), *s, true);
    }
    std::set<QRgb> kolory;
    for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x) kolory.insert(o.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(kolory, (std::set<QRgb>{0x000000, 0xFFFFFF, 0xDDDDDD}));

    QImage c = Obraz();
    {
        QPainter p(&c);
        RysujMetaplik(p, QRect(10, 10, 400, 300), *s, false);
    }
    EXPECT_EQ(c.pixel(300, 160), qRgb(0, 0, 255));  // the colour page keeps its blue fill
    EXPECT_EQ(o.pixel(300, 160), qRgb(255, 255, 255));
}

// Outlined letters are for pixels only: a black-and-white PDF keeps its text readable by
// other programs (searching, copying, pdftotext), still all in black.
TEST_F(Playback, BlackAndWhitePdfKeepsItsText) {
    test::TempDir tmp;
    const std::string pdf = tmp.Path() + "/czb.pdf";
    {
        QPdfWriter w(QString::fromStdString(pdf));
        QPainter p(&w);
        RysujMetaplik(p, QRect(0, 0, 4000, 3000), *Kolorowa(), true);
    }
    const auto tekst = testing::RunTool("/usr/bin/pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(tekst.exitCode, 0) << tekst.err;
    EXPECT_NE(tekst.out.find("Czerwony"), std::string::npos) << tekst.out;
}

TEST_F(Playback, BandsGiveTheDirectPictureAndCoverTheTargetExactly) {
    for (bool czb : {false, true}) {
        const auto s = Kolorowa(!czb);  // a mono band has no grey
        QImage bezposrednio = Obraz(QImage::Format_RGB16), paski = Obraz(QImage::Format_RGB16);
        const QRect r(7, 9, 400, 307);  // 307 is no multiple of 20: bands of 15, the last of 7
        {
            QPainter p(&bezposrednio);
            RysujStroneNaDrukarce(p, r, *s, czb, false);
        }
        {
            QPainter p(&paski);
            RysujStroneNaDrukarce(p, r, *s, czb, true);
        }
        int rozne = 0;
        for (int y = 0; y < paski.height(); ++y)
            for (int x = 0; x < paski.width(); ++x) rozne += bezposrednio.pixel(x, y) != paski.pixel(x, y);
        EXPECT_EQ(rozne, 0) << czb;
    }
    EXPECT_EQ(WysokoscPaska(307), 15);

    // A page black all over shows where the bands went.
    TStronaWydruku czarna(100, 100);
    czarna.Dodaj(TProstokatEl{{0, 0, 100, 100}, false, {}, {true, 0}});
    QImage o = Obraz();
    {
        QPainter p(&o);
        RysujStroneNaDrukarce(p, QRect(5, 5, 50, 207), czarna, false, true);
    }
    for (int y : {4, 5, 211, 212})
        EXPECT_EQ(o.pixel(20, y), (y >= 5 && y <= 211) ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << y;
}

}  // namespace
}  // namespace lurax
