// The range dialog of the norm names printout, opened as from the works price list with its
// level chosen for the prices.
#include "Shots.h"

#include "knr/print/qt/uKnrNazDruk.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"

#include <QCoreApplication>
#include <QRadioButton>

namespace lurax {

namespace {

QWidget* NazDrukShot() {
    // The first show reads the works price levels for the chooser.
    UruchomSerwisGalerii();
    auto* host = new TTestHost(QSize(320, 380));
    auto* f = TLurForm::Create<TKnrNazDruk>(host);
    f->rbZak4->setChecked(true);
    f->edSymCR->SetText("CR241T");
    f->edSymbOd->SetText("0202-01-  -  -   ");
    f->show();
    host->show();
    host->ActivateChild(f);
    f->edSymbOdExit();
    f->SetBounds(10, 10, TKnrNazDruk::kSzerokosc, TKnrNazDruk::kWysokosc);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> KnrNazDrukShots() {
    return {{"knr-naz-druk", "norm names printout: kind, works price list, range and separate pages", NazDrukShot}};
}

}  // namespace lurax
