/*
 * Adds up, clears, copies and lists the cost breakdowns of items, groups, resource uses and the
 * whole estimate. Values flow upwards: an item's record enters its group through DodajPozycje, and
 * a subgroup's sums enter another group through DodajGrupe. Adding is cumulative, so a group has
 * to be cleared before it is summed again. The combined record of a group takes no part in this
 * adding; it is only cleared, copied and listed here.
 */
#include "engine/Wermat2_Wartosci.h"

#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

#include "core/ext_Zaokr.h"

#include <cmath>

namespace lurax {

// ---- TWartosciPozycja

void TWartosciPozycja::OpiszPola(void* node, const TOpisCallback& callback) {
    TWartosci::OpiszPola(node, callback);
    callback(node, OpisPolaExt("IloscRoboczogodzin", IloscRoboczogodzin), nullptr);
}

// The hours lie outside the base breakdown, so each override has to treat them itself; left to the
// base, they would keep their old value.
void TWartosciPozycja::Zeruj() {
    IloscRoboczogodzin = 0;
    TWartosci::Zeruj();
}

// Hours scale together with the money: 4 hours multiplied by 2.5 become 10.
void TWartosciPozycja::Pomnoz(Extended czynnik) {
    IloscRoboczogodzin *= czynnik;
    TWartosci::Pomnoz(czynnik);
}

void TWartosciPozycja::Kopiuj(const TWartosciPozycja& zrodlo) {
    IloscRoboczogodzin = zrodlo.IloscRoboczogodzin;
    TWartosci::Kopiuj(zrodlo);
}

// ---- TWartosciGrupa

TWartosciGrupa::TWartosciGrupa()
    : fZwykle(std::make_unique<TWartosciX>()),
      fCRupr(std::make_unique<TWartosciX>()),
      fRazem(std::make_unique<TWartosciX>()),
      fDoplataR(std::make_unique<TWartosciX>()) {}

void TWartosciGrupa::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    // Nested records are passed as the third argument, while plain values pass null there. The
    // trailing spaces pad the shorter names to equal width.
    callback(node, "WartosciPozZwykle", fZwykle.get());
    callback(node, "WartosciPozCRupr ", fCRupr.get());
    callback(node, "WartosciPozRazem ", fRazem.get());
    callback(node, "WartosciDoplataR ", fDoplataR.get());
    callback(node, OpisPolaExt("IloscRoboczogodzin", IloscRoboczogodzin), nullptr);
}

void TWartosciGrupa::Zeruj() {
    IloscRoboczogodzin = 0;
    fZwykle->Zeruj();
    fCRupr->Zeruj();
    fRazem->Zeruj();
    fDoplataR->Zeruj();
}

// Contents are copied into the existing records and the pointers stay, so references obtained from
// the accessors remain valid.
void TWartosciGrupa::Kopiuj(const TWartosciGrupa& z) {
    IloscRoboczogodzin = z.IloscRoboczogodzin;
    fZwykle->Kopiuj(*z.fZwykle);
    fCRupr->Kopiuj(*z.fCRupr);
    fRazem->Kopiuj(*z.fRazem);
    fDoplataR->Kopiuj(*z.fDoplataR);
}

void TWartosciGrupa::DodajPozycje(const TPozycja& p) {
    const TWartosciPozycja& w = p.WartosciPoz();
    IloscRoboczogodzin += w.IloscRoboczogodzin;
    // The hours were added before this choice, so a mode without a case still contributes them but
    // no money. An item with 3 hours and a total of 200 in mode 2 adds 3 hours and 200 to the
    // simplified total, leaving the ordinary breakdown unchanged.
    switch (p.PoliczonaJako) {
        case 0:
        case 1: fZwykle->Dodaj(w); break;
        case 2: fCRupr->Ogolem += w.Ogolem; break;
        default: break;
    }
}

void TWartosciGrupa::DodajWartosci(const TWartosciGrupa& w) {
    fZwykle->Dodaj(*w.fZwykle);
    fDoplataR->Dodaj(*w.fDoplataR);
    IloscRoboczogodzin += w.IloscRoboczogodzin;
    // Only the total is carried over, in step with DodajPozycje, which fills nothing else in this
    // record.
    fCRupr->Ogolem += w.fCRupr->Ogolem;
}

// Takes the subgroup's sums as they stand now; later changes to the subgroup do not reach this
// group.
void TWartosciGrupa::DodajGrupe(const TGrupa& grupa) { DodajWartosci(grupa.Wartosci()); }

// ---- TWartosciSrodek

void TWartosciSrodek::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisPolaExt("IloscWsp", IloscWsp), nullptr);
    callback(node, OpisPolaExt("Cena    ", Cena), nullptr);
    callback(node, OpisPolaBool("MatInw  ", MatInw), nullptr);
    callback(node, OpisPolaExt("Wartosc ", Wartosc), nullptr);
}

// ---- TWartosciKosztorys

TWartosciKosztorys::TWartosciKosztorys() {
    // The accessors dereference these pointers unchecked, so all six records must exist from
    // construction on.
    for (auto& r : fRekordy) r = std::make_unique<TWartosciX>();
}

void TWartosciKosztorys::Zeruj() {
    // The indexes are listed by hand, so a record added to the array is not cleared until it is
    // named here too.
    for (int i : {0, 1, 2, 4, 5}) fRekordy[i]->Zeruj();
    IloscRoboczogodzin = 0;
    WartoscKwotaKosztow = WartoscKwotaZysku = WartoscDoplaty = WartoscKosztNetto = WartoscVAT = 0;
    WartoscKosztBrutto = WartoscMatInw = 0;
    PrzekroczenieNetto = PrzekroczenieBrutto = false;
}

bool TWartosciKosztorys::RoznicaAth() {
    // A zero exchange value leaves nothing to compare with and would be the divisor below.
    // WartoscPorownana then keeps its earlier value.
    if (Rowne(athWartosc, 0)) return false;
    WartoscPorownana = WartoscKosztBrutto + (athZMatInw ? 0 : WartoscMatInw);
    // The difference is relative to the exchange value, with absolute values so that a negative
    // one works too. Against 10000, a compared value of 10150 gives 0.015 and true, while 10050
    // gives 0.005 and false.
    return std::fabs(WartoscPorownana - athWartosc) / std::fabs(athWartosc) > 0.01L;
}

void TWartosciKosztorys::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    // Names are paired with records by index, so their order must follow the accessors: entry 3,
    // for instance, belongs to RozbicieProcentowe().
    static const char* const nazwy[6] = {"WartosciPozZwykle ", "WartosciPozCRupr  ", "WartosciPozRazem  ",
                                         "RozbicieProcentowe", "WartosciDoplataR  ", "WartosciWszystkie "};
    for (int i = 0; i < 6; ++i) callback(node, nazwy[i], fRekordy[i].get());
    auto linia = [&](const char* n, Extended x) { callback(node, OpisPolaExt(n, x), nullptr); };
    linia("IloscRoboczogodzin", IloscRoboczogodzin);
    linia("WartoscKwotaKosztow", WartoscKwotaKosztow);
    linia("WartoscKwotaZysku  ", WartoscKwotaZysku);
    linia("WartoscDoplaty    ", WartoscDoplaty);
    linia("WartoscKosztNetto ", WartoscKosztNetto);
    linia("WartoscKosztBrutto", WartoscKosztBrutto);
    linia("WartoscMatInw     ", WartoscMatInw);
    linia("athWartosc", athWartosc);
}

}  // namespace lurax
