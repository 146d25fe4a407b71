/*
 * Implements a panel that paints its whole surface itself and leaves many decisions to optional
 * callbacks. Setters store a value and schedule a repaint, and paintEvent then draws either the
 * second caption or a bevelled frame with the first one. Input, sizing and moving methods call
 * their callback if one is set, and several then act on what it left in the passed variables. With
 * auto-sizing on, a new second caption also resizes the widget.
 */
#include "ui/bajery.h"

#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclGraphics.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>

namespace lurax {
TPanelEx::TPanelEx(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background of an opaque widget, so the painting code has to cover
    // every pixel; a callback that turns default painting off takes over that duty.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetColor(clBtnFace);
}

void TPanelEx::SetCaption(const std::string& value) {
    if (value != caption_) {
        caption_ = value;
        update();
    }
}

void TPanelEx::SetCaption2(const std::string& value) {
    if (value == caption2_) return;
    caption2_ = value;
    update();
    if (!caption2_.empty()) FitCaption2();
}

void TPanelEx::SetAutoHeight(bool value) {
    autoHeight_ = value;
    if (value && !caption2_.empty()) FitCaption2();
}

void TPanelEx::SetAutoWidth(bool value) {
    autoWidth_ = value;
    if (value && !caption2_.empty()) FitCaption2();
}

void TPanelEx::SetAlignment(TAlignment value) {
    alignment_ = value;
    update();
}
void TPanelEx::SetBevelOuter(TBevelCut value) {
    bevelOuter_ = value;
    update();
}
void TPanelEx::SetBevelInner(TBevelCut value) {
    bevelInner_ = value;
    update();
}
void TPanelEx::SetBevelWidth(int value) {
    bevelWidth_ = value;
    update();
}

void TPanelEx::SetBorderWidth(int value) {
    borderWidth_ = value;
    // Only a layout that is already installed gets these margins, so install it before setting the
    // border width.
    if (layout()) layout()->setContentsMargins(value, value, value, value);
    update();
}

void TPanelEx::SetColor(TColor value) {
    color_ = value;
    // Children with the parent's colour (key buttons, labels) read it from the palette.
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(value));
    setPalette(p);
    update();
}

void TPanelEx::SetFontColor(TColor value) {
    // paintEvent reads fontColor_, while the palette entry is there for child widgets to inherit.
    fontColor_ = value;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(value));
    setPalette(p);
    update();
}

QRect TPanelEx::Caption2Rect() const {
    return rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
}

void TPanelEx::FitCaption2() {
    const QFontMetrics fm(font());
    const QString text = ToQLinie(caption2_);
    const QRect r = Caption2Rect();
    const int margins = 2 * borderWidth_;
    if (autoHeight_) {
        // Wraps at the inner width: a panel 108 wide with a border of 4 wraps at 100, and text 30
        // high then gives a height of 38. The lower bound of 1 keeps the wrap width positive when
        // the borders take up the whole panel.
        const QRect need = fm.boundingRect(QRect(0, 0, std::max(1, r.width()), 100000), Qt::TextWordWrap, text);
        resize(width(), need.height() + margins);
    }
    if (autoWidth_) {
        const QRect need = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
        resize(need.width() + margins, height());
    }
}

int TPanelEx::HitTest(QPoint pos) {
    int result = htClient;
    if (OnHitTest) OnHitTest(this, pos.x(), pos.y(), result);
    return result;
}

void TPanelEx::Sizing(QRect& proposed) {
    // setWidth keeps the left edge and moves the right one. The callback runs after the minimum is
    // applied, so it has the last word on the rectangle.
    if (minWidth_ > 0 && proposed.width() < minWidth_) proposed.setWidth(minWidth_);
    if (OnPanelResize) OnPanelResize(this, proposed);
}

void TPanelEx::Moving(QRect& proposed) {
    if (OnPanelMove) OnPanelMove(this, proposed);
}

void TPanelEx::ExitSizeMove() {
    if (minWidth_ > 0 && width() < minWidth_) resize(minWidth_, height());
    if (OnExitSizeMove) OnExitSizeMove(this);
}

void TPanelEx::NCLMouseUp() {
    if (OnNCLMouseUp) OnNCLMouseUp(this);
}
void TPanelEx::NCLMouseDblClk() {
    if (OnNCLMouseDblClk) OnNCLMouseDblClk(this);
}

