/*
 * Gathers an item's purchase and transport costs into lines, then orders, values and totals them.
 * DodajProcent and DodajMasowy search the lines used so far for one with the same key and add to
 * its MM_Ilosc; failing that, NowaLinia supplies a line. During a rebuild fUzyte marks where the
 * refilled lines end and the leftovers begin. Sortuj and Policz go by the full count, so Zakoncz
 * has to drop the leftovers before either runs.
 */
#include "engine/Wermat2_Obiekty_PozycjaKz.h"

#include "core/units/zbiorJednos.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Pozycja.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lurax {

std::string TPozycjaKz::getNazwa() { return "Koszty zakupu i transportu"; }

std::string TPozycjaKz::getJednostka() const { return MatMasowe ? NazwaJednostki(SJM) : "%"; }

void TPozycjaKz::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisPolaBool("MatMasowe ", MatMasowe), nullptr);
    callback(node, OpisPolaNapis("SJM       ", SJM), nullptr);
    callback(node, OpisPolaExt("Stawka    ", Stawka), nullptr);
    callback(node, OpisPolaExt("MM_Ilosc  ", MM_Ilosc), nullptr);
    callback(node, OpisPolaExt("Wartosc   ", Wartosc), nullptr);
    callback(node, OpisPolaNapis("Nazwa     ", getNazwa()), nullptr);
    callback(node, OpisPolaNapis("Jednostka ", getJednostka()), nullptr);
}

TListaKz::TListaKz(TPozycja* pozycja) : fPozycja(pozycja) {
    // A list made without an item is not attached to any estimate's counters.
    if (pozycja) NalezyDo(LicznikiKosztorysu(pozycja->Kosztorys()));
}

// A second call does nothing, so TOdbudowa may end a rebuild already closed by hand. Lines go from
// the end: with five kept and three used, the fifth and then the fourth are removed.
void TListaKz::Zakoncz() {
    if (!fOdbudowa) return;
    fOdbudowa = false;
    while (GetCount() > fUzyte) Usun(GetCount());
}

// Stawka and MM_Ilosc of a reused line still hold old values on return; both callers assign them
// at once, and a new caller must do so too.
TPozycjaKz* TListaKz::NowaLinia() {
    if (fOdbudowa && fUzyte < GetCount()) {
        TPozycjaKz* k = GetItem(++fUzyte);
        // Nothing of the last calculation's line survives, not even its display flags.
        k->setFlagi(0);
        k->MatMasowe = false;
        k->SJM.clear();
        k->Wartosc = 0;
        k->Przekroczenie = false;
        return k;
    }
    auto* k = new TPozycjaKz(fPozycja);
    Add(k);
    // Counts the appended line as used, otherwise Zakoncz would remove it.
    if (fOdbudowa) ++fUzyte;
    return k;
}

// A base of zero adds no line. Bases 100 and 50 at rate 0.05 end up in one line with MM_Ilosc 150.
void TListaKz::DodajProcent(Extended podstawa, Extended stawka) {
    if (Rowne(podstawa, 0)) return;
    for (int i = 1, n = Uzyte(); i <= n; ++i) {
        TPozycjaKz* k = GetItem(i);
        if (!k->MatMasowe && k->Stawka == stawka) {
            k->MM_Ilosc += podstawa;
            return;
        }
    }
    TPozycjaKz* k = NowaLinia();
    k->Stawka = stawka;
    k->MM_Ilosc = podstawa;
}

// Units are matched case-sensitively here, though Sortuj ignores case: "kg" and "KG" stay two
// lines that sort side by side at equal rates.
void TListaKz::DodajMasowy(const std::string& sjm, Extended ilosc, Extended stawka) {
    if (Rowne(ilosc, 0)) return;
    for (int i = 1, n = Uzyte(); i <= n; ++i) {
        TPozycjaKz* k = GetItem(i);
        if (k->MatMasowe && k->SJM == sjm && k->Stawka == stawka) {
            k->MM_Ilosc += ilosc;
            return;
        }
    }
    TPozycjaKz* k = NowaLinia();
    k->MatMasowe = true;
    k->SJM = sjm;
    k->Stawka = stawka;
    k->MM_Ilosc = ilosc;
}

// The lines keep their objects, and with them their rows in the grid, which holds them while
// the estimate's structure stays; the values move into order instead. Lines refilled in the
// order the uses bring them would otherwise trade objects on every calculation.
void TListaKz::Sortuj() {
    auto mniejszy = [](const TPozycjaKz* x, const TPozycjaKz* y) {
        if (x->MatMasowe != y->MatMasowe) return !x->MatMasowe;
        if (x->MatMasowe) {
            const std::string ux = AnsiUpperCase(x->SJM), uy = AnsiUpperCase(y->SJM);
            if (ux != uy) return ux < uy;
        }
        return x->Stawka < y->Stawka;
    };
    // In order already, as mostly: nothing taken apart.
    bool wKolejnosci = true;
    for (int i = 2; wKolejnosci && i <= GetCount(); ++i) wKolejnosci = !mniejszy(GetItem(i), GetItem(i - 1));
    if (wKolejnosci) return;
    std::vector<TPozycjaKz*> linie;
    linie.reserve(static_cast<std::size_t>(GetCount()));
    for (int i = 1; i <= GetCount(); ++i) linie.push_back(GetItem(i));
    std::stable_sort(linie.begin(), linie.end(), mniejszy);
    // Holds what moves between objects. A calculated field added to TPozycjaKz must be added here
    // as well, or it would stay behind with the wrong line.
    struct TWartosciLinii {
        bool MatMasowe;
        std::string SJM;
        Extended Stawka, MM_Ilosc, Wartosc;
        bool Przekroczenie;
    };
    // All values are copied out before any are written back, as the same objects are both source
    // and target.
    std::vector<TWartosciLinii> wartosci;
    wartosci.reserve(linie.size());
    for (const TPozycjaKz* k : linie)
        wartosci.push_back({k->MatMasowe, k->SJM, k->Stawka, k->MM_Ilosc, k->Wartosc, k->Przekroczenie});
    for (int i = 1; i <= GetCount(); ++i) {
        TPozycjaKz& k = *GetItem(i);
        TWartosciLinii& w = wartosci[static_cast<std::size_t>(i - 1)];
        k.MatMasowe = w.MatMasowe;
        k.SJM = std::move(w.SJM);
        k.Stawka = w.Stawka;
        k.MM_Ilosc = w.MM_Ilosc;
        k.Wartosc = w.Wartosc;
        k.Przekroczenie = w.Przekroczenie;
    }
}

Extended TListaKz::Policz(const TWermat2& k) {
    Extended suma = 0;
    for (int i = 1; i <= GetCount(); ++i) {
        TPozycjaKz* p = GetItem(i);
        p->Wartosc = p->MM_Ilosc * p->Stawka;
        if (!k.getBezZaokraglen()) {
            // For 123.456 at rate 0.05 the product 6.1728 becomes 6 when PoziomZaokraglania is 0,
            // stays 6.1728 with unit type 1 and becomes 6.17 otherwise.
            const Extended krok = PoziomZaokraglania == 0 ? 1.0L : k.getTypJednostek() == 1 ? 0.0001L : 0.01L;
            ZaokraglijDo(p->Wartosc, krok);
        }
        // The check sees the rounded value, and a line that does not fit still counts in the sum.
        p->Przekroczenie = !MiesciSie(8, p->Wartosc);
        suma += p->Wartosc;
    }
    return suma;
}

}  // namespace lurax
