// The page viewer: printout pages stacked on a grey background, each a white sheet with a
// shadow and the printout inside the paper margins, with zoom levels from the whole page to
// twice the width, scrolling by bar, keys (keypad too), wheel and dragging, and click-zoom.
// It receives pages from a printout (`TWydruk::Viewer`) and shares them: pages are immutable
// and outlive a printout laid out again. The arithmetic is TUkladPodgladu (print/EmfUklad.h).
//
// Main (GUI) thread only.
#pragma once

#include "print/EmfUklad.h"
#include "print/Wydruki.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollBar;
class QToolButton;

namespace lurax {

class TEmfViewer : public QWidget, public IOdbiorcaStron {
public:
    using TStrona = std::shared_ptr<const TStronaWydruku>;
    explicit TEmfViewer(QWidget* parent = nullptr);

    TEmfZoomLevel ZoomLevel() const { return fU.Zoom; }
    void SetZoomLevel(TEmfZoomLevel level);
    int MargLeft() const { return fU.MargLeft; }
    int MargRight() const { return fU.MargRight; }
    int MargTop() const { return fU.MargTop; }
    int MargBottom() const { return fU.MargBottom; }
    // 1 left, 2 right, 3 top, 4 bottom.
    void SetMarg(int index, int value);
    int PageNr() const { return fU.PageNr(); }
    void SetPageNr(int n);
    bool ShowPageNr = true;
    bool ShowMarg = false;

    std::function<void(QObject*)> OnZoom, OnMove, OnChange;

    void DodajStrone(const TStrona& strona) override;
    void Wyczysc();
    void UsunStrony();
    const TStrona& Strona(int i) const { return fStrony[static_cast<std::size_t>(i)]; }
    int IloscStron() const { return static_cast<int>(fStrony.size()); }
    void Powieksz();
    void Pomniejsz();
    void PokazStrone();
    void ZapamietajPozycje();
    void ZapomnijPozycje() { fPamiec = -1; }
    bool MaPozycje() const { return fPamiec >= 0; }
    void Kopiuj(const TEmfViewer& inny, bool kopia);
    TPozycjaStrony PunktStrony(QPoint p) const { return fU.PunktStrony(p.x(), p.y()); }
    void PrzewinDo(QPoint p, const TPozycjaStrony& poz);

    const TUkladPodgladu& Uklad() const { return fU; }
    const QImage& Bufor() const { return fBufor; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Uklad(bool zachowaj);
    void Rysuj();
    void Przewin(int v, int h);
    void ZoomWPunkcie(QPoint p, bool wiecej);
    void Pokaz();

    TUkladPodgladu fU;
    std::vector<TStrona> fStrony;
    QScrollBar* fPasek;
    QToolButton *fGora, *fDol;
    QImage fBufor;
    double fPamiec = -1;
    bool fLewy = false, fPrawy = false, fCiagniecie = false;
    QPoint fOstatni;
    bool fWUkladzie = false;
};

}  // namespace lurax
