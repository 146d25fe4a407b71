/*
 * Sets up and measures fonts, places and paints text, and answers questions about the screen. The
 * helpers keep no state between calls: results come back through the return value, a reference
 * argument, or the widget or painter passed in. The font setters return a character set number,
 * and the same numbers select the letters by which GetFontNamesForCharset filters families. Text
 * measuring goes through QFontMetrics, so the QApplication must exist first.
 */
#include "ui/platform/ext_Czcionki.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>

namespace lurax {

namespace {

const char* kFaces[] = {"Courier New", "Tahoma"};

// One missing letter rejects the family. Each letter fits in a single QChar, so checking them one
// by one is enough.
bool HasLetters(const QString& family, const QString& letters) {
    QFont f(family);
    f.setPixelSize(10);
    const QFontMetrics fm(f);
    for (QChar c : letters)
        if (!fm.inFont(c)) return false;
    return true;
}

}  // namespace

int SetStdFontEx(QFont& font, int face, bool bold, bool italic) {
    // Any index other than 0 means Tahoma, so no value can reach outside kFaces.
    const int index = face == 0 ? 0 : 1;
    font.setFamily(kFaces[index]);
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(index == 0 && (bold || italic) ? 16 : 15);
    return kCharsetBaltic;
}

int SetStdFont(QFont& font, int face, bool bold) { return SetStdFontEx(font, face, bold, false); }

// The font comes out the same as from SetStdFont; only the returned number differs.
int SetStdFontCE(QFont& font, int face, bool bold) {
    SetStdFont(font, face, bold);
    return kCharsetEastEurope;
}

void GetFontNames(QStringList& names) { names = QFontDatabase::families(); }

// A character set other than these two leaves the full list unfiltered.
void GetFontNamesForCharset(QStringList& names, int charset) {
    GetFontNames(names);
    QString letters;
    if (charset == kCharsetBaltic) letters = QString::fromUtf8("ąęėįšųūžĄĘĖĮŠŲŪŽ");
    else if (charset == kCharsetEastEurope) letters = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    else return;
    QStringList kept;
    for (const QString& family : names)
        if (HasLetters(family, letters)) kept.append(family);
    names = kept;
}

void GetFontTextMetrics(const QFont& font, TTextMetrics& m) {
    const QFontMetrics fm(font);
    m.Height = fm.height();
    m.Ascent = fm.ascent();
    m.Descent = fm.descent();
    // Expects a font sized in pixels, since pixelSize() is -1 for one sized in points. Height 18
    // at size 15 gives 3.
    m.InternalLeading = std::max(0, fm.height() - font.pixelSize());
    m.ExternalLeading = fm.leading();
    m.AveCharWidth = fm.averageCharWidth();
    m.MaxCharWidth = fm.maxWidth();
}

int FontAscent(const QFont& font) { return QFontMetrics(font).ascent(); }

// With ascents 14 and 11 and top 20, the controls go to 20 and 23, so both baselines lie at 34 if
// each text starts at its control's top edge. Horizontal places stay.
void AlignTextBaselines(QWidget* control1, QWidget* control2, int top) {
    const int a1 = FontAscent(control1->font()), a2 = FontAscent(control2->font());
    QWidget* taller = a1 >= a2 ? control1 : control2;
    QWidget* other = taller == control1 ? control2 : control1;
    taller->move(taller->x(), top);
    other->move(other->x(), top + std::abs(a1 - a2));
}

void DrawTextAtAngle(QPainter& painter, int x, int y, const QString& text, const QFont& font, int degrees) {
    painter.save();
    painter.setFont(font);
    painter.translate(x, y);
    // Moving the origin first makes (x, y) the pivot. QPainter turns clockwise, hence the minus.
    painter.rotate(-degrees);
    // drawText takes the baseline, so the ascent puts the top of the text at the pivot.
    painter.drawText(0, QFontMetrics(font).ascent(), text);
    painter.restore();
}

int TextWidthOf(const QString& text, const QFont& font) { return QFontMetrics(font).horizontalAdvance(text); }

void DrawTextInRect(QPainter* painter, QRect& rect, const QString& text, bool measureOnly, const QFont& font) {
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    if (measureOnly || !painter) {
        // With a painter its own font counts, for measuring as for drawing, and the font argument
        // is ignored.
        const QFont f = painter ? painter->font() : font;
        const QRect needed =
            QFontMetrics(f).boundingRect(QRect(rect.left(), rect.top(), rect.width(), 1 << 20), flags, text);
        rect.setHeight(needed.height());
        return;
    }
    painter->drawText(rect, flags, text);
}

void DrawCheckBox(QPainter& painter, int x, int y, bool checked) {
    QStyleOptionButton option;
    option.rect = QRect(x, y, 13, 13);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
}

QRect GetWorkArea() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Spans all monitors of the virtual desktop, so its left or top may be negative.
QRect GetScreenClipBox() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->virtualGeometry() : QRect();
}

// At 144 dpi, 150 pixels become 100; without a screen the number is unchanged.
int ScreenTo96Dpi(int pixels) {
    QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(pixels * 96.0 / dpi));
}

QImage MakeMaskedBitmap(const QImage& source, QColor a, QColor b, QColor c, QColor d) {
    QImage out(source.size(), QImage::Format_RGB32);
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const QRgb ra = a.rgb(), rb = b.rgb(), rc = c.rgb(), rd = d.rgb();
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // The top byte is forced to opaque because QColor::rgb() gives opaque values;
            // otherwise equal colours could fail to match.
            const QRgb p = in[x] | 0xFF000000u;
            line[x] = p == ra || p == rb ? rd : rc;
        }
    }
    return out;
}

}  // namespace lurax
