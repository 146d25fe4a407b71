// The money of the estimate model: `TWartosci`, the cost breakdown every calculated object
// owns (labour, materials, purchase costs, equipment, indirect costs, profit, total), and
// `TWermatNarzuty`, one overhead set (indirect costs or profit) as rates on chosen bases,
// with the flag that makes it the object's own instead of inherited from its parent.
// Main thread only, like the whole estimate model (the free routines keep no state).
#pragma once

#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty.h"

#include <cmath>
#include <functional>

namespace lurax {

class TStream;

class TWartosci : public TWermatObj {
public:
    static constexpr int kPola = 7;

    // Whether each amount below (same order) does not fit the printout's digits. First:
    // the flags fill the space the object header leaves, and the record takes a line less.
    bool Przekroczenia[kPola] = {};

    // All seven start at 0 (see the constructor).
    Extended Robocizna;     // R
    Extended Material;      // M
    Extended KosztyZakupu;  // Kz
    Extended Sprzet;        // S
    Extended KosztyOgolne;  // Ko
    Extended Zysk;          // Z
    Extended Ogolem;        // the total

    TWartosci() noexcept { ZerujBajty(Robocizna, Material, KosztyZakupu, Sprzet, KosztyOgolne, Zysk, Ogolem); }

    const char* ClassName() const override { return "TWartosci"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    // The seven amounts and the seven flags become 0.
    virtual void Zeruj();
    // Each amount multiplied by the factor.
    virtual void Pomnoz(Extended czynnik);

    // The seven amounts in field order (0 R ... 6 the total).
    // Inline, through one constant table of the fields: the walks over a record's amounts
    // run for every item of a calculation, and a table of the fields' addresses built in
    // each call was a tenth of a whole calculation.
    Extended& Kwota(int i);
    Extended Kwota(int i) const;

    void Kopiuj(const TWartosci& zrodlo);  // amounts and flags
    void Sumuj();                          // Ogolem := R + M + Kz + S + Ko + Z
    void Dodaj(const TWartosci& inne);     // amounts only
    void Zaokraglij(bool doPelnych);       // step 1 or 0.01
    void ZaokraglijDo(Extended krok);
    // Each flag := the amount does not fit; materials tested with `cyfryM`, the total with
    // `cyfryRazem`, the others with `cyfry`.
    void SprawdzZakres(int cyfry, int cyfryM, int cyfryRazem);
    Extended KosztyBezposrednie() const;  // R + M + S
    // The target's six components := each component / total; zeroes the target when the
    // total is exactly 0.
    void Udzialy(TWartosci& cel) const;
};

namespace wartosci {
inline constexpr Extended TWartosci::*kPolaKwot[TWartosci::kPola] = {
    &TWartosci::Robocizna,    &TWartosci::Material, &TWartosci::KosztyZakupu, &TWartosci::Sprzet,
    &TWartosci::KosztyOgolne, &TWartosci::Zysk,     &TWartosci::Ogolem};
// 10^n for n = 1..9; entry 0 is 0, so 0 digits never fit. At namespace scope: a local table
// is built on the stack in every call.
inline constexpr Extended kPotegi[10] = {0.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L};
}  // namespace wartosci

inline Extended& TWartosci::Kwota(int i) { return this->*wartosci::kPolaKwot[i]; }
inline Extended TWartosci::Kwota(int i) const { return this->*wartosci::kPolaKwot[i]; }

// Rounds the seven amounts of the record to n decimal places (0..9).
void ZaokraglijWartosci(TWartosci& wartosci, int n);

// For the whole total (63) the record's total, otherwise the sum of the components whose
// bits are in the set; multiplied by the factor.
Extended SumaOdCzego(const TWartosci& wartosci, TOdCzego zbior, Extended czynnik);

// Whether |x| fits `cyfry` digits (1..9) before the decimal point; never for 0 digits.
inline bool MiesciSie(int cyfry, Extended x) {
    if (cyfry < 0 || cyfry > 9) return false;
    return wartosci::kPotegi[cyfry] > std::fabs(x) + 0.000001L;
}

class TWermatNarzuty;

// Who hears of the changes of an overhead set: the item or group that holds it. One
// pointer per set instead of a callback object in each: an item holds six sets, and the
// callbacks were two fifths of their size, built and torn down with every item.
class INarzutyWlasciciel {
public:
    // Called after every change of a rate and when `Zmienione` is cleared.
    virtual void NarzutyZmienione(TWermatNarzuty& narzuty) = 0;

protected:
    ~INarzutyWlasciciel() = default;
};

class TWermatNarzuty final : public TWermatObj {
public:
    TWermatNarzuty() = default;
    explicit TWermatNarzuty(INarzutyWlasciciel* wlasciciel) : fWlasciciel(wlasciciel) {}
    // Inline on a final class: an item's six sets go without a virtual call each and
    // without a look at their memory.
    ~TWermatNarzuty() override = default;

