// The cells of the row editor's edited row.
#include "estimate/KosztEdytorUklad.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "estimate/KosztEdytor.h"

#include <algorithm>

namespace lurax {

namespace {
TZakres Przesun(TZakres z, int o) { return {z.L + o, z.R + o}; }
// A label of `szerokosc` pixels ending just before the row's first field, where the indent
// leaves it room (a cut label would read as another word).
void Etykieta(std::vector<TKomorkaEdytora>& k, int lewa, int szerokosc, std::string tekst) {
    if (lewa - 2 >= szerokosc) k.push_back({0, {lewa - 2 - szerokosc, lewa - 2}, false, true, std::move(tekst)});
}
}  // namespace

int TekstYEdytora(const TKosztWymiary& w, TRodzajWiersza rodzaj) {
    switch (rodzaj) {
        case rwNagKoszt: return w.Naglowek.TekstY;
        case rwGrupa: return w.Grupa.TekstY;
        case rwPozycja:
        case rwPozCR: return w.Pozycja.TekstY;
        case rwSkladnik: return w.Skladnik.TekstY;
        case rwSrodek:
        case rwSrPozRMS:
        case rwSrPozKjs:
        case rwMaterPom: return w.Srodek.TekstY;
        default: return 0;
    }
}

std::vector<TKomorkaEdytora> KomorkiEdytora(const TKosztWymiary& w, const TKosztEdytor& ed, int poziom,
                                            bool rozliczanie, bool specyfikacja) {
    std::vector<TKomorkaEdytora> k;
    auto pole = [&](int n, TZakres z, bool prawa = false, bool tahoma = false) {
        k.push_back({n, z, prawa, tahoma, {}});
    };
    switch (ed.RodzajEdytowany()) {
        case rwNagKoszt: {
            const TUkladGrupy& u = w.Naglowek;
            k.push_back({0, u.Etykieta, false, true, "KOSZTORYS:"});
            pole(1, u.Symbol, false, true);
            pole(2, u.Nazwa);
            pole(3, u.Jedn);
            pole(4, u.Ilosc, true);
            pole(5, u.Wskaznik, true);
            pole(6, u.Wartosc, true);
            break;
        }
        case rwGrupa: {
            const TUkladGrupy& u = w.Grupa;
            const int o = (poziom + (ed.Podgrupa ? 1 : 0)) * w.WciecieGrupy();
            pole(1, Przesun(u.Symbol, o));
            pole(2, {u.Nazwa.L + o, u.Nazwa.R});
            if (!rozliczanie) {
                pole(3, u.Jedn);
                pole(4, u.Ilosc, true);
                pole(5, u.Wskaznik, true);
            }
            pole(6, u.Wartosc, true);
            break;
        }
        case rwPozycja: {
            const TUkladPozycji& u = w.Pozycja;
            const int o = (poziom + (ed.ZawartoscScalonej ? 1 : 0)) * w.WcieciePozycji();
            pole(1, Przesun(u.Numer, o), true);
            pole(2, Przesun(u.Typ, o));
            pole(3, Przesun(u.Symbol, o));
            TZakres nazwa{u.Nazwa.L + o, u.Nazwa.R};
            if (specyfikacja) {
                pole(4, Przesun(u.Specyfikacja, o));
            } else if (ed.NumerSSTPokazany) {
                // Ten characters of 7 pixels in place of a column the layout does not have.
                const TZakres s{u.Symbol.R + o + w.Odstep(), u.Symbol.R + o + w.Odstep() + 70};
                pole(4, s);
                nazwa.L = s.R + w.Odstep();
            }
            pole(5, nazwa);
            pole(6, u.Jedn);
            pole(7, u.Ilosc, true);
            const int wariant = w.Wariant();
            if (wariant == 3) {
                pole(8, u.IloscPoprzednia, true);
                pole(9, u.IloscOkresu, true);
            }
            if (wariant == 12) pole(8, u.CenaJedn, true);
            if (wariant == 11 || wariant == 12) pole(9, u.Wartosc, true);
            break;
        }
        case rwSrodek:
        case rwSrPozRMS:
        case rwMaterPom: {
            const TUkladSrodka& u = w.Srodek;
            const int o = poziom * w.WcieciePozycji();
            Etykieta(k, u.Rodzaj.L + o, 54, NaKodWewn2("Nakład:"_cp));
            pole(1, Przesun(u.Rodzaj, o), false, true);
            pole(2, Przesun(u.Symbol, o));
            pole(3, {u.Nazwa.L + o, u.Nazwa.R});
            pole(4, u.Jedn);
            pole(5, u.Ilosc, true);
            pole(6, u.Cena, true);
            pole(7, u.Wartosc, true);
            break;
        }
        case rwSrPozKjs: {
            // Each group is a label and its amount; the field is the amount.
            const TUkladSrodka& u = w.Srodek;
            for (int i = 0; i < 5; ++i) {
                const TZakres& g = u.Kjs[static_cast<std::size_t>(i)];
                pole(i + 1, {std::min(g.R, g.L + u.KjsEtykieta), g.R}, true);
            }
            break;
        }
        case rwSkladnik: {
            const TUkladSkladnika& u = w.Skladnik;
            const int o = poziom * w.WcieciePozycji();
            Etykieta(k, u.Numer.L + o, 64, NaKodWewn2("Składnik:"_cp));
            pole(1, Przesun(u.Numer, o), true);
            pole(2, {u.Nazwa.L + o, u.Nazwa.R});
            pole(3, u.Wzor);
            pole(4, u.Mnoznik, true);
            pole(5, u.MnoznikJedn, true);
            pole(6, u.Wartosc, true);
            break;
        }
        case rwPozCR:
            Etykieta(k, w.Pozycja.CenaJedn.L, 22, "CR");
            pole(1, w.Pozycja.CenaJedn, true);
            pole(2, w.Pozycja.Wartosc, true);
            break;
        default: break;
    }
    return k;
}

}  // namespace lurax
