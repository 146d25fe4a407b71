// Element 3, the calculation: groups, items with their resources or sums and unit-price
// make-up, group totals and the totals of the estimate, in the R/M/S form (traditional
// estimates) or the unit-price form (the others, and the blind estimate of a bill of
// quantities).
#include "print/WydrukiWermat.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"

#include <algorithm>

namespace lurax {

namespace {

// Option numbers as `Opcja` takes them. The two that the labour printout shares, 20 and 21, are
// declared in the header instead.
constexpr int kOpcjaKalkSklad = 23, kOpcjaKalkNagSklad = 24, kOpcjaKalkRuszt = 25, kOpcjaKalkNagPoz = 26,
              kOpcjaKalkGrupyStr = 27, kOpcjaKalkUprLinie = 28, kOpcjaKalkPodGrStr = 29, kOpcjaKalkOpisy = 22;

// The R/M/S form's value columns, the same for an item's sums, a group's and the estimate's:
// they begin where the items' quantities end.
constexpr int kKolumnaR = 79, kSzerR = 14, kSzerM = 15, kSzerS = 14;

struct TKolumnaRMS {
    int odstep, szerokosc;  // from kKolumnaR
};

// The column of a component's amount: purchase costs and works prices stand in M's, as the
// estimate's totals put them.
TKolumnaRMS KolumnaRMS(char x) {
    switch (x) {
        case 'R': return {0, kSzerR};
        // The offset counts from `kKolumnaR`: S starts 14 + 15 = 29 columns on, at 108, and its 14
        // columns end at 122, the full width of the line.
        case 'S': return {kSzerR + kSzerM, kSzerS};
        default: return {kSzerR, kSzerM};
    }
}

std::string StylPoziomu(int poziom) { return "tePoziom" + std::to_string(poziom); }

// A letter other than R, M or T gives the equipment amount, so callers may pass nothing but the
// four component letters.
Extended Skladnik(const TWartosci& w, char x) {
    switch (x) {
        case 'R': return w.Robocizna;
        case 'M': return w.Material;
        case 'T': return w.KosztyZakupu;
        default: return w.Sprzet;
    }
}

}  // namespace

// A traditional estimate printed as a bill of quantities still takes the unit-price form.
// Headings, item sums, group sums and totals all ask this one question, which keeps their columns
// in agreement.
bool TWydrukKalkulacja::FormaRMS() const { return Wermat->JestTradycyjny() && !Wermat->getTrybPrzedmiar(); }

void TWydrukKalkulacja::Przygotuj() {
    TWydrukWermata::Przygotuj();
    TWermat2& k = *Wermat;
    TMLine& r = Tekst().Korzen();
    const std::string tytul = "KOSZTORYS  " + SymbolWydruku();
    if (WydrukiBezEdycji) {
        Naglowek(" ", r);
        OpisKosztorysu(tytul, r);
    } else {
        DodajSzablon(2, true);
    }
    r.Styl = "Start";
    NaglowekStrony(tytul);

    // The heading uses the same precision settings as the amounts: a quantity precision of 3 gives
    // 12 columns with unit type 1 and 10 otherwise, and a price precision of 2 gives 15.
    const int qtyW = k.getDokladnosc(1) + (k.getTypJednostek() == 1 ? 9 : 7);
    const int priceW = k.getDokladnosc(2) + 13;
    // The `\r` parts the caption's two lines. `NaglowekRMS` cuts the text there, the other heading
    // passes it on whole, so it has to stay in the text.
    std::string nazwa = "N A Z W A\rP O Z Y C J I   K O S Z T O R Y S O W E J";
    if (Opcja(kOpcjaKalkSymbPoz) || Opcja(kOpcjaKalkNumSpec)) nazwa = "S Y M B O L   I   " + nazwa;
    if (FormaRMS() && Param().KalkTypWydr != 2) {
        NaglowekRMS(r, qtyW, nazwa);
        r.NowaLiniaNaglowka().DodajKreske(122, 2);
    } else {
        NaglowekJednoliniowy(r, qtyW, priceW, nazwa);
    }

    // Progress counts items, not groups, so the counter runs on across the groups and is reset
    // here for a repeated build.
    fLicznik = 1;
    fRazem = k.getPozycje().GetCount();
    fStop = false;
    TGrupy& grupy = k.Grupy();
    for (int i = 1; i <= grupy.GetCount() && !fStop; ++i) {
        // The previous group of the list goes along because the page-break rule in `Grupa` depends
        // on whether that one had items.
        Grupa(*grupy.Grupa(i), i == 1, i > 1 ? grupy.Grupa(i - 1) : nullptr);
        // A group's blocks are never touched again: a PDF written as it is built takes them now.
        Tekst().Wypusc();
    }

    // The totals are a block of their own, never split between pages: the closing template
    // after them may break band by band.
    TMLine& sumy = r.NowyBlok();
    for (int i = 0; i < 2; ++i) sumy.NowaLiniaStopki().DodajNaSrodku(" ", 122, "OdsMLiniami");
    Podsumowanie(sumy);
    if (!WydrukiBezEdycji) DodajSzablon(2, false);
}

// The R/M/S form's heading on two lines, each caption over its own column: the quantity's
// over the items' quantities, and R, M and S over the value columns that follow them, with
// "W A R T O Ś Ć" over the three.
void TWydrukKalkulacja::NaglowekRMS(TMLine& r, int qtyW, const std::string& nazwa) {
    const std::size_t rozdziel = nazwa.find('\r');
    // The name takes what is left before column 79. With a symbol width of 6 and a quantity width
    // of 10 it gets 79 - 6 - 4 - 8 - 10 = 51, and 6 + 4 + 51 + 8 + 10 brings R to column 79, where
    // the amounts below begin.
    const int nameW = kKolumnaR - SzerSymbolu - 4 - 8 - qtyW;
    TLinia& g = NaglowekTabeli(r);
    g.DodajOdstep(SzerSymbolu + 4);
    g.DodajNaSrodku(K(nazwa.substr(0, rozdziel)), nameW);
    g.DodajNaSrodku(" JEDN", 8);
    g.DodajOdstep(qtyW);
    g.DodajNaSrodku(K("W  A  R  T  O  Ś  Ć"_cp), kSzerR + kSzerM + kSzerS);
    TLinia& d = NaglowekTabeli(r);
    d.DodajDoLewej("DZ", SzerSymbolu);
    d.DodajDoLewej(" POZ", 4);
    d.DodajNaSrodku(K(nazwa.substr(rozdziel + 1)), nameW);
    d.DodajNaSrodku("MIARY", 8);
    d.DodajDoPrawej(K("ILOŚĆ  "_cp), qtyW);
    d.DodajDoPrawej("R", kSzerR);
    d.DodajDoPrawej("M", kSzerM);
    d.DodajDoPrawej("S", kSzerS);
}

// The heading of one line of two-line captions: the unit-price form, and the R/M/S form of
// print type 2, whose items print their unit price and value beside the quantity.
void TWydrukKalkulacja::NaglowekJednoliniowy(TMLine& r, int qtyW, int priceW, const std::string& nazwa) {
    TLinia& h = NaglowekTabeli(r);
    // A leading `\r` drops a one-word caption to the second line, level with the lower half of the
    // two-line ones.
    h.DodajDoLewej("\rDZ", SzerSymbolu);
    h.DodajDoLewej("\r POZ", 4);
    // In the R/M/S form this heading is reached with print type 2 alone; `Przygotuj` sends the
    // other types to `NaglowekRMS`.
    if (FormaRMS()) {
        // The quantity ends that many columns earlier; the heading follows it.
        const int cena = Wermat->getDokladnosc(2);
        // The fixed widths make the line come to 122 whatever the precision: 4 + 8 + 28 = 40
        // beside the symbol, the quantity and the price gap, and the name takes the rest.
        h.DodajNaSrodku(K(nazwa), 112 - SzerSymbolu - qtyW - 30 - cena);
        h.DodajNaSrodku(" JEDN\rMIARY", 8);
        h.DodajDoPrawej(K("\rILOŚĆ  "_cp), qtyW);
        h.DodajOdstep(cena);
        h.DodajNaSrodku(K("W  A  R  T  O  Ś  Ć\rR               M               S"_cp), 28);
    } else {
        // With symbol 6, quantity 10 and price 15 the name gets 110 - 6 - 10 - 15 - 15 = 64, and 6
        // + 4 + 64 + 8 + 10 + 15 + 15 = 122. A change to one cell's width has to be made up in
        // this sum.
        h.DodajNaSrodku(K(nazwa), 110 - SzerSymbolu - qtyW - priceW - 15);
        h.DodajNaSrodku("JEDN\rMIARY", 8);
        h.DodajDoPrawej(K("\rILOŚĆ  "_cp), qtyW);
        h.DodajDoPrawej("\rCENA   ", priceW);
        h.DodajDoPrawej(K("\rWARTOŚĆ "_cp), 15);
    }
    r.NowaLiniaNaglowka().DodajKreske(122, 2);
}

// Prints the group's title, its own items and its closing lines. Subgroups are not entered from
// here: `Przygotuj` walks the list of groups, and `maPodgrupy` affects just the skipping and the
// labels. A group with subgroups but no items of its own ends after the title and its rule.
void TWydrukKalkulacja::Grupa(TGrupa& g, bool pierwsza, const TGrupa* poprzednia) {
    TWermat2& k = *Wermat;
    const bool maPozycje = g.Pozycje().GetCount() > 0;
    const bool maPodgrupy = g.getPodGrupy(0).GetCount() > 0;
    if (!maPozycje && !maPodgrupy) return;
    // With settlement periods active, a group worth nothing is left out together with its title.
    if (k.OkresyRozl().Aktywne() && g.Wartosci().WartosciPozRazem().Ogolem == 0) return;
    const int poziom = g.getPoziom();
    std::string s = StylPoziomu(poziom);
    TMLine& r = Tekst().Korzen();
    TMLine& gb = r.NowyBlok();
    gb.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    // Both options are needed to break before a subgroup; the first is enough at level 0. The
    // break is also dropped when the previous group had no items, so a parent that printed nothing
    // but its title stays on the page with its first subgroup.
    if (!pierwsza && Opcja(kOpcjaKalkGrupyStr) && (Opcja(kOpcjaKalkPodGrStr) || poziom == 0))
        gb.Wstepne.NowaStrona = poprzednia && poprzednia->Pozycje().GetCount() > 0;

    const std::string symbol = g.getSymbolPelny();
    TytulGrupyKalk(gb.NowaLinia(), g, symbol, s);
    gb.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    gb.NowaLinia().DodajKreske(122, poziom == 0 ? 3 : 0);
    if (!maPozycje) return;

    for (int i = 1; i <= g.Pozycje().GetCount(); ++i) {
        DoProgress(fLicznik, fRazem);
        ++fLicznik;
        if (Przerwano()) {
            // The flag carries the interruption out to the loop in `Przygotuj`; this group is left
            // without its closing lines.
            fStop = true;
            return;
        }
        DrukujPozycje(*g.Pozycje().GetItem(i), gb.NowyBlok(), 0);
    }

    // The same test as in `DrukujPozycje`, which then draws no rules between items; the spacer
    // here sets the group's end apart instead. Keep the two in step.
    const bool uproszczony = Param().KalkTypWydr == 2 && !Opcja(kOpcjaKalkUprLinie);
    TMLine& zb = r.NowyBlok();
    if (uproszczony) zb.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    std::string etykieta = "Razem  " + symbol;
    // A group that has both items and subgroups marks the sum as that of its own items: symbol "2"
    // at level 0 gives "Razem  2.xx" in the style `tePoziom1`, one level deeper than the title.
    // The title's total comes from `g.Wartosci()`, this sum from `g.WartosciPoz()`.
    if (maPodgrupy) {
        etykieta += ".xx";
        s = StylPoziomu(poziom + 1);
    }
    if (FormaRMS()) SumaGrupyRMS(zb, g, etykieta, s);
    zb.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    zb.NowaLinia().DodajKreske(122, 2);
}

// The group's symbol and name, and its total where values are printed.
void TWydrukKalkulacja::TytulGrupyKalk(TLinia& n, TGrupa& g, const std::string& symbol, const std::string& s) {
    const int symW = static_cast<int>(symbol.size()) + 4;
    // Without values the total's 21 columns go to the name. With them, the symbol "1.2" takes 3 +
    // 4 = 7 columns and the name 120 - 7 - 21 = 92; with the gap of 2 the line comes to 122.
    const int sumW = Wermat->getTrybPrzedmiar() || Opcja(TParamWydruku::kOpcjaSlepy) ? 0 : 21;
    n.Styl = s;
    n.DodajDoLewej(symbol, symW).BezZawijania = true;
    n.DodajDoLewej(UsunZnacznikBraku(g.getNazwa()), 120 - symW - sumW);
    n.DodajOdstep(2);
    if (sumW > 0) {
        n.DodajDoLewej("Razem", 6);
        n.DodajDoPrawej(NumStr2(g.Wartosci().WartosciPozRazem().Ogolem), sumW - 6);
    }
}

// In the R/M/S form the group's sum by component, with its purchase costs and work prices.
void TWydrukKalkulacja::SumaGrupyRMS(TMLine& zb, TGrupa& g, const std::string& etykieta, const std::string& s) {
    const int labelW = static_cast<int>(etykieta.size()) + 4;
    const TWartosci& w = g.WartosciPoz().WartosciPozZwykle();
    zb.NowaLinia().DodajKreske(122);
    zb.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    TLinia& l = zb.NowaLinia();
    l.Styl = s;
    l.DodajDoLewej(etykieta, labelW).BezZawijania = true;
    l.DodajDoLewej(UsunZnacznikBraku(g.getNazwa()), 122 - labelW);
    TLinia& v = zb.NowaLinia();
    v.Styl = s;
    v.DodajOdstep(kKolumnaR);
    // The text is asked for one column narrower than its cell, so neighbouring amounts keep a
    // blank between them even when masked to full width.
    v.DodajDoPrawej(TekstKwoty(kSzerR - 1, NumStr2(w.Robocizna)), kSzerR);
    v.DodajDoPrawej(TekstKwoty(kSzerM - 1, NumStr2(w.Material)), kSzerM);
    v.DodajDoPrawej(TekstKwoty(kSzerS - 1, NumStr2(w.Sprzet)), kSzerS);
    auto dodatkowa = [&](std::string_view tekst, Extended x) {
        TLinia& d = zb.NowaLinia();
        d.Styl = s;
        // 54 + 25 = 79 ends the dotted label where R begins; skipping R's 14 columns puts the
        // amount in M's, from 93 to 108.
        d.DodajOdstep(54);
        d.DodajDoLewej(K(tekst), 25).Rodzaj = TPole::rKropki;
        d.DodajOdstep(14);
        d.DodajDoPrawej(TekstKwoty(14, NumStr2(x)), 15);
    };
    // Purchase costs and works prices are not part of the three amounts above, so they get lines
    // of their own, and a zero one is left out.
    if (!Wermat->BezKZ() && w.KosztyZakupu != 0) dodatkowa("Koszty zakupu", w.KosztyZakupu);
    const Extended cr = g.WartosciPoz().WartosciPozCRupr().Ogolem;
    if (cr != 0) dodatkowa("Ceny robót"_cp, cr);
}

// Prints one item and, for a composite one that is expanded, its component items by calling
// itself. `przesuniecie` is 0 for an item of a group and the parent's detail column for a
// component item, whose rules are then indented by its own `d`.
void TWydrukKalkulacja::DrukujPozycje(TPozycja& p, TMLine& blok, int przesuniecie) {
    TWermat2& k = *Wermat;
    // With settlement periods active, an item without quantity in the period disappears whole, its
    // closing rule included.
    if (k.OkresyRozl().Aktywne() && p.getIloscOkresu() == 0) return;
    const bool scalona = p.PoliczonaJako == 0 || p.PoliczonaJako == 3;
    const int rozw = Param().getParametr(TParamWydruku::kKalkRozwScal);
    // A negative parameter expands composite items at any depth. The value 1 expands the group's
    // own items alone, recognised by the zero offset, and other values expand none.
    const bool rozwinieta = scalona && (rozw < 0 || (rozw == 1 && przesuniecie == 0));
    int d = 0;
    // `d` is filled in by this call and is used by the rules and the nested items below, so the
    // heading line has to come first.
    const bool tresc = WierszPozycji(blok, p, rozwinieta ? "kaPozScal" : "kaPozycja", true, Opcja(kOpcjaKalkNumSpec),
                                     Opcja(kOpcjaKalkSymbPoz), ZbiorWyk, d);
    const bool uproszczony = Param().KalkTypWydr == 2 && !Opcja(kOpcjaKalkUprLinie);
    if (tresc) {
        if (Opcja(kOpcjaKalkOpisy) && p.MaOpis()) Opis(blok, p);
        if (!k.OkresyRozl().Aktywne() && Opcja(kOpcjaKalkSklad) && p.Skladniki().GetCount() > 0) {
            const int c = k.getDokladnosc(2) + 12;
            // The table's width leaves room for the price columns: in the unit-price form a price
            // precision of 2 gives 106 - 14 = 92. It starts at the same indent, `SzerSymbolu + 5`,
            // in both forms.
            TabelaSkladnikow(blok.NowyBlok(), p.Skladniki(), FormaRMS() ? 94 : 106 - c, SzerSymbolu + 5,
                             Opcja(kOpcjaKalkNagSklad));
        }
        if (Opcja(kOpcjaKalkRuszt) && p.MaRusztowanieAuto()) TabelaRusztowania(blok.NowyBlok(), *p.Rusztowanie());
        // Composite items have no resource lines of their own; their content is the component
        // items below, when expanded.
        if (!scalona) DrukujSrodki(p, blok.NowyBlok());
        if (rozwinieta) {
            TLinia& l = blok.NowyBlok().NowaLiniaStopki();
            l.DodajOdstep(d);
            if (uproszczony) l.DodajCienkaKreske(122 - d).RodzajKreski = 1;
            else l.DodajKreske(122 - d, 1);
            TPozycje& pod = p.PozycjeScal();
            for (int i = 1; i <= pod.GetCount(); ++i) DrukujPozycje(*pod.GetItem(i), blok.NowyBlok(), d);
        }
    }
    // The rule separates items, so the last of its own list gets none: what follows it, the
    // group's closing lines or the parent's rule, draws its own.
    if (!uproszczony && p.getIndeks() < p.getLista().GetCount()) {
        TLinia& l = blok.NowaLiniaStopki();
        l.DodajOdstep(d);
        l.DodajKreske(122 - d);
    }
}

// The columns of one item's resources and the blocks open while its lines are written: the
// header comes before the first line, and a block of details lasts until a sum closes it.
class TWydrukKalkulacja::TSrodkiPozycji {
public:
    // Meant to live for one `DrukujSrodki` call: it keeps references to the printout, the item,
    // the item's block and its calculated values, and owns none of them.
    TSrodkiPozycji(TWydrukKalkulacja& wydruk, TPozycja& p, TMLine& blok);
    // 0: the resources in the item's own order; 2: the unit price alone; any other: the
    // R/M/T/S sums; -1: the item was not calculated and prints nothing.
    int Tryb() const;
    void SamaCena();
    void WgKolejnosci();
    void SumySkladnikow();
    void SkladCeny();

private:
    TLinia& Linia();
    void Naglowek();
    void Srodek(const std::string& nazwa, const std::string& jm, const std::string& ilosc, const std::string& cena,
                const std::string& wartosc);
    void Suma(char x, bool konczy);
    void Uzycie(int nr);
    void Zakup(int nr);
    void MaterialPomocniczy();
    void KwotaSkladu(TLinia& l, Extended x);
    void KreskaSkladu();
    void RazemSkladu(std::string_view co, Extended x);
    void NarzutSkladu(std::string_view co, const std::string& opis, Extended x);

