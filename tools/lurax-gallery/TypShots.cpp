// The estimate type dialog under the estimate window's caption (a traditional estimate being
// switched to investor, its investor levels never set) and the description editor of a
// position with the catalogue's default text at hand, on an estimate read from a file.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/type/RejestracjaTypu.h"
#include "estimate/dialogs/type/uKosztTyp.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Typ.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/rtf/uXRtfEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

namespace lurax {

namespace {

// Ten event passes without a condition, enough only for work that is already queued or follows at
// once.
void Czekaj() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// Builds a small estimate, saves it and opens it in a new estimate window, so the window goes
// through its real loading path. The host must already exist, and the returned window belongs to
// it.
TKosztorys* Otwarte(TTestHost* host) {
    // Static, so the folder and the file last until the program ends and are then removed. Each
    // call uses the same path.
    static QTemporaryDir dir;
    const std::string plik = QDir(dir.path()).filePath("MAG02001.lur").toStdString();
    {
        // This estimate lives only within the block and is gone before the window reads the file;
        // the k declared below is the window, not this object.
        TWermat2 k("MAG02001");
        k.setTypKosztorysu(TWermat2::kTradycyjny);
        // Only the traditional price levels are marked as set. The investor ones stay untouched,
        // which is the state TypShot needs when it switches the type.
        k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
        k.PoziomyCenT().setStan(TPoziomyCen::kBylyUstalone, true);
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        // Names with Polish letters are converted to the engine's internal coding first, while the
        // plain ASCII symbols are passed as they are.
        g->setNazwa(NaKodWewn2("Ściany budynku magazynowego"_cp));
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol("0202-01-03-01-00");
        p->setNazwa(NaKodWewn2("Ściany z cegły pełnej gr. 1 ceg."_cp));
        p->setSJMnor("050");
        p->setSJM("050");
        p->UstawIlosc("050", true, 86.4L);
        p->setNumer(1);
        // Recalculated before saving, so the file is written from an estimate whose values match
        // the quantity of 86.4.
        k.Przelicz();
        k.ZapiszDoPliku(plik);
    }
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    // Both are cleared before the file is opened, so neither is set while it loads.
    k->Menedzer()->zbiorWyk = nullptr;
    k->Menedzer()->zbiorNorma = nullptr;
    k->Menedzer()->OtworzZPliku(plik);
    k->Elementy().edSym->SetText("MAG-02-001");
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->OdswiezStan();
    return k;
}

QWidget* TypShot() {
    // The dialog's registration comes first, ahead of the Otworz call that opens it.
    RejestrujOknoTypu();
    auto* host = new TTestHost(QSize(1100, 560));
    host->show();
    TKosztorys* k = Otwarte(host);
    Czekaj();
    k->Typ().Otworz();
    Czekaj();
    // Walks down the chain of sub-forms until it ends in null and calls the click handler directly
    // with the investor box. If the type dialog did not open, nothing is clicked and the shot
    // shows the window alone.
    for (TLurForm* f = k->SubForm(); f; f = f->SubForm())
        if (auto* t = dynamic_cast<TKosztTyp*>(f)) t->cbTypClick(t->cbInw);
    Czekaj();
    return host;
}

QWidget* OpisShot() {
    auto* ed = new TXRtfEditor;
    ed->SetGrupa(gpKolor, false);
    ed->SetAutoWysokosc(true);
    // No grid is involved: the null cell comes with a made-up row rectangle, 760 wide and 20 high,
    // for the editor to open over.
    ed->NadKomorka(nullptr, QRect(40, 60, 760, 20));
    ed->DomyslnyTekst = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0 Wyszczeg\\'f3lnienie robót\\par}";
    ed->SetBottomText("F10 - Domyślne wyszczególnienie robót ze zbioru"_cp);
    // The text is loaded after the toolbar group, automatic height and row are set, so it meets
    // the final settings. It has two paragraphs, with bold switched on by \b and off by \b0.
    ed->WczytajTekst(
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 Mur z ceg\\'b3y pe\\'b3nej na zaprawie "
        "cementowo-wapiennej marki M5, \\b z\\'b3\\'b9czami co 5 warstw\\b0 .\\par Spoinowanie od strony "
        "elewacji.\\par}");
    ed->show();
    Czekaj();
    return ed;
}

}  // namespace

std::vector<GalleryShot> TypShots() {
    return {
        {"estimate-type", "estimate type dialog under the caption: investor chosen without its price levels", TypShot},
        {"description-editor", "a position's description in the editor over its row, with the default text at hand",
         OpisShot},
    };
}

}  // namespace lurax
