/*
 * Shows printout pages as a scrolling stack of sheets, drawn into an off-screen image that
 * paintEvent merely copies. Sizes, zoom and scroll position live in fU. A change of window size,
 * pages or zoom goes through Uklad and a change of position through Przewin; both bring the scroll
 * bar in line and end in Pokaz, which redraws the image. Changing fU or the pages without them
 * leaves the bar or the image out of date. Keys, mouse and wheel are translated into these same
 * calls.
 */
#include "print/qt/EmfViewer.h"

#include "core/CpLiteral.h"
#include "print/qt/Odtwarzacz.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace lurax {

namespace {

constexpr int kPasek = 16;  // width of the scroll bar strip
constexpr int kPrzycisk = 15;

// The page marker goes into the top margin; a top margin too narrow for it would put it over
// the first printed line, so the bottom margin takes it then, and only a sheet with room in
// neither keeps it at the top.
QRect MiejsceNumeru(const QRect& strona, int gorny, int dolny) {
    // The marker takes 12 pixels and one of gap, so 13 is the smallest margin that holds it: with
    // 10 at the top and 15 at the bottom it goes to the bottom.
    constexpr int wys = 12;
    if (gorny < wys + 1 && dolny >= wys + 1) return QRect(strona.left(), strona.bottom() - wys, strona.width(), wys);
    return QRect(strona.left(), strona.top() + 1, strona.width(), wys);
}

}  // namespace

TEmfViewer::TEmfViewer(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fPasek = new QScrollBar(Qt::Vertical, this);
    fGora = new QToolButton(this);
    fDol = new QToolButton(this);
    fGora->setArrowType(Qt::UpArrow);
    fDol->setArrowType(Qt::DownArrow);
    fGora->setToolTip(ToQ("Przejście na początek"_cpv));
    fDol->setToolTip(ToQ("Przejście na koniec"_cpv));
    // The children never take focus, so the keys keep reaching the viewer.
    fGora->setFocusPolicy(Qt::NoFocus);
    fDol->setFocusPolicy(Qt::NoFocus);
    fPasek->setFocusPolicy(Qt::NoFocus);
    fPasek->setSingleStep(30);
    QObject::connect(fGora, &QToolButton::clicked, this, [this] { Przewin(0, fU.HPos); });
    QObject::connect(fDol, &QToolButton::clicked, this, [this] { Przewin(fU.VMax, fU.HPos); });
    QObject::connect(fPasek, &QScrollBar::valueChanged, this, [this](int v) {
        // Values set by the viewer itself also arrive here; the flag tells them from the user's
        // scrolling.
        if (!fWUkladzie && v != fU.VPos) Przewin(v, fU.HPos);
    });
    Uklad(false);
}

void TEmfViewer::Uklad(bool zachowaj) {
    // Raised while the bar is adjusted, because setRange can clamp the old value and signal it,
    // which would scroll in the middle of the layout.
    fWUkladzie = true;
    fU.W = std::max(0, width() - kPasek);
    fU.H = height();
    fU.Strony = IloscStron();
    fGora->setGeometry(fU.W, 0, kPasek, kPrzycisk);
    fDol->setGeometry(fU.W, kPrzycisk, kPasek, kPrzycisk);
    fPasek->setGeometry(fU.W, 2 * kPrzycisk, kPasek, std::max(0, fU.H - 2 * kPrzycisk));
    fU.Uklad(zachowaj);
    // The range goes in before the value, which would otherwise be clamped to the old range.
    fPasek->setRange(0, fU.VMax);
    fPasek->setPageStep(std::max(1, fU.H));
    fPasek->setValue(fU.VPos);
    fWUkladzie = false;
    Pokaz();
}

void TEmfViewer::Pokaz() {
    Rysuj();
    update();
}

