// The purchase-cost lines of an item (`TPozycjaKz` in the item's `TListaKz`): one per rate
// of a percentage on material values, or per unit and rate of a bulk material. Rebuilt by
// every calculation and never stored. Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <string>

namespace lurax {

class TPozycja;
class TWermat2;

class TPozycjaKz : public TWermatObj {
public:
    explicit TPozycjaKz(TPozycja* pozycja) : fPozycja(pozycja) {}

    const char* ClassName() const override { return "TPozycjaKz"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja* Pozycja() const { return fPozycja; }
    bool MatMasowe = false;
    std::string SJM;
    Extended Stawka = 0;
    Extended MM_Ilosc = 0;
    Extended Wartosc = 0;
    bool Przekroczenie = false;

    static std::string getNazwa();
    // A bulk line's unit name, else "%".
    std::string getJednostka() const;

private:
    TPozycja* fPozycja;
};

class TListaKz : public TWermatLista {
public:
    explicit TListaKz(TPozycja* pozycja);
    const char* ClassName() const override { return "TListaKz"; }

    TPozycjaKz* GetItem(int i) const { return static_cast<TPozycjaKz*>(TWermatLista::GetItem(i)); }
    // Adds the base to the percentage line of exactly this rate, or a new line.
    void DodajProcent(Extended podstawa, Extended stawka);
    // Adds the quantity to the bulk line of exactly this unit and rate, or a new line.
    void DodajMasowy(const std::string& sjm, Extended ilosc, Extended stawka);
    // Percentage lines first, bulk lines by unit (case-insensitive); then by rate.
    void Sortuj();
    // Each line's value (rate x base, rounded by the estimate's rules) and overflow flag;
    // the sum of the values.
    Extended Policz(const TWermat2& kosztorys);

private:
    TPozycja* fPozycja;
};

}  // namespace lurax
