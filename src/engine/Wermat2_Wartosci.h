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
    TWartosciPozycja() noexcept { ZerujBajty(IloscRoboczogodzin); }
    Extended IloscRoboczogodzin;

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

// The values of one resource use per unit of its item.
class TWartosciSrodek : public TWermatObj {
public:
    const char* ClassName() const override { return "TWartosciSrodek"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    // The flags first: they fill the space the object header leaves.
    bool MatInw = false;
    bool IloscUjemna = false;
    bool BrakCeny = false;
    bool PrzekroczenieIlosci = false;
    bool PrzekroczenieCeny = false;
    bool PrzekroczenieWartosci = false;
    // All three start at 0 (as zero bytes, see ZerujBajty).
    Extended IloscWsp;
    Extended Cena;
    Extended Wartosc;

    TWartosciSrodek() noexcept { ZerujBajty(IloscWsp, Cena, Wartosc); }

    // Every value and flag (the object's header stays).
    void Kopiuj(const TWartosciSrodek& z) {
        MatInw = z.MatInw;
        IloscUjemna = z.IloscUjemna;
        BrakCeny = z.BrakCeny;
        PrzekroczenieIlosci = z.PrzekroczenieIlosci;
        PrzekroczenieCeny = z.PrzekroczenieCeny;
        PrzekroczenieWartosci = z.PrzekroczenieWartosci;
        IloscWsp = z.IloscWsp;
        Cena = z.Cena;
        Wartosc = z.Wartosc;
    }

    // Everything to 0 except the negative-quantity flag, which the quantity sets next.
    // Inline: it runs for every use of every item calculated.
    void Zeruj() {
        IloscWsp = Cena = Wartosc = 0;
        MatInw = BrakCeny = PrzekroczenieIlosci = PrzekroczenieCeny = PrzekroczenieWartosci = false;
    }
};

// The totals of the estimate.
class TWartosciKosztorys : public TWermatObj {
public:
    TWartosciKosztorys();
    const char* ClassName() const override { return "TWartosciKosztorys"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    Extended IloscRoboczogodzin = 0;
    TWartosciX& WartosciPozZwykle() const { return *fRekordy[0]; }
    TWartosciX& WartosciPozCRupr() const { return *fRekordy[1]; }
    TWartosciX& WartosciPozRazem() const { return *fRekordy[2]; }
    TWartosciX& RozbicieProcentowe() const { return *fRekordy[3]; }
    TWartosciX& WartosciDoplataR() const { return *fRekordy[4]; }
    TWartosciX& WartosciWszystkie() const { return *fRekordy[5]; }
    Extended WartoscKwotaKosztow = 0;
    Extended WartoscKwotaZysku = 0;
    Extended WartoscDoplaty = 0;
    Extended WartoscKosztNetto = 0;
    Extended WartoscVAT = 0;
    Extended WartoscKosztBrutto = 0;
    Extended WartoscMatInw = 0;
    bool PrzekroczenieNetto = false;
    bool PrzekroczenieBrutto = false;
    // The value of an imported exchange file and whether it includes investor materials.
    Extended athWartosc = 0;
    bool athZMatInw = false;
    Extended WartoscPorownana = 0;

    // Every record but the percentage split, the hours and the amounts; the exchange
    // value stays.
    void Zeruj();
    // Whether the gross value (with investor materials unless the exchange value has
    // them) differs from the exchange value by more than 1 %.
    bool RoznicaAth();

private:
    std::unique_ptr<TWartosciX> fRekordy[6];
};

}  // namespace lurax
