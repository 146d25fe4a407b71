// Rows copied between two estimate windows side by side: the left window marks a group and a
// position, the right one shows its paste menu at the current position (the menu is drawn
// inside the picture rather than as a popup).
#include "Shots.h"

#include "RowEditorTyping.h"
#include "core/ext_Kody.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

namespace lurax {

namespace {

using galeria::Czekaj;

// Writes an estimate with one group per pair (group name, position name) and two positions in
// each, and returns the path of the saved file. The static folder stays until the program ends, so
// the file outlives this call. The file is named after the symbol, so a second call with the same
// symbol would write over the first file.
std::string Plik(const char* symbol, std::initializer_list<std::pair<std::string, std::string>> grupy) {
    static QTemporaryDir dir;
    const std::string plik = QDir(dir.path()).filePath(QString(symbol) + ".lur").toStdString();
    TWermat2 w{symbol};
    int g = 0;
    for (const auto& [nazwa, pozycja] : grupy) {
        TGrupa* gr = w.Grupy().DodajNowa();
        gr->setSymbol(std::to_string(++g));
        gr->setNazwa(NaKodWewn2(nazwa));
        for (int i = 1; i <= 2; ++i) {
            TPozycja* p = gr->Pozycje().DodajNowa();
            p->setNumer(10 * i);
            // Group 2 gives "KNR 2-02 0201-01" and "KNR 2-02 0202-01", with quantities 25 and 50.
            // The leading zero makes four digits only up to group 9.
            p->setSymbol("KNR 2-02 0" + std::to_string(100 * g + i) + "-01");
            p->setNazwa(NaKodWewn2(pozycja + (i == 1 ? "" : " - warstwa druga")));
            p->setSJMnor("050");
            p->setSJM("050");
            p->UstawIlosc("050", true, 25 * i);
        }
    }
    w.Przelicz();
    w.ZapiszDoPliku(plik);
    return plik;
}

// Opens a saved estimate in a window docked to one side, 1 for the left and 2 for the right. The
// window is made tileable before it is docked, and the posted work is run at the end so that
// callers get a settled window.
TKosztorys* Okno(TTestHost* host, const std::string& plik, const char* symbol, int strona) {
    auto* k = NoweOknoKosztorysu(host);
    k->SetTileable(true);
    k->Menedzer()->OtworzZPliku(plik);
    k->Elementy().edSym->SetText(symbol);
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->SetDockSide(strona, true);
    k->OdswiezStan();
    Czekaj();
    return k;
}

QWidget* PasteMenuShot() {
    auto* host = new TTestHost(QSize(1280, 640));
    TKosztorys* zrodlo = Okno(
        host, Plik("SZK01001", {{"Roboty ziemne", "Wykopy"}, {"Fundamenty", "Ławy fundamentowe"_cp}}), "SZK-01-001", 1);
    TKosztorys* cel =
        Okno(host, Plik("SZK01002", {{"Ściany"_cp, "Mury z cegły"_cp}, {"Stropy", "Strop gęstożebrowy"_cp}}),
             "SZK-01-002", 2);
    host->ActivateChild(zrodlo);
    Czekaj();
    zrodlo->Wiersze().RozpocznijZaznaczanie();
    TGrupy& grupy = zrodlo->Kosztorys()->Grupy();
    // Items count from 1, so this marks the lower position of the first group; the next call marks
    // the whole second group.
    zrodlo->Wiersze().Zaznacz(grupy.Grupa(1)->Pozycje().GetItem(2), true);
    zrodlo->Wiersze().Zaznacz(grupy.Grupa(2), true);
    zrodlo->OdswiezStan();
    host->ActivateChild(cel);
    Czekaj();
    // The search names no object, only the kind of row, so the menu opens with a position current
    // and not a group.
    cel->WybierzWiersz(cel->Wiersze().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
    cel->Elementy().grid->setFocus();
    // The menu becomes a child of the host, where the window would pop it up.
    UslugiKosztorysu().WyborMenu = [host](QMenu* menu, QPoint punkt) -> QAction* {
        // Qt::Widget takes away the menu's popup window flag, so it is painted as part of the
        // host. A child is placed in its parent's coordinates, hence the mapping of the global
        // point below, and setParent hides the widget, hence the explicit show.
        menu->setParent(host, Qt::Widget);
        menu->resize(menu->sizeHint());
        menu->move(host->mapFromGlobal(punkt));
        menu->show();
        menu->raise();
        // No action is chosen, so the picture does not wait for a click.
        return nullptr;
    };
    cel->MenuWklejania(-1, -1);
    // The hook holds a pointer to this host, so it is cleared before the host can go away.
    UslugiKosztorysu().WyborMenu = nullptr;
    Czekaj();
    return host;
}

}  // namespace

std::vector<GalleryShot> PrzerzutShots() {
    return {{"paste-menu", "two estimate windows side by side: marked rows on the left, the paste menu on the right",
             PasteMenuShot}};
}

}  // namespace lurax
