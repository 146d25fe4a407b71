// The row editor on a position's content, against the gallery's reference service: a norm
// position added from the sample catalogue and opened, and a material added to it whose
// symbol the catalogue does not know, standing at its name.
#include "Shots.h"

#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/TestHost.h"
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

QWidget* ZasobShot() {
    auto* host = new TTestHost(QSize(1000, 640));
    if (!UruchomSerwisGalerii()) return host;
    static QTemporaryDir dir;
    const std::string plik = QDir(dir.path()).filePath("EDY01002.lur").toStdString();
    {
        TWermat2 w{"EDY01002"};
        TGrupa* g = w.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa(NaKodWewn2("Roboty ziemne"));
        w.ZapiszDoPliku(plik);
    }
    auto* k = TLurForm::Create<TKosztorys>(host);
    k->SetMaximized(true);
    k->WermatMgr->OtworzZPliku(plik);
    k->edSym->SetText("EDY-01-002");
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->OtworzZbiory(true, true, false);
    k->OdswiezStan();
    Czekaj();
    TKosztEdytorOkno& e = *k->EdytorOkna;
    TGrupa* g = k->WermatMgr->getWermat().Grupy().Grupa(1);
    // A norm position from the catalogue brings its labour, materials and equipment.
    k->Wiersze->SzukajWiersza(g, false);
    const int wiersz = k->grid->Row() + 1;
    k->Wiersze->WstawWiersz(wiersz, rwPozycja);
    k->WierszEdytowany = wiersz;
    e.WymusAktywne = true;
    e.Rozpocznij(rwPozycja, g, 0, 1);
    Czekaj();
    for (const char* t : {"", "", "0202-01-03-01-00", "", "", "25"}) Wpisz(e, t);
    g = k->WermatMgr->getWermat().Grupy().Grupa(1);
    if (g->Pozycje().GetCount() == 0) return host;
    TPozycja* p = g->Pozycje().GetItem(1);
    p->setFlaga(0, false);
    k->ZmianaKosztorysu();
    Czekaj();
    // A resource added to the position: a material symbol the catalogue does not know.
    k->Wiersze->SzukajWiersza(p, false);
    const int nowy = k->grid->Row() + 1;
    k->Wiersze->WstawWiersz(nowy, rwSrodek);
    k->WierszEdytowany = nowy;
    e.Rozpocznij(rwSrodek, p, 0, 1);
    Czekaj();
    Wpisz(e, "M");
    Wpisz(e, "0000050");
    return host;
}

}  // namespace

std::vector<GalleryShot> RowEditorContentShots() {
    return {
        {"row-editor-resource", "row editor: a material not in the catalogue added to a norm position", ZasobShot},
    };
}

}  // namespace lurax
