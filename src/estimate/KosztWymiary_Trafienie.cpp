// The hit test of the estimate grid: which field of a row lies under a point.
#include "estimate/KosztWymiary.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysOkno.h"

#include <array>

namespace lurax {

namespace {

// The fields of one row kind in the order in which they are tried.
class TPola {
public:
    TPola(int x, int hg) : fX(x), fHg(hg) {}
    // A column that the layout collapsed (no width) is not shown and takes no point.
    TPola& operator()(int pole, const TZakres& z, int wc = 0) {
        if (!fWynik && z.R > z.L && fX >= z.L + wc - fHg && fX <= z.R + wc + fHg) fWynik = pole;
        return *this;
    }
    int Wynik() const { return fWynik; }

private:
    int fX, fHg;
    int fWynik = 0;
};

TZakres Z(int l, int r) { return {l, r}; }

}  // namespace

int TKosztWymiary::PoleWiersza(int rodzaj, const TWermatObj* obj, int x, int y, int wysokosc) const {
    const int hg = PolOdstepu();
    TPola f(x, hg);
    const TWermat2* k = fOkno.Kosztorys();
    const bool przedmiar = k && k->getTrybPrzedmiar();
    const TPozycja* poz = nullptr;
    if (rodzaj >= rwPozycja && rodzaj <= rwRazemPozI && obj) {
        if (auto* p = dynamic_cast<const TPozycja*>(obj)) poz = p;
        else if (auto* s = dynamic_cast<const TPozSrodek*>(obj)) poz = &s->Pozycja();
        else if (auto* l = dynamic_cast<const TSkladnik*>(obj)) poz = &l->Pozycja();
        else if (auto* m = dynamic_cast<const TMaterPom*>(obj)) poz = &m->Pozycja();
        else if (auto* t = dynamic_cast<const TPozycjaKz*>(obj)) poz = t->Pozycja();
        else if (auto* c = dynamic_cast<const TPozCena*>(obj)) poz = &c->Pozycja();
    }
    const int wp = poz ? poz->getPoziom() * WcieciePozycji() : 0;
    int pole = 0;
    switch (rodzaj) {
        case rwNagKoszt:
            pole = f(1, Z(5, 169))(2, Z(169, Naglowek.Nazwa.R)).Wynik();
            break;
        case rwGrupa: {
            const int wg = obj ? static_cast<const TGrupa*>(obj)->getPoziom() * WciecieGrupy() : 0;
            pole = f(-1, Grupa.Ikona, wg)(1, Grupa.Symbol, wg)(2, Z(Grupa.Nazwa.L + wg, Grupa.Nazwa.R)).Wynik();
            break;
        }
        case rwPozycja: {
            const TUkladPozycji& u = Pozycja;
            f(-4, u.Ikona, wp)(-3, u.PrzelSkladnikow, wp)(-2, u.PrzelOpisu, wp)(1, u.Numer, wp)(2, u.Typ, wp);
            f(3, u.Symbol, wp)(4, u.Specyfikacja, wp)(5, Z(u.Nazwa.L + wp, u.Nazwa.R))(6, u.Jedn)(7, u.Ilosc);
            f(8, u.IloscPoprzednia)(9, u.IloscOkresu)(8, u.CenaJedn)(9, u.Wartosc);
            pole = f.Wynik();
            if (przedmiar && (pole == 8 || pole == 9) && !k->OkresyWPrzedmiarze()) pole = 0;
            break;
        }
        case rwSrodek: case rwSrPozRMS: case rwMaterPom: case rwSrodekT: {
            const TUkladSrodka& u = Srodek;
            if (rodzaj != rwSrodekT) f(1, u.Rodzaj, wp)(2, u.Symbol, wp);
            f(3, Z(u.Nazwa.L + wp, u.Nazwa.R))(4, u.Jedn)(5, u.Ilosc);
            if (rodzaj == rwSrodek) f(6, u.Cena);
            pole = f(7, u.Wartosc).Wynik();
            if (przedmiar && (pole == 6 || pole == 7)) pole = 0;
            break;
        }
        case rwSrPozKjs:
            for (int i = 0; i < 5; ++i) f(i + 1, Srodek.Kjs[static_cast<std::size_t>(i)]);
            pole = f.Wynik();
            if (przedmiar && pole >= 1 && pole <= 4) pole = 0;
            break;
        case rwSkladnik: {
            const TUkladSkladnika& u = Skladnik;
            f(1, u.Numer, wp)(2, Z(u.Nazwa.L + wp, u.Nazwa.R));
            if (poz && poz->Nadrzedna()) f(4, u.Mnoznik);
            pole = f(3, u.Wzor)(5, u.MnoznikJedn)(6, u.Wartosc).Wynik();
            break;
        }
        case rwPozOpis:
            pole = f(1, Z(Pozycja.Opis.L + wp, Pozycja.Opis.R)).Wynik();
            break;
        case rwPozR: case rwPozM: case rwPozS: {
            const TZakres& kol = rodzaj == rwPozR ? Suma.WartoscR : rodzaj == rwPozM ? Suma.WartoscM : Suma.WartoscS;
            f(-1, Z(Suma.StrefaWsp.L + wp, Suma.StrefaWsp.R + wp))(8, Suma.CenaJedn);
            if (k && k->JestTradycyjny()) f(9, kol);
            pole = f.Wynik();
            if (przedmiar && (pole == 8 || pole == 9)) pole = 0;
            break;
        }
        case rwPozT:
            pole = przedmiar ? 0 : f(8, Suma.CenaJedn)(9, Suma.WartoscM).Wynik();
            break;
        case rwPozCR:
            pole = f(8, Suma.CenaJedn)(9, Suma.WartoscM).Wynik();
            break;
        case rwCrR: case rwCrM: case rwCrS: case rwCrT:
            pole = f(8, Suma.CenaJedn).Wynik();
            break;
        case rwRazemPozI:
            f(8, Suma.CenaJedn);
            if (y > wysokosc - 3 - WysokoscLinii()) f(9, Suma.Wartosc);
            pole = f.Wynik();
            break;
        default: break;
    }
    return pole;
}

}  // namespace lurax
