// The purchase-cost lines of an item (`TPozycjaKz` in the item's `TListaKz`): one per rate
// of a percentage on material values, or per unit and rate of a bulk material. Rebuilt by
// every calculation of the item (refilling the lines it kept from the last one) and never
// stored. Main thread only.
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
    // A calculation rebuilds the lines in the objects of the last one instead of freeing
    // and allocating them (a twentieth of a whole estimate's run did only that): between
    // Zacznij and Zakoncz the lines added take the kept ones in order, each as a new line
    // would be, and Zakoncz frees those left over. Only then are the count and the lines
    // the item's again; TOdbudowa ends the rebuild whatever stops it.
    void Zacznij() {
        fUzyte = 0;
        fOdbudowa = true;
    }
    void Zakoncz();
    class TOdbudowa {
    public:
        explicit TOdbudowa(TListaKz& lista) : fLista(lista) { lista.Zacznij(); }
        ~TOdbudowa() { fLista.Zakoncz(); }
        TOdbudowa(const TOdbudowa&) = delete;
        TOdbudowa& operator=(const TOdbudowa&) = delete;

    private:
        TListaKz& fLista;
    };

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
    // The lines of this rebuild (all of them outside one).
    int Uzyte() const { return fOdbudowa ? fUzyte : GetCount(); }
    // The next kept line made as new, or a new one appended.
    TPozycjaKz* NowaLinia();

    TPozycja* fPozycja;
    int fUzyte = 0;
    bool fOdbudowa = false;
};

}  // namespace lurax
