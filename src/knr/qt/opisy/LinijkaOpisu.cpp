/*
 * Paints the paragraph ruler and turns mouse work on it into new paragraph values. A press picks a
 * marker or creates a tab stop, each move rewrites the matching field of a_, and Zmieniono
 * repaints and passes the whole paragraph to OnZmiana. przeciagany_ and zdjety_ carry the drag
 * from press to release, and Ustaw is ignored in between. Values are kept in points while painting
 * and the mouse work in pixels.
 */
#include "knr/qt/opisy/LinijkaOpisu.h"

#include "core/CpLiteral.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace lurax {

namespace {

constexpr int kGora = 7, kDol = 13;  // the groove
constexpr int kZasieg = 4;           // how near a press must be to take a marker

std::string Podpowiedz(int z) {
    switch (z) {
        case TLinijkaOpisu::zIndent: return "Wcięcie pierwszej linii"_cp;
        case TLinijkaOpisu::zLmargin: return "Lewy margines"_cp;
        case TLinijkaOpisu::zRmargin: return "Prawy margines"_cp;
        default: return "Tabulator";
    }
}

}  // namespace

TLinijkaOpisu::TLinijkaOpisu(QWidget* parent) : QWidget(parent) {
    setFixedHeight(22);
    setMouseTracking(false);
}

void TLinijkaOpisu::Ustaw(const TAkapitLinijki& a) {
    // During a drag a_ belongs to the mouse; a paragraph set from outside in answer to OnZmiana
    // would overwrite the value being dragged.
    if (przeciagany_ != zBrak || a == a_) return;
    a_ = a;
    update();
}

void TLinijkaOpisu::UstawObszar(int lewa, int prawa) {
    if (lewa == lewa_ && prawa == prawa_) return;
    lewa_ = lewa, prawa_ = prawa;
    update();
}

int TLinijkaOpisu::X(TZnacznik z) const {
    switch (z) {
        case zIndent: return lewa_ + Piksele(a_.Pierwsza);
        case zLmargin: return lewa_ + Piksele(a_.Lewa);
        case zRmargin: return prawa_ - Piksele(a_.Prawa);
        case zBrak: return -1;
        // An unset stop has no place and gives -1. With lewa_ at 10, a stop at 72 points stands at
        // 10 + 96 = 106.
        default: return a_.Tab[z - zTab1] < 0 ? -1 : lewa_ + Piksele(a_.Tab[z - zTab1]);
    }
}

void TLinijkaOpisu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QRect rowek(3, kGora, width() - 6, kDol - kGora);
    p.fillRect(rowek, palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rowek.adjusted(0, 0, -1, -1));
    // The ticks are counted from the text's left edge, so they move with it; those left of the
    // groove are skipped.
    for (int x = lewa_; x < width() - 3; x += 10)
        if (x > 3) p.drawLine(x, kGora + 2, x, kDol - 2);
    p.setPen(Qt::black);
    p.setBrush(palette().color(QPalette::Button));
    auto trojkat = [&](int x, bool wdol) {
        const int y = wdol ? 0 : height() - 1;
        const int d = wdol ? 6 : -6;
        p.drawPolygon(QPolygon({QPoint(x - 4, y), QPoint(x + 4, y), QPoint(x, y + d)}));
    };
    trojkat(X(zIndent), true);
    trojkat(X(zLmargin), false);
    trojkat(X(zRmargin), false);
    for (int i = 0; i < kTabulatory; ++i) {
        // A stop dragged off the ruler is still in a_ until the release, so it has to be hidden
        // here.
        if (a_.Tab[i] < 0 || (zdjety_ && przeciagany_ == zTab1 + i)) continue;
        const int x = X(static_cast<TZnacznik>(zTab1 + i));
        p.drawLine(x, kDol, x, height() - 2);
        p.drawLine(x, height() - 2, x + 4, height() - 2);
    }
}

