// The row editor on a position's content, against the gallery's reference service: a norm
// position added from the sample catalogue and opened, then a material added to it whose
// symbol the catalogue does not know, standing at its name, or its labour corrected in place.
#include "Shots.h"

#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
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
#include <QKeyEvent>
#include <QTemporaryDir>

namespace lurax {

namespace {

using galeria::Czekaj;
using galeria::Wpisz;

// An estimate window over a new estimate with one group, and in it a norm position added
// from the sample catalogue with its content shown; nullptr when the service is not there.
TKosztorys* OknoZPozycja(TTestHost* host, const char* symbol) {
    if (!UruchomSerwisGalerii()) return nullptr;
    // Shown first, so the grid has its width: the content gets its own rows and nothing
    // scrolls for a narrow grid.
    host->show();
    static QTemporaryDir dir;
    const std::string plik = QDir(dir.path()).filePath(QString::fromLatin1(symbol) + ".lur").toStdString();
    {
        TWermat2 w{symbol};
        TGrupa* g = w.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa(NaKodWewn2("Roboty ziemne"));
        w.ZapiszDoPliku(plik);
    }
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    k->Menedzer()->OtworzZPliku(plik);
    k->Elementy().edSym->SetText(SymbKosZKreskami(symbol));
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->OtworzZbiory(true, true, false);
    k->OdswiezStan();
    Czekaj();
    TKosztEdytorOkno& e = *k->OknoEdytora();
    TGrupa* g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    // A norm position from the catalogue brings its labour, materials and equipment.
    k->Wiersze().SzukajWiersza(g, false);
    const int wiersz = k->Elementy().grid->Row() + 1;
    k->Wiersze().WstawWiersz(wiersz, rwPozycja);
    k->UstawWierszEdytowany(wiersz);
    e.WymusAktywne = true;
    e.Rozpocznij(rwPozycja, g, 0, 1);
    Czekaj();
    for (const char* t : {"", "", "0202-01-03-01-00", "", "", "25"}) Wpisz(e, t);
    if (e.Edytor().Pracuje()) e.Edytor().Zakoncz(false);  // the next add, and its row, end
    Czekaj();
    g = k->Menedzer()->getWermat().Grupy().Grupa(1);
    if (g->Pozycje().GetCount() == 0) return nullptr;
    // Right on the position's row opens its content, as the user does.
    k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, g->Pozycje().GetItem(1), Rodzaje({rwPozycja})));
    QKeyEvent prawo(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(k->Elementy().grid, &prawo);
    Czekaj();
    return k;
}

QWidget* ZasobShot() {
    auto* host = new TTestHost(QSize(1000, 640));
    TKosztorys* k = OknoZPozycja(host, "EDY01002");
    if (!k) return host;
    TKosztEdytorOkno& e = *k->OknoEdytora();
    TPozycja* p = k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1);
    // A resource added to the position: a material symbol the catalogue does not know.
    k->Wiersze().SzukajWiersza(p, false);
    const int nowy = k->Elementy().grid->Row() + 1;
    k->Wiersze().WstawWiersz(nowy, rwSrodek);
    k->UstawWierszEdytowany(nowy);
    e.Rozpocznij(rwSrodek, p, 0, 1);
    Czekaj();
    Wpisz(e, "M");
    Wpisz(e, "0000050");
    return host;
}

// The position's labour corrected in place: its row edited, the price field reached and a new
// price typed.
QWidget* PoprawaShot() {
    auto* host = new TTestHost(QSize(1000, 640));
    TKosztorys* k = OknoZPozycja(host, "EDY01003");
    if (!k) return host;
    TPozycja* p = k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1);
    TPozSrodek* robocizna = p->Srodki().GetCount() ? p->Srodki().GetItem(1) : nullptr;
    if (!robocizna || !k->Wiersze().SzukajWiersza(robocizna, false)) return host;
    k->WybierzWiersz(k->Elementy().grid->Row());
    // What Enter on the row starts (the gallery's window is never the active one).
    TKosztEdytorOkno& e = *k->OknoEdytora();
    e.Rozpocznij(rwSrodek, robocizna, 0, 0);
    Czekaj();
    while (e.Edytor().Pracuje() && e.Edytor().Pole() < 6) Wpisz(e, "");
    e.UstawTekstKontrolki("40");
    Czekaj();
    return host;
}

}  // namespace

std::vector<GalleryShot> RowEditorContentShots() {
    return {
        {"row-editor-resource", "row editor: a material not in the catalogue added to a norm position", ZasobShot},
        {"row-editor-content", "row editor: the labour of a norm position corrected in place at its price",
         PoprawaShot},
    };
}

}  // namespace lurax