void TEmfViewer::Rysuj() {
    // At least one pixel each way, since an image of zero size is null and cannot be painted on.
    if (fBufor.size() != QSize(fU.W, fU.H)) fBufor = QImage(std::max(1, fU.W), std::max(1, fU.H), QImage::Format_RGB32);
    fBufor.fill(QColor(192, 192, 192));
    if (fStrony.empty() || fU.PH <= 0) return;
    QPainter p(&fBufor);
    const int krok = fU.Krok();
    // Finds the first sheet that can be visible; sheet i starts at 5 + krok * i. With a step of
    // 300 and VPos 650, i is 645 / 300 = 2 and its top lies at 600 - 650 + 5 = -45.
    int i = std::max(0, (fU.VPos - 5) / krok);
    int gora = krok * i - fU.VPos + 5;
    const int lewa = fU.Lewa();
    const QFont f = VclFont("Small Fonts", 8);
    for (; i < IloscStron() && gora < fU.H; ++i, gora += krok) {
        const QRect r(lewa, gora, fU.PW, fU.PH);
        p.fillRect(r.translated(4, 4), Qt::black);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        // The adjustment puts the frame one pixel outside the sheet on each side.
        p.drawRect(r.adjusted(-1, -1, 0, 0));
        // Margins are in millimetres of a 210 by 297 sheet: at a width of 420 pixels a margin of
        // 10 becomes 20.
        const int ml = std::lround(fU.PW * fU.MargLeft / 210.0), mr = std::lround(fU.PW * fU.MargRight / 210.0);
        const int mt = std::lround(fU.PH * fU.MargTop / 297.0), mb = std::lround(fU.PH * fU.MargBottom / 297.0);
        const QRect tekst = r.adjusted(ml, mt, -mr, -mb);
        OdtworzObraz(p, *fStrony[static_cast<std::size_t>(i)], QRectF(tekst));
        if (ShowMarg) {
            p.setPen(QPen(QColor(192, 192, 192), 0, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(tekst.adjusted(-1, -1, 0, 0));
        }
        if (ShowPageNr) {
            p.setFont(f);
            p.setPen(Qt::red);
            const QString nr = QStringLiteral("-  strona %1 -").arg(i + 1);
            p.drawText(MiejsceNumeru(r, mt, mb), Qt::AlignHCenter | Qt::AlignTop, nr);
        }
    }
}

void TEmfViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, fBufor);
}

void TEmfViewer::resizeEvent(QResizeEvent*) { Uklad(true); }

void TEmfViewer::SetZoomLevel(TEmfZoomLevel level) {
    // An unchanged level stops here, so OnZoom reports real changes only.
    if (level == fU.Zoom) return;
    fU.Zoom = level;
    Uklad(true);
    if (OnZoom) OnZoom(this);
}

void TEmfViewer::SetMarg(int index, int value) {
    int* m[] = {&fU.MargLeft, &fU.MargRight, &fU.MargTop, &fU.MargBottom};
    if (index < 1 || index > 4 || *m[index - 1] == value) return;
    *m[index - 1] = value;
    // Only zoomTextW needs a new layout; at the other levels the margins just move the printout
    // within its sheet.
    if (fU.Zoom == TEmfZoomLevel::zoomTextW) Uklad(true);
    else Pokaz();
}

void TEmfViewer::Przewin(int v, int h) {
    fU.UstawV(v);
    fU.UstawH(h);
    fWUkladzie = true;
    // The bar gets the position as fU holds it after UstawV, not the `v` asked for, which may lie
    // outside the range, such as 30 above the start.
    fPasek->setValue(fU.VPos);
    fWUkladzie = false;
    // Scrolling forgets the remembered position, except while the viewer is empty, so it survives
    // until the pages come back.
    if (!fStrony.empty()) fPamiec = -1;
    Pokaz();
    if (OnMove) OnMove(this);
}

// Page 3 at a step of 300 means position 600.
void TEmfViewer::SetPageNr(int n) { Przewin((n - 1) * fU.Krok(), fU.HPos); }

