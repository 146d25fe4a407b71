// The materials window's shots against the gallery's reference service: the articles with
// three price columns, price entry on an article, the second service level with its
// columns, and the price multiplication dialog.
#include "Shots.h"

#include "catalogs/zbioryCen.h"
#include "prices/CenMater.h"
#include "prices/qt/uCenMatLicz.h"
#include "prices/qt/uCenMater.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurDBGrid.h"

#include <QApplication>
#include <QElapsedTimer>

namespace lurax {

namespace {

// Opens the materials window on the host and waits for its data. Returns null when the reference
// service does not start; the host is then left without a window, so callers must test the result
// before using it.
TCenMater* OknoMaterialow(TTestHost* host) {
    if (!UruchomSerwisGalerii()) return nullptr;
    *UstawieniaMater().PozCenMA[0] = "MA241R";
    *UstawieniaMater().PozCenMA[1] = "MA241M";
    *UstawieniaMater().PozCenMA[2] = "MA000W";
    // Created only after the three price columns are set, so the window finds them in the settings
    // from the start.
    auto* f = TLurForm::Create<TCenMater>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    // The data set becomes active while events are handled, so the loop pumps them in slices of up
    // to 20 ms. It ends as soon as the set is active; after 5 seconds it gives up and goes on
    // without an error.
    QElapsedTimer t;
    t.start();
    while (!f->Zbior()->Active() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    f->grid->setFocus();
    f->Zbior()->FindKey({"1510101"});
    QCoreApplication::processEvents();
    return f;
}

QWidget* CenMaterShot() {
    auto* host = new TTestHost(QSize(800, 520));
    // The result is not needed: without the service the shot is simply the bare host.
    OknoMaterialow(host);
    return host;
}

QWidget* CenMaterWpisShot() {
    auto* host = new TTestHost(QSize(800, 520));
    if (TCenMater* f = OknoMaterialow(host)) {
        // Moves off the article chosen at opening, so that the price entry opens on this one.
        f->Zbior()->FindKey({"1520101"});
        f->UstawWpisCen(true, true);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    return host;
}

QWidget* CenMaterSerwisShot() {
    auto* host = new TTestHost(QSize(1000, 520));
    if (TCenMater* f = OknoMaterialow(host)) {
        f->UstawPoziomSerwisowy(2);
        QCoreApplication::processEvents();
    }
    return host;
}

QWidget* CenMatLiczShot() {
    auto* host = new TTestHost(QSize(800, 520));
    if (TCenMater* f = OknoMaterialow(host)) {
        // The dialog is opened from the second service level, so the level is switched before the
        // button's handler is called.
        f->UstawPoziomSerwisowy(2);
        f->bLiczenieClick();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    return host;
}

}  // namespace

// All four shots start the window anew through OknoMaterialow, so none relies on another having
// run.
std::vector<GalleryShot> MaterShots() {
    return {
        {"cenmater", "materials window: articles with three price columns, old names in grey where new are missing",
         CenMaterShot},
        {"cenmater-wpis", "materials window: price entry open on an article", CenMaterWpisShot},
        {"cenmater-serwis", "materials window: second service level with the coefficient columns", CenMaterSerwisShot},
        {"cenmatlicz", "price multiplication dialog over the materials window", CenMatLiczShot}};
}

}  // namespace lurax
