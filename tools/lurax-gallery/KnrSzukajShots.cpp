// The norm search and norm names windows' shots, against the gallery's reference service.
#include "Shots.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "knr/qt/uKnrNazwy.h"
#include "knr/qt/uKnrNormy.h"
#include "knr/qt/uKnrSzukaj.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/katalog/OknoKatalogu.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

namespace lurax {

namespace {

// Drives the norm search and norm names windows into states that normally need typing and
// clicking. Steps that depend on data arriving wait in Czekaj for a condition, with a limit of 5
// seconds. OknoSzukania opens the norms window first, because the search window is obtained from
// it, and then either stops at the filled-in parameters or runs a search and lists its hits. When
// the service does not start, the host is returned empty.
template <class F>
void Czekaj(F gotowe) {
    QElapsedTimer t;
    t.start();
    while (!gotowe() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The norms window with its search window: by name, or (lista) the hits of two words listed.
QWidget* OknoSzukania(bool lista) {
    auto* host = new TTestHost(QSize(860, 600));
    if (!UruchomSerwisGalerii()) return host;
    TLadowaczListy::WstrzymajCzasomierze(true);
    auto* f = TLurForm::Create<TKnrNormy>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->Tryb() != 0; });
    f->PokazSymbol("0202-01-03-02-00", true);
    f->DoczytajWszystko();
    f->Elementy().gridNorma->setFocus();
    f->bSzukajClick();
    TKnrSzukaj* s = f->OknoSzukania();
    // If no search window was opened, the shot shows the norms window alone.
    if (!s) return host;
    host->ActivateChild(s);
    if (!lista) {
        // click is used because it runs the handlers of a real press, which setChecked alone would
        // not do for the clicked signal.
        s->rbTrybZaw->click();
        s->bZawNaz->click();
        s->edTxt->SetText("cement");
        QCoreApplication::processEvents();
        return host;
    }
    s->rbTrybNaz->click();
    s->cbTryb1Knr->setChecked(false);
    s->edTxt->SetText("cegie grub");
    s->ZlecSzukanie();
    // Both parts are needed: hits can be there while the search is still running. A search without
    // hits uses up the whole time limit.
    Czekaj([s] { return s->Wyniki.LiczbaTrafien > 0 && !s->Szuka(); });
    QCoreApplication::processEvents();
    s->btnListaClick();
    f->DoczytajWszystko();
    QCoreApplication::processEvents();
    return host;
}

QWidget* KnrSzukajShot() { return OknoSzukania(true); }
QWidget* KnrSzukajParametryShot() { return OknoSzukania(false); }

// The names window at the full list of a table, long names shown under the names.
QWidget* KnrNazwyShot() {
    auto* host = new TTestHost(QSize(980, 560));
    if (!UruchomSerwisGalerii()) return host;
    auto* f = TLurForm::Create<TKnrNazwy>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    // The data set must be open before the window is asked to move to a symbol in it.
    Czekaj([f] { return f->zbiorNaz->Active(); });
    f->IdzDoSymbolu("0202-01-03-01-00");
    f->cbDlugieNazwy->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly.
    f->cbDlugieNazwyClick();
    f->gridNaz->setFocus();
    f->UaktualnijWidok();
    QCoreApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> KnrSzukajShots() {
    return {
        {"knrszukaj", "norm search over the norms window: the hits of two name words listed as a tree", KnrSzukajShot},
        {"knrszukaj-parametry",
         "norm search by content: the restriction to the catalogue and the M/S/Nazwa/Indeks buttons",
         KnrSzukajParametryShot},
        {"knrnazwy", "norm names window: the full list of a table with the long names under the names", KnrNazwyShot},
    };
}

}  // namespace lurax
