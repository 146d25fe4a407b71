// The estimate's printouts on screen: the estimate window's print view over a small estimate
// read from a file, the print menu over its hint bar, a printout window, the preview of a
// saved printout with its options panel, and the sending window.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "print/Wydruki.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/qt/DrukQt.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uKosztWydruk.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "print/qt/estimate/uWydrukiWyslij.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace lurax {

namespace {

// The estimate and its saved printout both go here. The static object keeps the folder until the
// program ends, so a window can still read its file after the function that wrote it has returned.
QTemporaryDir& Katalog() {
    static QTemporaryDir dir;
    return dir;
}

// A small priced estimate: two groups of concrete works.
void ZapiszKosztorys(const std::string& plik) {
    // The estimate exists in memory only within this function; the window later gets it by reading
    // the file.
    TWermat2 k("MAG02001");
    k.setTypKosztorysu(TWermat2::kOfertowy);
    int nr = 0;
    // Adds one item with one labour and one material input to the group. It captures k and nr by
    // reference, so it can be used only while this function runs.
    auto pozycja = [&](TGrupa* g, const std::string& symbol, const std::string& nazwa, Extended ilosc) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol(symbol);
        p->setNazwa(NaKodWewn2(nazwa));
        p->setSJMnor("060");
        p->setSJM("060");
        p->UstawIlosc("060", true, ilosc);
        // The key is the same for every item, so the first call adds the labour resource and the
        // later ones find it again.
        TSrodek* r = k.Srodki().ZnajdzLubDodaj(kTypRobocizna, {}, "149", NaKodWewn2("Robotnicy"));
        p->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, 32.5L),
                          *r->CenyI().ZnajdzLubDodaj(false, false, 0, 32.5L), 0.42L);
        // The counter is raised before use, so the three items get the materials 1000301, 1000302
        // and 1000303, separate resources although they share one name.
        TSrodek* m =
            k.Srodki().ZnajdzLubDodaj(kTypMaterial, std::to_string(1000300 + ++nr), "060", NaKodWewn2("Beton C16/20"));
        p->Srodki().Dodaj(*m, *m->CenyT().ZnajdzLubDodaj(false, 0, 0, 45.1L),
                          *m->CenyI().ZnajdzLubDodaj(false, false, 0, 45.1L), 1.02L);
    };
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(NaKodWewn2("Fundamenty magazynu"));
    pozycja(g, "KNR 2-02 0201-04", "Ławy fundamentowe żelbetowe"_cp, 22.5L);
    pozycja(g, "KNR 2-02 0205-03", "Stopy fundamentowe"_cp, 12);
    // Numbering is done once per group, after its last item has been added.
    g->Pozycje().Przenumeruj();
    TGrupa* g2 = k.Grupy().DodajNowa();
    g2->setSymbol("2");
    g2->setNazwa(NaKodWewn2("Posadzki"));
    pozycja(g2, "KNR 2-02 1101-01", "Podkład betonowy"_cp, 380);
    g2->Pozycje().Przenumeruj();
    // The estimate is calculated before it is saved, so that the file is written from worked-out
    // values.
    k.Przelicz();
    k.ZapiszDoPliku(plik);
}

// Prepares the estimate window in print mode, the common start of the shots here. Each call
// repeats the registrations and writes the file again, so a shot works on its own as well as after
// others in the full gallery.
TKosztorys* Drukowany(TTestHost* host) {
    InstalujDrukQt();
    InstalujFabrykeWydrukow();
    RejestrujOknaWydrukowKosztorysu();
    const std::string plik = QDir(Katalog().path()).filePath("MAG02001.lur").toStdString();
    ZapiszKosztorys(plik);
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    // Both are cleared before the file is opened, so that the estimate is read without them.
    k->Menedzer()->zbiorWyk = nullptr;
    k->Menedzer()->zbiorNorma = nullptr;
    k->Menedzer()->OtworzZPliku(plik);
    k->Elementy().edSym->SetText("MAG-02-001");
    // The order matters: the window is filled, shown and refreshed in update mode first, and print
    // mode is entered only from that finished state.
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->OdswiezStan();
    k->UstawTryb(kTrybWydruki);
    // Several rounds are run because laying out the print view can queue further events; the fixed
    // count keeps the wait bounded.
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
    return k;
}

QWidget* KosztorysWydrukiShot() {
    auto* host = new TTestHost(QSize(1000, 700));
    Drukowany(host);
    return host;
}

