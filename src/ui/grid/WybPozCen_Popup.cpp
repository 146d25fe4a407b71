// TPopupWindow: the drop-down of the pick list with its title tab, arrows and "Zamknij".
#include "ui/grid/WybPozCen.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace lurax {

namespace {

constexpr int kRepeatMs = 35;

// The constructor makes this the widget's own font, so the `font()` that measures lines there is
// the same one that `paintEvent` draws them with.
QFont LineFont() { return VclFont("Courier New", 16, fsBold); }
QFont TitleFont() { return VclFont("Times New Roman", 14, fsBold); }
constexpr int kMarginesTytulu = 5;  // between the tab's edges and its title

// The tab is as wide as the anchor, or wider when the title needs it: a title is shown whole,
// never cut at the tab's edge.
int SzerokoscZakladki(const std::string& tytul, int szerokosc) {
    // Measured in the font the title is painted with. The 2 pixels over the margins are slack: a
    // title 90 wide over an anchor of 60 gives max(60, 90 + 10 + 2) = 102, and `MiejsceTytulu`
    // then leaves it 102 - 10 = 92.
    const int tekst = QFontMetrics(TitleFont()).horizontalAdvance(ToQJednaLinia(tytul));
    return std::max(szerokosc, tekst + 2 * kMarginesTytulu + 2);
}

}  // namespace

// Measures the lines and the title, lets `UkladPopup` work out the size, then places and cuts the
// window. Items, anchor and direction must be set in the owner beforehand, because the layout is
// computed just once here; the items must then stay unchanged while the window lives, since
// painting and input read them from the owner again.
TPopupWindow::TPopupWindow(TWybPozCen& owner, int preset)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), owner_(owner) {
    // Closing must leave the object alive, so that `Result()` can still be read afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(LineFont());
    const QFontMetrics fm(font());
    // A capital and a descender together give the full height of a line; painting and hit testing
    // both count in this unit.
    lineHeight_ = fm.boundingRect("Aj").height();
    int widest = 0;
    for (const std::string& s : owner.Items) widest = std::max(widest, fm.horizontalAdvance(ToQJednaLinia(s)));
    QPoint anchor(owner.PozycjaX, owner.PozycjaY);
    // With a control given, the position is relative to it; without one it is taken as screen
    // coordinates already.
    if (owner.PozWzgl) anchor = owner.PozWzgl->mapToGlobal(anchor);
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // `QRect::bottom()` is the last row inside the screen, so 1 is added to get the edge below it.
    const int screenBottom = screen ? screen->geometry().bottom() + 1 : 768;
    zakladka_ = SzerokoscZakladki(owner.Tytul, owner.Szerokosc);
    uklad_ = UkladPopup(int(owner.Items.size()), widest, zakladka_, owner.MinSzer, owner.Wysokosc, lineHeight_,
                        screenBottom, anchor.y(), preset);
    highlight_ = preset;
    int left = anchor.x();
    // Opening to the left lines up the right edges: an anchor at x 300 that is 60 wide and a
    // drop-down of 200 give 300 + 60 - 200 = 160, so both end at 360.
    if (owner.Kierunek == wLewo) left = anchor.x() + owner.Szerokosc - uklad_.Width;
    setGeometry(left, anchor.y(), uklad_.Width, uklad_.Height);
    const int w = uklad_.Width, h = uklad_.Height, sz = zakladka_, wy = owner.Wysokosc;
    // The window is a rectangle with one upper corner cut off along the slant, so that what lies
    // beside the tab stays visible. The slant runs from the tab's end at the top down to the
    // anchor's height `wy`.
    QPolygon shape;
    if (owner.Kierunek == wPrawo)
        shape << QPoint(0, 0) << QPoint(sz, 0) << QPoint(w, wy) << QPoint(w, h) << QPoint(0, h);
    else shape << QPoint(0, wy) << QPoint(w - sz, 0) << QPoint(w, 0) << QPoint(w, h) << QPoint(0, h);
    setMask(QRegion(shape));
    repeat_ = new QTimer(this);
    repeat_->setInterval(kRepeatMs);
    // The timer only repeats the step that the press on an arrow has already made;
    // `mousePressEvent` starts it, and a release or closing stops it.
    QObject::connect(repeat_, &QTimer::timeout, this, [this] { Scroll(hover_ == celGora ? -1 : 1); });
}

