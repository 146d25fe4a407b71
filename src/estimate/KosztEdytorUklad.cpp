// The cells of the row editor's edited row.
#include "estimate/KosztEdytorUklad.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "estimate/KosztEdytor.h"

#include <algorithm>

namespace lurax {

namespace {
// Builds the cells of the edited row from the measured layout of its row kind. KomorkiEdytora
// picks one builder by the editor's row kind, and the builder adds to one list the fields under
// the editor's own field numbers and the labels under 0. Indents move the leading columns whole,
// take width from the name at its left edge only, and leave the columns to the right of the name
// in place. TekstYEdytora covers the same row kinds, so a new kind needs a case in both.
TZakres Przesun(TZakres z, int o) { return {z.L + o, z.R + o}; }
// A label of `szerokosc` pixels ending just before the row's first field, where the indent
// leaves it room (a cut label would read as another word).
void Etykieta(std::vector<TKomorkaEdytora>& k, int lewa, int szerokosc, std::string tekst) {
    // The label stops 2 pixels before the field. With lewa 60 and szerokosc 54 it takes 4 to 58;
    // with lewa 50 only 48 pixels are free and it is left out.
    if (lewa - 2 >= szerokosc) k.push_back({0, {lewa - 2 - szerokosc, lewa - 2}, false, true, std::move(tekst)});
}

// The cells of one row, added in the order of the fields.
struct TKomorki {
    std::vector<TKomorkaEdytora> k;
    void pole(int n, TZakres z, bool prawa = false, bool tahoma = false) { k.push_back({n, z, prawa, tahoma, {}}); }
};

void KomorkiNaglowka(TKomorki& k, const TKosztWymiary& w) {
    const TUkladGrupy& u = w.Naglowek;
    k.k.push_back({0, u.Etykieta, false, true, "KOSZTORYS:"});
    k.pole(1, u.Symbol, false, true);
    k.pole(2, u.Nazwa);
    k.pole(3, u.Jedn);
    k.pole(4, u.Ilosc, true);
    k.pole(5, u.Wskaznik, true);
    k.pole(6, u.Wartosc, true);
}

void KomorkiGrupy(TKomorki& k, const TKosztWymiary& w, const TKosztEdytor& ed, int poziom, bool rozliczanie) {
    const TUkladGrupy& u = w.Grupa;
    // At level 2 a group is shifted by two indents, and a subgroup being added by three.
    const int o = (poziom + (ed.Podgrupa ? 1 : 0)) * w.WciecieGrupy();
    k.pole(1, Przesun(u.Symbol, o));
    k.pole(2, {u.Nazwa.L + o, u.Nazwa.R});
    // While settling, fields 3 to 5 get no cells; AktywnePola likewise stops at fields 1 and 2 for
    // a group. The value keeps number 6, since the numbers name fields and not places in the list.
    if (!rozliczanie) {
        k.pole(3, u.Jedn);
        k.pole(4, u.Ilosc, true);
        k.pole(5, u.Wskaznik, true);
    }
    k.pole(6, u.Wartosc, true);
}

void KomorkiPozycji(TKomorki& k, const TKosztWymiary& w, const TKosztEdytor& ed, int poziom, bool specyfikacja) {
    const TUkladPozycji& u = w.Pozycja;
    const int o = (poziom + (ed.ZawartoscScalonej ? 1 : 0)) * w.WcieciePozycji();
    k.pole(1, Przesun(u.Numer, o), true);
    k.pole(2, Przesun(u.Typ, o));
    k.pole(3, Przesun(u.Symbol, o));
    TZakres nazwa{u.Nazwa.L + o, u.Nazwa.R};
    // Field 4 has a cell in the layout's own column, in a strip cut from the name, or not at all.
    // The name is field 5 in each case.
    if (specyfikacja) {
        k.pole(4, Przesun(u.Specyfikacja, o));
    } else if (ed.NumerSSTPokazany) {
        // Ten characters of 7 pixels in place of a column the layout does not have.
        const TZakres s{u.Symbol.R + o + w.Odstep(), u.Symbol.R + o + w.Odstep() + 70};
        k.pole(4, s);
        // With the symbol ending at 150, no indent and a gap of 4, the strip takes 154 to 224 and
        // the name starts at 228.
        nazwa.L = s.R + w.Odstep();
    }
    k.pole(5, nazwa);
    k.pole(6, u.Jedn);
    k.pole(7, u.Ilosc, true);
    // Fields 8 and 9 change meaning with the variant: earlier and current quantity in 3, unit
    // price and value in 12. Variant 11 has field 9 alone, as the value.
    const int wariant = w.Wariant();
    if (wariant == 3) {
        k.pole(8, u.IloscPoprzednia, true);
        k.pole(9, u.IloscOkresu, true);
    }
    if (wariant == 12) k.pole(8, u.CenaJedn, true);
    if (wariant == 11 || wariant == 12) k.pole(9, u.Wartosc, true);
}

void KomorkiSrodka(TKomorki& k, const TKosztWymiary& w, int poziom) {
    const TUkladSrodka& u = w.Srodek;
    const int o = poziom * w.WcieciePozycji();
    Etykieta(k.k, u.Rodzaj.L + o, 54, NaKodWewn2("Nakład:"_cp));
    k.pole(1, Przesun(u.Rodzaj, o), false, true);
    k.pole(2, Przesun(u.Symbol, o));
    k.pole(3, {u.Nazwa.L + o, u.Nazwa.R});
    k.pole(4, u.Jedn);
    k.pole(5, u.Ilosc, true);
    k.pole(6, u.Cena, true);
    k.pole(7, u.Wartosc, true);
}

void KomorkiKjs(TKomorki& k, const TKosztWymiary& w) {
    // Each group is a label and its amount; the field is the amount.
    const TUkladSrodka& u = w.Srodek;
    for (int i = 0; i < 5; ++i) {
        const TZakres& g = u.Kjs[static_cast<std::size_t>(i)];
        // The minimum keeps a group narrower than its label from giving a cell with its edges
        // swapped: a group from 100 to 130 with a label of 40 gives an empty cell at 130.
        k.pole(i + 1, {std::min(g.R, g.L + u.KjsEtykieta), g.R}, true);
    }
}

void KomorkiSkladnika(TKomorki& k, const TKosztWymiary& w, int poziom) {
    const TUkladSkladnika& u = w.Skladnik;
    const int o = poziom * w.WcieciePozycji();
    Etykieta(k.k, u.Numer.L + o, 64, NaKodWewn2("Składnik:"_cp));
    k.pole(1, Przesun(u.Numer, o), true);
    k.pole(2, {u.Nazwa.L + o, u.Nazwa.R});
    k.pole(3, u.Wzor);
    k.pole(4, u.Mnoznik, true);
    k.pole(5, u.MnoznikJedn, true);
    k.pole(6, u.Wartosc, true);
}

void KomorkiCR(TKomorki& k, const TKosztWymiary& w) {
    Etykieta(k.k, w.Pozycja.CenaJedn.L, 22, "CR");
    // This row has no layout of its own and borrows the position's price and value columns, which
    // is why TekstYEdytora treats rwPozCR like rwPozycja.
    k.pole(1, w.Pozycja.CenaJedn, true);
    k.pole(2, w.Pozycja.Wartosc, true);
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
        // A row kind without fields gets offset 0 here and an empty list from KomorkiEdytora.
        default: return 0;
    }
}

std::vector<TKomorkaEdytora> KomorkiEdytora(const TKosztWymiary& w, const TKosztEdytor& ed, int poziom,
                                            bool rozliczanie, bool specyfikacja) {
    TKomorki k;
    switch (ed.RodzajEdytowany()) {
        case rwNagKoszt: KomorkiNaglowka(k, w); break;
        case rwGrupa: KomorkiGrupy(k, w, ed, poziom, rozliczanie); break;
        case rwPozycja: KomorkiPozycji(k, w, ed, poziom, specyfikacja); break;
        case rwSrodek:
        case rwSrPozRMS:
        case rwMaterPom: KomorkiSrodka(k, w, poziom); break;
        case rwSrPozKjs: KomorkiKjs(k, w); break;
        case rwSkladnik: KomorkiSkladnika(k, w, poziom); break;
        case rwPozCR: KomorkiCR(k, w); break;
        default: break;
    }
    // The list is a member of a local object, so without the explicit move the return would copy
    // it.
    return std::move(k.k);
}

}  // namespace lurax
