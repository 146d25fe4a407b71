// The hit test of the estimate grid: which field of a row lies under a point.
#include "estimate/KosztWymiary.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysMapa.h"
#include "estimate/KosztorysOkno.h"

namespace lurax {

namespace {

// The fields of one row kind in the order in which they are tried.
class TPola {
public:
    TPola(int x, int hg) : fX(x), fHg(hg) {}
    // A column that the layout collapsed (no width) is not shown and takes no point.
    TPola& operator()(int pole, const TZakres& z, int wc = 0) {
        // The first match wins, so the order of the calls is the priority where ranges overlap.
        // Both ends are widened by the half gap: a range of 100 to 150 with wc 12 and fHg 3
        // accepts x from 109 to 165. Zero means no hit, so it cannot serve as a field code.
        if (!fWynik && z.R > z.L && fX >= z.L + wc - fHg && fX <= z.R + wc + fHg) fWynik = pole;
        return *this;
    }
    int Wynik() const { return fWynik; }

private:
    int fX, fHg;
    int fWynik = 0;
};

TZakres Z(int l, int r) { return {l, r}; }

int PolePozycji(const TKosztWymiary& w, TPola& f, int wp, bool przedmiar, const TWermat2* k) {
    const TUkladPozycji& u = w.Pozycja;
    f(-4, u.Ikona, wp)(-3, u.PrzelSkladnikow, wp)(-2, u.PrzelOpisu, wp)(1, u.Numer, wp)(2, u.Typ, wp);
    // The name's left edge moves with the indent while its right edge stays; if a deep indent
    // pushes L past R, the field takes no point.
    f(3, u.Symbol, wp)(4, u.Specyfikacja, wp)(5, Z(u.Nazwa.L + wp, u.Nazwa.R))(6, u.Jedn)(7, u.Ilosc);
    // Codes 8 and 9 each stand for two fields. Without periods the layout leaves the two
    // quantities empty, so the price and value get their turn.
    f(8, u.IloscPoprzednia)(9, u.IloscOkresu)(8, u.CenaJedn)(9, u.Wartosc);
    const int pole = f.Wynik();
    // `k` may be null, but `przedmiar` is true just when the caller found an estimate, so the
    // short circuit guards the call.
    return przedmiar && (pole == 8 || pole == 9) && !k->OkresyWPrzedmiarze() ? 0 : pole;
}

int PoleSrodka(const TKosztWymiary& w, TPola& f, int rodzaj, int wp, bool przedmiar) {
    const TUkladSrodka& u = w.Srodek;
    // Transport rows have no kind or symbol field, matching their hint table, which starts at
    // column 3.
    if (rodzaj != rwSrodekT) f(1, u.Rodzaj, wp)(2, u.Symbol, wp);
    f(3, Z(u.Nazwa.L + wp, u.Nazwa.R))(4, u.Jedn)(5, u.Ilosc);
    if (rodzaj == rwSrodek) f(6, u.Cena);
    const int pole = f(7, u.Wartosc).Wynik();
    return przedmiar && (pole == 6 || pole == 7) ? 0 : pole;
}

int PoleSumy(const TKosztWymiary& w, TPola& f, int rodzaj, int wp, int y, int wysokosc, const TWermat2* k) {
    const TUkladSumy& u = w.Suma;
    const bool przedmiar = k && k->getTrybPrzedmiar();
    switch (rodzaj) {
        case rwPozR:
        case rwPozM:
        case rwPozS: {
            const TZakres& kol = rodzaj == rwPozR ? u.WartoscR : rodzaj == rwPozM ? u.WartoscM : u.WartoscS;
            f(-1, Z(u.StrefaWsp.L + wp, u.StrefaWsp.R + wp))(8, u.CenaJedn);
            if (k && k->JestTradycyjny()) f(9, kol);
            const int pole = f.Wynik();
            return przedmiar && (pole == 8 || pole == 9) ? 0 : pole;
        }
        case rwPozT: return przedmiar ? 0 : f(8, u.CenaJedn)(9, u.WartoscM).Wynik();
        case rwPozCR: return f(8, u.CenaJedn)(9, u.WartoscM).Wynik();
        // With a row height of 40 and lines of 14 the value answers from y 24 downwards; above
        // that the point falls through to 0 unless the price was hit.
        case rwRazemPozI:
            f(8, u.CenaJedn);
            // The value stands on the calculation's last line only.
            if (y > wysokosc - 3 - w.WysokoscLinii()) f(9, u.Wartosc);
            return f.Wynik();
        default: return f(8, u.CenaJedn).Wynik();  // the components of a works price
    }
}

}  // namespace

int TKosztWymiary::PoleWiersza(int rodzaj, const TWermatObj* obj, int x, int y, int wysokosc) const {
    TPola f(x, PolOdstepu());
    const TWermat2* k = fOkno.Kosztorys();
    const bool przedmiar = k && k->getTrybPrzedmiar();
    // The range test relies on the enum order of the row kinds from `rwPozycja` to `rwRazemPozI`.
    // Without a position the indent is 0, and the fields are tested unshifted.
    const TPozycja* poz = rodzaj >= rwPozycja && rodzaj <= rwRazemPozI && obj
                              ? TMapaWierszy::PozycjaObiektu(const_cast<TWermatObj*>(obj))
                              : nullptr;
    const int wp = poz ? poz->getPoziom() * WcieciePozycji() : 0;
    switch (rodzaj) {
        case rwNagKoszt: return f(1, Z(5, 169))(2, Z(169, Naglowek.Nazwa.R)).Wynik();
        case rwGrupa: {
            // The cast is unchecked: for a group row the caller must pass a group object or null.
            const int wg = obj ? static_cast<const TGrupa*>(obj)->getPoziom() * WciecieGrupy() : 0;
            return f(-1, Grupa.Ikona, wg)(1, Grupa.Symbol, wg)(2, Z(Grupa.Nazwa.L + wg, Grupa.Nazwa.R)).Wynik();
        }
        case rwPozycja: return PolePozycji(*this, f, wp, przedmiar, k);
        case rwSrodek:
        case rwSrPozRMS:
        case rwMaterPom:
        case rwSrodekT: return PoleSrodka(*this, f, rodzaj, wp, przedmiar);
        case rwSrPozKjs: {
            for (int i = 0; i < 5; ++i) f(i + 1, Srodek.Kjs[static_cast<std::size_t>(i)]);
            const int pole = f.Wynik();
            return przedmiar && pole >= 1 && pole <= 4 ? 0 : pole;
        }
        case rwSkladnik: {
            const TUkladSkladnika& u = Skladnik;
            f(1, u.Numer, wp)(2, Z(u.Nazwa.L + wp, u.Nazwa.R));
            // Has to precede the formula, whose range overlaps `Mnoznik`; for other positions the
            // formula takes that area.
            if (poz && poz->Nadrzedna()) f(4, u.Mnoznik);
            return f(3, u.Wzor)(5, u.MnoznikJedn)(6, u.Wartosc).Wynik();
        }
        case rwPozOpis: return f(1, Z(Pozycja.Opis.L + wp, Pozycja.Opis.R)).Wynik();
        case rwPozR:
        case rwPozM:
        case rwPozS:
        case rwPozT:
        case rwPozCR:
        case rwCrR:
        case rwCrM:
        case rwCrS:
        case rwCrT:
        case rwRazemPozI: return PoleSumy(*this, f, rodzaj, wp, y, wysokosc, k);
        default: return 0;
    }
}

}  // namespace lurax
