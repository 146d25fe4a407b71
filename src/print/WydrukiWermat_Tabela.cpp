// Element 2, the table of composite elements: one row per group with its values by
// component, the sums, VAT and investor materials of the summary table; the list of sections
// in a bill of quantities; the collective table over several estimates.
#include "print/WydrukiWermat.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Tabela.h"

namespace lurax {

namespace {
// kOpcjaWskazniki has an effect only in the short layout, where the total stands alone; with the
// component columns there is no room for the indicators.
constexpr int kOpcjaTylkoOgolem = 10, kOpcjaPodgrupy = 14, kOpcjaWskazniki = 15;
}

TWydrukTabelaElScal::TWydrukTabelaElScal() : fTabela(std::make_unique<TWermatTabela>()) {}

// fTabela frees itself, but Wermat is deleted only under WlasnyWermat. Whoever sets that flag
// hands the estimate over and must not delete it too.
TWydrukTabelaElScal::~TWydrukTabelaElScal() {
    if (WlasnyWermat) delete Wermat;
}

// Puts the title, the page header and the column heads in place, then prints the rows of fTabela
// one by one through WierszTabeli, which passes data rows on to WierszDanych.
void TWydrukTabelaElScal::Przygotuj() {
    TWydrukWermata::Przygotuj();
    TWermat2& k = *Wermat;
    const bool zbiorczy = k.Zbiorczy != 0;
    const bool przedmiar = k.getTrybPrzedmiar();
    Tytul = zbiorczy ? std::string("Zbiorcza Tabela El.Scal.") : "Tabela el.scal. " + k.getSymbolOkres();
    TMLine& r = Tekst().Korzen();
    TytulTabeli(r, zbiorczy, przedmiar);
    r.Styl = "Start";
    NaglowekStrony(zbiorczy ? std::string(" ") : TytulKosztorysu(true) + SymbolWydruku());
    NaglowekKolumnTabeli(r, zbiorczy, przedmiar);
    r.NowaLiniaNaglowka().DodajKreske(122, 2);

    // A collective table is not built here: its rows, like Szczegolowo and Wskazniki, must already
    // be set in fTabela before this call.
    if (!zbiorczy) fTabela->Buduj(k);
    TMLine& b = r.NowyBlok();
    // All rows share one block, so it must be allowed to divide between pages.
    b.Wstepne.MoznaDzielic = true;
    const bool podgrupy = Opcja(kOpcjaPodgrupy);
    for (int i = 1; i <= fTabela->GetCount(); ++i) WierszTabeli(b, *fTabela->GetWiersz(i), podgrupy);
    if (!WydrukiBezEdycji && !zbiorczy) DodajSzablon(1, false);
}

// The title (or the page template) and, in a single estimate, the price levels.
void TWydrukTabelaElScal::TytulTabeli(TMLine& r, bool zbiorczy, bool przedmiar) {
    // The collective table has its own title and list of estimates and uses no template. For a
    // single estimate template 1 replaces the whole built-in title, price levels included.
    if (zbiorczy) {
        Naglowek("ZBIORCZA TABELA ROBÓT BUDOWLANYCH"_cp, r);
        KosztorysySkladowe(r);
        for (int i = 0; i < 2; ++i) r.NowaLinia().DodajNaSrodku(" ", 122, "Domyslny");
    } else if (!WydrukiBezEdycji) {
        DodajSzablon(1, true);
    } else {
        if (przedmiar) {
            Naglowek("SPIS DZIAŁÓW"_cp, r);
            OpisKosztorysu(TytulKosztorysu(false) + SymbolWydruku(), r);
        } else {
            Naglowek("TABELA ELEMENTÓW SCALONYCH"_cp, r);
            OpisKosztorysu("KOSZTORYS  " + SymbolWydruku(), r);
        }
        r.Styl = "Start";
        r.NowaLinia().DodajDoLewej(" ", 122, "Start");
        if (!przedmiar) {
            if (Wermat->JestT()) OpisPoziomowT(r);
            else OpisPoziomowI(r);
            r.NowaLinia().DodajNaSrodku(" ", 122, "Domyslny");
        }
        r.NowaLinia().DodajNaSrodku(" ", 122, "Domyslny");
    }
}

// The columns: by component, or only the total (with the indicators where they are asked for).
void TWydrukTabelaElScal::NaglowekKolumnTabeli(TMLine& r, bool zbiorczy, bool przedmiar) {
    TWermat2& k = *Wermat;
    // The purchase cost column exists only in an estimate with JestT() and without BezKZ(). When
    // it is missing, its 12 characters go to the name: 46 instead of 34. WierszDanych repeats this
    // condition, and the two must agree or the figures leave their headings.
    const bool bezT = !k.JestT() || k.BezKZ();
    const int nW = bezT ? 46 : 34;
    TLinia& h = NaglowekTabeli(r);
    if (zbiorczy) {
        h.DodajDoLewej("KOSZTORYS", 12);
        h.DodajNaSrodku("N A Z W A", nW - 12);
    } else {
        h.DodajDoLewej(K("DZIAŁ"_cp), 9);
        h.DodajNaSrodku(K("N A Z W A  D Z I A Ł U"_cp), nW - 9);
    }
    // The short head keeps the total in its place by filling the component columns with blanks.
    // The indicators take 8 + 14 + 14 = 36, the same as the three blanks of 12 used without them,
    // so both variants end at 122 once the total's 15 is added.
    if ((zbiorczy && !fTabela->Szczegolowo) || przedmiar || Opcja(kOpcjaTylkoOgolem)) {
        h.DodajDoLewej(" ", 12);
        h.DodajDoLewej(" ", 13);
        if (!bezT) h.DodajDoLewej(" ", 12);
        if ((zbiorczy && fTabela->Wskazniki) || Opcja(kOpcjaWskazniki)) {
            h.DodajDoPrawej("JM ", 8);
            h.DodajDoPrawej(K("ILOŚĆ "_cp), 14);
            h.DodajDoPrawej(K("WSKAŹNIK"_cp), 14);
        } else {
            for (int i = 0; i < 3; ++i) h.DodajDoLewej(" ", 12);
        }
    } else {
        h.DodajDoPrawej("ROBOC ", 12);
        h.DodajDoPrawej(K("MATERIAŁ "_cp), 13);
        if (!bezT) h.DodajDoPrawej("K.ZAKUPU ", 12);
        h.DodajDoPrawej(K("SPRZĘT "_cp), 12);
        h.DodajDoPrawej(K("K.OGÓLNE "_cp), 12);
        h.DodajDoPrawej("ZYSK ", 12);
    }
    if (!przedmiar) h.DodajDoPrawej(K("OGÓŁEM"_cp), 15);
}

// Spacers and rules between the groups show only with the subgroups.
void TWydrukTabelaElScal::WierszTabeli(TMLine& b, const TWierszTabeli& w, bool podgrupy) {
    switch (w.Rodzaj) {
        case TWierszTabeli::kOdstep: b.NowaLinia().DodajDoLewej(" ", 122, "Domyslny"); break;
        case TWierszTabeli::kMalyOdstep:
            if (podgrupy) b.NowaLinia().DodajDoLewej(" ", 122, "OdsMLiniami");
            break;
        case TWierszTabeli::kLiniaGruba: b.NowaLinia().DodajKreske(122, 1); break;
        case TWierszTabeli::kLinia:
            if (podgrupy) b.NowaLinia().DodajCienkaKreske(122);
            break;
        // The blank of 108 and the rule of 14 make 122, so the short rule lies under the total
        // column.
        case TWierszTabeli::kLiniaKrotka:
            if (podgrupy) {
                TLinia& l = b.NowaLinia();
                l.DodajDoLewej("", 108, "Domyslny");
                l.DodajCienkaKreske(14);
            }
            break;
        // Every Rodzaj not named above is treated as data. Without subgroups only rows of level 0
        // are printed.
        default:
            if (podgrupy || w.Poziom == 0) WierszDanych(b, w);
            break;
    }
}

void TWydrukTabelaElScal::WierszDanych(TMLine& blok, const TWierszTabeli& w) {
    TWermat2& k = *Wermat;
    const bool zbiorczy = k.Zbiorczy != 0;
    const bool slepy = Opcja(TParamWydruku::kOpcjaSlepy);
    // In the blind variant a filled cell becomes dots, while an empty one stays empty, so no value
    // is suggested where there is none. The percentage after the name passes through here too; the
    // name itself, the symbol and the unit do not.
    auto tekst = [&](const std::string& t) {
        if (slepy && !t.empty()) return std::string("........");
        return UsunZnacznikBraku(t);
    };
    const int L = w.Poziom;
    // The layout is chosen for each row: one that has only a total, or no values, is short even
    // between rows with components, and its name takes over the free width.
    const bool krotki = (zbiorczy && !fTabela->Szczegolowo) || w.Zakres == TWierszTabeli::kZakresOgolem ||
                        w.Zakres == TWierszTabeli::kZakresBrak;
    const bool bezT = !k.JestT() || k.BezKZ();
    const bool jednostki = (zbiorczy && fTabela->Wskazniki) || Opcja(kOpcjaWskazniki);
    // Width of everything to the right of the name, which must equal the cells added below: 1 + 8
    // + 14 + 14 + 15 = 52, or 1 + 15 = 16 when short; 12 + 13 + 12 + 12 + 12 + 15 = 76 in full,
    // and 88 with purchase cost.
    const int vW = krotki ? (jednostki ? 52 : 16) : (bezT ? 76 : 88);
    int sW = 0;
    if (!w.Symbol.empty()) {
        // A symbol made of one or two blanks is not text but an indent, 3 or 5 wide. In a single
        // estimate a real symbol ends up with exactly SzerSymbolu; an empty one takes no cell at
        // all.
        if (zbiorczy) sW = w.Symbol == " " ? 3 : w.Symbol == "  " ? 5 : 12;
        else sW = w.Symbol == "  " ? 5 : 3;
        sW += SzerSymbolu - 3;
    }
    TLinia& l = blok.NowaLinia();
    switch (w.Styl) {
        case TWierszTabeli::kStylOgolem: l.Styl = "teOgolem"; break;
        case TWierszTabeli::kStylVAT: l.Styl = "teVAT"; break;
        case TWierszTabeli::kStylMatInw: l.Styl = "teMatInw"; break;
        // Styles exist here for levels 0 to 5; a row outside that range takes the summary style.
        default: l.Styl = L >= 0 && L <= 5 ? "tePoziom" + std::to_string(L) : std::string("tePodsumo"); break;
    }
    if (!w.Symbol.empty()) l.DodajDoLewej(UsunZnacznikBraku(w.Symbol), sW).BezZawijania = true;
    // Each level indents the name by 2, and the name gives up the same amount so the figures stay
    // in line: with sW 9, vW 76 and level 2 it has 122 - 9 - 76 - 4 = 33.
    l.DodajDoLewej("", 2 * L);
    l.DodajDoLewej(UsunZnacznikBraku(w.Nazwa) + tekst(w.TekstProcent()), 122 - sW - vW - 2 * L);
    if (krotki) {
        l.DodajOdstep(1);
        if (jednostki) {
            l.DodajDoPrawej(w.JM, 8);
            l.DodajDoPrawej(tekst(w.TekstIlosc()), 14);
            l.DodajDoPrawej(tekst(w.TekstWskaznik()), 14);
        }
        l.DodajDoPrawej(tekst(w.TekstOgolem()), 15);
        return;
    }
    // The brackets are taken from the neighbouring cells: 1 + 11 replaces the 12 of labour and 2 +
    // 13 the 15 of the total, so bracketed rows keep the same columns.
    if (w.Nawias) {
        l.DodajDoLewej("(", 1);
        l.DodajDoPrawej(tekst(w.TekstR()), 11);
    } else {
        l.DodajDoPrawej(tekst(w.TekstR()), 12);
    }
    l.DodajDoPrawej(tekst(w.TekstM()), 13);
    if (!bezT) l.DodajDoPrawej(tekst(w.TekstT()), 12);
    l.DodajDoPrawej(tekst(w.TekstS()), 12);
    l.DodajDoPrawej(tekst(w.TekstKo()), 12);
    l.DodajDoPrawej(tekst(w.TekstZ()), 12);
    if (w.Nawias) {
        l.DodajDoLewej(")*", 2).BezZawijania = true;
        l.DodajDoPrawej(tekst(w.TekstOgolem()), 13);
    } else {
        l.DodajDoPrawej(tekst(w.TekstOgolem()), 15);
    }
}

}  // namespace lurax
