// Styles measured with the real faces, offscreen: the Windows faces resolve to the free
// metric-compatible faces, and the font of a style is fitted to its cell.
#include "print/LineDruk.h"
#include "print/qt/DrukQt.h"
#include "print/qt/MiernikQt.h"
#include "ui/vcl/FontMap.h"

#include <QRawFont>
#include <gtest/gtest.h>

namespace lurax {
namespace {

class PrintRealFonts : public ::testing::Test {
protected:
    void SetUp() override { InstalujDrukQt(); }
    void TearDown() override { OdinstalujDrukQt(); }
};

TEST_F(PrintRealFonts, EveryFaceResolvesExactlyToItsSubstitute) {
    for (const char* twarz : {"Courier New", "Times New Roman", "Arial", "Tahoma"}) {
        for (int atrybuty = 0; atrybuty < 4; ++atrybuty) {
            TCzcionkaRunu c;
            c.Nazwa = twarz;
            c.Wysokosc = 24;
            c.Pogrubiona = atrybuty & 1;
            c.Kursywa = atrybuty & 2;
            const QRawFont f = QRawFont::fromFont(CzcionkaRunu(c));
            ASSERT_TRUE(f.isValid()) << twarz;
            EXPECT_EQ(f.familyName(), MapFontFamilies(twarz).front()) << twarz;
            EXPECT_EQ(f.weight() >= QFont::Bold, c.Pogrubiona) << twarz;
            EXPECT_EQ(f.style() != QFont::StyleNormal, c.Kursywa) << twarz;
        }
    }
}

TEST_F(PrintRealFonts, TheDefaultStyleIsFittedToItsCell) {
    TMLineWydruk d;
    TStyl& s = d.Style.Items(0);
    const TFont& f = s.GetFont();
    // The cell is 24 x 11 units. Courier's advance is 0.6 em, so the width scale makes every
    // character 11 units wide and "1234567890" fits exactly. A line of the face is
    // (1705 + 615) / 2048 em = 27 units at 24, taller than the cell: the height becomes
    // Trunc(24 / 27 x 24) = 21, whose line is 17 + 6 = 23 units.
    EXPECT_EQ(f.Opis.Szerokosc, 11);
    EXPECT_EQ(f.Opis.Wysokosc, 21);
    EXPECT_EQ(s.WysokoscTekstu(), 23);
    EXPECT_EQ(s.SzerokoscZera(), 11);
    EXPECT_NEAR(f.Metryki->Run.SkalaX, 11.0 / (0.6 * 21), 0.01);
    EXPECT_EQ(f.Metryki->Szerokosci['W'], 11);
}

TEST_F(PrintRealFonts, AProportionalFaceIsNarrowedUntilItsDigitsFit) {
    TMLineWydruk d;
    TStyl& s = d.Style.UstawStyl("LOGO", 0, "Times New Roman", 1, 183);
    const TFont& f = s.GetFont();
    // The cell is 17 x 8 units (2.525 x 1.148 mm).
    EXPECT_LE(f.Opis.Wysokosc, 17);
    EXPECT_LE(f.Opis.Szerokosc, 8);
    EXPECT_LE(f.Metryki->Szerokosc("1234567890"), 10 * 8 + 1);
    EXPECT_LE(s.WysokoscTekstu(), 17 + 1);
    // Bold digits are wider than the average letter: the width was cut.
    EXPECT_LT(f.Opis.Szerokosc, 8);
}

}  // namespace
}  // namespace lurax
