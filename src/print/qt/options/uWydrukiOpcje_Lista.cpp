// The owner-drawn element list of the print options window.
#include "print/qt/options/uWydrukiOpcje.h"

#include "ui/platform/ext_Czcionki.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace lurax {
namespace {

// A press at x 3 to 16 toggles the check box and one from 20 on starts a drag; 17 to 19 only
// selects the row.
constexpr int kCheckX = 3, kCheckKoniec = 16, kTekstX = 20;
// Colours of the rows (red, green, blue).
const QColor kTloWybrane(0, 0, 255), kTekstWybranyWl(255, 255, 255), kTekstWybranyWyl(192, 192, 192),
    kTekstWl(128, 0, 0), kTekstWyl(128, 128, 128);

}  // namespace

TListaWydrukow::TListaWydrukow(TWydrukiOpcje& okno, QWidget* parent)
    : QWidget(parent), fOkno(okno), fPrzewijanie(new QTimer(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(VclFont("MS Sans Serif", 11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // While a drag rests near an edge, the list scrolls one row per tick, twice a second.
    fPrzewijanie->setInterval(500);
    QObject::connect(fPrzewijanie, &QTimer::timeout, this, [this] { Przewin(); });
}

// Counts whole rows only, and at least 1 so that the scrolling arithmetic works in a very low
// window.
int TListaWydrukow::Widocznych() const { return std::max(1, height() / kWiersz); }

int TListaWydrukow::WierszPod(int y) const {
    // With Gora 3, y 45 gives 45 / 20 + 3 = row 5. The test for y >= 0 is needed because -5 / 20
    // truncates to 0 and would hit the top row.
    const int w = y / kWiersz + Gora;
    return y >= 0 && w < static_cast<int>(Wiersze.size()) ? w : -1;
}

void TListaWydrukow::Wybierz(int wiersz) {
    // Clamps the selection to the existing rows, then scrolls just far enough to show it whole.
    // With 5 visible rows and Gora 0, choosing row 7 sets Gora to 3. The last clamp leaves no gap
    // below the list after rows have been removed.
    Wybrany = Wiersze.empty() ? 0 : std::clamp(wiersz, 0, static_cast<int>(Wiersze.size()) - 1);
    if (Wybrany < Gora) Gora = Wybrany;
    if (Wybrany >= Gora + Widocznych()) Gora = Wybrany - Widocznych() + 1;
    Gora = std::clamp(Gora, 0, std::max(0, static_cast<int>(Wiersze.size()) - Widocznych()));
    update();
}

void TListaWydrukow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int n = static_cast<int>(Wiersze.size());
    int y = 0;
    for (int i = Gora; i < n && y < height(); ++i, y += kWiersz) {
        const TWierszElementu& w = Wiersze[static_cast<std::size_t>(i)];
        const bool wybrany = i == Wybrany;
        const QRect r(0, y, width(), kWiersz);
        p.fillRect(r, wybrany ? kTloWybrane : QColor(Qt::white));
        DrawCheckBox(p, kCheckX, y + 4, w.Wlaczony);
        p.setPen(wybrany ? (w.Wlaczony ? kTekstWybranyWl : kTekstWybranyWyl) : (w.Wlaczony ? kTekstWl : kTekstWyl));
        p.drawText(QRect(kTekstX, y, width() - kTekstX, kWiersz), Qt::AlignVCenter | Qt::AlignLeft, ToQ(w.Nazwa));
        if (wybrany && hasFocus()) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    if (y < height()) {
        p.setPen(palette().color(QPalette::Window));
        p.drawLine(0, y, width(), y);
    }
    if (fCel >= 0) {
        // The marker shows where the row will land: under the target when moving down, above it
        // when moving up. With Gora 0, dragging row 2 to row 4 draws it at y 100, to row 1 at y
        // 20.
        const int yc = (fCel - Gora + (fCel > fZ ? 1 : 0)) * kWiersz;
        p.fillRect(0, yc - 1, width(), 2, Qt::black);
    }
}

void TListaWydrukow::mousePressEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
    const int w = WierszPod(y);
    if (w < 0 || e->button() != Qt::LeftButton) return;
    setFocus();
    Wybierz(w);
    // Reported before any toggle, so the panels follow the new selection even when the press
    // changes no option.
    fOkno.ZmianaParametrow(TWydrukiOpcje::pnLista);
    if (x >= kCheckX && x <= kCheckKoniec) {
        fOkno.PrzelaczElement(w);
    } else if (x >= kTekstX) {
        fZ = w;
        fYStart = y;
        // No target exists until the mouse moves, so a plain click moves nothing on release.
        fCel = -1;
    }
}

void TListaWydrukow::mouseMoveEvent(QMouseEvent* e) {
    if (fZ < 0) return;
    fY = e->position().toPoint().y();
    fCel = CelPrzeciagania(fZ, fYStart, fY, kWiersz, Gora, static_cast<int>(Wiersze.size()));
    // The edge zones are half a row, 10 pixels, at the top and bottom, and also cover positions
    // outside the widget. An active timer is not restarted, since steady mouse movement would keep
    // postponing its tick.
    const bool brzeg = fY < kWiersz / 2 || fY > height() - kWiersz / 2;
    if (brzeg && !fPrzewijanie->isActive()) fPrzewijanie->start();
    if (!brzeg) fPrzewijanie->stop();
    update();
}

void TListaWydrukow::Przewin() {
    if (fZ < 0) {
        fPrzewijanie->stop();
        return;
    }
    const int maks = std::max(0, static_cast<int>(Wiersze.size()) - Widocznych());
    if (fY < kWiersz / 2 && Gora > 0) --Gora;
    else if (fY > height() - kWiersz / 2 && Gora < maks) ++Gora;
    update();
}

void TListaWydrukow::mouseReleaseEvent(QMouseEvent*) {
    fPrzewijanie->stop();
    // The drag state is copied and cleared first, because PrzesunElement rebuilds the rows and
    // must not run with a drag still marked as active.
    const int z = fZ, cel = fCel;
    fZ = fCel = -1;
    update();
    if (z >= 0 && cel >= 0) fOkno.PrzesunElement(z, cel);
}

void TListaWydrukow::keyPressEvent(QKeyEvent* e) {
    const int n = static_cast<int>(Wiersze.size());
    switch (e->key()) {
        case Qt::Key_Space:
            // Space with Shift, Ctrl or Alt is left to the base class, as are all keys not handled
            // here.
            if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) break;
            fOkno.PrzelaczElement(Wybrany);
            return;
        case Qt::Key_Up:
            if (Wybrany > 0) Wybierz(Wybrany - 1);
            fOkno.ZmianaParametrow(TWydrukiOpcje::pnLista);
            return;
        case Qt::Key_Down:
            if (Wybrany < n - 1) Wybierz(Wybrany + 1);
            fOkno.ZmianaParametrow(TWydrukiOpcje::pnLista);
            return;
        default: break;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace lurax
