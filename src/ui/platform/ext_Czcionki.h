// Fonts, colours and drawing helpers with the program's two standard faces (0 "Courier New",
// 1 "Tahoma"), text measuring and the screen's work area. Heights are pixels. Qt fonts are
// Unicode, so the character sets of the program's fonts are kept as a number beside the
// font for the code that converts texts. Main thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <string>

class QPainter;
class QWidget;

namespace lurax {

inline constexpr int kCharsetBaltic = 186;
inline constexpr int kCharsetEastEurope = 238;

// Sets the face of the index, bold and italic as asked; pixel height 16 for a bold or
// italic "Courier New", else 15. Returns the character set (186, or 238 for the CE form).
int SetStdFont(QFont& font, int face, bool bold);
int SetStdFontEx(QFont& font, int face, bool bold, bool italic);
int SetStdFontCE(QFont& font, int face, bool bold);

// The installed font families, listed again from scratch; for 186 or 238 only those
// that have the Baltic or Central European letters.
void GetFontNames(QStringList& names);
void GetFontNamesForCharset(QStringList& names, int charset);

struct TTextMetrics {
    int Height = 0, Ascent = 0, Descent = 0, InternalLeading = 0, ExternalLeading = 0, AveCharWidth = 0,
        MaxCharWidth = 0;
};
void GetFontTextMetrics(const QFont& font, TTextMetrics& metrics);
int FontAscent(const QFont& font);
// Places the control with the taller ascent at `top` and the other lower by the difference
// of the ascents, so that their baselines line up.
void AlignTextBaselines(QWidget* control1, QWidget* control2, int top);
// Qt turns text with the painter, not the font: draws the text at (x, y) turned by the
// angle (degrees, counter-clockwise as the program's turned captions are).
void DrawTextAtAngle(QPainter& painter, int x, int y, const QString& text, const QFont& font, int degrees);
int TextWidthOf(const QString& text, const QFont& font);

// Draws the text word-wrapped into the rectangle, or, when only measuring, sets the
// rectangle's height to what the text needs.
void DrawTextInRect(QPainter* painter, QRect& rect, const QString& text, bool measureOnly, const QFont& font = QFont());
// A 13 x 13 check box frame at (x, y).
void DrawCheckBox(QPainter& painter, int x, int y, bool checked);

QRect GetWorkArea();
QRect GetScreenClipBox();
int ScreenTo96Dpi(int pixels);

// A new image of the source's size: pixels of colour A or B become colour D, all others
// colour C (the grey look of a disabled picture).
QImage MakeMaskedBitmap(const QImage& source, QColor a, QColor b, QColor c, QColor d);

}  // namespace lurax
