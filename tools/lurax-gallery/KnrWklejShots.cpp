// The paste window that turns estimate items into a new own norm, against the gallery's
// reference service: merged inputs, a resource the catalogues lack in red, differing names
// and units marked with "!", and the note of one of them open.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "knr/qt/uKnrWklej.h"
#include "testhost/TestHost.h"

#include <QApplication>

namespace lurax {

namespace {

// Builds a small estimate in memory and turns the resources of two of its items into rows of the
// paste window. Pozycja makes an item, and Uzyj finds or adds a resource in the estimate and
// attaches it to the item with a quantity. The window gets its mode first, then the rows, and only
// then is it shown for acceptance and a note opened.
TPozSrodek* Uzyj(TWermat2& k, TPozycja* p, std::uint8_t typ, const std::string& symbol, const std::string& jm,
                 const std::string& nazwa, Extended ilosc) {
    TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, NaKodWewn(nazwa));
    return p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, 1),
                             *s->CenyI().ZnajdzLubDodaj(false, false, 0, 1), ilosc);
}

TPozycja* Pozycja(TGrupa* g, const std::string& nazwa) {
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setNazwa(NaKodWewn(nazwa));
    p->setSJMnor("050");
    p->setSJM("050");
    // Both items get a quantity of 10 in unit 050, the unit just set for the norm and for the
    // item.
    p->UstawIlosc("050", true, 10);
    return p;
}

QWidget* KnrWklejShot() {
    auto* host = new TTestHost(QSize(700, 420));
    if (!UruchomSerwisGalerii()) return host;
    TWermat2 k;
    TGrupa* g = k.Grupy().DodajNowa();
    g->setNazwa("Parter");
    TPozycja* mur = Pozycja(g, "Ściana z cegły pełnej"_cp);
    TPozycja* tynk = Pozycja(g, "Tynk cementowy"_cp);
    auto* f = TLurForm::Create<TKnrWklej>(host);
    f->UstawTryb(TKnrWklejDane::kNorma, "0202-01-03-02-00+");
    // The braced list is evaluated from left to right and completely before the loop starts, so
    // the resources enter the estimate in the written order. Symbol 1510101 appears twice, with
    // unit 033 in the wall and 039 in the plaster and under different names, which gives the
    // window inputs to merge and differences to mark.
    for (TPozSrodek* u : {Uzyj(k, mur, kTypRobocizna, "999", "149", "Robotnik budowlany", 3.6L),
                          Uzyj(k, mur, kTypMaterial, "1510101", "033", "Cement", 12),
                          Uzyj(k, mur, kTypMaterial, "1530101", "020", "Cegła pełna"_cp, 156),
                          Uzyj(k, mur, kTypSprzet, "21101", "148", "Betoniarka wolnospadowa 150 dm3", 0.04L),
                          Uzyj(k, tynk, kTypMaterial, "1510101", "039", "Cement portlandzki CEM I 32,5", 0.08L),
                          Uzyj(k, tynk, kTypMaterial, "1520101", "020", "Piasek do zapraw", 3),
                          Uzyj(k, tynk, kTypMaterial, "1599999", "033", "Dodatek uszczelniający"_cp, 0.5L)})
        f->DodajWiersz(u);
    host->show();
    // Takes the place of a plain show call; the empty first argument and the null pointer mean
    // that nothing here is told of the outcome.
    f->PokazDoAkceptacji({}, nullptr);
    // Pending events are handled before the note is opened, so it appears over a window that is
    // already laid out.
    QCoreApplication::processEvents();
    f->PokazNotke(3, 1);
    QCoreApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> KnrWklejShots() {
    return {
        {"knrwklej", "a new own norm from estimate items: merged inputs, a missing material, differences marked",
         KnrWklejShot},
    };
}

}  // namespace lurax
