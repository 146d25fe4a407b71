/*
 * Draws a bar with up to three buttons and texts between them, and turns clicks and keys into the
 * owner's callbacks. The setters store a value and then either lay the bar out again or repaint
 * only the text area. Layout fixes the two text edges that painting later reads, so it must run
 * after any change of size, button or button caption. A timed hint, while shown, is painted in
 * place of the other texts. Text width also feeds back into the layout, because the help button
 * can give way to a long text.
 */
#include "ui/HintBar.h"

#include "ui/HintTagParser.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/SymbolGlyphs.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclGraphics.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace lurax {
namespace {

constexpr int kHintBarSmallestFont = 12;  // pixels: the timed hints, and the least a long text shrinks to
constexpr int kButtonHeight = 20;
constexpr TColor kInactiveBar = clGray;

// The bar's own timer: a repeating Qt timer.
class QtHintTimer : public IHintTimer {
public:
    // The QTimer is a child of the owner, which deletes it; the pointer here is only borrowed.
    explicit QtHintTimer(QObject* owner) : timer_(new QTimer(owner)) {}
    void Connect(std::function<void()> tick) { QObject::connect(timer_, &QTimer::timeout, std::move(tick)); }
    // A negative interval is raised to 0, which fires as soon as the event loop is free.
    void Start(int ms) override { timer_->start(std::max(0, ms)); }
    void Stop() override { timer_->stop(); }

private:
    QTimer* timer_;
};

// The strokes are fixed offsets from the top left of `r` and do not scale with it; they fit the 16
// pixel box, or 12 for Help, that paintEvent passes. The saved state keeps pen, brush, font and
// antialiasing from leaking into the caption drawn next.
void DrawGlyph(QPainter& p, THintBarButton::Glyph glyph, QRect r, bool enabled) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey = ToQColor(clSilver);
    switch (glyph) {
        case THintBarButton::Glyph::Accept: {
            QPainterPath path;
            path.moveTo(r.left() + 2, r.top() + 8);
            path.lineTo(r.left() + 6, r.top() + 13);
            path.lineTo(r.left() + 14, r.top() + 3);
            p.setPen(QPen(enabled ? QColor(0, 200, 0) : grey, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
            break;
        }
        case THintBarButton::Glyph::Cancel:
            p.setPen(QPen(enabled ? QColor(230, 0, 0) : grey, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(r.left() + 3, r.top() + 3, r.left() + 12, r.top() + 12);
            p.drawLine(r.left() + 12, r.top() + 3, r.left() + 3, r.top() + 12);
            break;
        case THintBarButton::Glyph::Help: {
            p.setPen(Qt::NoPen);
            p.setBrush(enabled ? QColor(0, 0, 220) : grey);
            p.drawEllipse(QRectF(r.left(), r.top(), 12, 12));
            p.setPen(ToQColor(clWhite));
            p.setFont(VclFont("Arial", 10, fsBold));
            p.drawText(QRect(r.left(), r.top(), 12, 12), Qt::AlignCenter, "?");
            break;
        }
    }
    p.restore();
}

}  // namespace

// Places Help from the left and Cancel, then Accept, from the right. A button that is not shown
// gets height 0 and takes no room. At 500 by 24 with buttons 75 wide and all shown, the margin is
// 2, Help starts at 2, Cancel at 423 and Accept at 345, which leaves 80 to 342 for text.
THintBarLayout ComputeHintBarLayout(int width, int height, int btnWidth, bool helpButton, bool acceptShown,
                                    bool cancelShown) {
    THintBarLayout l;
    const int m = (height - kButtonHeight) / 2;
    int x = m;
    l.Help = QRect(x, m, btnWidth, helpButton ? kButtonHeight : 0);
    if (helpButton) x += btnWidth + 3;
    int r = width - m;
    l.Cancel = QRect(r - btnWidth, m, btnWidth, cancelShown ? kButtonHeight : 0);
    if (cancelShown) r -= btnWidth + 3;
    l.Accept = QRect(r - btnWidth, m, btnWidth, acceptShown ? kButtonHeight : 0);
    if (acceptShown) r -= btnWidth + 3;
    l.TextLeft = x;
    l.TextRight = r;
    return l;
}

// ---- THintBarButton

THintBarButton::THintBarButton(Glyph glyph, TColor textColor, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph), textColor_(textColor) {
    setCursor(Qt::PointingHandCursor);
    // A click must not take the keyboard focus away from the control the user is working in.
    setFocusPolicy(Qt::NoFocus);
    setFont(VclFont("MS Sans Serif", 12, fsBold));
    setAttribute(Qt::WA_Hover);
}

QSize THintBarButton::sizeHint() const { return {75, kButtonHeight}; }

void THintBarButton::enterEvent(QEnterEvent* e) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void THintBarButton::leaveEvent(QEvent* e) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void THintBarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool pressed = isDown();
    // A pressed button moves its glyph and caption one pixel right and down together.
    const int shift = pressed ? 1 : 0;
    const int gw = glyph_ == Glyph::Help ? 12 : 16;
    const QString caption = text();
    const QFontMetrics fm(font());
    // "&" marks the Alt+letter key: underlined, not drawn.
    const int tw = caption.isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, caption).width() + 4;
    // Glyph and caption centred together, as a speed button with margin 2 places them.
    const int left = std::max(2, (width() - gw - tw) / 2) + shift;
    // The caption width `tw` already includes the gap of 4 after the glyph. In a button 75 wide
    // with a glyph of 16 and a caption of 30, the glyph starts at (75 - 16 - 34) / 2 = 12 and the
    // caption at 32.
    DrawGlyph(p, glyph_, QRect(left, (height() - gw) / 2 + shift, gw, gw), isEnabled());
    if (!caption.isEmpty()) {
        p.setPen(ToQColor(isEnabled() ? textColor_ : clSilver));
        p.drawText(QRect(left + gw + 4, shift, tw, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                   caption);
    }
    // The edge appears only under the mouse or while pressed, so an idle button looks flat on the
    // bar.
    if (isEnabled() && (hot_ || pressed)) DrawEdge3D(p, rect(), pressed ? edSunkenOuter : edRaisedInner, false);
}

// ---- THintBar

THintBar::THintBar(QWidget* parent, IHintTimer* timer)
    : QWidget(parent),
      ownTimer_(timer ? nullptr : std::make_unique<QtHintTimer>(this)),
      timed_(timer ? *timer : *ownTimer_),
      btnHelp_(new THintBarButton(THintBarButton::Glyph::Help, clWhite, this)),
      btnAccept_(new THintBarButton(THintBarButton::Glyph::Accept, clYellow, this)),
      btnCancel_(new THintBarButton(THintBarButton::Glyph::Cancel, clYellow, this)) {
    // The cast holds because ownTimer_ is only ever filled with a QtHintTimer in the initialiser
    // list. There timed_ binds to *ownTimer_, so ownTimer_ has to be declared ahead of timed_. A
    // timer handed in by the caller gets no tick connection here.
    if (ownTimer_) static_cast<QtHintTimer*>(ownTimer_.get())->Connect([this] { timed_.Tick(); });
    // A timed hint that comes or goes takes the same route as a new text, since it too can change
    // whether the help button fits.
    timed_.OnChange = [this] { TextChanged(); };
    // Tells Qt not to clear the background first; paintEvent must therefore keep filling the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(width(), 24);
    setMinimumHeight(0);
    btnHelp_->setText(ToQ("Pomoc"));
    // Named so that a driver of the running program can read a bar's captions.
    btnHelp_->setObjectName("btnHelp");
    btnAccept_->setObjectName("btnAccept");
    btnCancel_->setObjectName("btnCancel");
    QObject::connect(btnHelp_, &QAbstractButton::clicked, this, [this] {
        if (OnHelp) OnHelp(this);
    });
    // A click passes the button as the sender, whereas the same action by key in keyPressEvent
    // passes the bar. Help passes the bar either way.
    QObject::connect(btnAccept_, &QAbstractButton::clicked, this, [this] {
        if (OnAccept) OnAccept(btnAccept_);
    });
    QObject::connect(btnCancel_, &QAbstractButton::clicked, this, [this] {
        if (OnCancel) OnCancel(btnCancel_);
    });
    SetHelpHint("F1");
    SetAcceptHint("Enter");
    SetCancelHint("Esc");
    // Needs all three buttons to exist, and sets the text edges for the first paint.
    Relayout();
}

// The callback captures this bar, so it is cleared before the members and the buttons go.
THintBar::~THintBar() { timed_.OnChange = nullptr; }

void THintBar::SetBtnWidth(int value) {
    if (value == btnWidth_) return;
    btnWidth_ = value;
    Relayout();
}

void THintBar::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    for (auto* b : {btnHelp_, btnAccept_, btnCancel_}) b->setEnabled(value);
    // The background colour changes too, so the whole bar is repainted, not just the text area.
    update();
}

void THintBar::SetHelpButton(bool value) {
    if (value == helpButton_) return;
    helpButton_ = value;
    Relayout();
}

void THintBar::SetHelpGivesWay(bool value) {
    if (value == helpGivesWay_) return;
    helpGivesWay_ = value;
    Relayout();
}

// An empty caption hides the button, because Relayout shows Accept and Cancel only when their
// stored texts are not empty.
void THintBar::SetTextAccept(const std::string& value) {
    textAccept_ = value;
    btnAccept_->setText(ToQ(value));
    Relayout();
}

void THintBar::SetTextCancel(const std::string& value) {
    textCancel_ = value;
    btnCancel_->setText(ToQ(value));
    Relayout();
}

void THintBar::SetTextLeft(const std::string& value) {
    if (value == textLeft_) return;
    textLeft_ = value;
    TextChanged();
}

void THintBar::SetTextCenter(const std::string& value) {
    if (value == textCenter_) return;
    textCenter_ = value;
    TextChanged();
}

void THintBar::SetTextRight(const std::string& value) {
    if (value == textRight_) return;
    textRight_ = value;
    TextChanged();
}

void THintBar::SetErrorState(bool value) {
    if (value == errorState_) return;
    errorState_ = value;
    // Repainting is enough here: the error state changes colours but not the width that TextNeeds
    // measures.
    RepaintText();
}

void THintBar::SetHelpHint(const std::string& value) { btnHelp_->setToolTip(ToQ(value)); }
void THintBar::SetAcceptHint(const std::string& value) { btnAccept_->setToolTip(ToQ(value)); }
void THintBar::SetCancelHint(const std::string& value) { btnCancel_->setToolTip(ToQ(value)); }

void THintBar::ShowInfo(const std::string& text) {
    // A visible timed hint is painted instead of the centre text, so hints are held off for a
    // second to let the message be seen.
    SuppressHints(1000);
    SetTextCenter(text);
    SetErrorState(false);
}

void THintBar::ShowInfoNow(const std::string& text) {
    ShowInfo(text);
    // repaint() draws at once, while update() waits for the event loop, so the text appears even
    // when the caller goes on with long work. The area is read after the text is set, because the
    // new text may have moved its left edge.
    repaint(TextArea());
}

void THintBar::SetTextLeftNow(const std::string& text) {
    SetTextLeft(text);
    repaint(TextArea());
}

void THintBar::ShowError(const std::string& text) {
    SetTextCenter(text);
    SetErrorState(true);
}

void THintBar::ShowErrorBeep(const std::string& text) {
    ShowError(text);
    QApplication::beep();
}

void THintBar::ShowTimedHint(const std::string& text, int delay, int duration) { timed_.Show(text, delay, duration); }

void THintBar::ShowShortHint(const std::string& text) { ShowTimedHint(text, 200, 1000); }

void THintBar::SuppressHints(int ms) { timed_.Suppress(ms); }

QRect THintBar::TextArea() const {
    // In a narrow bar the buttons can leave the right edge before the left one; the width is then
    // 0 rather than negative.
    return QRect(textLeftEdge_, 0, std::max(0, textRightEdge_ - textLeftEdge_), height());
}

void THintBar::Relayout() {
    // The help button has to be both requested and have room. The heights of the resulting
    // rectangles then decide which buttons are visible.
    const THintBarLayout l = ComputeHintBarLayout(width(), height(), btnWidth_, helpButton_ && HelpHasRoom(),
                                                  !textAccept_.empty(), !textCancel_.empty());
    btnHelp_->setGeometry(l.Help);
    btnAccept_->setGeometry(l.Accept);
    btnCancel_->setGeometry(l.Cancel);
    btnHelp_->setVisible(l.Help.height() > 0);
    btnAccept_->setVisible(l.Accept.height() > 0);
    btnCancel_->setVisible(l.Cancel.height() > 0);
    textLeftEdge_ = l.TextLeft;
    textRightEdge_ = l.TextRight;
    update();
}

void THintBar::RepaintText() { update(TextArea()); }

// A new text repaints only the text area, unless the help button comes or goes with it.
void THintBar::TextChanged() {
    // isVisibleTo answers as if the bar itself were on screen, so the comparison also works while
    // the bar is hidden, when isVisible would be false.
    if (helpGivesWay_ && helpButton_ && btnHelp_->isVisibleTo(this) != HelpHasRoom()) Relayout();
    else RepaintText();
}

// Measures as if Help were shown, whatever its present state, so the answer does not flip each
// time the button comes or goes. In the 500 pixel example the room is 262: texts needing 270
// remove the button, and the text area grows to 340.
bool THintBar::HelpHasRoom() const {
    if (!helpGivesWay_) return true;
    const THintBarLayout l =
        ComputeHintBarLayout(width(), height(), btnWidth_, true, !textAccept_.empty(), !textCancel_.empty());
    return TextNeeds() <= l.TextRight - l.TextLeft;
}

// The width the texts take at the least: the side texts in their font and the centre text
// (or a timed hint) in the smallest centre font, without its tags.
int THintBar::TextNeeds() const {
    const QFontMetrics smallest(VclFont("MS Sans Serif", kHintBarSmallestFont, fsBold));
    // A timed hint hides the side texts as well, so only its own width counts, tags included,
    // since it is drawn unparsed.
    if (timed_.Shown()) return smallest.horizontalAdvance(ToQ(timed_.Text()));
    const QFontMetrics side(VclFont("Arial", 16, fsBold));
    int w = smallest.horizontalAdvance(ToQ(StripHintTags(textCenter_)));
    for (const std::string* t : {&textLeft_, &textRight_})
        if (!t->empty()) w += side.horizontalAdvance(ToQ(*t));
    return w;
}

void THintBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

void THintBar::keyPressEvent(QKeyEvent* e) {
    // The keypad modifier is not in this mask, so Enter on the numeric keypad still accepts.
    // Combinations with Shift, Alt or Ctrl go to the base class, as do keys without a meaning
    // here.
    if (e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    TNotifyEvent* handler = nullptr;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: handler = &OnAccept; break;
        case Qt::Key_Escape: handler = &OnCancel; break;
        case Qt::Key_F1: handler = &OnHelp; break;
        default: QWidget::keyPressEvent(e); return;
    }
    e->accept();  // consumed whether or not a handler is assigned
    if (*handler) (*handler)(this);
}

void THintBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(active_ ? clBlack : kInactiveBar));
    const int x = textLeftEdge_, r = textRightEdge_;
    // The buttons have taken all the room, so there is nothing to draw beyond the background.
    if (r <= x) return;
    if (timed_.Shown()) {
        PaintCentre(p, x, r, timed_.Text(), true);
        return;
    }
    const QFont side = VclFont("Arial", 16, fsBold);
    const QFontMetrics fm(side);
    const int y = (height() - fm.height()) / 2;
    p.setFont(side);
    p.setPen(ToQColor(active_ ? clWhite : kHintBarInactiveText));
    const QString left = ToQ(textLeft_), right = ToQ(textRight_);
    const int lw = left.isEmpty() ? 0 : fm.horizontalAdvance(left);
    const int rw = right.isEmpty() ? 0 : fm.horizontalAdvance(right);
    p.save();
    // Keeps long side texts from running under the buttons.
    p.setClipRect(QRect(x, 0, r - x, height()));
    if (lw) p.drawText(QRect(x, y, lw, fm.height()), Qt::AlignLeft | Qt::AlignTop, left);
    if (rw) p.drawText(QRect(r - rw, y, rw, fm.height()), Qt::AlignLeft | Qt::AlignTop, right);
    p.restore();
    // The centre text gets what the side texts leave: between edges 80 and 342, with texts 50 and
    // 40 wide, that is 130 to 302. When they leave nothing, PaintCentre returns at once.
    PaintCentre(p, x + lw, r - rw, textCenter_, false);
}

