#include "engine/Wermat2_Wartosci.h"

#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {

// ---- TWartosciPozycja

void TWartosciPozycja::OpiszPola(void* node, const TOpisCallback& callback) {
    TWartosci::OpiszPola(node, callback);
    callback(node, OpisPolaExt("IloscRoboczogodzin", IloscRoboczogodzin), nullptr);
}

void TWartosciPozycja::Zeruj() {
    IloscRoboczogodzin = 0;
    TWartosci::Zeruj();
}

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
    fCRupr->Ogolem += w.fCRupr->Ogolem;
}

void TWartosciGrupa::DodajGrupe(const TGrupa& grupa) { DodajWartosci(grupa.Wartosci()); }

}  // namespace lurax