TLinijkaOpisu::TZnacznik TLinijkaOpisu::Trafiony(int x, int y) const {
    for (int i = 0; i < kTabulatory; ++i) {
        const auto z = static_cast<TZnacznik>(zTab1 + i);
        if (a_.Tab[i] >= 0 && std::abs(x - X(z)) <= kZasieg && y > kDol - 2) return z;
    }
    // The first-line marker hangs from the top, the others stand on the bottom.
    if (y < kGora + 3 && std::abs(x - X(zIndent)) <= kZasieg) return zIndent;
    // Where the two margins meet the right one is taken; the first-line marker comes last, for a
    // press below its top band.
    if (std::abs(x - X(zRmargin)) <= kZasieg) return zRmargin;
    if (std::abs(x - X(zLmargin)) <= kZasieg) return zLmargin;
    if (std::abs(x - X(zIndent)) <= kZasieg) return zIndent;
    return zBrak;
}

void TLinijkaOpisu::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pt = e->position().toPoint();
    przeciagany_ = Trafiony(pt.x(), pt.y());
    zdjety_ = false;
    if (przeciagany_ != zBrak || pt.y() < kGora || pt.y() > kDol) return;
    // A click on the groove sets the next unused tab stop there.
    for (int i = 0; i < kTabulatory; ++i)
        if (a_.Tab[i] < 0) {
            // Clamped at zero because a negative value means an unused stop. A press 100 pixels
            // right of lewa_ gives 75 points, and the same press goes on as a drag. With five
            // stops set the loop ends without a change.
            a_.Tab[i] = std::max(0, Punkty(pt.x() - lewa_));
            przeciagany_ = zTab1 + i;
            Zmieniono();
            return;
        }
}

void TLinijkaOpisu::mouseMoveEvent(QMouseEvent* e) {
    if (przeciagany_ == zBrak) return;
    const QPoint pt = e->position().toPoint();
    Przeciagnij(pt.x(), pt.y());
}

void TLinijkaOpisu::Przeciagnij(int x, int y) {
    int wartosc = 0;
    switch (przeciagany_) {
        case zIndent: wartosc = a_.Pierwsza = std::max(0, Punkty(x - lewa_)); break;
        case zLmargin: wartosc = a_.Lewa = std::max(0, Punkty(x - lewa_)); break;
        case zRmargin: wartosc = a_.Prawa = std::max(0, Punkty(prawa_ - x)); break;
        default:
            // Above or below the ruler a tab marker is taken off; its stop goes on release.
            zdjety_ = y < 0 || y >= height();
            wartosc = a_.Tab[przeciagany_ - zTab1] = std::max(0, Punkty(x - lewa_));
            break;
    }
    if (OnPodpowiedz) OnPodpowiedz(Podpowiedz(przeciagany_) + ": " + std::to_string(wartosc));
    // While a tab marker is off the ruler the paragraph is not told; bringing it back clears
    // zdjety_ and reporting resumes.
    if (!zdjety_) Zmieniono();
    update();
}

void TLinijkaOpisu::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || przeciagany_ == zBrak) return;
    if (zdjety_) {
        // The later stops move down one place.
        auto& t = a_.Tab;
        // Taking the second stop out of 10, 20, 30, -1, -1 leaves 10, 30, -1, -1, -1.
        std::move(t.begin() + (przeciagany_ - zTab1) + 1, t.end(), t.begin() + (przeciagany_ - zTab1));
        t.back() = -1;
        Zmieniono();
    }
    // Cleared only after Zmieniono, so a Ustaw called from within OnZmiana is still ignored.
    przeciagany_ = zBrak;
    zdjety_ = false;
    if (OnPodpowiedz) OnPodpowiedz({});
    update();
}

void TLinijkaOpisu::Zmieniono() {
    update();
    if (OnZmiana) OnZmiana(a_);
}

}  // namespace lurax