// Shows the window and takes the mouse. It doesn't wait for the choice: that arrives later through
// `OnClosed` and `Result()`. When the window gets neither the focus nor the place of the active
// pop-up, it closes as a cancel, which calls `OnClosed`, and only then throws.
void TPopupWindow::Open() {
    show();
    raise();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
    // Lets the pending show and focus events through so that the test below sees their outcome;
    // keys and clicks are held back until the window is ready for them.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A timer or a posted call that ran meanwhile may have answered the drop-down already:
    // closed, it is no longer the active pop-up, and that is its answer, not a lost focus.
    if (closed_) return;
    if (!hasFocus() && QApplication::activePopupWidget() != this) {
        CloseWith(-1);
        throw Exception("TPopupWindow - nie można przydzielić focusu"_cp);
    }
    // From here on the mouse events come to this window even from outside it, which is why the
    // mouse handlers first test the point against `rect()`.
    grabMouse();
}

// The single way out for keys, mouse and closing by the system. The first answer stands: `closed_`
// is set before `hide()`, so a call that comes in while hiding or later returns at once and can't
// replace a pick with -1.
void TPopupWindow::CloseWith(int result) {
    if (closed_) return;
    result_ = result;
    closed_ = true;
    repeat_->stop();
    if (QWidget::mouseGrabber() == this) releaseMouse();
    hide();
    // Called last, when the result is stored, the mouse released and the window hidden, so the
    // listener finds everything settled.
    if (OnClosed) OnClosed();
}

void TPopupWindow::closeEvent(QCloseEvent* e) {
    // A click outside closes a pop-up: nothing is picked.
    QWidget::closeEvent(e);
    CloseWith(-1);
}

void TPopupWindow::Scroll(int lines) {
    const int count = int(owner_.Items.size());
    // With 20 lines and 8 visible the first line runs from 0 to 12. The inner `max` keeps the
    // upper bound from going below 0 when all lines fit, as `std::clamp` needs ordered bounds. The
    // highlight stays on its line, even if that scrolls out of view.
    uklad_.First = std::clamp(uklad_.First + lines, 0, std::max(0, count - uklad_.Visible));
    update();
}

void TPopupWindow::MoveHighlight(int to) {
    const int count = int(owner_.Items.size());
    if (count == 0) return;
    highlight_ = std::clamp(to, 0, count - 1);
    if (highlight_ < uklad_.First) uklad_.First = highlight_;
    else if (highlight_ >= uklad_.First + uklad_.Visible) uklad_.First = highlight_ - uklad_.Visible + 1;
    update();
}

// ------------------------------------------------------------------------------ input
TPopupWindow::TCel TPopupWindow::CelPod(QPoint p, int& linia) const {
    linia = -1;
    // Points above the first row must be dropped before the division, which rounds towards zero
    // and would count them as row 0.
    if (p.x() < 8 || p.x() > width() - 8 || p.y() < owner_.Wysokosc + 7) return celNic;
    const int row = (p.y() - owner_.Wysokosc - 7) / lineHeight_;
    const int visible = uklad_.Visible;
    if (uklad_.Scroll) {
        if (row == 0) return celGora;
        if (row <= visible) {
            linia = uklad_.First + row - 1;
            return celLinia;
        }
        if (row == visible + 1) return celDol;
        return row == visible + 2 ? celZamknij : celNic;
    }
    if (row < visible) {
        linia = row;
        return celLinia;
    }
    return row == visible ? celZamknij : celNic;
}

void TPopupWindow::mouseMoveEvent(QMouseEvent* e) {
    if (std::exchange(firstMove_, false)) return;  // the pointer's old place, not a choice
    int linia = -1;
    hover_ = rect().contains(e->position().toPoint()) ? CelPod(e->position().toPoint(), linia) : celNic;
    // Off the lines the highlight goes out, so a button released there afterwards picks nothing.
    highlight_ = hover_ == celLinia ? linia : -1;
    update();
}

