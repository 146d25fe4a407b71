// The coefficients of an item on labour (1), materials (2) and equipment (3): per kind a
// total and up to eight partial coefficients whose product it is. Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <functional>
#include <memory>

namespace lurax {

class TPozycja;

class TWspRMS : public TWermatObj {
public:
    static constexpr int kCzesci = 8;

    // All 27 coefficients 1; the item may be none (a free-standing copy).
    explicit TWspRMS(TPozycja* pozycja);
    static std::unique_ptr<TWspRMS> CreateKopia(TPozycja* pozycja, const TWspRMS& zrodlo);
    // Takes the coefficients of `zrodlo` (which may be this one) and clears the flags, as a
    // fresh copy has them; no notice.
    void Kopiuj(const TWspRMS& zrodlo);

    const char* ClassName() const override { return "TWspRMS"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja* Pozycja() const { return fPozycja; }
    // Called after every change, after the item's notice.
    std::function<void(TWspRMS&)> OnChange;

    // Kind k: 1 R, 2 M, 3 S (another kind raises the range error).
    Single getWsp(int k) const;
    // Partial i (1..8) of kind k; an index outside raises EWermatError
    // "TWspRMS.Wsp_ - przekroczenie zakresu: %i".
    Single getWspX(int k, int i) const;
    Single getWspRx(int i) const { return getWspX(1, i); }
    Single getWspMx(int i) const { return getWspX(2, i); }
    Single getWspSx(int i) const { return getWspX(3, i); }
    // The leading partials that differ from 1.
    int IloscWsp(int k) const;
    bool Przekroczenie(int k) const;

    // The total, rounded to 0.001; the partials become 1.
    void setWsp(int k, Extended x);
    // Partial i; a partial of 1 is removed and the later ones move down. The total becomes
    // their product rounded to 0.001.
    void setWspX(int k, int i, Single x);
    void setWspRx(int i, Single x) { setWspX(1, i, x); }
    void setWspMx(int i, Single x) { setWspX(2, i, x); }
    void setWspSx(int i, Single x) { setWspX(3, i, x); }
    // One more factor on kind k (the total is multiplied, not rounded).
    void DodajWsp(int k, Extended x);
    void DodajWspRMS(Extended x);

    bool Rowne(const TWspRMS& inne) const;

    // Header and the 27 singles (R, its partials, M, its partials, S, its partials).
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    int Rodzaj(int k) const;
    void SprawdzCzesc(int i) const;
    void UstawSume(int r, Single x);
    void Zmiana();

    TPozycja* fPozycja;
    Single fWsp[3] = {1, 1, 1};
    Single fCzesci[3][kCzesci];
    bool fPrzekroczenie[3] = {};
};

}  // namespace lurax
