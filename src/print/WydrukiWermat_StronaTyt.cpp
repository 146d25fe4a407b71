// The title page (element 1), the technical description (element 8) and the attachments
// (elements 9 to 11).
#include "print/WydrukiWermat.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Wartosci.h"
#include "print/BlokiDanych.h"

namespace lurax {

namespace {

// Adds n thin spacer lines; with n = 0 it adds none.
void Odstepy(TMLine& r, int n) {
    for (int i = 0; i < n; ++i) r.NowaLinia().DodajNaSrodku(" ", 122, "ODSTEP80");
}

// A label left in 40 with dot leaders and its value right-aligned in 20, behind 25 blanks.
void LiniaZKropkami(TMLine& r, int wciecie, int szerOpisu, const std::string& opis, const std::string& wartosc,
                    int szerWartosci, std::string_view stylWartosci, bool wartoscDoPrawej) {
    // The widths come from the caller, and the indent counts as a cell of its own. Only the label
    // passes through K() here; the value is printed as it was handed over.
    TLinia& l = r.NowaLinia();
    l.DodajDoLewej(" ", wciecie, "Domyslny");
    l.DodajDoLewej(K(opis), szerOpisu, "stRazemOpis").Rodzaj = TPole::rKropki;
    if (wartoscDoPrawej) l.DodajDoPrawej(wartosc, szerWartosci, stylWartosci);
    else l.DodajDoLewej(wartosc, szerWartosci, stylWartosci);
}

}  // namespace

// With editable templates the whole page comes from template 0 and nothing below runs. Otherwise
// the page is built here: title, description, price levels, date and author, then the values. A
// bill of quantities leaves out the price levels and the values.
void TWydrukStronaTyt::Przygotuj() {
    TWydrukWermata::Przygotuj();
    if (!WydrukiBezEdycji) {
        DodajSzablon(0, true);
        return;
    }
    TWermat2& k = *Wermat;
    TMLine& r = Tekst().Korzen();
    const bool przedmiar = k.getTrybPrzedmiar();
    const bool slepy = Opcja(TParamWydruku::kOpcjaSlepy);
    Naglowek(" ", r);
    Odstepy(r, 5);
    r.NowaLinia().DodajNaSrodku(K(TytulKosztorysu(false) + SymbolWydruku()), 122, "OPIS80");
    Odstepy(r, 2);
    OpisKosztorysu("", r);
    Odstepy(r, 2);
    if (!przedmiar) {
        if (k.JestT()) OpisPoziomowT(r);
        else OpisPoziomowI(r);
    }
    Odstepy(r, 3);
    // The blind variant shows neither the date nor the author.
    if (!slepy) {
        if (Opcja(TParamWydruku::kOpcjaDataJest))
            LiniaZKropkami(r, 25, 40, "data opracowania "_cp + (przedmiar ? "przedmiaru " : "kosztorysu "),
                           DataStr(Param().getDataWydruku()), 20, "stRazemOpis", true);
        else r.NowaLinia().DodajDoLewej(" ", 122, "Domyslny");
    }
    r.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    if (!slepy)
        LiniaZKropkami(r, 25, 40, std::string(przedmiar ? "przedmiar" : "kosztorys") + " sporządził"_cp,
                       KosztorysantWydruku(&Param(), &k.Nazwy()), 20, "stRazemOpis", true);
    Odstepy(r, 5);
    if (!przedmiar) Wartosci(r, slepy);
}

// Prints the net value in figures and words, then the gross value. Figures are passed through
// TekstSlepy, while the words depend on the slepy argument.
void TWydrukStronaTyt::Wartosci(TMLine& r, bool slepy) {
    const TWartosciKosztorys& w = Wermat->Wartosci();
    LiniaZKropkami(r, 10, 60, "Wartość kosztorysowa robót netto "_cp, TekstSlepy(NumStr2(w.WartoscKosztNetto)), 20,
                   "stRazem", true);
    r.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    TLinia& s = r.NowaLinia();
    s.DodajDoLewej(" ", 10, "Domyslny");
    s.DodajDoLewej(K("Słownie złotych: "_cp), 17, "stRazemOpis");
    // The amount in words would give away the figure, so the blind variant leaves it empty.
    s.DodajDoLewej(slepy ? std::string() : K(KwotaSlownie(w.WartoscKosztNetto)), 100, "stRazem");
    const TPoziomyCen& p = Wermat->JestT() ? Wermat->PoziomyCenT() : Wermat->PoziomyCenI();
    const Extended vat = p.getStawka(TPoziomyCen::kStawkaVAT);
    // Without VAT the gross line is left out altogether. The rate is held as a fraction, hence the
    // multiplication below: 0.23 is printed as 23 percent.
    if (vat == 0) return;
    Odstepy(r, 1);
    LiniaZKropkami(r, 10, 60,
                   "Wartość kosztorysowa robót z podatkiem VAT "_cp + TekstSlepyKrotki(FixStr1(vat * 100)) + "%",
                   TekstSlepy(NumStr2(w.WartoscKosztBrutto)), 20, "stRazem", true);
}

// Only the heading and the estimate's description are built here when there are no templates;
// otherwise template 6 supplies the whole element.
void TWydrukOpisTechn::Przygotuj() {
    TWydrukWermata::Przygotuj();
    if (!WydrukiBezEdycji) {
        DodajSzablon(6, true);
        return;
    }
    TMLine& r = Tekst().Korzen();
    Naglowek("OPIS TECHNICZNY", r);
    OpisKosztorysu(TytulKosztorysu(false) + SymbolWydruku(), r);
    for (int i = 0; i < 2; ++i) r.NowaLinia().DodajNaSrodku(" ", 122, "Domyslny");
}

// Starts from TWydruk::Przygotuj, not from TWydrukWermata's as the other elements do. Element
// picks both the title and the stored RTF text, which is laid out 132 wide instead of 122.
void TWydrukZalacznik::Przygotuj() {
    TWydruk::Przygotuj();
    Tytul = NazwaElementuWydruku(Element, Wermat->getTrybPrzedmiar());
    Tekst().NowaLinia().DodajRtf(132, Wermat->ParamWydruku().getZalacznik(Element));
}

}  // namespace lurax
