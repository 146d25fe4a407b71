/*
 * Draws small arrow widgets, a picture that explains how to mark items, and dotted lines. The
 * first arrow is computed at each paint from its size and direction. The second keeps its points
 * in global coordinates, gathers changes into one posted layout and masks itself to its strokes.
 * The marking picture is built once in an enabled and a disabled form, and dotted lines are copied
 * from a pattern cached for each colour pair.
 */
#include "ui/bajery.h"

#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclGraphics.h"
#include "ui/vcl/VclText.h"
#include "core/CpLiteral.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace lurax {

// ---- TStrzalka

TStrzalka::TStrzalka(QWidget* parent) : QWidget(parent) { resize(20, 9); }

void TStrzalka::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor c = ToQColor(color_);
    // h2 is half the size across the arrow and also the length of the head. At 20x9 pointing right
    // it is 4: the shaft runs from (0,4) to (16,4) and the head is (15,0), (19,4), (15,9).
    const int w = width(), h2 = (rodzaj_ == rsWGore || rodzaj_ == rsWDol ? width() : height()) / 2;
    const int ht = height();
    p.setPen(QPen(c, lineWidth_, Qt::SolidLine, Qt::FlatCap));
    QPolygon head;
    switch (rodzaj_) {
        case rsWPrawo:
            p.drawLine(0, h2, w - h2, h2);
            head << QPoint(w - h2 - 1, 0) << QPoint(w - 1, h2) << QPoint(w - h2 - 1, ht);
            break;
        case rsWLewo:
            p.drawLine(w - 1, h2, h2, h2);
            head << QPoint(h2, 0) << QPoint(0, h2) << QPoint(h2, ht);
            break;
        case rsWGore:
            p.drawLine(h2, ht - 1, h2, h2);
            head << QPoint(0, h2) << QPoint(h2, 0) << QPoint(w, h2);
            break;
        case rsWDol:
            p.drawLine(h2, 0, h2, ht - h2);
            head << QPoint(0, ht - h2 - 1) << QPoint(h2, ht - 1) << QPoint(w, ht - h2 - 1);
            break;
    }
    // The head gets a thin pen, so lineWidth_ thickens the shaft without swelling the head.
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    p.drawPolygon(head);
}

// ---- TStrzalka2

TStrzalka2::TStrzalka2(QWidget* parent) : QWidget(parent) {
    // Clicks pass through to whatever lies under the arrow.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStrzalka2::PostLayout() {
    // Several setter calls in a row post a single message, because the flag stays up until
    // LayoutNow clears it.
    if (pending_) return;
    pending_ = true;
    PostFormMessage(this, FormMsg::Start);
}

void TStrzalka2::SetPoint(int index, QPoint point) {
    // Indexes 0 and 1 take widget coordinates, converted with the widget's position at the time of
    // the call. Indexes 2 and 3 set the same two end points from coordinates that are already
    // global. Other indexes change nothing and post no layout.
    if (index == 0 || index == 1) screen_[index] = mapToGlobal(point);
    else if (index == 2 || index == 3) screen_[index - 2] = point;
    else return;
    PostLayout();
}

void TStrzalka2::SetParam(int index, int value) {
    if (index == 0) lineWidth_ = value;
    else if (index == 1) headLength_ = value;
    else if (index == 2) headAngle_ = value;
    else return;
    PostLayout();
}

void TStrzalka2::LayoutNow() {
    // Slot 0 is the tail, slot 1 the tip, and slots 2 and 3 the outer ends of the head. Being
    // global, they stay valid when the geometry changes below.
    pending_ = false;
    const TArrowHead h = ComputeArrowHead(screen_[0], screen_[1], headLength_, headAngle_);
    screen_[2] = h.Head1;
    screen_[3] = h.Head2;
    if (autoBounds_) {
        QRect box;
        // Each point counts as a 1x1 rectangle, since an empty one would add nothing to the union.
        // Points spanning (10,10) to (50,20) with a line width of 2 give a box from (8,8), 45x15
        // in size.
        for (const QPoint& pt : screen_) box |= QRect(pt, QSize(1, 1));
        box.adjust(-lineWidth_, -lineWidth_, lineWidth_, lineWidth_);
        const QPoint topLeft = parentWidget() ? parentWidget()->mapFromGlobal(box.topLeft()) : box.topLeft();
        setGeometry(QRect(topLeft, box.size()));
    }
    // Only the arrow is visible: the shape is its three strokes, widened.
    QPainterPath path;
    // Read after setGeometry, which may have moved the widget; an earlier value would shift the
    // mask.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    for (int i : {0, 2, 3}) {
        path.moveTo(screen_[i == 0 ? 0 : i] - origin);
        path.lineTo(screen_[1] - origin);
    }
    QPainterPathStroker stroker;
    // The mask is twice as wide as the painted line, leaving room for smoothed edges and round
    // caps: a width of 3 gives 6, so 1.5 is spare on each side.
    stroker.setWidth(2 * lineWidth_);
    setMask(QRegion(stroker.createStroke(path).toFillPolygon().toPolygon()));
    update();
}

bool TStrzalka2::event(QEvent* e) {
    if (e->type() == FormMsg::Start) {
        // A layout already done by showEvent has cleared the flag, and the late message is then
        // just swallowed.
        if (pending_) LayoutNow();
        return true;
    }
    return QWidget::event(e);
}

void TStrzalka2::showEvent(QShowEvent* e) {
    if (pending_) LayoutNow();
    QWidget::showEvent(e);
}

