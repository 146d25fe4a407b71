// The composite elements window's shots, against the gallery's reference service: an
// element's items of every kind, and the excavation catalogue at an excavation's content.
#include "Shots.h"

#include "knr/qt/uKnrNScal.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurGrid.h"
#include "ui/katalog/OknoKatalogu.h"

#include <QApplication>
#include <QElapsedTimer>

namespace lurax {

namespace {

// The window on `symbol` in the host, its first level read.
TKnrNScal* Otworz(TTestHost* host, bool wykopy, const std::string& symbol) {
    TLadowaczListy::WstrzymajCzasomierze(true);
    auto* f = TLurForm::Create<TKnrNScal>(host);
    f->TrybWykopow = wykopy;
    f->SymbolWybrany = symbol;
    f->show();
    host->show();
    host->ActivateChild(f);
    QElapsedTimer t;
    t.start();
    while (!f->Otwarty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return f;
}

QWidget* OknoNScal(bool wykopy) {
    auto* host = new TTestHost(QSize(860, 560));
    if (!UruchomSerwisGalerii()) return host;
    const std::string symbol = wykopy ? "A300-10-03-01-00" : "A301-01-01-01-00";
    TKnrNScal* f = Otworz(host, wykopy, symbol);
    f->UstawPoziom(kNScElement, f->SymbolWybrany.empty() ? symbol : f->SymbolWybrany);
    f->grid2->setFocus();
    f->grid2->SetRow(wykopy ? 1 : 2);
    f->OdswiezStan();
    QCoreApplication::processEvents();
    return host;
}

// A symbol of no element: the window waits for the new element's symbol.
QWidget* NowyElementShot() {
    auto* host = new TTestHost(QSize(860, 400));
    if (!UruchomSerwisGalerii()) return host;
    TKnrNScal* f = Otworz(host, false, "A301-01-01-01-00");
    f->UstawPoziom(kNScElement, "A301-01-01-05-00+");
    f->edSymbol->setFocus();
    f->OdswiezStan();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    return host;
}

QWidget* KnrNScalShot() { return OknoNScal(false); }
QWidget* KnrWykopyShot() { return OknoNScal(true); }

}  // namespace

std::vector<GalleryShot> KnrNScalShots() {
    return {
        {"knrnscal", "composite elements window: an element's items of every kind with the names panel", KnrNScalShot},
        {"knrwykopy", "excavation catalogue: an excavation's items with quantities from its formulas", KnrWykopyShot},
        {"knrnscal-nowy", "composite elements window on a symbol of no element: the creation hint", NowyElementShot},
    };
}

}  // namespace lurax