bool TPanelEx::CursorFor(int hitTest, Qt::CursorShape& cursor) {
    bool chosen = false;
    // The out parameter becomes the arrow even without a callback, but the widget's own cursor
    // changes only when the callback reports a choice.
    cursor = Qt::ArrowCursor;
    if (OnSetCursor) OnSetCursor(this, hitTest, cursor, chosen);
    if (chosen) setCursor(cursor);
    return chosen;
}

void TPanelEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    bool doErase = caption2_.empty();
    if (OnEraseBkgnd) OnEraseBkgnd(this, doErase);
    bool doDefault = true;
    p.setFont(font());
    if (OnBeforePaint) OnBeforePaint(this, p, doDefault);
    if (doDefault) {
        const QColor face = ToQColor(color_);
        if (!caption2_.empty()) {
            // The second caption replaces the caption and the bevels.
            p.fillRect(rect(), face);
            p.setPen(ToQColor(fontColor_));
            const int align = alignment_ == taLeftJustify    ? Qt::AlignLeft
                              : alignment_ == taRightJustify ? Qt::AlignRight
                                                             : Qt::AlignHCenter;
            p.drawText(Caption2Rect(), Qt::TextWordWrap | Qt::AlignTop | align, ToQLinie(caption2_));
        } else {
            // The rings are drawn from the edge inwards and r carries the remaining area from one
            // to the next: 100x40 with bevels of 1 and a border of 3 leaves 90x30 for the face and
            // caption. bvSpace uses the face colour, so it takes up room without showing an edge.
            QRect r = rect();
            auto bevel = [&](TBevelCut cut) {
                if (cut == bvNone) return;
                if (cut == bvSpace) Frame3D(p, r, color_, color_, bevelWidth_);
                else if (cut == bvLowered) Frame3D(p, r, clBtnShadow, clBtnHighlight, bevelWidth_);
                else Frame3D(p, r, clBtnHighlight, clBtnShadow, bevelWidth_);
            };
            bevel(bevelOuter_);
            Frame3D(p, r, color_, color_, borderWidth_);
            bevel(bevelInner_);
            p.fillRect(r, face);
            if (!caption_.empty()) {
                p.setPen(ToQColor(fontColor_));
                const int align = alignment_ == taLeftJustify    ? Qt::AlignLeft
                                  : alignment_ == taRightJustify ? Qt::AlignRight
                                                                 : Qt::AlignHCenter;
                p.drawText(r, Qt::TextSingleLine | Qt::AlignVCenter | align, ToQ(caption_));
            }
        }
    }
    if (OnAfterPaint) OnAfterPaint(this, p);
}

void TPanelEx::enterEvent(QEnterEvent* e) {
    if (OnMouseEnter) OnMouseEnter(this);
    QWidget::enterEvent(e);
}

void TPanelEx::leaveEvent(QEvent* e) {
    if (OnMouseLeave) OnMouseLeave(this);
    QWidget::leaveEvent(e);
}

void TPanelEx::keyPressEvent(QKeyEvent* e) {
    // A key of 0 means the event was used up. OnKeyDown can zero it, which also skips OnKeyPress;
    // OnKeyPress does the same by zeroing the character. Unused keys go on to QWidget.
    int key = e->key();
    if (OnKeyDown) OnKeyDown(this, key, ShiftStateOf(e->modifiers()));
    if (key != 0 && OnKeyPress && e->text().size() == 1) {
        std::string ch = FromQ(e->text());
        char c = ch.empty() ? 0 : ch[0];
        OnKeyPress(this, c);
        if (c == 0) key = 0;
    }
    if (key == 0) e->accept();
    else QWidget::keyPressEvent(e);
}

void TPanelEx::keyReleaseEvent(QKeyEvent* e) {
    int key = e->key();
    if (OnKeyUp) OnKeyUp(this, key, ShiftStateOf(e->modifiers()));
    if (key == 0) e->accept();
    else QWidget::keyReleaseEvent(e);
}

void TPanelEx::mouseReleaseEvent(QMouseEvent* e) {
    // The widget that took the press also gets a release outside it, so the position check lets
    // the user cancel a click by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
    QWidget::mouseReleaseEvent(e);
}

void TPanelEx::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
    QWidget::mouseDoubleClickEvent(e);
}

bool TPanelEx::focusNextPrevChild(bool next) {
    if (OnNextDlgCtl) OnNextDlgCtl(this);
    return QWidget::focusNextPrevChild(next);
}

}  // namespace lurax
