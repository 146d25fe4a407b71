// Painting with QPainter onto the recording device lands in the picture's display list, and
// the player draws a recorded page into an image where its runs were laid out.
#include "print/LineDruk.h"
#include "print/Zrzut.h"
#include "print/qt/DrukQt.h"
#include "print/qt/Odtwarzacz.h"
#include "print/qt/UrzadzenieNagrywajace.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace lurax {
namespace {

bool Zawiera(const std::string& s, const std::string& co) { return s.find(co) != std::string::npos; }

TEST(PrintRecording, PainterCallsAreRecordedInDeviceUnits) {
    TObraz obraz(400, 200);
    {
        TUrzadzenieNagrywajace urzadzenie(obraz);
        QPainter p(&urzadzenie);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawLine(10, 20, 110, 20);
        p.fillRect(QRect(0, 100, 50, 20), QColor(0, 0, 255));
        p.setClipRect(QRect(5, 5, 300, 150));
        QFont f("Liberation Sans");
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(QColor(0, 128, 0));
        p.translate(100, 0);
        p.drawText(QPointF(0, 50), QString::fromUtf8("Zażółć"));
        QImage img(4, 2, QImage::Format_ARGB32);
        img.fill(Qt::white);
        p.drawImage(QRectF(0, 150, 8, 4), img);
    }
    const std::string z = ZrzutObrazu(obraz);
    EXPECT_TRUE(Zawiera(z, "line #0000FF/2 (10,20)-(110,20)")) << z;
    EXPECT_TRUE(Zawiera(z, "rect (0,100,50,120)")) << z;
    EXPECT_TRUE(Zawiera(z, "fill #FF0000")) << z;
    EXPECT_TRUE(Zawiera(z, "clip (5,5,305,155)")) << z;
    EXPECT_TRUE(Zawiera(z, "text f0 #008000 x=100 base=50")) << z;
    EXPECT_TRUE(Zawiera(z, "\"Zażółć\"")) << z;
    EXPECT_TRUE(Zawiera(z, "font f0 \"Liberation Sans\" h=20")) << z;
    EXPECT_TRUE(Zawiera(z, "image 4x2 (100,150,108,154)")) << z;
    EXPECT_TRUE(Zawiera(z, "clip end")) << z;
}

// The darkest row of an image region, or -1 when it is blank.
int CiemnyWiersz(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) return y;
    return -1;
}

TEST(PrintRecording, ThePlayerDrawsRunsWhereTheLayoutPutThem) {
    InstalujDrukQt();
    TMLineWydruk d;
    d.NowaLinia().DodajPole(132, "Pierwszy wiersz");
    TLinia& l = d.NowaLinia();
    l.DodajOdstep(66);
    l.DodajPole(66, "Drugi");
    d.Paginuj();
    OdinstalujDrukQt();
    ASSERT_EQ(d.Strony().size(), 1u);

    // Played at half size into a larger image, offset by (10, 20).
    QImage img(800, 1100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        OdtworzObraz(p, *d.Strony()[0], QRectF(10, 20, 1429 / 2.0, 1000));
    }
    // The first line's text sits in the first 23 units (12 pixels) at the left; the second
    // one's starts half way across the page.
    EXPECT_GE(CiemnyWiersz(img, QRect(10, 20, 100, 12)), 20);
    EXPECT_EQ(CiemnyWiersz(img, QRect(10, 33, 340, 12)), -1);
    EXPECT_GE(CiemnyWiersz(img, QRect(10 + 357, 32, 60, 12)), 32);
    EXPECT_EQ(CiemnyWiersz(img, QRect(10, 60, 700, 900)), -1);
}

}  // namespace
}  // namespace lurax
