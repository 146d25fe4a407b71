// The estimate structure viewer on a small estimate, with the second tree open beside the
// first, in a host the size of a small main window.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/dialogs/viewer/uWermatReader.h"
#include "estimate/dialogs/viewer/uWermatReader_Model.h"
#include "testhost/TestHost.h"

#include <QApplication>
#include <QTreeView>

namespace lurax {

namespace {

// Fills an estimate with three groups of two positions, each position using one material, and
// shows its object tree in the structure viewer. The estimate is built and recalculated before the
// viewer receives it. The shot then opens the second tree and expands chosen branches in each,
// finding them by the start of their labels.
void Zbuduj(TWermat2& k) {
    k.setTypKosztorysu(TWermat2::kTradycyjny);
    k.setTypJednostek(0);
    const std::string nazwy[] = {"Roboty ziemne", "Fundamenty", "Ściany nośne"_cp};
    int nr = 0;
    for (int i = 0; i < 3; ++i) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol(std::to_string(i + 1));
        g->setNazwa(nazwy[i]);
        for (int j = 0; j < 2; ++j) {
            TPozycja* p = g->Pozycje().DodajNowa();
            // For the second group and first position (i = 1, j = 0) this gives KNR 2-01 0201-02.
            p->setSymbol("KNR 2-01 0" + std::to_string(201 + j) + "-0" + std::to_string(i + 1));
            p->setNazwa("Wykopy oraz przekopy wykonywane koparkami"_cp);
            p->setSJMnor("060");
            p->setSJM("060");
            p->UstawIlosc("060", true, 12.5L * (j + 1));
            // The counter runs across all groups, so the symbols go from 1000001 to 1000006 and
            // each position gets a material of its own instead of sharing one.
            TSrodek* s =
                k.Srodki().ZnajdzLubDodaj(kTypMaterial, std::to_string(1000000 + ++nr), "033", "Cement portlandzki"_cp);
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 0.52L);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, false, 0, 0.52L);
            p->Srodki().Dodaj(*s, *t, *c, 1.2L);
        }
    }
    k.Przelicz();
}

QWidget* WermatReaderShot() {
    // Static, because the viewer in the returned host still shows the estimate after this function
    // ends.
    static TWermat2 k;
    Zbuduj(k);
    auto* host = new TTestHost(QSize(800, 540));
    host->show();
    auto* f = TLurForm::Create<TWermatReader>(host);
    f->show();
    f->Pokaz(k, "Kosztorys ABC12001 (Wermat)");
    f->SetBounds(20, 20, 760, 480);
    QApplication::processEvents();
    // The second tree is opened first, as the loop below works on its model too.
    f->btnDrugieClick();
    // A group open in the first tree, the resources in the second.
    const QModelIndex korzen = f->Model()->index(0, 0);
    for (int i = 0; i < f->Model()->rowCount(korzen); ++i) {
        const QModelIndex w = f->Model()->index(i, 0, korzen);
        const QString t = f->Model()->data(w).toString();
        if (t.startsWith("Grupy")) {
            f->tree->expand(w);
            f->tree->expand(f->Model()->index(0, 0, w));
        }
        // The row number found in the first model is used in the second, which relies on both
        // listing the same branches in the same order.
        if (t.startsWith("Srodki") || t.startsWith(QString::fromUtf8("Środki")))
            f->tree2->expand(f->Model2()->index(i, 0, f->Model2()->index(0, 0)));
    }
    QApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> EngineShots() {
    return {{"wermatreader", "estimate structure viewer: the tree of an estimate's objects, the second tree open",
             WermatReaderShot}};
}

}  // namespace lurax
