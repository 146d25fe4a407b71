// The row editor in the estimate window, against the gallery's reference service: a norm
// position typed in and committed (its resources from the sample catalogue), and the next
// add standing in its symbol field with the proposed catalogue part.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/uKosztEdytor.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include "RowEditorTyping.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace lurax {

namespace {

using galeria::Czekaj;
using galeria::Wpisz;

// Starts adding a position below the given one. The change is reported and the posted work run
// first, because the row is looked up only afterwards, in the refreshed grid.
void Dopisz(TKosztorys* k, TPozycja* po) {
    k->ZmianaKosztorysu();
    Czekaj();
    k->Wiersze().SzukajWiersza(po, false);
    // The search leaves its result in the grid's current row: with the position at row 5, the new
    // row is inserted at 6 and becomes the edited one.
    const int wiersz = k->Elementy().grid->Row() + 1;
    k->Wiersze().WstawWiersz(wiersz, rwPozycja);
    k->UstawWierszEdytowany(wiersz);
    k->OknoEdytora()->WymusAktywne = true;
    k->OknoEdytora()->Rozpocznij(rwPozycja, po, 0, 1);
    Czekaj();
}

// Commits one position through the editor, then leaves a second add unfinished for the picture.
// Without the reference service the bare host is returned, so the shot is empty but does not fail.
QWidget* EdytorShot() {
    auto* host = new TTestHost(QSize(1000, 640));
    if (!UruchomSerwisGalerii()) return host;
    static QTemporaryDir dir;
    const std::string plik = QDir(dir.path()).filePath("EDY01001.lur").toStdString();
    {
        // The inner block destroys this estimate before the window opens the same file.
        TWermat2 w{"EDY01001"};
        TGrupa* g = w.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa(NaKodWewn2("Roboty ziemne"));
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNumer(10);
        p->setSymbol("KNR 2-01 0101-01");
        p->setNazwa(NaKodWewn2("Wykopy oraz przekopy"));
        p->setSJMnor("060");
        p->setSJM("060");
        p->UstawIlosc("060", true, 120);
        w.Przelicz();
        w.ZapiszDoPliku(plik);
    }
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    k->Menedzer()->OtworzZPliku(plik);
    k->Elementy().edSym->SetText("EDY-01-001");
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->OtworzZbiory(true, true, false);
    k->OdswiezStan();
    Czekaj();
    TKosztEdytorOkno& e = *k->OknoEdytora();
    TGrupa* g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    Dopisz(k, g->Pozycje().GetItem(1));
    // An empty text keeps what the field holds and only moves on. The symbol goes into the third
    // field and the quantity into the sixth, so the order and number of entries must follow the
    // editor's fields.
    for (const char* t : {"", "", "0202-01-03-01-00", "", "", "25"}) Wpisz(e, t);
    // Items count from 1, so the count is also the index of the last position: 2 once the typed
    // one has been committed, which puts the next add below it.
    Dopisz(k, g->Pozycje().GetItem(g->Pozycje().GetCount()));
    // Two moves without text pass the first two fields and stop at the third, the symbol, where
    // the add is left open.
    Wpisz(e, "");
    Wpisz(e, "");
    return host;
}

}  // namespace

std::vector<GalleryShot> RowEditorShots() {
    return {
        {"row-editor", "row editor: a norm position added from the catalogue, the next add at its symbol", EdytorShot},
    };
}

}  // namespace lurax
