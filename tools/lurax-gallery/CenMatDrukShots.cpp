// The range dialog of the materials list, opened as from an article with two price columns.
#include "Shots.h"

#include "catalogs/zbMater.h"
#include "prices/print/qt/uCenMatDruk.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace lurax {

namespace {

// Builds the materials range dialog in a test host with two price lists, a start index and the
// prices box ticked, then leaves it on show.
QWidget* CenMatDrukShot() {
    auto* host = new TTestHost(QSize(320, 300));
    // Without the reference service the shot is just the empty host.
    if (!UruchomSerwisGalerii()) return host;
    auto* f = TLurForm::Create<TCenMatDruk>(host);
    f->zbMater->SetCennik(1, "MA241R");
    f->zbMater->SetCennik(2, "MA241M");
    f->edSymbOd->SetText("15");
    f->cbCeny->setChecked(true);
    f->show();
    host->show();
    host->ActivateChild(f);
    // Called by hand, since setting the text from code does not take the user through leaving the
    // field.
    f->edSymbOdExit();
    f->SetBounds(10, 10, TCenMatDruk::kSzerokosc, TCenMatDruk::kWysokosc);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> CenMatDrukShots() {
    return {{"cen-mat-druk", "materials list: kind of the list, prices and the range of indexes", CenMatDrukShot}};
}

}  // namespace lurax