void TPopupWindow::mousePressEvent(QMouseEvent* e) {
    int linia = -1;
    hover_ = rect().contains(e->position().toPoint()) ? CelPod(e->position().toPoint(), linia) : celNic;
    if (hover_ == celGora || hover_ == celDol) {
        // The first step comes at once; the timer adds the next ones while the button is held.
        Scroll(hover_ == celGora ? -1 : 1);
        repeat_->start();
    }
    pressedZamknij_ = hover_ == celZamknij;
    update();
}

void TPopupWindow::mouseReleaseEvent(QMouseEvent* e) {
    repeat_->stop();
    int linia = -1;
    const TCel cel = rect().contains(e->position().toPoint()) ? CelPod(e->position().toPoint(), linia) : celNic;
    // Letting go of an arrow ends the scrolling but not the choice; a release elsewhere closes the
    // window.
    if (cel == celGora || cel == celDol) return;
    CloseWith(cel == celZamknij ? -1 : highlight_);
}

void TPopupWindow::wheelEvent(QWheelEvent* e) {
    // Fine-grained wheels send parts of a notch (120), so the rest is carried over: three turns of
    // 50 add up to 150, which gives one notch and leaves 30. A notch moves three lines, and
    // turning away from the user goes towards the start.
    wheelRest_ += e->angleDelta().y();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches) Scroll(-3 * notches);
}

void TPopupWindow::keyPressEvent(QKeyEvent* e) {
    const int count = int(owner_.Items.size());
    const int from = highlight_ < 0 ? 0 : highlight_;
    switch (e->key()) {
        case Qt::Key_Return:
        // With no line highlighted this passes -1, the same answer as a cancel.
        case Qt::Key_Enter: CloseWith(highlight_); break;
        case Qt::Key_Escape:
        case Qt::Key_F1: CloseWith(-1); break;
        case Qt::Key_Up: MoveHighlight(highlight_ < 0 ? 0 : from - 1); break;
        case Qt::Key_Down: MoveHighlight(highlight_ < 0 ? 0 : from + 1); break;
        case Qt::Key_PageUp: MoveHighlight(from - uklad_.Visible); break;
        case Qt::Key_PageDown: MoveHighlight(from + uklad_.Visible); break;
        case Qt::Key_Home: MoveHighlight(0); break;
        case Qt::Key_End: MoveHighlight(count - 1); break;
        // Returns before `accept()`, leaving unknown keys to the base class.
        default: return QWidget::keyPressEvent(e);
    }
    e->accept();
}