void TEmfViewer::DodajStrone(const TStrona& strona) {
    fStrony.push_back(strona);
    Uklad(false);
    if (OnChange) OnChange(this);
    // Waits for the page that holds the remembered position: 2.4 is restored when the third page
    // arrives. Scrolling there clears fPamiec through Przewin, hence the copy put back afterwards.
    if (fPamiec >= 0 && static_cast<int>(std::floor(fPamiec)) == IloscStron() - 1) {
        const double poz = fPamiec;
        PrzewinDo(QPoint(fU.W / 2, fU.H / 2), {poz, fU.Srodek().Wpoprzek});
        fPamiec = poz;  // kept until the user scrolls
    }
}

void TEmfViewer::Wyczysc() {
    if (fStrony.empty()) return;
    fStrony.clear();
    Uklad(false);
    if (OnChange) OnChange(this);
}

void TEmfViewer::UsunStrony() {
    for (TStrona& s : fStrony) s.reset();
    Wyczysc();
}

void TEmfViewer::Powieksz() {
    // Steps by the numeric order of the enum, so that order must run from the smallest zoom to the
    // largest.
    if (fU.Zoom < TEmfZoomLevel::zoomExtra3) SetZoomLevel(static_cast<TEmfZoomLevel>(static_cast<int>(fU.Zoom) + 1));
}

void TEmfViewer::Pomniejsz() {
    if (fU.Zoom > TEmfZoomLevel::zoomPageH) SetZoomLevel(static_cast<TEmfZoomLevel>(static_cast<int>(fU.Zoom) - 1));
    // Also applies when the zoom was already at its lowest: the view then moves to the start of
    // the page in its middle.
    if (fU.Zoom == TEmfZoomLevel::zoomPageH) PokazStrone();
}

void TEmfViewer::PokazStrone() { Przewin(static_cast<int>(std::floor(fU.Srodek().Pozycja)) * fU.Krok(), fU.HPos); }

void TEmfViewer::ZapamietajPozycje() {
    if (!fStrony.empty()) fPamiec = fU.Srodek().Pozycja;
}

void TEmfViewer::PrzewinDo(QPoint p, const TPozycjaStrony& poz) {
    // Worked out on a copy, so that Przewin alone changes fU, together with the bar and the OnMove
    // call.
    TUkladPodgladu u = fU;
    u.PrzewinDo(p.x(), p.y(), poz);
    Przewin(u.VPos, u.HPos);
}

void TEmfViewer::Kopiuj(const TEmfViewer& inny, bool kopia) {
    // Pages are appended to those already here. With `kopia` each is duplicated, otherwise both
    // viewers share it.
    for (const TStrona& s : inny.fStrony)
        fStrony.push_back(kopia && s ? std::make_shared<const TStronaWydruku>(*s) : s);
    fU.MargLeft = inny.fU.MargLeft, fU.MargRight = inny.fU.MargRight;
    fU.MargTop = inny.fU.MargTop, fU.MargBottom = inny.fU.MargBottom;
    // Written straight into fU, so OnZoom is not called; the Uklad below applies it.
    fU.Zoom = inny.fU.Zoom;
    Uklad(false);
    SetPageNr(inny.PageNr());
    PrzewinDo(QPoint(fU.W / 2, fU.H / 2), inny.fU.Srodek());
    if (OnChange) OnChange(this);
}

void TEmfViewer::ZoomWPunkcie(QPoint p, bool wiecej) {
    // Read before the zoom changes, then scrolled back under the same point. Shrinking avoids
    // Pomniejsz, which would also jump to a page's start and report that move.
    const TPozycjaStrony poz = PunktStrony(p);
    if (wiecej) Powieksz();
    else if (fU.Zoom > TEmfZoomLevel::zoomPageH)
        SetZoomLevel(static_cast<TEmfZoomLevel>(static_cast<int>(fU.Zoom) - 1));
    PrzewinDo(p, poz);
}

