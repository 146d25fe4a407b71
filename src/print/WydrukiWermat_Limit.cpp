// Element 5, the limit: labour, materials and equipment with their quantities and,
// optionally, prices and values, for the whole estimate or per group. The list is built
// from the estimate, or handed in by a window and then printed as it stands.
#include "print/WydrukiWermat.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Limit.h"

namespace lurax {

namespace {
// Option 45 changes only the spacing around the totals here. The group rows come from the list
// itself, whatever the option says.
constexpr int kOpcjaLimitWartosci = 44, kOpcjaLimitGrupy = 45;
}

TWydrukLimit::TWydrukLimit() = default;

TWydrukLimit::~TWydrukLimit() {
    // A list handed in through UstawLimit belongs to its giver, so only one made by Limit() is
    // deleted.
    if (fWlasny) delete fLimit;
}

// Makes an owned list on first use when none is set. Przygotuj then fills it with Buduj.
TWermatLimit& TWydrukLimit::Limit() {
    if (!fLimit) {
        fLimit = new TWermatLimit();
        fWlasny = true;
    }
    return *fLimit;
}

// Borrows the list: the caller must keep it alive while this object may use it, and delete it
// afterwards. Passing null makes the next Przygotuj build a list of its own from the estimate.
void TWydrukLimit::UstawLimit(TWermatLimit* lista) {
    if (fWlasny) delete fLimit;
    fLimit = lista;
    fWlasny = false;
}

void TWydrukLimit::Przygotuj() {
    TWydrukWermata::Przygotuj();
    TWermat2& k = *Wermat;
    const bool zbiorczy = k.Zbiorczy != 0;
    // Prices and values need option 44 and an estimate that is not in the bill-of-quantities mode.
    // The table head and the rows get this same flag, so their columns stay matched.
    const bool wartosci = Opcja(kOpcjaLimitWartosci) && !k.getTrybPrzedmiar();
    Tytul = zbiorczy ? std::string("Limit zbiorczy") : "Limit " + k.getSymbolOkres();
    TMLine& r = Tekst().Korzen();
    NaglowekLimitu(r, zbiorczy, wartosci);
    // An owned list is rebuilt on every call, so it follows changes in the estimate. A borrowed
    // one is printed with the rows it already has.
    if (fWlasny || !fLimit) Limit().Buduj(k);
    TMLine& b = r.NowyBlok();
    b.Wstepne.MoznaDzielic = true;
    const int dokl = Param().getParametr(TParamWydruku::kLimitDokl);
    const bool grupy = Opcja(kOpcjaLimitGrupy);
    for (const TLimitWiersz& w : fLimit->Wiersze()) WierszLimitu(b, w, wartosci, dokl, grupy);
    // Template 4 is added here with false after the rows and in NaglowekLimitu with true before
    // them. Both calls depend on the same two conditions, which must change together.
    if (!WydrukiBezEdycji && !zbiorczy) DodajSzablon(4, false);
}

// The title (or the page template), the page header and the table's head.
void TWydrukLimit::NaglowekLimitu(TMLine& r, bool zbiorczy, bool wartosci) {
    if (zbiorczy) {
        Naglowek(Opcja(kOpcjaLimitWartosci) ? "ZBIORCZY LIMIT ILOŚCIOWO-WARTOŚCIOWY"_cp : "ZBIORCZY LIMIT ILOŚCIOWY"_cp,
                 r);
        KosztorysySkladowe(r);
    } else if (!WydrukiBezEdycji) {
        DodajSzablon(4, true);
    } else {
        Naglowek(Opcja(kOpcjaLimitWartosci) ? "LIMIT ILOŚCIOWO-WARTOŚCIOWY"_cp : "LIMIT ILOŚCIOWY"_cp, r);
        OpisKosztorysu(TytulKosztorysu(false) + SymbolWydruku(), r);
    }
    r.Styl = "Start";
    for (int i = 0; i < 2; ++i) r.NowaLinia().DodajNaSrodku(" ", 122, "Tabela");
    NaglowekStrony(zbiorczy ? std::string(" ") : TytulKosztorysu(true) + SymbolWydruku());
    TLinia& h = NaglowekTabeli(r);
    // The widths add up to 92 columns, 7 + 12 + 44 + 14 + 15, and to 122 with the two value
    // columns, as do those of a row in SrodekLimitu. A width changed in one place needs its
    // counterpart in the other.
    h.DodajNaSrodku("LP", 7);
    h.DodajNaSrodku(" SYMBOL", 12);
    h.DodajNaSrodku(" N A Z W A       ", 44);
    h.DodajNaSrodku("JEDNOSTKA", 14);
    h.DodajDoPrawej(K("ILOŚĆ"_cp), 15);
    if (wartosci) {
        h.DodajDoPrawej("CENA", 15);
        h.DodajDoPrawej(K("WARTOŚĆ"_cp), 15);
    }
    r.NowaLiniaNaglowka().DodajKreske(122, 2);
}

void TWydrukLimit::WierszLimitu(TMLine& b, const TLimitWiersz& w, bool wartosci, int dokl, bool grupy) {
    switch (w.RodzajWiersza) {
        case TLimitWiersz::kNaglowekTypu: {
            b.NowaLinia().DodajDoLewej(" ", 122, "kaGrupa");
            TLinia& l = b.NowaLinia();
            l.Styl = "kaGrupa";
            l.DodajOdstep(2);
            l.DodajDoLewej(w.Typ == 1   ? std::string("R O B O C I Z N A")
                           : w.Typ == 2 ? K("M A T E R I A Ł Y"_cp)
                                        : K("S P R Z Ę T"_cp),
                           120);
            b.NowaLinia().DodajKreske(122, 1);
            break;
        }
        case TLimitWiersz::kNaglowekGrupy: {
            b.NowaLinia().DodajDoLewej(" ", 122, "kaSrodki");
            TLinia& l = b.NowaLinia();
            l.Styl = "kaGrupa";
            l.DodajOdstep(8);
            l.DodajDoLewej(w.Symbol, SzerSymbolu + 2);
            l.DodajDoLewej(UsunZnacznikBraku(w.Nazwa), 112 - SzerSymbolu);
            break;
        }
        case TLimitWiersz::kSrodek: SrodekLimitu(b, w, wartosci, dokl); break;
        case TLimitWiersz::kSumaGrupy: {
            // A quantity-only print has no group sum, so the row leaves nothing behind, not even
            // its rule.
            if (!wartosci) break;
            TLinia& kr = b.NowaLinia();
            kr.DodajOdstep(95);
            kr.DodajCienkaKreske(27).RodzajKreski = 1;
            TLinia& l = b.NowaLinia();
            l.Styl = "kaGrupa";
            l.DodajOdstep(95);
            l.DodajDoLewej(" Razem :", 13);
            l.DodajDoPrawej(TekstSlepy(NumStr2(w.Wartosc)), 14);
            break;
        }
        // A kind of row without a case of its own is printed as a total, so a new kind needs its
        // case above.
        default: RazemLimitu(b, w, wartosci, grupy); break;
    }
}

void TWydrukLimit::SrodekLimitu(TMLine& b, const TLimitWiersz& w, bool wartosci, int dokl) {
    TLinia& l = b.NowaLinia();
    l.Styl = "kaSrodki";
    l.DodajDoPrawej(std::to_string(w.Numer), 5);
    l.DodajOdstep(4);
    l.DodajDoPrawej(w.Symbol, 8).BezZawijania = true;
    l.DodajOdstep(4);
    l.DodajDoLewej(UsunZnacznikBraku(w.Nazwa), 40);
    l.DodajOdstep(4);
    l.DodajDoLewej(w.Jednostka, 8);
    l.DodajOdstep(4);
    l.DodajDoPrawej(FixStr(dokl, w.Ilosc), 15);
    if (wartosci) {
        l.DodajDoPrawej(TekstSlepy(NumStr2(w.Cena)), 15);
        l.DodajDoPrawej(TekstSlepy(NumStr2(w.Wartosc)), 15);
    }
}

// The total of a kind of resources (materials are priced with their purchase costs where
// the estimate does not show those apart).
void TWydrukLimit::RazemLimitu(TMLine& b, const TLimitWiersz& w, bool wartosci, bool grupy) {
    if (wartosci) {
        if (grupy) b.NowaLinia().DodajDoLewej(" ", 122, "kaSrodki");
        b.NowaLinia().DodajKreske(122, 1);
        TLinia& l = b.NowaLinia();
        // The note and the blank that replaces it are both 94 wide, so the total ends at 94 + 13 +
        // 15 = 122, under the value column.
        if (w.Typ == 2 && (!Wermat->JestT() || Wermat->BezKZ()))
            l.DodajDoLewej(K("Ceny materiałów podano łącznie z kosztami zakupu"_cp), 94, "NaglTabelki");
        else l.DodajOdstep(94);
        l.DodajDoLewej("R A Z E M :", 13, "kaGrupa");
        l.DodajDoPrawej(TekstSlepy(NumStr2(w.Wartosc)), 15, "kaGrupa");
    }
    b.NowaLinia().DodajKreske(122);
    if (grupy) b.NowaLinia().DodajDoLewej(" ", 122, "kaSrodki");
}

}  // namespace lurax
