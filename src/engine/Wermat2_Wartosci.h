// The value records the calculation leaves in the objects it calculates: the breakdown of
// an item (`TWartosciPozycja`, with labour hours), of a group (`TWartosciGrupa`) and of the
// whole estimate (`TWartosciKosztorys`), and the values of one resource use
// (`TWartosciSrodek`). None of them is stored; every read recalculates them.
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Obiekty_Wartosci.h"

#include <memory>

namespace lurax {

class TGrupa;
class TPozycja;

// A plain cost breakdown: the component records of groups and of the estimate.
class TWartosciX : public TWartosci {
public:
    const char* ClassName() const override { return "TWartosciX"; }
};

class TWartosciPozycja : public TWartosciX {
public:
    Extended IloscRoboczogodzin = 0;

    const char* ClassName() const override { return "TWartosciPozycja"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;
    void Zeruj() override;
    void Pomnoz(Extended czynnik) override;
    void Kopiuj(const TWartosciPozycja& zrodlo);
};

class TWartosciGrupa : public TWermatObj {
public:
    TWartosciGrupa();
    const char* ClassName() const override { return "TWartosciGrupa"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    Extended IloscRoboczogodzin = 0;
    TWartosciX& WartosciPozZwykle() const { return *fZwykle; }
    TWartosciX& WartosciPozCRupr() const { return *fCRupr; }
    TWartosciX& WartosciPozRazem() const { return *fRazem; }
    TWartosciX& WartosciDoplataR() const { return *fDoplataR; }

    void Zeruj();
    void Kopiuj(const TWartosciGrupa& zrodlo);
    // Adds an item's final values by its calculation mode: 0 and 1 the whole breakdown to
    // the ordinary sum, 2 only the total to the simplified-price sum; the hours always.
    void DodajPozycje(const TPozycja& pozycja);
    // Adds a subgroup's values (ordinary sum, surcharge, hours, simplified total).
    void DodajGrupe(const TGrupa& grupa);
    void DodajWartosci(const TWartosciGrupa& w);

private:
    std::unique_ptr<TWartosciX> fZwykle, fCRupr, fRazem, fDoplataR;
};

}  // namespace lurax