void TStrzalka2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ToQColor(color_), lineWidth_, Qt::SolidLine, Qt::RoundCap));
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QPoint end = screen_[1] - origin;
    p.drawLine(screen_[0] - origin, end);
    p.drawLine(screen_[2] - origin, end);
    p.drawLine(screen_[3] - origin, end);
}

// ---- TImgZazn

namespace {

// The marking picture: a mouse with its right button lit, the Ins key and the Shift key.
QImage MakeMarkingPicture() {
    QImage img(120, 35, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor yellow(255, 255, 0), white(255, 255, 255), black(0, 0, 0), grey(128, 128, 128);
    auto mouse = [&](int x) {
        p.setPen(black);
        p.setBrush(white);
        p.drawRoundedRect(QRect(x, 3, 18, 28), 8, 8);
        p.drawLine(x, 13, x + 18, 13);
        p.drawLine(x + 9, 3, x + 9, 13);
        p.setBrush(yellow);
        p.drawRect(QRect(x + 10, 5, 6, 7));  // the right button
    };
    auto key = [&](QRect r, const char* label) {
        p.setPen(grey);
        p.setBrush(white);
        p.drawRect(r);
        p.setPen(black);
        QFont f;
        f.setFamilies({"Liberation Sans", "DejaVu Sans"});
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, label);
    };
    mouse(2);
    key(QRect(24, 10, 22, 14), "Ins");
    p.setPen(black);
    p.drawLine(52, 17, 58, 17);
    mouse(62);
    // Relies on the bold 9-pixel font left in the painter by the earlier key call, so the drawing
    // order matters.
    p.drawText(QRect(80, 10, 8, 14), Qt::AlignCenter, "+");
    key(QRect(88, 10, 30, 14), "Shift");
    return img;
}

}  // namespace

TImgZazn::TImgZazn(QWidget* parent) : QWidget(parent) {
    resize(120, 35);
    setToolTip(
        ToQLinie("Zaznaczanie/odznaczanie pojedynczych pozycji:\r- prawy przycisk myszki\r- lub klawisz "
                 "INSERT\rZaznaczanie grupy pozycji:\r- prawy przycisk myszki razem z klawiszem SHIFT"_cpv));
}

const QImage& TImgZazn::Picture(bool enabled) {
    // Both pictures are made on the first call, which needs a running GUI application because text
    // is drawn. The normal one must come first, as the disabled one is derived from it.
    static const QImage normal = MakeMarkingPicture();
    static const QImage disabled = [] {
        QImage grey = MakeDisabledBitmap(normal, clYellow, clWhite, clBtnShadow, clBtnFace);
        // keep the transparent parts transparent, as the picture has no background of its own
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                if (qAlpha(normal.pixel(x, y)) == 0) grey.setPixel(x, y, 0);
        return grey;
    }();
    return enabled ? normal : disabled;
}

TColor TImgZazn::Color() const {
    // Read from the palette on each call, so a change of the parent's colour shows at the next
    // paint.
    if (parentColor_ && parentWidget()) return FromQColor(parentWidget()->palette().color(QPalette::Window));
    return color_;
}

void TImgZazn::SetColor(TColor value) {
    color_ = value;
    // An explicit colour ends the following of the parent; otherwise Color would go on ignoring
    // it.
    parentColor_ = false;
    update();
}
TColor TImgZazn::ColorDisabled() const { return parentColor_ ? Color() : colorDisabled_; }
void TImgZazn::SetColorDisabled(TColor value) {
    colorDisabled_ = value;
    update();
}
void TImgZazn::SetParentColor(bool value) {
    parentColor_ = value;
    update();
}

void TImgZazn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(isEnabled() ? Color() : ColorDisabled()));
    p.drawImage(0, 0, Picture(isEnabled()));
}

// ---- TDotLines

TDotLines& GetDotLines() {
    static TDotLines lines;
    return lines;
}

const QImage& TDotLines::Pattern(TColor dot, TColor back) {
    auto [it, added] = patterns_.try_emplace({dot, back});
    if (added) {
        QImage& img = it->second;
        img = QImage(80, 80, QImage::Format_RGB32);
        img.fill(ToQColor(back));
        const QRgb d = ToQColor(dot).rgb();
        // Row 0 serves horizontal lines and column 0 vertical ones, with dots at the even offsets
        // 0 to 78.
        for (int i = 0; i <= 78; i += 2) {
            img.setPixel(i, 0, d);
            img.setPixel(0, i, d);
        }
    }
    return it->second;
}

void TDotLines::HLine(QPainter& canvas, TColor dotColor, int toX, int fromX, int y, TColor backColor) {
    const QImage& pat = Pattern(dotColor, backColor);
    // The start is rounded up to an even coordinate and the step of 80 is even, so dots of
    // separate lines stay in phase. From 5 to 170 the pieces start at 6, 86 and 166, the last 4
    // pixels wide; toX itself is excluded.
    for (int x = fromX + (fromX & 1); x < toX; x += 80)
        canvas.drawImage(QPoint(x, y), pat, QRect(0, 0, std::min(80, toX - x), 1));
}

void TDotLines::VLine(QPainter& canvas, TColor dotColor, int toY, int fromY, int x, TColor backColor) {
    const QImage& pat = Pattern(dotColor, backColor);
    for (int y = fromY + (fromY & 1); y < toY; y += 80)
        canvas.drawImage(QPoint(x, y), pat, QRect(0, 0, 1, std::min(80, toY - y)));
}

}  // namespace lurax
