// The title data windows' shots against the gallery's reference service: the CPV browser
// on a category of the sample vocabulary, the names editor of a new estimate and the
// information window with a history and a formatted comment.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/dialogs/title/uKosztCPV.h"
#include "estimate/dialogs/title/uKosztInfo.h"
#include "estimate/dialogs/title/uKosztNazwyEdycja.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"

#include <QApplication>

namespace lurax {
namespace {

// Runs a fixed number of event passes and waits for no condition or time. Work that finishes later
// than these passes will not be in the picture.
void Czekaj() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

QWidget* CpvShot() {
    auto* host = new TTestHost(QSize(1000, 640));
    // Without the service the empty host is returned instead of null, so the gallery still gets a
    // widget.
    if (!UruchomSerwisGalerii()) return host;
    auto* f = TLurForm::Create<TKosztCPV>(host);
    // The code is set before the form is shown, so the browser opens on this category.
    f->Kod = "45111200-0";
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    return host;
}

QWidget* NazwyShot() {
    auto* host = new TTestHost(QSize(860, 560));
    if (!UruchomSerwisGalerii()) return host;
    ZainstalujWermatMgrNet();
    // The form keeps a pointer to this manager after the function has returned, so it must be
    // static. A second call finds the estimate already there, skips Nowy and only writes the same
    // names again.
    static TWermatMgr mgr;
    if (!mgr.JestWermat()) mgr.Nowy("GAL00001");
    TNazwyKoszt& n = mgr.getWermat().Nazwy();
    n.setPole(TNazwyKoszt::kBudowa, "Budynek mieszkalny przy ul. Lipowej 7"_cp);
    n.setPole(TNazwyKoszt::kObiekt, "Klatka schodowa A");
    n.setPole(TNazwyKoszt::kRodzajRobot, "Remont pokrycia dachu");
    n.setPole(TNazwyKoszt::kLokaliz1, "ul. Lipowa 7");
    n.setPole(TNazwyKoszt::kLokaliz2, "00-950 Warszawa");
    n.setPole(TNazwyKoszt::kZamawNazwa1, "Wspólnota Mieszkaniowa Lipowa 7"_cp);
    n.setPole(TNazwyKoszt::kZamawAdres, "ul. Lipowa 7, 00-950 Warszawa");
    n.setPole(TNazwyKoszt::kWykonNazwa1, "Dachmistrz Sp. z o.o.");
    n.setCPVsymbol("45261210-9");
    n.setCPVnazwa("Wykonywanie pokryć dachowych"_cp);
    auto* f = TLurForm::Create<TKosztNazwyEdycja>(host);
    f->TrybNowy = true;
    f->Menedzer = &mgr;
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    f->edRRobot->setFocus();
    // A second round of events lets the focus change reach the picture.
    Czekaj();
    return host;
}

QWidget* InfoShot() {
    auto* host = new TTestHost(QSize(700, 560));
    // Static for the same reason as the manager above: the form holds the pointer while the host
    // is on view. This shot does not start the reference service.
    static TWermat2 k("INF00001");
    THistZmian& h = k.HistZmian();
    // The static estimate keeps its history between calls; without clearing, a second call would
    // list eight entries instead of four.
    h.Wyczysc();
    h.Dodaj("Ola", 0, 46000.375);
    h.Dodaj("Jan", 5025, 46002.6);
    h.Dodaj("Ola", 734, 46010.45);
    h.Dodaj("Ola", 60, 46011.5);
    // Polish letters are hex escapes in code page 1250, so \'b3 is ł and \'f3 is ó. The colour
    // table starts with an empty default entry, which makes \cf1 the red one.
    k.Nazwy().setKomentarz(
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red192\\green0\\blue0;}\\f0\\fs20 Uwaga: "
        "{\\b ceny materia\\'b3\\'f3w} z {\\cf1 IV kwarta\\'b3u}.\\par}");
    auto* f = TLurForm::Create<TKosztInfo>(host);
    f->UstawKosztorys(&k);
    f->show();
    host->show();
    host->ActivateChild(f);
    // The size is set after showing and activating, so it is the last word on the window's place
    // within the 700 by 560 host.
    f->SetBounds(20, 20, 520, 460);
    Czekaj();
    return host;
}

}  // namespace

std::vector<GalleryShot> TitleShots() {
    return {
        {"cpv", "CPV browser: the path to a subcategory opened, the other branches shut", CpvShot},
        {"nazwy", "names editor: a new estimate's names with its CPV code", NazwyShot},
        {"info", "estimate information: the change history and a formatted comment", InfoShot},
    };
}

}  // namespace lurax
