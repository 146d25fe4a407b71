// The RTF routines: plain text, font renaming, finding groups, and drawing and measuring on
// an image (line heights, continuation over rectangles, scale, colours).
#include "core/CpLiteral.h"
#include "ui/rtf/RtfParser.h"
#include "ui/rtf/RtfRoutines.h"
#include "ui/rtf/RtfWriter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <string>

using namespace lurax;

namespace {

// The expected text is in cp1250 bytes, as RtfNaTekst returns it, so Polish letters in the table
// need the _cp literal.
struct TekstCase {
    const char* nazwa;
    std::string rtf;
    std::string tekst;
};

TEST(RtfNaTekst, TableOfCases) {
    const TekstCase cases[] = {
        {"formatting group keeps its text", R"({\rtf1\ansi Ala {\b ma} kota})", "Ala ma kota"},
        {"toggled bold, one blank per word", R"({\rtf1\ansi Ala \b ma\b0  kota})", "Ala ma kota"},
        {"hex escapes give cp1250 bytes", R"({\rtf1 Za\'bf\'f3\'b3\'e6})", "Zażółć"_cp},
        {"escaped backslash and braces", R"({\rtf1 a\\b\{c\}})", "a\\b{c}"},
        {"tables and starred groups dropped whole",
         R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red1\green2\blue3;}{\*\generator x 1.0;}tekst})", "tekst"},
        {"picture dropped, field shows its result",
         R"({\rtf1 a{\pict\pngblip 89504e47}{\field{\*\fldinst HYPERLINK "x"}{\fldrslt b}}c})", "abc"},
        {"first unbalanced brace ends", R"({\rtf1 raz} dwa})", "raz"},
        {"source line breaks stay, control words go", "{\\rtf1 a\\par\r\nb\\tab c}", "a\r\nbc"},
        {"unicode letter outside cp1250: fallback kept", R"({\rtf1 \u8730?x})", "?x"},
        {"unicode Polish letters become cp1250, fallbacks skipped", R"({\rtf1 \u321?\u243\'f3d\u378?, \u-2?})",
         "Łódź, ?"_cp},
        {"two fallback characters, a letter after the number", R"({\rtf1\uc2 \u281ex \u322lx})", "ę ł"_cp},
        {"the euro sign is in cp1250", R"({\rtf1 \u8364?})", "\x80"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the case's name
    // tells which one it was.
    for (const TekstCase& c : cases) EXPECT_EQ(RtfNaTekst(c.rtf), c.tekst) << c.nazwa;
}

// What the program's own writer saves (a group per run, a link as a field) reads back.
TEST(RtfNaTekst, ReadsWhatTheWriterSaves) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Ala "));
    QTextCharFormat gruby;
    gruby.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("ma"), gruby);
    // The explicit empty format ends the bold; without it the cursor would carry the format of
    // "ma" on.
    c.insertText(QStringLiteral(" kota "), QTextCharFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("cel"));
    c.insertText(QString::fromUtf8("żółtego"), link);
    c.insertBlock();
    c.insertText(QStringLiteral("{x}"));
    // The line breaks of the source between the writer's tables come first.
    const std::string tekst = RtfNaTekst(ZapiszRtf(doc));
    // Leading line breaks are cut before comparing. The last paragraph also ends in CR LF, and the
    // braces come back unescaped.
    EXPECT_EQ(tekst.substr(tekst.find_first_not_of("\r\n")), "Ala ma kota żółtego\r\n{x}\r\n"_cp);
}

// The escaped brace in the font name A\{ must not count towards the nesting, or the group would
// seem to end too late.
TEST(ZnajdzGrupeRtf, FoundUnbalancedAbsent) {
    const std::string rtf = R"({\rtf1{\fonttbl{\f0 A\{;}{\f1 B;}}x})";
    std::size_t s = 0, e = 0;
    ASSERT_TRUE(ZnajdzGrupeRtf(rtf, "\\fonttbl", s, e));
    // Both positions are inclusive: s is the opening brace and e its matching closing one, hence
    // the + 1 in the length.
    EXPECT_EQ(rtf.substr(s, e - s + 1), R"({\fonttbl{\f0 A\{;}{\f1 B;}})");
    // Here the only closing brace ends the inner \f0 group, so \fonttbl itself is never closed and
    // nothing is reported as found.
    EXPECT_FALSE(ZnajdzGrupeRtf(R"({\rtf1{\fonttbl{\f0 A;})", "\\fonttbl", s, e));
    EXPECT_FALSE(ZnajdzGrupeRtf(R"({\rtf1 x})", "\\colortbl", s, e));
}

