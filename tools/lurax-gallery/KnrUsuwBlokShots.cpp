// The block deletion window of own norm records, against the gallery's reference service:
// a catalogue typed as the start of the range, its name beside it.
#include "Shots.h"

#include "knr/qt/uKnrUsuwBlok.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurNorma.h"

#include <QApplication>
#include <QCheckBox>

namespace lurax {

namespace {

QWidget* KnrUsuwBlokShot() {
    auto* host = new TTestHost(QSize(640, 420));
    if (!UruchomSerwisGalerii()) return host;
    auto* f = TLurForm::Create<TKnrUsuwBlok>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    QCoreApplication::processEvents();
    f->edSymbOd->SetText("0202");
    f->edSymbOdExit();
    f->cbOpisy->setChecked(true);
    f->edSymbOd->setFocus();
    QCoreApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> KnrUsuwBlokShots() {
    return {
        {"knrusuwblok", "block deletion of own norms: a catalogue as the range, the maker's records locked",
         KnrUsuwBlokShot},
    };
}

}  // namespace lurax