void THintBar::PaintCentre(QPainter& p, int left, int right, const std::string& text, bool timed) {
    if (right <= left || text.empty()) return;
    // A text wider than the room between the buttons is set smaller, down to the timed
    // hints' size, rather than cut at the buttons.
    const QString plain = ToQ(timed ? text : StripHintTags(text));
    // A timed hint starts at the smallest size, so the loop never runs for it. Other texts go from
    // 16 down to at most 12 in steps of one, and what is still too wide at 12 is clipped.
    int size = timed ? kHintBarSmallestFont : 16;
    while (size > kHintBarSmallestFont &&
           QFontMetrics(VclFont("MS Sans Serif", size, fsBold)).horizontalAdvance(plain) > right - left)
        --size;
    const QFont centre = VclFont("MS Sans Serif", size, fsBold);
    const int height0 = QFontMetrics(centre).height();
    const int y = (height() - height0) / 2;
    // The error look belongs to the centre text and must not colour a hint that covers it.
    const bool error = errorState_ && !timed;
    p.save();
    p.setClipRect(QRect(left, 0, right - left, height()));

    // Symbol faces take the centre font's pixel size after shrinking, so symbols stay in
    // proportion to the words around them.
    auto fontFor = [&](THintFace face) {
        switch (face) {
            case THintFace::Symbol: return VclFont("Symbol", centre.pixelSize(), fsBold);
            case THintFace::Marlett: return VclFont("Marlett", centre.pixelSize(), fsBold);
            case THintFace::Wingdings: return VclFont("Wingdings", centre.pixelSize(), fsBold);
            case THintFace::Centre: break;
        }
        return centre;
    };
    // Must be given the same face as fontFor, because the characters are converted for the
    // particular symbol font that draws them.
    auto textFor = [](THintFace face, const std::string& s) {
        switch (face) {
            case THintFace::Symbol: return SymbolText(TSymbolFace::Symbol, s);
            case THintFace::Marlett: return SymbolText(TSymbolFace::Marlett, s);
            case THintFace::Wingdings: return SymbolText(TSymbolFace::Wingdings, s);
            case THintFace::Centre: break;
        }
        return ToQ(s);
    };

    const std::vector<THintSegment> segments =
        timed ? std::vector<THintSegment>{{text, THintTag::None}} : ParseHintTags(text);
    // Centred by the width of the text without its tags, measured in the centre font.
    const int plainWidth = QFontMetrics(centre).horizontalAdvance(plain);
    // A text of 100 between 130 and 302 starts at 166. One wider than its room starts at the left
    // edge and loses its end, not its beginning. Symbols may differ in width from the plain
    // measure, so a text with them can sit slightly off centre.
    int x0 = std::max(left, (left + right - plainWidth) / 2);
    THintStyle style =
        timed ? THintStyle{THintFace::Centre, active_ ? clWhite : kHintBarInactiveText} : HintBaseStyle(active_, error);
    // A segment is drawn in the style left by the tags before it, and its own TagAfter takes
    // effect from the next segment. An empty segment draws nothing but still passes its tag on.
    for (const THintSegment& seg : segments) {
        if (x0 >= right) break;
        const QFont font = fontFor(style.Face);
        const QString s = textFor(style.Face, seg.Text);
        p.setFont(font);
        if (!s.isEmpty()) {
            p.setPen(ToQColor(style.Color));
            // Drawing at a point places the baseline there, so the font's ascent is added to the
            // top line y.
            p.drawText(QPoint(x0, y + QFontMetrics(font).ascent()), s);
            // The second copy lies one pixel right and down and is drawn over the first. An
            // inactive bar leaves it out.
            if (error && active_) {
                p.setPen(ToQColor(kHintBarErrorShadow));
                p.drawText(QPoint(x0 + 1, y + 1 + QFontMetrics(font).ascent()), s);
            }
            x0 += QFontMetrics(font).horizontalAdvance(s);
        }
        style = ApplyHintTag(style, seg.TagAfter, active_, error);
    }
    p.restore();
}

namespace {

// Puts a fixed text at the left of the bar whenever the watched widget gains focus. The filter is
// a child of that widget and is deleted with it, while the bar may go earlier, which the QPointer
// detects. The event is passed on, so the widget still handles its focus change.
class TPodpowiedzFokusu : public QObject {
public:
    TPodpowiedzFokusu(QObject* parent, THintBar* hb, std::string tekst)
        : QObject(parent), hb_(hb), tekst_(std::move(tekst)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && hb_) hb_->SetTextLeft(tekst_);
        return QObject::eventFilter(o, e);
    }

private:
    QPointer<THintBar> hb_;
    std::string tekst_;
};

}  // namespace

// Meant for one call per widget: each call adds another filter, and Qt runs the newest first, so
// after two calls the text of the first would remain. `w` must not be null, but a null bar merely
// does nothing.
void PodpowiedzFokusu(QWidget* w, THintBar* hb, const std::string& tekst) {
    w->installEventFilter(new TPodpowiedzFokusu(w, hb, tekst));
}

}  // namespace lurax
