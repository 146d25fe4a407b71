// The norms window while a new own norm gets its name: the pattern field, the name and unit
// with the unit list, and a maker's norm without a name shown read-only; against the
// gallery's reference service.
#include "Shots.h"

#include "catalogs/zbWlasne.h"
#include "knr/qt/uKnrNormy.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/katalog/OknoKatalogu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace lurax {

namespace {

void Kroki() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void Klawisz(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    Kroki();
}

// A norms window at a typed symbol, the queued first step of its entry run.
QWidget* Okno(const std::string& symbol, TKnrNormy*& f) {
    auto* host = new TTestHost(QSize(760, 560));
    f = nullptr;
    if (!UruchomSerwisGalerii()) return host;
    TLadowaczListy::WstrzymajCzasomierze(true);
    f = TLurForm::Create<TKnrNormy>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    QElapsedTimer t;
    t.start();
    while (f->Tryb() == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // As Enter in the symbol field: the window takes the focus, then the symbol is shown.
    f->setFocus();
    f->PokazSymbol(symbol, true);
    Kroki();
    return host;
}

QWidget* WzorzecShot() {
    TKnrNormy* f = nullptr;
    QWidget* host = Okno("0202-01-03-08-00+", f);
    if (f) f->Elementy().edWzorzec->SetText("0202-01-03-02-00");
    return host;
}

QWidget* NazwaShot() {
    TKnrNormy* f = nullptr;
    QWidget* host = Okno("0202-01-03-07-00+", f);
    if (!f) return host;
    f->Elementy().edWzorzec->SetText("0202-01-03-02-00");
    Klawisz(f->Elementy().edWzorzec, Qt::Key_Return);
    Klawisz(f->Elementy().edNorma, Qt::Key_Return);
    Klawisz(f->Elementy().edNorJM, Qt::Key_F4);
    return host;
}

QWidget* TylkoOdczytShot() {
    TKnrNormy* f = nullptr;
    QWidget* host = Okno("0202-02-01-03-00", f);
    if (f) f->Elementy().gridNorma->setFocus();
    Kroki();
    return host;
}

}  // namespace

std::vector<GalleryShot> KnrNowaNormaShots() {
    return {
        {"knrnowanorma", "norms window: a new own norm asks for a pattern norm", WzorzecShot},
        {"knrnowanorma-nazwa", "norms window: the new norm's name offered by the pattern, the unit list open",
         NazwaShot},
        {"knrnowanorma-odczyt", "norms window: a maker's norm without a name stays read-only", TylkoOdczytShot},
    };
}

}  // namespace lurax
