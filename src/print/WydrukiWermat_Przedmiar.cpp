// Element 4, the bill of quantities: every group with its items, numbers, symbols, names,
// units and quantities, optionally with measurement lines, scaffolding time, the R/M/S
// coefficients and the inputs of norm items. No prices.
#include "print/WydrukiWermat.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

#include <algorithm>

namespace lurax {

namespace {

// Option numbers handed to Opcja(). Two of them only refine another: kOpcjaPodGrStr matters only
// while kOpcjaGrupyStr is on, and kOpcjaNagSklad only when the component table of kOpcjaSklad is
// printed.
constexpr int kOpcjaSymbPoz = 30, kOpcjaNumSpec = 31, kOpcjaSklad = 33, kOpcjaNagSklad = 34, kOpcjaRuszt = 35,
              kOpcjaWspRMS = 36, kOpcjaPodGrStr = 37, kOpcjaGrupyStr = 38, kOpcjaNaklady = 39, kOpcjaOpisy = 32;

}  // namespace

// Lays out the head of the printout, then walks the groups in order and leaves each to
// GrupaPrzedmiaru, which in turn calls DrukujPozycjePrzedmiaru for its items. Without
// WydrukiBezEdycji, template 3 opens the printout here and closes it after the last group.
void TWydrukPrzedmiar::Przygotuj() {
    TWydrukWermata::Przygotuj();
    TWermat2& k = *Wermat;
    TMLine& r = Tekst().Korzen();
    const bool obmiar = k.OkresyWPrzedmiarze();
    if (WydrukiBezEdycji) {
        Naglowek(" ", r);
        OpisKosztorysu((obmiar ? "OBMIAR ROBÓT  "_cp : "PRZEDMIAR ROBÓT  "_cp) + SymbolWydruku(), r);
    } else {
        DodajSzablon(3, true);
    }
    r.Styl = "Start";
    r.NowaLinia().DodajDoLewej(" ", 122, "Start");
    NaglowekStrony((obmiar ? "OBMIAR  " : "PRZEDMIAR  ") + SymbolWydruku());
    NaglowekKolumnPrzedmiaru(r);

    // These three are shared with GrupaPrzedmiaru, which raises fLicznik and sets fStop. They are
    // reset on each run, because a leftover fStop would end the group loop before its first group.
    fLicznik = 0;
    fRazem = k.getPozycje().GetCount();
    fStop = false;
    TGrupy& grupy = k.Grupy();
    TMLine* ostatni = nullptr;
    for (int i = 1; i <= grupy.GetCount() && !fStop; ++i) {
        TGrupa& g = *grupy.Grupa(i);
        // In an estimate with periods, a group whose items total exactly zero is skipped together
        // with its title. It does not become ostatni, so the closing rule goes to the last group
        // really printed.
        if (k.OkresyWKosztorysie() && g.Wartosci().WartosciPozRazem().Ogolem == 0) continue;
        // The groups before are complete (only the last one gets the closing line): a PDF
        // written as it is built takes them now.
        Tekst().Wypusc();
        TMLine& gb = r.NowyBlok();
        ostatni = &gb;
        GrupaPrzedmiaru(gb, g, i > 1 ? grupy.Grupa(i - 1) : nullptr);
    }
    // The rule sits in the footer of the last printed group. When no group was printed, ostatni is
    // null and there is nothing to close.
    if (ostatni) ostatni->NowaLiniaStopki().DodajKreske(122);
    if (!WydrukiBezEdycji) DodajSzablon(3, false);
}

// The column widths (quantity, the works' ST numbers) and the table's head.
void TWydrukPrzedmiar::NaglowekKolumnPrzedmiaru(TMLine& r) {
    TWermat2& k = *Wermat;
    // NaglowekKolumnPrzedmiaru has to run before any item, since DrukujPozycjePrzedmiaru reads
    // fSzerIlosci and fSzerSpec to place its cells. With a precision of 3 and unit type 1 the
    // quantity gets 3 + 9 = 12 characters.
    fSzerIlosci = k.getDokladnosc(1) + (k.getTypJednostek() == 1 ? 9 : 7);
    fSzerSpec = 0;
    TPozycjeRO& wszystkie = k.getPozycje();
    if (Opcja(kOpcjaNumSpec)) {
        int n = 0;
        for (int i = 1; i <= wszystkie.GetCount(); ++i)
            n = std::max(n, static_cast<int>(static_cast<TPozycja*>(wszystkie.GetItem(i))->NumSpec().size()));
        // The ST column follows the longest number found: 4 characters give the minimum of 7, 10
        // give 12, and from 16 on the width is 15. If no item has a number, the width stays 0 and
        // the column is dropped even with the option on.
        if (n != 0) fSzerSpec = n < 16 ? std::max(7, n + 2) : 15;
    }

    TLinia& h = NaglowekTabeli(r);
    h.DodajDoLewej("\rDZ", SzerSymbolu + 1);
    h.DodajDoLewej("\r POZ", 4);
    int a;
    if (Opcja(kOpcjaSymbPoz)) {
        h.DodajNaSrodku("S Y M B O L\rP O Z Y C J I", 25);
        // The head must fill 122 characters. With symbols the cells are SzerSymbolu + 1, 4, 25, 66
        // - SzerSymbolu, 14 and 12; without them one blank and 90 - SzerSymbolu replace the 25 and
        // the 66. The ST column is taken out of the name.
        a = 66 - SzerSymbolu;
    } else {
        h.DodajOdstep(1);
        a = 90 - SzerSymbolu;
    }
    if (fSzerSpec > 0) {
        h.DodajNaSrodku("NUMER\rST", fSzerSpec);
        a -= fSzerSpec;
    }
    h.DodajNaSrodku("N A Z W A\rP O Z Y C J I   P R Z E D M I A R O W E J", a);
    h.DodajNaSrodku("JEDN\rMIARY", 14);
    h.DodajDoPrawej(K("\rILOŚĆ "_cp), 12);
    r.NowaLiniaNaglowka().DodajKreske(122, 2);
}

// A group on a new page or after a rule, its title and its items (until the run is stopped).
void TWydrukPrzedmiar::GrupaPrzedmiaru(TMLine& gb, TGrupa& g, TGrupa* poprzednia) {
    const std::string s = "tePoziom" + std::to_string(g.getPoziom());
    if (poprzednia) {
        const bool poprzedniaMa = poprzednia->Pozycje().GetCount() > 0;
        // A subgroup starts a page only if kOpcjaPodGrStr is on as well; level 0 needs just
        // kOpcjaGrupyStr. The break is made only after a group that had items, so a bare title
        // stays on one page with the subgroup below it.
        if (Opcja(kOpcjaGrupyStr) && (Opcja(kOpcjaPodGrStr) || g.getPoziom() == 0)) {
            gb.Wstepne.NowaStrona = poprzedniaMa;
        } else {
            if (poprzedniaMa) gb.NowaLinia().DodajKreske(122);
            gb.NowaLinia().DodajNaSrodku(" ", 122, s);
        }
    }
    const std::string symbol = g.getSymbolPelny();
    TLinia& n = gb.NowaLinia();
    n.Styl = s;
    // Symbol and name share the 122 characters: the symbol takes its own length plus 4, the name
    // 118 less that length.
    n.DodajDoLewej(symbol, static_cast<int>(symbol.size()) + 4).BezZawijania = true;
    n.DodajDoLewej(UsunZnacznikBraku(g.getNazwa()), 118 - static_cast<int>(symbol.size()));
    if (g.Pozycje().GetCount() > 0) gb.NowaLinia().DodajKreske(122);
    for (int j = 1; j <= g.Pozycje().GetCount(); ++j) {
        DoProgress(++fLicznik, fRazem);
        // Checked before each item, so what is already laid out stays. The break leaves only this
        // group; fStop carries the stop to the loop in Przygotuj.
        if (Przerwano()) {
            fStop = true;
            break;
        }
        DrukujPozycjePrzedmiaru(*g.Pozycje().GetItem(j), gb.NowyBlok());
    }
}

// Prints one item into blok and calls itself for the sub-items of a merged one, so merged items
// may be nested.
void TWydrukPrzedmiar::DrukujPozycjePrzedmiaru(TPozycja& p, TMLine& blok) {
    TWermat2& k = *Wermat;
    // While periods are settled, an item with no quantity in the current period prints nothing,
    // and neither do its sub-items, since the recursion is further down.
    if (k.OkresyRozl().Aktywne() && p.getIloscOkresu() == 0) return;
    const bool scalona = p.PoliczonaJako == 0 || p.PoliczonaJako == 3;
    const std::string st = scalona ? "prPozScal" : "prPozycja";
    TLinia* l = &blok.NowaLinia();
    l->Styl = st;
    l->DodajDoLewej(p.Grupa().getSymbolPelny(), SzerSymbolu).BezZawijania = true;
    const std::string numer = p.getNumerPelny();
    const auto kropka = numer.find('.');
    // The number is split at its first dot so that the main numbers align on the right: "12.3"
    // puts "12" into 4 characters and ".3" after it, with q = 2 + 6 = 8. A number without a dot
    // leaves reszta empty and q = 6.
    const std::string reszta = kropka == std::string::npos ? std::string() : numer.substr(kropka);
    const int q = static_cast<int>(reszta.size()) + 6;
    l->DodajDoPrawej(numer.substr(0, kropka), 4).BezZawijania = true;
    l->DodajDoLewej(reszta, q - 4).BezZawijania = true;
    // What remains of 122 after the group symbol, the number, the unit (10) and the quantity. The
    // optional columns below must take off exactly what they add: 23 + 1 for the symbol, fSzerSpec
    // for the ST number.
    int nameW = 112 - SzerSymbolu - q - fSzerIlosci;
    if (Opcja(kOpcjaSymbPoz)) {
        if (!p.Symbol2().empty()) {
            l->DodajDoLewej(p.Symbol2(), 23);
        } else {
            l->DodajDoLewej(Podstawa(p, ZbiorWyk), 5).BezZawijania = true;
            l->DodajDoPrawej(UsunZnacznikBraku(p.Symbol()), 18);
        }
        l->DodajOdstep(1);
        nameW -= 24;
    }
    if (Opcja(kOpcjaNumSpec) && fSzerSpec > 0) {
        l->DodajDoLewej(p.NumSpec(), fSzerSpec - 1);
        l->DodajOdstep(1);
        nameW -= fSzerSpec;
    }
    // A name narrower than 50 moves to a second line and gets the full width back. With
    // SzerSymbolu 9, q 8 and fSzerIlosci 12 the name has 83; the symbol leaves 59, and an ST
    // column of 12 leaves 47, so it moves.
    if (nameW < 50) {
        l = &blok.NowaLinia();
        l->Styl = st;
        l->DodajOdstep(SzerSymbolu + q);
        nameW = 112 - SzerSymbolu - q - fSzerIlosci;
    }
    l->DodajDoLewej(UsunZnacznikBraku(p.getNazwa()), nameW);
    l->DodajDoLewej(" " + p.getNazwaJM(), 10).DoDolu = true;
    l->DodajDoPrawej(FixStr(k.getDokladnosc(1), p.IloscJedn), fSzerIlosci).DoDolu = true;
    if (Opcja(kOpcjaOpisy) && p.MaOpis()) Opis(blok, p);
    if (!k.OkresyRozl().Aktywne() && Opcja(kOpcjaSklad) && p.Skladniki().GetCount() > 0)
        TabelaSkladnikow(blok.NowyBlok(), p.Skladniki(), 122, SzerSymbolu + q, Opcja(kOpcjaNagSklad));
    if (Opcja(kOpcjaRuszt) && p.MaRusztowanieAuto()) TabelaRusztowania(blok.NowyBlok(), *p.Rusztowanie());
    if ((Opcja(kOpcjaNaklady) || Opcja(kOpcjaWspRMS)) && p.getLiteraTypu() == ' ') Naklady(p, blok);
    // The sub-items stand between two rules that start under the item's name and end at column
    // 122. Each gets a block of its own.
    if (scalona) {
        TLinia& g = blok.NowyBlok().NowaLinia();
        g.DodajOdstep(SzerSymbolu + q);
        g.DodajKreske(122 - SzerSymbolu - q, 1);
        blok.NowyBlok().NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
        TPozycje& pod = p.PozycjeScal();
        for (int i = 1; i <= pod.GetCount(); ++i) DrukujPozycjePrzedmiaru(*pod.GetItem(i), blok.NowyBlok());
        TLinia& d = blok.NowyBlok().NowaLinia();
        d.DodajOdstep(SzerSymbolu + q);
        d.DodajKreske(122 - SzerSymbolu - q);
    }
    blok.NowaLiniaStopki().DodajNaSrodku(" ", 122, "OdsMLiniami");
}

void TWydrukPrzedmiar::Naklady(TPozycja& p, TMLine& blok) {
    TMLine* sb = nullptr;
    // The block is created with the first line that needs it, so an item with nothing to show gets
    // no empty block. The spacer is added only if that first line is an input, not a coefficient.
    auto linia = [&](bool naklad) -> TLinia& {
        if (!sb) {
            sb = &blok.NowyBlok();
            sb->Wstepne.MoznaDzielic = true;
            if (naklad) sb->NowaLinia().DodajDoLewej(" ", 122, "OdsMLiniami");
        }
        return sb->NowaLinia();
    };
    const int typJM = Wermat->getTypJednostek();
    int uzycie = 0;
    for (char c : p.KolejnoscWierszy()) {
        if ((c == 'r' || c == 'm' || c == 's') && Opcja(kOpcjaNaklady)) {
            // Each lower-case letter stands for the next use, counted from 1. Letters beyond the
            // number of uses are passed over, which keeps GetItem within range: with two uses, a
            // third letter is skipped.
            if (++uzycie > p.Srodki().GetCount()) continue;
            const TPozSrodek& u = *p.Srodki().GetItem(uzycie);
            // A use may have no resource behind it; its line then keeps blank cells and shows only
            // the quantity.
            const TSrodek* s = u.Srodek();
            std::string ilosc;
            TekstIlosciJM(typJM, ilosc, u.Wartosci().IloscWsp);
            TLinia& l = linia(true);
            l.Styl = "kaSrodki";
            l.DodajOdstep(SzerSymbolu + 14);
            l.DodajDoLewej(std::string(1, s ? ZnakTypu(s->Typ()) : ' '), 3);
            l.DodajDoLewej(s ? s->Symbol() : std::string(), 9);
            l.DodajDoLewej(s ? UsunZnacznikBraku(s->Nazwa()) : std::string(), 45);
            l.DodajOdstep(1);
            l.DodajDoLewej(s ? NazwaJednostki(s->SJM()) : std::string(), 8);
            l.DodajDoPrawej(ilosc, 10);
        } else if ((c == 'r' || c == 'm' || c == 's')) {
            ++uzycie;
        } else if ((c == 'R' || c == 'M' || c == 'S') && Opcja(kOpcjaWspRMS)) {
            const int n = c == 'R' ? 1 : c == 'M' ? 2 : 3;
            const TWspRMS& w = p.WspRMS();
            // A coefficient of exactly 1 changes nothing and is not printed. Otherwise the factors
            // it is made of follow in brackets, joined by "*": 1.2 may be followed by 1.5*0.8.
            if (w.getWsp(n) == 1.0f) continue;
            std::string tekst = "wsp:   " + std::string(1, c) + " = " + FixStr3(w.getWsp(n)) + "   ";
            const int ile = w.IloscWsp(n);
            if (ile > 0) {
                tekst += "(";
                for (int i = 1; i <= ile; ++i) tekst += (i > 1 ? "*" : "") + FixStr3(w.getWspX(n, i));
                tekst += ")";
            }
            TLinia& l = linia(false);
            l.Styl = "prWspRMS";
            l.DodajDoLewej(" ", SzerSymbolu + 18);
            l.DodajDoLewej(tekst, 80);
        }
    }
}

}  // namespace lurax