    TWydrukKalkulacja& fWydruk;
    TWermat2& k;
    TPozycja& p;
    TMLine& blok;
    const bool rms;
    // `nameW` is computed from the members declared before it, and `w0` from `rms`. Members are
    // initialised in the order of declaration, so a reordering here would read values not yet set.
    const int dC, w0, pw10, pw12, vw = 14, nameW;
    const std::uint8_t typWydr;
    const TWartosci& wj;
    const TWartosci& wp;
    const int typJM;
    // Set by the first resource line, so an item without such lines gets no resource header.
    bool naglowek = false;
    // The block now open for resource lines, owned by `blok`; nullptr means that the next resource
    // line opens a new one.
    TMLine* szczegoly = nullptr;
};

// In the unit-price form `w0 + nameW` does not depend on the indent: with a price precision of 2
// it is 82 - (14 + 2 + 14) = 52, so a wider symbol shortens the name and the numbers stay put. The
// indent stops growing at 15. In the R/M/S form the indent is 1 and the name gets 82 - 1 - (12 + 1
// + 28) = 40.
TWydrukKalkulacja::TSrodkiPozycji::TSrodkiPozycji(TWydrukKalkulacja& wydruk, TPozycja& p, TMLine& blok)
    : fWydruk(wydruk),
      k(*wydruk.Wermat),
      p(p),
      blok(blok),
      rms(wydruk.FormaRMS()),
      dC(k.getDokladnosc(2)),
      w0(rms ? 1 : std::min(wydruk.SzerSymbolu + 5, 15)),
      pw10(dC + 10),
      pw12(dC + 12),
      nameW(82 - w0 - (rms ? pw10 + 1 + 2 * vw : pw12 + 2 + vw)),
      typWydr(wydruk.Param().KalkTypWydr),
      wj(p.WartosciJedn()),
      wp(p.WartosciPoz()),
      typJM(k.getTypJednostek()) {}

int TWydrukKalkulacja::TSrodkiPozycji::Tryb() const {
    // An item with an active price of its own shows that price, whatever the print type. Otherwise
    // the print type serves as the mode, so type 2 also ends up in `SamaCena`, which prints
    // nothing for it.
    if (p.PoliczonaJako == 1) return p.getCena().Aktywna() ? 2 : typWydr;
    if (p.PoliczonaJako == 2) return 2;
    return -1;
}

void TWydrukKalkulacja::TSrodkiPozycji::SamaCena() {
    // The unit-price form and print type 2 have price and value on the item's own line, so a CR
    // line would repeat them.
    if (!rms || typWydr == 2) return;
    TLinia& l = blok.NowaLinia();
    l.Styl = "kaSumy";
    // The unit price ends where the value columns begin; the value stands in M's column.
    l.DodajOdstep(kKolumnaR - 3 - (pw10 + 1));
    l.DodajDoPrawej("CR", 3, "kaSumyRMTS");
    l.DodajDoPrawej(fWydruk.TekstKwoty(pw10, FixStr(dC, wj.Ogolem)), pw10 + 1);
    const TKolumnaRMS c = KolumnaRMS('C');
    l.DodajOdstep(c.odstep);
    l.DodajDoPrawej(fWydruk.TekstKwoty(c.szerokosc - 1, NumStr2(wp.Ogolem)), c.szerokosc);
}

// Opens the resource part of an item in one of two ways: as captions in header lines of the item's
// block, or, with the option off, as a spacer and, for estimates that are not traditional, a rule.
void TWydrukKalkulacja::TSrodkiPozycji::Naglowek() {
    if (fWydruk.Opcja(kOpcjaKalkNagPoz)) {
        blok.NowaLiniaNaglowka().DodajDoLewej(" ", 122, "OdsMLiniami");
        TLinia& h = blok.NowaLiniaNaglowka();
        h.Styl = "kaNaglowekSrodkow";
        // The heading's face is set on a grid of its own; its cells count in the grid of the
        // resource lines (`Srodek`) and stand as their values do: the unit from the left,
        // the numbers to the right edge of their columns.
        h.Siatka = 122;
        h.DodajOdstep(w0);
        h.DodajNaSrodku("N a z w a  Ś r o d k a"_cp, nameW);
        h.DodajOdstep(1);
        h.DodajDoLewej("Jm", 8);
        h.DodajDoPrawej("Ilość"_cp, 9);
        h.DodajDoPrawej("Cena", 10);
        h.DodajDoPrawej("Wartość"_cp, 12);
        return;
    }
    // Without captions the item's block is marked as not to be split; the block of details that
    // `Linia` opens next is marked as divisible on its own.
    blok.Wstepne.MoznaDzielic = false;
    blok.NowaLinia().DodajDoLewej(" ", 122, "OdsMLiniami");
    if (!k.JestTradycyjny()) {
        TLinia& l = blok.NowaLinia();
        l.DodajOdstep(w0);
        // 40 is what follows the name in a resource line (1 + 8 + 9 + 10 + 12), so the rule is as
        // long as the lines under it.
        l.DodajKreske(nameW + 40, 1);
    }
}

// Gives the next resource line, first making what it needs: the header once for the item, then a
// block of details if none is open. Resource lines have to come through here, or they would stand
// without a header.
TLinia& TWydrukKalkulacja::TSrodkiPozycji::Linia() {
    if (!naglowek) {
        naglowek = true;
        Naglowek();
    }
    if (!szczegoly) {
        szczegoly = &blok.NowyBlok();
        szczegoly->Wstepne.MoznaDzielic = true;
    }
    TLinia& l = szczegoly->NowaLinia();
    l.Styl = "kaSrodki";
    return l;
}

// Takes texts already formatted and masked. The cells after the name come to 40 columns, and the
// sums, rules and price make-up count on that figure, so a changed width here has to be carried
// over to them.
void TWydrukKalkulacja::TSrodkiPozycji::Srodek(const std::string& nazwa, const std::string& jm,
                                               const std::string& ilosc, const std::string& cena,
                                               const std::string& wartosc) {
    TLinia& l = Linia();
    l.DodajOdstep(w0);
    l.DodajDoLewej(nazwa, nameW);
    l.DodajOdstep(1);
    l.DodajDoLewej(jm, 8);
    l.DodajDoPrawej(ilosc, 9);
    l.DodajDoPrawej(cena, 10);
    l.DodajDoPrawej(wartosc, 12);
}

// Writes one component's sum: the unit amount and, in the R/M/S form, the item's amount too. It
// goes into the open block of details so that it stays with its resources, or straight into the
// item's block when there is none. `konczy` closes the details, and the next resource then starts
// a new block.
void TWydrukKalkulacja::TSrodkiPozycji::Suma(char x, bool konczy) {
    TMLine* cel = szczegoly ? szczegoly : &blok;
    TLinia& l = cel->NowaLinia();
    l.Styl = "kaSumy";
    if (rms) {
        // The letter and the unit price end where the value columns begin; the amount stands
        // in its component's column, under the heading's letter.
        l.DodajOdstep(kKolumnaR - 2 - (pw10 + 1));
        l.DodajNaSrodku(std::string(1, x), 2, "kaSumyRMTS");
        l.DodajDoPrawej(fWydruk.TekstKwoty(pw10, FixStr(dC, Skladnik(wj, x))), pw10 + 1);
        const TKolumnaRMS c = KolumnaRMS(x);
        if (c.odstep) l.DodajOdstep(c.odstep);
        l.DodajDoPrawej(fWydruk.TekstKwoty(c.szerokosc - 1, NumStr2(Skladnik(wp, x))), c.szerokosc);
    } else {
        // With a price precision of 2: 52 + 38 = 90 blank columns, 2 for the letter and 15 for the
        // price end at 107, which leaves the heading's 15 value columns free.
        l.DodajOdstep(w0 + nameW + 38);
        l.DodajNaSrodku(std::string(1, x), 2, "kaSumyRMTS");
        l.DodajDoPrawej(fWydruk.TekstKwoty(pw12, NumStr(dC, Skladnik(wj, x))), pw12 + 1);
    }
    if (konczy) szczegoly = nullptr;
}

void TWydrukKalkulacja::TSrodkiPozycji::Uzycie(int nr) {
    const TPozSrodek& u = *p.Srodki().GetItem(nr);
    const TWartosciSrodek& v = u.Wartosci();
    std::string ilosc, wartosc;
    TekstIlosciJM(typJM, ilosc, v.IloscWsp);
    TekstCenyJM(typJM, wartosc, v.Wartosc);
    // A use without a resource object keeps its line, with name and unit blank and the amounts
    // printed. For investor materials the words "Mat.Inw." take the place of the value, while the
    // price is still shown.
    Srodek(u.Srodek() ? UsunZnacznikBraku(u.Srodek()->Nazwa()) : std::string(),
           u.Srodek() ? NazwaJednostki(u.Srodek()->SJM()) : std::string(), ilosc,
           fWydruk.TekstKwoty(9, FixStr2(v.Cena)),
           v.MatInw ? std::string("Mat.Inw.") : fWydruk.TekstKwoty(11, wartosc));
}

void TWydrukKalkulacja::TSrodkiPozycji::Zakup(int nr) {
    const TPozycjaKz& z = *p.ListaKz().GetItem(nr);
    std::string wartosc;
    TekstCenyJM(typJM, wartosc, z.Wartosc);
    // Bulk materials have a quantity and a rate for each unit. The other purchase costs are a
    // percentage: a rate of 0.05 is shown as 5 in the quantity column, and the price column stays
    // blank.
    if (z.MatMasowe)
        Srodek(K(TPozycjaKz::getNazwa()), z.getJednostka(), FixStr3(z.MM_Ilosc),
               fWydruk.TekstKwoty(9, FixStr2(z.Stawka)), fWydruk.TekstKwoty(11, wartosc));
    else
        Srodek(K(TPozycjaKz::getNazwa()), z.getJednostka(), fWydruk.TekstKwoty(8, FixStr3(z.Stawka * 100)), " ",
               fWydruk.TekstKwoty(11, wartosc));
}

void TWydrukKalkulacja::TSrodkiPozycji::MaterialPomocniczy() {
    const TMaterPom& mp = p.MaterPom();
    if (mp.Wartosc == 0) return;
    std::string jm, wartosc;
    OpisTypuMaterPom(mp.Typ(), jm);
    TekstCenyJM(typJM, wartosc, mp.Wartosc);
    // The rate is a fraction and is shown as a percentage in the quantity column, with the price
    // left blank, as for purchase costs by percentage.
    Srodek(TMaterPom::getNazwa(), jm, FixStr3(mp.Stawka() * 100), " ", fWydruk.TekstKwoty(11, wartosc));
}

// Follows the item's row letters: small ones print the next resource or purchase cost, capitals
// print a sum and close the block. "rrRmM" gives uses 1 and 2, the labour sum, use 3 and the
// material sum.
void TWydrukKalkulacja::TSrodkiPozycji::WgKolejnosci() {
    int uzycie = 0, kz = 0;
    for (char c : p.KolejnoscWierszy()) {
        switch (c) {
            case 'r':
            case 'm':
            case 's':
            case 'j':
                // The letter does not select the resource: r, m, s and j share one counter into
                // the list of uses, so the letters and that list have to be in the same order.
                // Surplus letters print nothing.
                if (++uzycie <= p.Srodki().GetCount()) Uzycie(uzycie);
                break;
            case 't':
                if (++kz <= p.ListaKz().GetCount()) Zakup(kz);
                break;
            case '%': MaterialPomocniczy(); break;
            case 'R':
            case 'M':
            case 'T':
            case 'S': Suma(c, true); break;
            default: break;
        }
    }
}

void TWydrukKalkulacja::TSrodkiPozycji::SumySkladnikow() {
    // A zero component is skipped unless the item is of that very type: a labour item priced at
    // zero still shows its R line. No resource lines are written in this mode, so there is no
    // block of details to close.
    if (wj.Robocizna != 0 || p.Typ() == kTypRobocizna) Suma('R', false);
    if (wj.Material != 0 || p.Typ() == kTypMaterial) Suma('M', false);
    if (wj.KosztyZakupu != 0) Suma('T', false);
    if (wj.Sprzet != 0 || p.Typ() == kTypSprzet) Suma('S', false);
}

void TWydrukKalkulacja::TSrodkiPozycji::KwotaSkladu(TLinia& l, Extended x) {
    l.DodajDoPrawej(fWydruk.TekstKwoty(pw12, NumStr(dC, x)), pw12 + 1, "kaSumy");
}

void TWydrukKalkulacja::TSrodkiPozycji::KreskaSkladu() {
    TLinia& l = blok.NowaLiniaStopki();
    // Starts 2 columns before the amounts: with a price precision of 2, 52 + 38 = 90, and 17
    // columns of rule end at 107, the right edge of the unit prices.
    l.DodajOdstep(w0 + nameW + 40 - 2);
    l.DodajCienkaKreske(pw12 + 3);
}

void TWydrukKalkulacja::TSrodkiPozycji::RazemSkladu(std::string_view co, Extended x) {
    TLinia& l = blok.NowaLiniaStopki();
    l.Styl = "kaOpisSumy";
    // The label's 8 + 30 columns are taken back from the start of the amounts, so for a price
    // precision of 2 the line begins at 54, the amount at 92, and it ends at 107 like the rule.
    l.DodajOdstep(w0 + nameW + 40 - 38);
    l.DodajDoLewej("Razem ", 8);
    l.DodajDoLewej(K(co), 30);
    KwotaSkladu(l, x);
}

void TWydrukKalkulacja::TSrodkiPozycji::NarzutSkladu(std::string_view co, const std::string& opis, Extended x) {
    // A blind printout shows dots in place of the rate's description, since the rate would give
    // away part of the calculation; the amount beside it goes through the masking in
    // `KwotaSkladu`.
    const bool maska = k.getTrybPrzedmiar() || fWydruk.Opcja(TParamWydruku::kOpcjaSlepy);
    TLinia& l = blok.NowaLiniaStopki();
    l.Styl = "kaOpisSumy";
    l.DodajOdstep(w0 + nameW + 40 - 30);
    l.DodajDoLewej(K(std::string(co) + (maska ? std::string("..... %") : opis)), 30);
    KwotaSkladu(l, x);
}

// The make-up of the unit price, under the item in the unit-price form.
void TWydrukKalkulacja::TSrodkiPozycji::SkladCeny() {
    if (rms || k.getTrybPrzedmiar()) return;
    // The purchase costs belong to the direct costs here: the lines below the item then add
    // up to its price, and an item without overheads shows its price alone.
    const Extended bezposrednie = wj.KosztyBezposrednie() + wj.KosztyZakupu;
    // Direct costs are shown when they differ from the price. Direct costs of 100, overheads of 10
    // and a profit of 11 print as 100, 10, 11 and "Pozycja" 121; an item of 100 with nothing added
    // prints just the last line.
    if (Rozne(bezposrednie, wj.Ogolem)) {
        KreskaSkladu();
        RazemSkladu("K. Bezpośrednie"_cp, bezposrednie);
    }
    if (wj.KosztyOgolne != 0)
        NarzutSkladu("K. Pośr "_cp, p.getNarzuty(k.JestT() ? TPozycja::kNarzutyKoT : TPozycja::kNarzutyKoI).Opis(),
                     wj.KosztyOgolne);
    // A profit set as an amount for the whole estimate is not shown under the items;
    // `PodsumowanieCen` gives it a line among the totals.
    if (wj.Zysk != 0 && k.getPoziomyCen().KwotaZysku == 0)
        NarzutSkladu("Zysk ",
                     k.JestT() ? p.getNarzuty(TPozycja::kNarzutyZyskT).Opis() : k.getPoziomyCen().NarzutyZysk().Opis(),
                     wj.Zysk);
    KreskaSkladu();
    RazemSkladu("Pozycja", wj.Ogolem);
}

void TWydrukKalkulacja::DrukujSrodki(TPozycja& p, TMLine& blok) {
    TSrodkiPozycji s(*this, p, blok);
    const int tryb = s.Tryb();
    if (tryb < 0) return;
    // Mode 2 leaves before `SkladCeny`: an item shown by its price alone has no make-up printed.
    if (tryb == 2) {
        s.SamaCena();
        return;
    }
    if (tryb == 0) s.WgKolejnosci();
    else s.SumySkladnikow();
    s.SkladCeny();
}

// Returns a text already in the internal letter code: a label from the price levels is taken as it
// is, a built one is converted here. Callers therefore pass `przetworz` as false, or the letters
// would be converted twice. A rate of 0.05 gives "Dopłata" and 5, a negative one "Opust" with the
// rate's own sign.
std::string TWydrukKalkulacja::EtykietaDoplaty() const {
    const TPoziomyCen& p = Wermat->getPoziomyCen();
    const Extended stawka = p.getStawka(TPoziomyCen::kStawkaDopl);
    std::string e;
    if (!p.OpisDoplaty.empty()) e = p.OpisDoplaty;
    else e = K(stawka >= 0 ? "Dopłata "_cp : "Opust ") + NaKodWewn(OpisOdCzego(p.getOdCzegoDopl(3), false));
    return e + "  " + TekstKwoty(5, FixStr1(stawka * 100)) + " %";
}

void TWydrukKalkulacja::Podsumowanie(TMLine& r) {
    if (FormaRMS()) PodsumowanieRMS(r);
    else PodsumowanieCen(r);
}

TLinia& TWydrukKalkulacja::LiniaPodsumowania(TMLine& r) {
    TLinia& l = r.NowaLiniaStopki();
    l.Styl = "kaKoniec";
    return l;
}

// The rate as a percentage without the sign, which the two forms of totals append in their own
// way.
std::string TWydrukKalkulacja::StawkaDoplatyR() const {
    return TekstKwoty(5, FixStr1(Wermat->getPoziomyCen().getStawka(TPoziomyCen::kStawkaDopR) * 100));
}

// The totals in the R/M/S form: direct costs by component, then one amount a line.
void TWydrukKalkulacja::PodsumowanieRMS(TMLine& r) {
    TWermat2& k = *Wermat;
    const TWartosciKosztorys& w = k.Wartosci();
    auto linia = [&]() -> TLinia& { return LiniaPodsumowania(r); };
    auto kwota = [&](TLinia& l, Extended x, int szer) { l.DodajDoPrawej(TekstKwoty(szer - 1, NumStr2(x)), szer); };
    const std::string stawkaDopR = StawkaDoplatyR();
    auto jedna = [&](const std::string& etykieta, Extended x, bool przetworz = true) {
        TLinia& l = linia();
        // 39 + 40 + 14 = 93 puts the single amounts in M's column, in line with the extra lines of
        // the group sums.
        l.DodajOdstep(39);
        l.DodajDoLewej(przetworz ? K(etykieta) : etykieta, 40).Rodzaj = TPole::rKropki;
        l.DodajOdstep(14);
        kwota(l, x, 15);
    };
    const TWartosci& z = w.WartosciPozZwykle();
    TLinia& l = linia();
    // The label ends at 39 + 40 = 79, so the three direct costs fall into the R, M and S columns
    // of the items.
    l.DodajOdstep(39);
    l.DodajDoLewej(K("Razem K. Bezpośrednie "_cp), 40).Rodzaj = TPole::rKropki;
    kwota(l, z.Robocizna, 14);
    kwota(l, z.Material, 15);
    kwota(l, z.Sprzet, 14);
    if (w.WartosciDoplataR().Ogolem != 0)
        jedna("Dopłata Do Robocizny  "_cp + stawkaDopR + "%", w.WartosciDoplataR().Ogolem);
    // Printed even when zero, unlike the group sums, as long as the estimate has purchase costs at
    // all.
    if (!k.BezKZ()) jedna("Koszty zakupu ", z.KosztyZakupu);
    // An amount fixed for the whole estimate replaces the overheads summed from the items; the two
    // are never added. Profit below follows the same rule.
    if (z.KosztyOgolne != 0 || w.WartoscKwotaKosztow != 0)
        jedna("Koszty Pośrednie "_cp, w.WartoscKwotaKosztow != 0 ? w.WartoscKwotaKosztow : z.KosztyOgolne);
    if (z.Zysk != 0 || w.WartoscKwotaZysku != 0)
        jedna("Zysk ", w.WartoscKwotaZysku != 0 ? w.WartoscKwotaZysku : z.Zysk);
    if (w.WartosciPozCRupr().Ogolem != 0) jedna("Wartość Cen Robót"_cp, w.WartosciPozCRupr().Ogolem);
    // The subtotal matters only as the base shown before the surcharge or discount; without one
    // the closing total follows directly.
    if (w.WartoscDoplaty != 0) {
        TLinia& kr = linia();
        kr.DodajOdstep(79);
        kr.DodajKreske(43, 1);
        // The fixed overheads and profit are added to the sum of values here: 1000 with fixed
        // amounts of 50 and 30 prints as 1080.
        jedna("Razem", w.WartosciWszystkie().Ogolem + w.WartoscKwotaKosztow + w.WartoscKwotaZysku);
        jedna(EtykietaDoplaty(), w.WartoscDoplaty, false);
        linia().DodajDoLewej(" ", 122, "Tabela");
    }
    TLinia& kr = linia();
    kr.DodajOdstep(79);
    kr.DodajKreske(43, 2);
    TLinia& o = linia();
    o.DodajOdstep(29);
    o.DodajDoLewej(K("OGÓŁEM KOSZTORYS  "_cp + SymbolWydruku()), 50);
    o.DodajOdstep(14);
    // The total is taken from the estimate's calculated value and not added up from the lines
    // printed above.
    kwota(o, w.WartoscKosztNetto, 15);
}

// The totals in the unit-price form: what the total leaves out, then the total.
void TWydrukKalkulacja::PodsumowanieCen(TMLine& r) {
    const TWartosciKosztorys& w = Wermat->Wartosci();
    auto linia = [&]() -> TLinia& { return LiniaPodsumowania(r); };
    auto kwota = [&](TLinia& l, Extended x, int szer) { l.DodajDoPrawej(TekstKwoty(szer - 1, NumStr2(x)), szer); };
    const std::string stawkaDopR = StawkaDoplatyR();
    auto jedna = [&](const std::string& etykieta, Extended x, bool przetworz = true) {
        TLinia& l = linia();
        // 62 + 45 + 15 = 122, so the amounts stand under the heading's value column.
        l.DodajOdstep(62);
        l.DodajDoLewej(przetworz ? K(etykieta) : etykieta, 45).Rodzaj = TPole::rKropki;
        kwota(l, x, 15);
    };
    const bool kKo = w.WartoscKwotaKosztow != 0, kZ = w.WartoscKwotaZysku != 0;
    // The breakdown is printed when something is added on top of the items; otherwise the closing
    // total stands alone.
    if (w.WartosciDoplataR().Robocizna != 0 || w.WartoscDoplaty != 0 || kKo || kZ) {
        // The label names just what the items' sum leaves out: fixed overheads, fixed profit,
        // both, or neither when there is only a surcharge.
        jedna(kKo && kZ ? "Ogółem bez kosztów pośr. i zysku"_cp
              : kKo     ? "Ogółem bez kosztów pośrednich"_cp
              : kZ      ? "Ogółem bez zysku"_cp
                        : "Ogółem"_cp,
              w.WartosciPozRazem().Ogolem);
        if (w.WartosciDoplataR().Ogolem != 0)
            jedna("Dopłata do robocizny "_cp + stawkaDopR + " %", w.WartosciDoplataR().Ogolem);
        if (kKo) jedna("Koszty pośrednie"_cp, w.WartoscKwotaKosztow);
        if (kZ) jedna("Zysk", w.WartoscKwotaZysku);
        if (w.WartoscDoplaty != 0) jedna(EtykietaDoplaty(), w.WartoscDoplaty, false);
        TLinia& kr = linia();
        // 104 + 18 = 122: a short rule above the total, reaching 3 columns left of the amounts.
        kr.DodajOdstep(104);
        kr.DodajKreske(18, 1);
    }
    TLinia& o = linia();
    o.DodajOdstep(62);
    o.DodajDoLewej(K("OGÓLEM KOSZTORYS  "_cp + SymbolWydruku()), 45);
    kwota(o, w.WartoscKosztNetto, 15);
    linia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    linia().DodajKreske(122, 2);
}

}  // namespace lurax
