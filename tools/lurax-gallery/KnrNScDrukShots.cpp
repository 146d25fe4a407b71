// The range dialog of the bill of quantities of composite elements, opened as from a table of
// the composite catalogue.
#include "Shots.h"

#include "knr/print/qt/uKnrNScDruk.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurNorma.h"

#include <QCoreApplication>
#include <QRadioButton>

namespace lurax {

namespace {

QWidget* NScDrukShot() {
    auto* host = new TTestHost(QSize(320, 360));
    auto* f = TLurForm::Create<TKnrNScDruk>(host);
    f->edSymbOd->SetText("A301-01-02-  -0  ");
    f->rbSzczegoly2->setChecked(true);
    f->show();
    host->show();
    host->ActivateChild(f);
    f->edSymbOdExit();
    f->SetBounds(10, 10, TKnrNScDruk::kSzerokosc, TKnrNScDruk::kWysokosc);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> KnrNScDrukShots() {
    return {{"knr-nsc-druk", "bill of quantities of composite elements: detail, range of symbols, chapters on pages",
             NScDrukShot}};
}

}  // namespace lurax
