// The works windows' shots against the gallery's reference service: the works price list at
// the norms of a table with the prices of an offer level, the overheads window with its base
// texts, and the block levels of the offer family with their computed rates and percentages.
#include "Shots.h"

#include "prices/qt/uCenPozBlok.h"
#include "prices/qt/uCenStawkiRob.h"
#include "prices/qt/uKnrCennik.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurDBGrid.h"

#include <QApplication>
#include <QElapsedTimer>

namespace lurax {

namespace {

template <class F>
void Czekaj(F gotowe, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!gotowe() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

QWidget* KnrCennikShot() {
    auto* host = new TTestHost(QSize(760, 460));
    if (!UruchomSerwisGalerii()) return host;
    ResetUstawienRobot();
    *UstawieniaRobot().PozCenCR2 = "CR241T";
    host->show();
    auto* f = TLurForm::Create<TKnrCennik>(host);
    f->SymbolWybrany = "0202-01-03-01-00";
    f->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->Otwarty(); });
    f->gridNaz->setFocus();
    Czekaj([] { return false; }, 200);
    return host;
}

QWidget* CenNarzutyShot() {
    auto* host = new TTestHost(QSize(700, 360));
    if (!UruchomSerwisGalerii()) return host;
    ResetUstawienRobot();
    host->show();
    auto* f = TLurForm::Create<TCenNarzuty>(host);
    f->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->zbCen->Active(); });
    f->grid->setFocus();
    Czekaj([] { return false; }, 200);
    return host;
}

QWidget* CenPozBlokShot() {
    auto* host = new TTestHost(QSize(820, 420));
    if (!UruchomSerwisGalerii()) return host;
    host->show();
    auto* f = TLurForm::Create<TCenPozBlok>(host);
    f->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->zPozBlok->Active(); });
    f->grid->setFocus();
    Czekaj([] { return false; }, 200);
    return host;
}

}  // namespace

std::vector<GalleryShot> RobotyShots() {
    return {{"knrcennik", "works price list: the norms of a table with the prices of an offer level", KnrCennikShot},
            {"cennarzuty", "overheads window: the groups of a level with their Ko and Z bases", CenNarzutyShot},
            {"cenpozblok", "block price levels of the offer family with their rates and percentages", CenPozBlokShot}};
}

}  // namespace lurax
