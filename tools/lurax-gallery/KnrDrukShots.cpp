// The range dialog of the list of installed norms, opened as from the chapters of a catalogue.
#include "Shots.h"

#include "knr/print/qt/uKnrNorDruk.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurNorma.h"

#include <QCoreApplication>

namespace lurax {

namespace {

QWidget* NorDrukShot() {
    auto* host = new TTestHost(QSize(320, 380));
    auto* f = TLurForm::Create<TKnrNorDruk>(host);
    f->UstawRodzaj(2);
    f->edSymbOd->SetText("0202-01-  -  -   ");
    f->show();
    host->show();
    host->ActivateChild(f);
    f->edSymbOdExit();
    f->SetBounds(10, 10, TKnrNorDruk::kSzerokosc, TKnrNorDruk::kWysokosc);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> KnrDrukShots() {
    return {{"knr-nor-druk", "list of installed norms: kind of the list and the range of symbols", NorDrukShot}};
}

}  // namespace lurax