// Only the name before the semicolon may change. The family, charset and pitch words stay, and so
// does the nested \panose group that stands between them and the name.
TEST(RtfZmienCzcionke, EveryFontRenamed) {
    const std::string rtf =
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset238 Arial;}{\f1\froman\fprq2{\*\panose 02020603}Courier New;}})"
        R"(\f0 a\f1 b})";
    const std::string wynik = RtfZmienCzcionke(rtf, "Times New Roman");
    EXPECT_EQ(
        wynik,
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset238 Times New Roman;}{\f1\froman\fprq2{\*\panose 02020603}Times New Roman;}})"
        R"(\f0 a\f1 b})");
    // Parsing the result again proves that the font table is still well formed and that the runs
    // in both fonts resolve to the new name.
    const TRtfDokument d = ParsujRtf(wynik);
    ASSERT_EQ(d.Akapity.size(), 1u);
    for (const TRtfFragment& f : d.Akapity[0].Fragmenty) EXPECT_EQ(f.Znaki.Czcionka, u"Times New Roman");
    EXPECT_EQ(RtfNaTekst(wynik), "ab");

    // With no font table there is nothing to rename, and the text comes back byte for byte.
    const std::string bezTablicy = R"({\rtf1\ansi Ala})";
    EXPECT_EQ(RtfZmienCzcionke(bezTablicy, "Times New Roman"), bezTablicy);
}

// ---- Drawing and measuring.

constexpr const char* kNaglowek = R"({\rtf1\ansi{\fonttbl{\f0 DejaVu Sans;}}\f0\fs20 )";

// The header opens the outermost group and leaves it open, so the content passed in must bring the
// closing brace.
std::string ZNaglowkiem(std::string_view tresc) {
    std::string s = kNaglowek;
    s += tresc;
    return s;
}

// Builds n paragraphs of one letter with \par between them and none after the last: Akapity(3)
// ends in "a\par b\par c}".
std::string Akapity(int n) {
    std::string s = kNaglowek;
    for (int i = 0; i < n; ++i) s += std::string(i ? "\\par " : "") + static_cast<char>('a' + i);
    return s + "}";
}

// A new QImage has uninitialised pixels, so the fill is what makes two fresh images comparable.
QImage Obraz(int w = 300, int h = 300) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Compares the red, green and blue bytes and ignores alpha. The match is exact, so blended pixels
// at the edges of letters do not count.
bool JestKolor(const QImage& img, QRgb kolor) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (kolor & 0xFFFFFF)) return true;
    return false;
}

TEST(RtfNaKanwie, ThreeLinesMeasureThreeLineHeights) {
    QImage img = Obraz();
    QPainter p(&img);
    const QRect komorka(0, 0, 200, 300);
    // The last argument selects drawing; with false the call only measures. The one before it
    // tells whether the text keeps its own colours.
    const int jedna = RtfNaKanwieProste(p, komorka, Akapity(1), true, false);
    const int trzy = RtfNaKanwieProste(p, komorka, Akapity(3), true, false);
    QFont f(QStringLiteral("DejaVu Sans"));
    // \fs counts half points, so the header's \fs20 is a 10 point font. The metrics are taken for
    // the image, because its resolution decides the height in pixels.
    f.setPointSizeF(10);
    const qreal linia = QFontMetricsF(f, &img).height();
    EXPECT_NEAR(jedna, linia, 1.5);
    EXPECT_EQ(trzy, 3 * jedna);
    EXPECT_EQ(RtfNaKanwieProste(p, komorka, "", true, true), 0);
    // Starts from a value other than 0 to show that empty text resets the position as well as
    // returning height 0.
    int znak = 7;
    EXPECT_EQ(RtfNaKanwie(p, komorka, "", &znak, 1, true, true), 0);
    EXPECT_EQ(znak, 0);
}