bool TEmfViewer::event(QEvent* e) {
    // Arrow keys and Tab-less navigation keys belong to the viewer, not to dialog focus moves.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting makes Qt deliver the key as an ordinary press instead of a shortcut;
        // keyPressEvent then asks AkcjaKlawisza the same question.
        if (AkcjaKlawisza(k->key(), k->modifiers() & Qt::KeypadModifier, k->modifiers() & Qt::ControlModifier) !=
            TAkcjaKlawiszaPodgladu::Brak)
            e->accept();
    }
    return QWidget::event(e);
}

void TEmfViewer::keyPressEvent(QKeyEvent* e) {
    using A = TAkcjaKlawiszaPodgladu;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const A a = AkcjaKlawisza(e->key(), e->modifiers() & Qt::KeypadModifier, ctrl);
    // Below zoomExtra1 the sideways keys are still accepted but move nothing.
    const bool wBok = fU.Zoom >= TEmfZoomLevel::zoomExtra1;
    const int v = fU.VPos, h = fU.HPos;
    switch (a) {
        case A::EkranWyzej: Przewin(v - fU.H, h); break;
        case A::EkranNizej: Przewin(v + fU.H, h); break;
        case A::Poczatek: Przewin(0, h); break;
        case A::Koniec: Przewin(fU.VMax, h); break;
        case A::Wyzej: Przewin(v - 30, h); break;
        case A::Nizej: Przewin(v + 30, h); break;
        case A::Lewo:
            if (wBok) Przewin(v, h - 30);
            break;
        case A::Prawo:
            if (wBok) Przewin(v, h + 30);
            break;
        case A::LewaKrawedz:
            if (wBok) Przewin(v, 0);
            break;
        case A::PrawaKrawedz:
            if (wBok) Przewin(v, fU.HMax);
            break;
        case A::SzerokoscStrony: SetZoomLevel(TEmfZoomLevel::zoomPageW); break;
        case A::Powieksz: Powieksz(); break;
        case A::Pomniejsz: Pomniejsz(); break;
        case A::PokazStrone: PokazStrone(); break;
        case A::WysokoscStrony: SetZoomLevel(TEmfZoomLevel::zoomPageH); break;
        case A::Brak: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void TEmfViewer::mousePressEvent(QMouseEvent* e) {
    setFocus();
    if (e->button() == Qt::LeftButton) fLewy = true;
    if (e->button() == Qt::RightButton) fPrawy = true;
    fCiagniecie = false;
    fOstatni = e->position().toPoint();
}

void TEmfViewer::mouseMoveEvent(QMouseEvent* e) {
    if (!fLewy) return;
    const QPoint p = e->position().toPoint(), d = p - fOstatni;
    // Up to 2 pixels sideways and 3 up or down still count as a click. fOstatni stays put
    // meanwhile, so slow movement adds up until it becomes a drag.
    if (!fCiagniecie && std::abs(d.x()) <= 2 && std::abs(d.y()) <= 3) return;
    fCiagniecie = true;
    const bool wBok = fU.Zoom >= TEmfZoomLevel::zoomExtra1;
    // The page moves three times as far as the mouse: 10 pixels down take 30 off VPos.
    Przewin(fU.VPos - 3 * d.y(), wBok ? fU.HPos - 3 * d.x() : fU.HPos);
    fOstatni = p;
}

void TEmfViewer::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // The left button zooms in on release, and only if no drag took place; the right one zooms out
    // either way. Both need the press to have been seen here first.
    if (e->button() == Qt::LeftButton && fLewy && !fCiagniecie) ZoomWPunkcie(p, true);
    if (e->button() == Qt::RightButton && fPrawy) ZoomWPunkcie(p, false);
    if (e->button() == Qt::LeftButton) fLewy = false;
    if (e->button() == Qt::RightButton) fPrawy = false;
    fCiagniecie = false;
}

void TEmfViewer::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120, which gives 3 steps of 30, so 90 pixels.
    Przewin(fU.VPos - static_cast<int>(std::lround(e->angleDelta().y() * 3.0 / 120 * 30)), fU.HPos);
    e->accept();
}

}  // namespace lurax