// The same window narrowed: the buttons that fit stay, what would not fit is hidden.
QWidget* KosztorysWydrukiWaskiShot() {
    auto* host = new TTestHost(QSize(1000, 700));
    TKosztorys* k = Drukowany(host);
    // Drukowany() leaves the window maximised, so dropping that state is what narrows it; the
    // events then let it lay itself out again.
    k->SetMaximized(false);
    QApplication::processEvents();
    return host;
}

QWidget* KosztDrukMenuShot() {
    auto* host = new TTestHost(QSize(1000, 700));
    TKosztorys* k = Drukowany(host);
    host->show();  // the title bar is laid out from the shown window's caption buttons
    TZadanieOkna z;
    z.Zrodlo = k;
    // The window is made by its class name, so the registrations done in Drukowany() must come
    // first. The request carries the estimate window as its source.
    WindowFactory().Klasa("TKosztDrukMenu")->Utworz(z);
    QApplication::processEvents();
    return host;
}

QWidget* KosztWydrukShot() {
    auto* host = new TTestHost(QSize(1000, 700));
    TKosztorys* k = Drukowany(host);
    host->show();
    auto* w = TLurForm::Create<TKosztWydruk>(host);
    w->Ustaw(k, 2);
    w->show();
    // Marked out of date after it is shown, so the shot has the printout window in that state.
    w->OznaczNieaktualny();
    host->ActivateChild(w);
    QApplication::processEvents();
    return host;
}

// A printout of the estimate saved as a file, then opened in the preview.
std::string ZapisanyWydruk(TTestHost* host) {
    TKosztorys* k = Drukowany(host);
    const std::string plik = QDir(Katalog().path()).filePath("MAG02001.wyd").toStdString();
    // The range comes from the estimate's own print parameters, so the saved file covers what the
    // estimate is set to print.
    k->Menedzer()->WydrukiZapisz(plik, k->Menedzer()->getWermat().ParamWydruku().getZakres());
    // The estimate window gives up the full area of the host, which the preview is about to share.
    k->SetMaximized(false);
    return plik;
}

// The preview of the saved printout, owned by the shot's host.
TWydrukiPodglad* Podglad(TTestHost* host) {
    // The printout has to be on disk before the preview is given its path.
    const std::string plik = ZapisanyWydruk(host);
    auto* p = TLurForm::Create<TWydrukiPodglad>(host);
    p->PlikWydruku = plik;
    // The path and both permissions are set before the window is shown, since showing it starts
    // the reading.
    p->MoznaOtwierac = p->MoznaWysylac = true;
    // The file is read when the window first shows on a shown host.
    host->show();
    p->show();
    // The wait ends as soon as the preview is ready, and after 50 rounds at the latest, so a file
    // that never becomes ready cannot hang the gallery.
    for (int i = 0; i < 50 && !p->Gotowy(); ++i) QApplication::processEvents();
    host->ActivateChild(p);
    return p;
}

QWidget* WydrukiPodgladShot() {
    auto* host = new TTestHost(QSize(1000, 700));
    TWydrukiPodglad* p = Podglad(host);
    // The handler is called directly, without a mouse event, to open the options panel.
    p->bWydOpcjeClick();
    QApplication::processEvents();
    return host;
}

QWidget* WydrukiWyslijShot() {
    auto* host = new TTestHost(QSize(1000, 700));
    TWydrukiPodglad* p = Podglad(host);
    TZadanieOkna w;
    w.Zrodlo = p;
    // The source here is the preview, not the estimate window. The created window is activated so
    // that it lies above the preview.
    host->ActivateChild(WindowFactory().Klasa("TWydrukiWyslij")->Utworz(w));
    QApplication::processEvents();
    return host;
}

}  // namespace

// The names are the ones matched by --shot, and each function builds its own host, so the shots do
// not depend on their order.
std::vector<GalleryShot> WydrukiKosztorysuShots() {
    return {
        {"kosztorys-wydruki", "estimate window in print mode: pages, tabs per element, page and zoom panels",
         KosztorysWydrukiShot},
        {"kosztorys-wydruki-waski", "the same window narrowed: its print row wraps its buttons",
         KosztorysWydrukiWaskiShot},
        {"kosztdrukmenu", "print menu over the estimate window's hint bar", KosztDrukMenuShot},
        {"kosztwydruk", "printout window beside the estimate window", KosztWydrukShot},
        {"wydrukipodglad", "preview of a saved printout with its options panel", WydrukiPodgladShot},
        {"wydrukiwyslij", "sending window over the preview", WydrukiWyslijShot},
    };
}

}  // namespace lurax
