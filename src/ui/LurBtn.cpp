/*
 * Draws a button showing a key cap or a two-part image beside its caption, and funnels mouse,
 * shortcut and programmed clicks into one OnClick call. Setters store state and request a repaint;
 * paintEvent then works from that state, with rectangles from ComputeLurBtnLayout and key pictures
 * from two pixmap caches shared by the buttons. The mouse events and Clicked maintain hot_, which
 * painting reads for the highlight and the pressed look. An Alt+letter claimed by several buttons
 * is settled in event by one shared rule.
 */
#include "ui/LurBtn.h"

#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclGraphics.h"
#include "ui/vcl/VclText.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QShortcutEvent>

#include <algorithm>
#include <array>

namespace lurax {
namespace {

// Built on first use, so the rule can be set before or after the first button exists; an empty
// function means no rule.
std::function<int(const TLurBtn*)>& PreferenceRule() {
    static std::function<int(const TLurBtn*)> rule;
    return rule;
}

// Key cap colours: blue, purple, olive, green, red.
constexpr std::array<QRgb, 5> kCapColors = {qRgb(32, 64, 176), qRgb(128, 40, 144), qRgb(128, 128, 0), qRgb(0, 128, 48),
                                            qRgb(192, 24, 24)};

// Half-pixel coordinates make the one-pixel outline cover whole pixels: 0.5 to 21.5 fills the 22
// columns, 0.5 to 16.5 the 17 rows. The index must already be within 0 to 4, which LurBtnKeyCap
// ensures by clamping.
QPixmap MakeKeyCap(int kolor, bool enabled) {
    QPixmap pm(kKeyCapSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = enabled ? QColor(kCapColors[size_t(kolor)]) : QColor(160, 160, 160);
    // The key's side walls, darker, and its top face, lighter, as a real key cap looks.
    p.setPen(QPen(base.darker(170), 1));
    p.setBrush(base.darker(125));
    p.drawRoundedRect(QRectF(0.5, 0.5, 21, 16), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(base.lighter(enabled ? 115 : 110));
    p.drawRoundedRect(QRectF(2, 1.5, 18, 12), 2, 2);
    return pm;
}

// Relies on the enum's order: the letters skip Q, V, X and Y just as sbA to sbZ do, and the F keys
// are consecutive, so sbF7 (28) less sbF1 (22) plus 1 gives "F7". An empty result means a blank
// face.
QString FaceLabel(TLurBtnTyp typ) {
    static const char* const letters = "ABCDEFGHIJKLMNOPRSTUWZ";
    if (typ <= sbZ) return QString(QChar(letters[typ]));
    if (typ >= sbF1 && typ <= sbF12) return QString("F%1").arg(typ - sbF1 + 1);
    switch (typ) {
        case sbBackspace: return QString::fromUtf8("\u2190");
        case sbEnter: return QString::fromUtf8("\u21B5");
        case sbPlus: return "+";
        case sbMinus: return QString::fromUtf8("\u2212");
        case sbTab: return QString::fromUtf8("\u21E5");
        case sbGwiazdka: return "*";
        case sbAltBkspc: return QString::fromUtf8("A\u2190");
        case sb1: return "1";
        case sbSlash: return "/";
        case sbCtrlC: return "^C";
        default: return {};
    }
}

QPixmap MakeKeyFace(TLurBtnTyp typ, bool enabled) {
    QPixmap pm(kKeyFaceSize);
    pm.fill(Qt::transparent);
    const QString label = FaceLabel(typ);
    // Transparent but not null, so LurBtnKeyFace caches it like the others instead of rebuilding
    // it at each paint.
    if (label.isEmpty()) return pm;
    QPainter p(&pm);
    QFont font;
    font.setFamilies({"DejaVu Sans", "Liberation Sans"});
    font.setBold(true);
    for (int px = 11; px >= 6; --px) {  // the largest size that fits the face
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(label) <= kKeyFaceSize.width()) break;
    }
    p.setFont(font);
    p.setPen(enabled ? QColor(255, 255, 255) : QColor(224, 224, 224));
    p.drawText(QRect(QPoint(0, 0), kKeyFaceSize), Qt::AlignCenter, label);
    return pm;
}

// The frame chosen by (hot and enabled, pressed look): raised inner, sunken outer, then the
// hot forms; which of them are soft depends on whether the 3-D light equals the face colour.
void FrameFor(bool hot, bool pressedLook, unsigned& edges, bool& soft) {
    const bool lightIsFace = ColorToRGB(cl3DLight) == ColorToRGB(clBtnFace);
    if (!hot) {
        edges = pressedLook ? edSunkenOuter : edRaisedInner;
        soft = !lightIsFace;
    } else {
        // When the light differs from the face, the next line cuts this double edge to the single
        // one an idle button has, and only `soft` being off tells hot from idle.
        edges = pressedLook ? (edSunkenOuter | edSunkenInner) : (edRaisedOuter | edRaisedInner);
        if (!lightIsFace) edges = pressedLook ? edSunkenOuter : edRaisedInner;
        soft = lightIsFace;
    }
}

}  // namespace

// At 40x33 with margin 2 and text height 14 the layout is Stacked: the 22x17 cap lands at (9, 2)
// and the text spans y 17 to 32. The pressed look moves both by one pixel right and down.
TLurBtnLayout ComputeLurBtnLayout(QSize size, int margines, bool ownIcon, QSize iconSize, bool pressedLook,
                                  int textHeight) {
    TLurBtnLayout l;
    const int w = size.width(), h = size.height(), m = margines;
    l.Kind = h > 2 * w ? TLurBtnLayout::Vertical : h < 30 ? TLurBtnLayout::SideBySide : TLurBtnLayout::Stacked;
    // Margin -1 keeps the picture and centres a side-by-side caption; anything lower drops the
    // picture too.
    QSize pic = m < -1 ? QSize(0, 0) : ownIcon ? iconSize : kKeyCapSize;
    if (!pic.isValid()) pic = QSize(0, 0);
    const bool noPicture = pic.isEmpty();
    const bool emptyOwn = ownIcon && noPicture;
    QPoint at;
    switch (l.Kind) {
        case TLurBtnLayout::Stacked: at = {(w - pic.width()) / 2, m}; break;
        case TLurBtnLayout::SideBySide: at = {m, (h - pic.height()) / 2}; break;
        case TLurBtnLayout::Vertical: at = {(w - pic.width()) / 2, h - pic.height() - m}; break;
    }
    const int shift = pressedLook ? 1 : 0;
    if (!noPicture) l.Picture = QRect(at + QPoint(shift, shift), pic);
    // Text rectangles as left, top, right and bottom edges (right and bottom exclusive).
    int left = 1, top = 1, right = w - 1, bottom = h - 1;
    switch (l.Kind) {
        case TLurBtnLayout::Stacked: top = h - textHeight - m; break;
        case TLurBtnLayout::SideBySide: {
            // At 100x25 with margin 2 the cap takes x 2 to 24 and the caption starts at 2 * 2 + 22
            // = 26; an own type without an image starts it at 2.
            const int mm = std::max(0, m);
            left = emptyOwn ? mm : 2 * mm + pic.width();
            right = w - 1;
            l.CentreText = m < 0;
            break;
        }
        case TLurBtnLayout::Vertical: bottom = emptyOwn ? h - m : h - pic.height() - 2 * m; break;
    }
    l.Text = QRect(left + shift, top + shift, right - left, bottom - top);
    return l;
}

const QPixmap& LurBtnKeyCap(int kolor, bool enabled) {
    static std::array<QPixmap, 10> cache;
    kolor = std::clamp(kolor, 0, 4);
    // Two slots per colour, enabled first: disabled green is 3 * 2 + 1 = 7. The array is never
    // resized, so the returned reference stays valid.
    QPixmap& pm = cache[size_t(kolor * 2 + (enabled ? 0 : 1))];
    if (pm.isNull()) pm = MakeKeyCap(kolor, enabled);
    return pm;
}

const QPixmap& LurBtnKeyFace(TLurBtnTyp typ, bool enabled) {
    static std::array<QPixmap, 2 * kLurBtnTypCount> cache;
    const int t = std::clamp(int(typ), 0, kLurBtnTypCount - 1);
    QPixmap& pm = cache[size_t(t * 2 + (enabled ? 0 : 1))];
    if (pm.isNull()) pm = MakeKeyFace(TLurBtnTyp(t), enabled);
    return pm;
}

TLurBtn::TLurBtn(QWidget* parent) : QAbstractButton(parent) {
    resize(40, 33);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(VclFont("Arial", 11, fsBold));
    // Moves must arrive with no mouse button held, or mouseMoveEvent could not restore hot_ after
    // a click has cleared it.
    setMouseTracking(true);
    // Qt no longer clears the background, so painting has to cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

void TLurBtn::SetTyp(TLurBtnTyp value) {
    if (value != typ_) {
        typ_ = value;
        update();
    }
}
void TLurBtn::SetKolor(int value) {
    value = std::clamp(value, 0, 4);
    if (value != kolor_) {
        kolor_ = value;
        update();
    }
}
void TLurBtn::SetOpis(const std::string& value) {
    if (value == opis_) return;
    opis_ = value;
    setText(ToQ(value));  // also registers the Alt+letter of the "&"
    update();
}
void TLurBtn::SetMargines(int value) {
    if (value != margines_) {
        margines_ = value;
        update();
    }
}
void TLurBtn::SetColorDown(TColor value) {
    if (value != colorDown_) {
        colorDown_ = value;
        update();
    }
}
void TLurBtn::SetDown(bool value) {
    if (value != down_) {
        down_ = value;
        update();
    }
}
void TLurBtn::SetIkonka(const QImage& value) {
    // A deep copy, so the button does not depend on pixel memory that the caller may own.
    ikonka_ = value.copy();
    update();
}
void TLurBtn::SetShowFrame(bool value) {
    if (value != showFrame_) {
        showFrame_ = value;
        update();
    }
}
// Does not compare first, since setting an equal colour must still switch off the parent's.
void TLurBtn::SetColor(TColor value) {
    color_ = value;
    parentColor_ = false;
    update();
}
void TLurBtn::SetParentColor(bool value) {
    if (value != parentColor_) {
        parentColor_ = value;
        update();
    }
}

TColor TLurBtn::Color() const {
    if (parentColor_ && parentWidget())
        return FromQColor(parentWidget()->palette().color(parentWidget()->backgroundRole()));
    return color_;
}

void TLurBtn::SetMnemonicPreference(std::function<int(const TLurBtn*)> rule) { PreferenceRule() = std::move(rule); }

void TLurBtn::PerformClick() {
    if (isVisible() && isEnabled()) click();
}

// The guard's destructor runs even when OnClick throws, so highlight and pressed state are reset
// either way. The highlight comes back with the next mouse move inside the button.
void TLurBtn::Clicked() {
    struct AfterClick {
        TLurBtn* b;
        ~AfterClick() {
            b->hot_ = false;
            b->setDown(false);
            b->update();
        }
    } after{this};
    if (OnClick) OnClick(this);
}

// Shortcuts bypass QAbstractButton's handling and go through PerformClick, with its visible and
// enabled check. The event counts as handled even when no button qualifies.
bool TLurBtn::event(QEvent* e) {
    if (e->type() != QEvent::Shortcut) return QAbstractButton::event(e);
    auto* se = static_cast<QShortcutEvent*>(e);
    TLurBtn* target = this;
    if (se->isAmbiguous() && window()) {
        // Several buttons of the window share the letter: the rule decides, never Qt's rotation.
        target = nullptr;
        int best = 0;
        // (the widgets declare no meta-object of their own: filter by the C++ type)
        for (QWidget* child : window()->findChildren<QWidget*>()) {
            auto* b = dynamic_cast<TLurBtn*>(child);
            if (!b || !b->isVisible() || !b->isEnabled() || QKeySequence::mnemonic(b->text()) != se->key()) continue;
            const int pref = PreferenceRule() ? PreferenceRule()(b) : 0;
            // The first candidate is taken whatever its preference, even a negative one; later
            // ones must be strictly higher, so of 0, 5, 5 the second wins.
            if (!target || pref > best) target = b, best = pref;
        }
    }
    if (target) target->PerformClick();
    return true;
}

void TLurBtn::enterEvent(QEnterEvent* e) {
    // Runs before hot_ changes, so a handler that reads Hot() sees the earlier state; leaveEvent
    // keeps the same order.
    if (OnMouseEnter) OnMouseEnter(this);
    hot_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TLurBtn::leaveEvent(QEvent* e) {
    if (OnMouseLeave) OnMouseLeave(this);
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void TLurBtn::mouseMoveEvent(QMouseEvent* e) {
    if (!hot_ && rect().contains(e->position().toPoint())) {
        hot_ = true;
        update();
    }
    QAbstractButton::mouseMoveEvent(e);
}

void TLurBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor brush = ToQColor(down_ ? colorDown_ : Color());
    const bool pressedLook = (hot_ && isDown()) || down_;
    bool drawBtn = true, drawFrame = true;
    // The handler may clear either flag. Without drawBtn it has to fill the background itself.
    if (BeforePaint) BeforePaint(this, p, hot_, pressedLook, drawBtn, drawFrame);
    if (drawBtn) {
        p.fillRect(rect(), brush);
        DrawFace(p, pressedLook);
    }
    // The bool counts as 0 or 1: at 40x33 the handler gets a 38x31 rectangle at (1, 1), or at (2,
    // 2) when pressed.
    if (OnPaint) OnPaint(this, p, QRect(1, 1, width() - 2, height() - 2).translated(pressedLook, pressedLook));
    if (drawFrame) DrawFrame(p, pressedLook);
}

void TLurBtn::DrawFace(QPainter& p, bool pressedLook) {
    const bool own = typ_ == sbWlasny;
    // The image holds two halves side by side: 32x16 gives a 16x16 enabled icon at x 0 and the
    // disabled one at x 16.
    const QSize icon = ikonka_.isNull() ? QSize(0, 0) : QSize(ikonka_.width() / 2, ikonka_.height());
    const QFontMetrics fm(font());
    const TLurBtnLayout l = ComputeLurBtnLayout(size(), margines_, own, icon, pressedLook, fm.height());
    if (!l.Picture.isEmpty()) {
        if (own) {
            // The left half, or the right (grey) half when disabled; the top-left pixel's
            // colour is transparent.
            QImage half = ikonka_.copy(isEnabled() ? 0 : icon.width(), 0, icon.width(), icon.height())
                              .convertToFormat(QImage::Format_ARGB32);
            // Read before the loop, whose first step clears this very pixel.
            const QRgb key = half.pixel(0, 0);
            for (int y = 0; y < half.height(); ++y)
                for (int x = 0; x < half.width(); ++x)
                    if (half.pixel(x, y) == key) half.setPixel(x, y, 0);
            p.drawImage(l.Picture.topLeft(), half);
        } else {
            p.drawPixmap(l.Picture.topLeft(), LurBtnKeyCap(kolor_, isEnabled()));
            p.drawPixmap(l.Picture.topLeft() + QPoint(1, 2), LurBtnKeyFace(typ_, isEnabled()));
        }
    }
    if (opis_.empty()) return;
    const QString caption = text();
    p.setFont(font());
    auto draw = [&](QPoint offset, TColor color) {
        p.setPen(ToQColor(color));
        const QRect r = l.Text.translated(offset);
        if (l.Kind == TLurBtnLayout::Vertical) {
            // Reads upwards from the rectangle's bottom, centred across its width.
            p.save();
            // QRect::bottom() is the last row inside, hence the + 1. After the turn x runs up the
            // button and y to the right, so the rectangle's height becomes the line's length.
            p.translate(0, r.bottom() + 1);
            p.rotate(-90);
            p.drawText(QRect(0, r.left(), r.height(), r.width()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
            p.restore();
            return;
        }
        int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
        if (l.Kind == TLurBtnLayout::Stacked) flags |= Qt::AlignHCenter | Qt::AlignTop;
        else flags |= Qt::AlignVCenter | (l.CentreText ? Qt::AlignHCenter : Qt::AlignLeft);
        p.drawText(r, flags, caption);
    };
    if (isEnabled()) {
        draw({0, 0}, clBlack);
    } else {
        // The highlight goes first, so that the shadow text covers it and leaves only an embossed
        // rim.
        draw({1, 1}, clBtnHighlight);
        draw({0, 0}, clBtnShadow);
    }
}

void TLurBtn::DrawFrame(QPainter& p, bool pressedLook) {
    const bool hot = hot_ && isEnabled();
    if (showFrame_ || hot) {
        unsigned edges = 0;
        bool soft = false;
        FrameFor(hot, pressedLook, edges, soft);
        DrawEdge3D(p, rect(), edges, soft);
    } else {
        p.setPen(ToQColor(parentWidget() ? FromQColor(parentWidget()->palette().color(parentWidget()->backgroundRole()))
                                         : Color()));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the last
        // column and row need the -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace lurax