// Each rectangle takes whole lines, returns the first paragraph left over and the next call
// starts there; the last one reports that everything fitted.
TEST(RtfNaKanwie, PageSizedRectangleContinues) {
    QImage img = Obraz();
    QPainter p(&img);
    const int linia = RtfNaKanwieProste(p, QRect(0, 0, 200, 300), Akapity(1), true, false);
    // Room for three and a half lines: the half line must stay unused, since a line is not split
    // between rectangles.
    const QRect strona(0, 0, 200, 3 * linia + linia / 2);
    int znak = 0;
    std::vector<int> poczatki;
    do {
        poczatki.push_back(znak);
        const int h = RtfNaKanwie(p, strona, Akapity(10), &znak, 1, true, true);
        EXPECT_LE(h, strona.height());
        EXPECT_GT(h, 0);
        // Ends the loop if the position never returns to 0, which would otherwise run for ever.
        ASSERT_LT(poczatki.size(), 10u);
    } while (znak != 0);
    // Paragraph i ("a", "b", ...) starts at character 2 i.
    EXPECT_EQ(poczatki, (std::vector<int>{0, 6, 12, 18}));
}

TEST(RtfNaKanwie, PageBreakEndsTheRectangle) {
    QImage img = Obraz();
    QPainter p(&img);
    const std::string rtf = ZNaglowkiem(R"(a\par b\page c\par d})");
    int znak = 0;
    RtfNaKanwie(p, QRect(0, 0, 200, 300), rtf, &znak, 1, true, false);
    // Counting a, paragraph end, b, page break as characters 0 to 3, the text after the break
    // starts at 4, although the rectangle has room for more.
    EXPECT_EQ(znak, 4);
    RtfNaKanwie(p, QRect(0, 0, 200, 300), rtf, &znak, 1, true, false);
    EXPECT_EQ(znak, 0);
}

TEST(RtfNaKanwie, ScaleTwoDoublesTheHeight) {
    QImage img = Obraz(600, 300);
    QPainter p(&img);
    const QRect r(10, 10, 500, 200);
    // A null position is accepted when the caller does not continue the text elsewhere.
    const int raz = RtfNaKanwie(p, r, Akapity(2), nullptr, 1, true, false);
    const int dwa = RtfNaKanwie(p, r, Akapity(2), nullptr, 2, true, false);
    // The tolerance allows for rounding to whole pixels at the two scales.
    EXPECT_NEAR(dwa, 2 * raz, 2);
}

// Measuring leaves the image alone; drawing puts the automatic colour in the pen's colour
// unless the text keeps its own, and the painter's state comes back.
TEST(RtfNaKanwie, MeasuringDrawsNothingDrawingTakesThePenColour) {
    const std::string rtf = ZNaglowkiem(R"(\b MMMM})");
    QImage img = Obraz();
    {
        // The inner scope ends the painter before the image is examined.
        QPainter p(&img);
        p.setPen(QColor(255, 0, 0));
        RtfNaKanwieProste(p, QRect(0, 0, 200, 100), rtf, false, false);
        EXPECT_EQ(p.pen().color(), QColor(255, 0, 0));
        EXPECT_TRUE(p.transform().isIdentity());
    }
    EXPECT_EQ(img, Obraz());
    {
        QPainter p(&img);
        p.setPen(QColor(255, 0, 0));
        RtfNaKanwie(p, QRect(0, 0, 200, 100), rtf, nullptr, 2, false, true);
        EXPECT_TRUE(p.transform().isIdentity());
    }
    EXPECT_TRUE(JestKolor(img, qRgb(255, 0, 0)));
    // A fresh image is needed, since the first one already holds red pixels.
    QImage wlasne = Obraz();
    {
        QPainter p(&wlasne);
        p.setPen(QColor(255, 0, 0));
        RtfNaKanwieProste(p, QRect(0, 0, 200, 100), rtf, true, true);
    }
    EXPECT_FALSE(JestKolor(wlasne, qRgb(255, 0, 0)));
    EXPECT_TRUE(JestKolor(wlasne, qRgb(0, 0, 0)));
}

}  // namespace