// ------------------------------------------------------------------------------ painting
namespace {

// The slanted edge of the title's tab and the raised frame.
void RysujRamkeWybPozCen(QPainter& p, int w, int h, int sz, int wy, bool prawo) {
    // The light falls from the upper left: a slant on the right side is in shadow, one on the left
    // is lit.
    p.setPen(QPen(ToQColor(prawo ? clBtnShadow : clBtnHighlight), 2));
    if (prawo) p.drawLine(sz, 1, w - 1, wy);
    else p.drawLine(0, wy, w - sz, 1);
    p.setPen(ToQColor(clBtnHighlight));
    p.drawLine(0, prawo ? 0 : wy, 0, h - 1);
    p.setPen(ToQColor(clBtnShadow));
    p.drawLine(0, h - 1, w - 1, h - 1);
    // Beside the slant the side edge starts at `wy`, since the mask cuts off the corner above it.
    p.drawLine(w - 1, prawo ? wy : 0, w - 1, h - 1);
    p.drawLine(1, h - 2, w - 2, h - 2);
}

// A scroll arrow, framed while the mouse is over it.
void RysujStrzalkeWybPozCen(QPainter& p, QRect r, bool up, bool podMysza) {
    const QPoint c = r.center();
    QPolygon tri;
    if (up) tri << QPoint(c.x() - 5, c.y() + 3) << QPoint(c.x() + 5, c.y() + 3) << QPoint(c.x(), c.y() - 3);
    else tri << QPoint(c.x() - 5, c.y() - 3) << QPoint(c.x() + 5, c.y() - 3) << QPoint(c.x(), c.y() + 3);
    p.setBrush(ToQColor(clBtnText));
    p.setPen(Qt::NoPen);
    p.drawPolygon(tri);
    p.setBrush(Qt::NoBrush);
    if (podMysza) {
        p.setPen(ToQColor(clBtnShadow));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// The sunken edge around the lines.
void RysujWglebienieWybPozCen(QPainter& p, const QRect& lines) {
    p.setPen(ToQColor(clBtnShadow));
    // The edge is drawn one pixel outside the lines, so the fill of a highlighted line doesn't
    // touch it; dark above and light below make it look sunken.
    p.drawLine(lines.topLeft() - QPoint(1, 1), lines.topRight() + QPoint(1, -1));
    p.drawLine(lines.topLeft() - QPoint(1, 1), lines.bottomLeft() + QPoint(-1, 1));
    p.setPen(ToQColor(clBtnHighlight));
    p.drawLine(lines.bottomLeft() + QPoint(-1, 1), lines.bottomRight() + QPoint(1, 1));
    p.drawLine(lines.topRight() + QPoint(1, -1), lines.bottomRight() + QPoint(1, 1));
}

}  // namespace

QString TPopupWindow::Tytul() const { return ToQJednaLinia(owner_.Tytul); }

QRect TPopupWindow::MiejsceTytulu() const {
    const int w = width(), sz = zakladka_, wy = owner_.Wysokosc, m = kMarginesTytulu;
    return owner_.Kierunek == wPrawo ? QRect(m, 0, std::max(0, sz - 2 * m), wy - 12)
                                     : QRect(w - sz + m, 0, std::max(0, sz - 2 * m), wy - 12);
}

bool TPopupWindow::TytulCaly() const {
    return QFontMetrics(TitleFont()).horizontalAdvance(Tytul()) <= MiejsceTytulu().width();
}

void TPopupWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height(), sz = zakladka_, wy = owner_.Wysokosc;
    const bool prawo = owner_.Kierunek == wPrawo;
    p.fillRect(rect(), ToQColor(clBtnFace));
    // The title on its tab.
    p.setFont(TitleFont());
    p.setPen(ToQColor(clBtnText));
    p.drawText(MiejsceTytulu(), (prawo ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom,
               ToQJednaLinia(owner_.Tytul));
    RysujRamkeWybPozCen(p, w, h, sz, wy, prawo);

    p.setFont(font());
    const int top = wy + 7;
    int row = 0;
    // Spans x from 8 to w - 8, the same range that `CelPod` accepts.
    auto rowRect = [&](int r) { return QRect(8, top + r * lineHeight_, w - 15, lineHeight_); };
    auto arrow = [&](QRect r, bool up) { RysujStrzalkeWybPozCen(p, r, up, hover_ == (up ? celGora : celDol)); };
    if (uklad_.Scroll) arrow(rowRect(row++), true);
    const QRect lines(8, top + row * lineHeight_, w - 15, uklad_.Visible * lineHeight_);
    p.fillRect(lines, QColor(0xF8, 0xF8, 0xF8));
    for (int i = 0; i < uklad_.Visible; ++i) {
        const int n = uklad_.First + i;
        if (n >= int(owner_.Items.size())) break;
        const std::string& s = owner_.Items[static_cast<size_t>(n)];
        const int kolor = KolorLiniiWPC(owner_.Typ, s, n == 0 && !owner_.DodWybor.empty());
        const QRect r = rowRect(row + i);
        if (n == highlight_) {
            // A line with a colour of its own keeps it as the background when highlighted; only
            // standard lines (0) take the system's highlight colour.
            p.fillRect(r, kolor ? ToQColor(KolorWPC(kolor)) : ToQColor(clHighlight));
            p.setPen(ToQColor(clHighlightText));
        } else {
            p.setPen(ToQColor(KolorWPC(kolor)));
        }
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQJednaLinia(s));
    }
    RysujWglebienieWybPozCen(p, lines);
    row += uklad_.Visible;
    if (uklad_.Scroll) arrow(rowRect(row++), false);
    const QRect zamknij = rowRect(row);
    p.setFont(VclFont("MS Sans Serif", 11));
    p.setPen(ToQColor(clBtnText));
    p.drawText(zamknij, Qt::AlignCenter, "Zamknij");
    if (hover_ == celZamknij) {
        p.setPen(ToQColor(pressedZamknij_ ? clBtnShadow : clBtnHighlight));
        p.drawRect(zamknij.adjusted(0, 0, -1, -1));
    }
}

}  // namespace lurax
