// The equipment windows' shots against the gallery's reference service: the units with
// three price columns, the one-off costs of a level, the price-level files of equipment
// with an own level beside the service's, and the search's list of hits.
#include "Shots.h"

#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "ui/platform/QtCoreServices.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "prices/qt/uCenKJSprz.h"
#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uCenSprzet.h"
#include "prices/qt/uCenSzukaj.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <filesystem>

namespace lurax {

namespace {

template <class F>
void Czekaj(F gotowe, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!gotowe() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// An own equipment level with a price, so the shots show one beside the service's.
void WlasnyPoziom() {
    if (PoziomWlasny("SP251X")) return;
    try {
        DodajPoziom("SP251X", "Ceny własne sprzętu 2025"_cp);
        auto t = NowyZbiorPozCen("SP251X");
        t->Aktywuj();
        t->Append();
        t->UstawPoleStr(1, "11101");
        t->UstawPoleFloat(2, 175);
        t->Post();
        t->Zamknij();
    } catch (const std::exception&) {}
}

TCenSprzet* OknoSprzetu(TTestHost* host) {
    if (!UruchomSerwisGalerii()) return nullptr;
    WlasnyPoziom();
    *UstawieniaSprzet().PozCenSP[0] = "SP0000";
    *UstawieniaSprzet().PozCenSP[1] = "SP241R";
    *UstawieniaSprzet().PozCenSP[2] = "SP251X";
    auto* f = TLurForm::Create<TCenSprzet>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->Zbior()->Active(); });
    f->grid->setFocus();
    f->Zbior()->FindKey({"11101"});
    QCoreApplication::processEvents();
    return f;
}

QWidget* CenSprzetShot() {
    auto* host = new TTestHost(QSize(760, 460));
    OknoSprzetu(host);
    return host;
}

QWidget* CenKJSprzShot() {
    auto* host = new TTestHost(QSize(800, 460));
    if (!UruchomSerwisGalerii()) return host;
    *UstawieniaSprzet().PozCenSJ = "SJ241R";
    auto* f = TLurForm::Create<TCenKJSprz>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->Zbior()->Active(); });
    f->grid->setFocus();
    f->Zbior()->FindKey({"11101"});
    QCoreApplication::processEvents();
    return host;
}

QWidget* CenPoziomyShot() {
    auto* host = new TTestHost(QSize(640, 400));
    if (!UruchomSerwisGalerii()) return host;
    WlasnyPoziom();
    host->show();
    auto* f = TLurForm::Create<TCenPoziomy>(host);
    f->Otworz(4);
    host->ActivateChild(f);
    Czekaj([f] { return !f->Poziomy.empty(); });
    f->grid->setFocus();
    return host;
}

QWidget* CenSzukajShot() {
    auto* host = new TTestHost(QSize(760, 520));
    TCenSprzet* f = OknoSprzetu(host);
    if (!f) return host;
    // The search's job manager ticks on the program's timers and hands results to the main
    // thread through its dispatcher, as in the running program.
    InstallQtCoreServices();
    auto* s = TLurForm::Create<TCenSzukaj>(f);
    s->UstawZbior(f, f->Zbior());
    s->UstawTryb(kSzukajFragment);
    s->edSzukaj->SetText("uraw");
    s->Zmiana();
    Czekaj([s] { return s->Wyniki_Przyjete > 0 && s->threadMgr.State() == 0; }, 15000);
    s->Lista();
    Czekaj([] { return false; }, 500);
    return host;
}

}  // namespace

std::vector<GalleryShot> SprzetShots() {
    return {
        {"censprzet", "equipment window: units with a service level and an own level in the price columns",
         CenSprzetShot},
        {"cenkjsprz", "one-off equipment costs of a level", CenKJSprzShot},
        {"cenpoziomy", "equipment price-level files: the service's levels read-only beside an own one", CenPoziomyShot},
        {"censzukaj", "price search over the equipment window: the list of hits by words", CenSzukajShot}};
}

}  // namespace lurax