    const char* ClassName() const override { return "TWermatNarzuty"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    bool Zmienione() const { return fZmienione; }
    Single StawkaOdR() const { return fStawki[0]; }
    Single StawkaOdM() const { return fStawki[1]; }
    Single StawkaOdKz() const { return fStawki[2]; }
    Single StawkaOdS() const { return fStawki[3]; }
    Single StawkaOdKo() const { return fStawki[4]; }

    // Each rounds the rate to 0.0001; a change of 1e-6 or more is stored, makes the set the
    // object's own, notifies and gives true.
    bool setStawkaOdR(Single stawka) { return UstawStawke(0, stawka); }
    bool setStawkaOdM(Single stawka) { return UstawStawke(1, stawka); }
    bool setStawkaOdKz(Single stawka) { return UstawStawke(2, stawka); }
    bool setStawkaOdS(Single stawka) { return UstawStawke(3, stawka); }
    bool setStawkaOdKo(Single stawka) { return UstawStawke(4, stawka); }

    // The common rate: the first non-zero rate when every other non-zero rate equals it,
    // else 0.
    Single getStawka() const;
    // Bits R 1, M 2, Kz 4, S 8, Ko 16 for each non-zero rate.
    TOdCzego getOdCzego() const;
    // Every rate in the set becomes `stawka`, every other 0 (each real change notifies).
    void UstawStawki(TOdCzego zbior, Single stawka);
    // The rate on the current bases (labour alone when there are none).
    void setStawka(Single stawka);
    // New bases for the common rate; differing rates collapse to 0 on the new bases.
    void setOdCzego(TOdCzego zbior);
    bool StawkiRozne() const;
    // R x rate R + M x rate M + Kz x rate Kz + S x rate S + Ko x rate Ko, unrounded.
    Extended Kwota(const TWartosci& wartosci) const;
    bool Rowne(const TWermatNarzuty& inne) const;
    // Copies the rates; `Zmienione` becomes the source's with `zFlaga`, else false. No notice.
    void Kopiuj(const TWermatNarzuty& zrodlo, bool zFlaga);
    // Makes the set inherited again (notifies when it was the object's own).
    void KasujZmienione();
    // A rate as an item's record stores it: `stawka` on the bases `zbior`, the set the
    // object's own. Reading is no change, so nothing is notified.
    void WczytajStawke(TOdCzego zbior, Single stawka);

    // The 21-byte record: `Zmienione`, then the five rates as singles.
    void Wczytaj(TStream& stream);
    void Zapisz(TStream& stream) const;
    // What an unchanged set that inherits these rates stores (not changed, the same rates),
    // without copying them into it first.
    void ZapiszDziedziczone(TStream& stream) const;

    // "65,0%" for a common rate, "R,S:12,5%  M:10%" for differing ones.
    std::string Opis() const;

private:
    bool UstawStawke(int i, Single stawka);
    void Zmieniono();

    // The flag and rates first: they fill the space the object header leaves.
    bool fZmienione = false;
    Single fStawki[5] = {};
    INarzutyWlasciciel* fWlasciciel = nullptr;
};

}  // namespace lurax
