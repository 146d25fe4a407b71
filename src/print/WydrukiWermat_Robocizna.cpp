// Element 7, the labour calculation: every item that uses labour with its labour norm, rate,
// value and hours; per group the hours and value of its items and subgroups; the estimate's
// total. An item's labour is valued use by use, so two labour rates are both paid.
#include "print/WydrukiWermat.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {

namespace {

// The value and hours columns: every line that carries them (an item's labour, a group's sum,
// the estimate's total) starts them here, under the headings "WARTOŚĆ" and "GODZIN".
constexpr int kKolumnaWartosci = 89;

struct TRobocizna {
    Extended Norma = 0;    // labour hours per unit
    Extended Wartosc = 0;  // labour value per unit
    Extended Godziny = 0;  // hours of the item's whole quantity
    Extended Kwota = 0;    // value of the item's whole quantity
    bool Jest() const { return Norma != 0 || Godziny != 0; }
};

// A merged item has no uses of its own: its labour is what its sub-items use, as its value
// is what theirs add up to, so the estimate's labour counts it too. An item whose type was
// changed from merged keeps its sub-items until it is saved, but they no longer count.
TRobocizna Robocizna(TPozycja& p) {
    TRobocizna r;
    const Extended q = p.IloscJedn;
    if (p.JestScalona() && p.PozycjeScal().GetCount() > 0) {
        for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i) {
            const TRobocizna s = Robocizna(*p.PozycjeScal().GetItem(i));
            r.Godziny += s.Godziny;
            r.Kwota += s.Kwota;
        }
        if (q != 0) {
            r.Norma = r.Godziny / q;
            r.Wartosc = r.Kwota / q;
        }
        return r;
    }
    const bool t = p.Kosztorys().JestT();
    for (int i = 1; i <= p.Srodki().GetCount(); ++i) {
        const TPozSrodek& u = *p.Srodki().GetItem(i);
        if (!u.Srodek() || (u.Srodek()->Typ() & 0x7F) != kTypRobocizna) continue;
        const TSrCena* c = t ? static_cast<const TSrCena*>(u.CenaT()) : static_cast<const TSrCena*>(u.CenaI());
        r.Norma += u.Wartosci().IloscWsp;
        r.Wartosc += u.Wartosci().IloscWsp * (c ? c->getCenaWsp() : 0);
    }
    r.Godziny = r.Norma * q;
    r.Kwota = r.Wartosc * q;
    return r;
}

// The labour lines belong to the item: they start under the item's name (column d).
void LinieRobociznyPozycji(TMLine& ib, int d, const TRobocizna& rb) {
    ib.NowaLinia().DodajDoLewej(" ", 10);
    TLinia& a = ib.NowaLinia();
    a.Styl = "kaSrodki";
    a.DodajOdstep(d);
    a.DodajDoLewej("Robotnik budowlany", 34);
    a.DodajDoLewej("r-godz", 7);
    a.DodajLiczbe(FixStr3(rb.Norma), 10);
    a.DodajLiczbe(FixStr2(rb.Norma != 0 ? rb.Wartosc / rb.Norma : 0), 11);
    TLinia& b = ib.NowaLinia();
    b.Styl = "kaSrodki";
    b.DodajDoLewej(" ", 75);
    b.DodajNaSrodku("R", 5, "kaSumyRMTS");
    b.DodajLiczbe(FixStr2(rb.Wartosc), 9);
    b.DodajLiczbe(FixStr2(rb.Kwota), 13);
    b.DodajLiczbe(FixStr2(rb.Godziny), 12);
    b.DodajDoPrawej("r-godz", 8);
}

// Adds the hours and value of the items of the group's direct subgroups.
void RobociznaPodgrup(TGrupa& g, Extended& godziny, Extended& kwota) {
    TGrupyRO& pod = g.getPodGrupy(1);
    for (int j = 1; j <= pod.GetCount(); ++j) {
        TGrupa& pg = *pod.Grupa(j);
        for (int x = 1; x <= pg.Pozycje().GetCount(); ++x) {
            const TRobocizna rb = Robocizna(*pg.Pozycje().GetItem(x));
            godziny += rb.Godziny;
            kwota += rb.Kwota;
        }
    }
}

void LiniaGrupy(TLinia& l, TGrupa& g, int szerSymbolu, int szerokosc) {
    l.DodajDoLewej(g.getSymbolPelny(), szerSymbolu);
    l.DodajDoLewej("", 4);
    l.DodajDoLewej(UsunZnacznikBraku(g.getNazwa()), szerokosc - szerSymbolu);
}

// The value (money) and the hours, the unit once, after the hours: the same cells as an
// item's labour line, so that sums stand under the figures they add up.
void LiniaSumy(TLinia& l, Extended wartosc, Extended godziny) {
    l.DodajLiczbe(FixStr2(wartosc), 13);
    l.DodajLiczbe(FixStr2(godziny), 12);
    l.DodajDoPrawej("r-godz", 8);
}

}  // namespace

// The headings stand above the columns they name, on the data lines' grid: the item line
// ends with its unit and quantity, the labour line below it with the value and the hours.
void TWydrukRobocizny::NaglowekKolumn(TMLine& r) {
    TWermat2& k = *Wermat;
    const int ilosc = k.getDokladnosc(1) + (k.getTypJednostek() == 1 ? 8 : 6) + 1;
    const int jednostka = 122 - ilosc - 8;
    TLinia& h1 = NaglowekTabeli(r);
    h1.DodajDoLewej("", SzerSymbolu + 1);
    h1.DodajDoLewej("", 4);
    h1.DodajNaSrodku("S Y M B O L   I   N A Z W A", jednostka - SzerSymbolu - 5);
    h1.DodajNaSrodku("JEDN", 8).BezZawijania = true;
    h1.DodajDoPrawej(K("ILOŚĆ"_cp), ilosc);
    TLinia& h2 = NaglowekTabeli(r);
    h2.DodajDoLewej("DZ", SzerSymbolu + 1);
    h2.DodajDoLewej(" POZ", 5);
    h2.DodajNaSrodku("P O Z Y C J I   K O S Z T O R Y S O W E J", jednostka - SzerSymbolu - 6);
    h2.DodajNaSrodku("MIARY", 8);
    TLinia& h3 = NaglowekTabeli(r);
    h3.DodajOdstep(kKolumnaWartosci);
    h3.DodajDoPrawej(K("WARTOŚĆ"_cp), 13);
    h3.DodajDoPrawej("GODZIN", 12);
    r.NowaLiniaNaglowka().DodajKreske(122, 2);
}

void TWydrukRobocizny::Przygotuj() {
    TWydrukWermata::Przygotuj();
    TWermat2& k = *Wermat;
    Tytul = "Kalkulacja robocizny " + k.getSymbolOkres();
    TMLine& r = Tekst().Korzen();
    const std::string tytul = "KOSZTORYS  " + SymbolWydruku();
    Naglowek("KALKULACJA ROBOCIZNY", r);
    OpisKosztorysu(tytul, r);
    r.Styl = "Start";
    NaglowekStrony(tytul);
    NaglowekKolumn(r);

    Extended H = 0, V = 0;
    TMLine* ostatni = &r;
    TGrupy& grupy = k.Grupy();
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        // The groups before are complete (only the last one gets the total): a PDF written
        // as it is built takes them now.
        Tekst().Wypusc();
        TMLine& gb = r.NowyBlok();
        ostatni = &gb;
        GrupaRobocizny(gb, *grupy.Grupa(i), H, V);
    }
    TMLine& kb = ostatni->NowyBlok();
    kb.NowaLinia().DodajDoLewej(" ", 10);
    TLinia& o = kb.NowaLinia();
    o.Styl = "kaGrupa";
    o.DodajDoLewej(" ", 50);
    o.DodajDoLewej(K("OGÓŁEM KALKULACJA ROBOCIZNY:"_cp), kKolumnaWartosci - 50);
    LiniaSumy(o, V, H);
    kb.NowaLinia().DodajKreske(122, 2);
}

// A group with labour: its items, then its sum with its subgroups'; H and V gather the
// hours and value of the items of the groups printed.
void TWydrukRobocizny::GrupaRobocizny(TMLine& gb, TGrupa& g, Extended& H, Extended& V) {
    const std::string s = "tePoziom" + std::to_string(g.getPoziom());
    gb.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    TLinia& gl = gb.NowaLinia();
    gl.Styl = s;
    LiniaGrupy(gl, g, SzerSymbolu, 126);
    gb.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    bool zRobocizna = false;
    for (int j = 1; j <= g.Pozycje().GetCount() && !zRobocizna; ++j)
        zRobocizna = Robocizna(*g.Pozycje().GetItem(j)).Jest();
    if (!zRobocizna) return;
    gb.NowaLinia().DodajKreske(122);
    Extended h = 0, v = 0;
    for (int j = 1; j <= g.Pozycje().GetCount(); ++j) {
        TPozycja& p = *g.Pozycje().GetItem(j);
        const TRobocizna rb = Robocizna(p);
        if (!rb.Jest()) continue;
        h += rb.Godziny;
        v += rb.Kwota;
        TMLine& ib = gb.NowyBlok();
        int d = 0;
        if (WierszPozycji(ib, p, "kaPozycja", false, Opcja(kOpcjaKalkNumSpec), Opcja(kOpcjaKalkSymbPoz), ZbiorWyk, d))
            LinieRobociznyPozycji(ib, d, rb);
        ib.NowaLinia().DodajKreske(122);
    }
    Extended hs = 0, vs = 0;
    RobociznaPodgrup(g, hs, vs);
    hs += h;
    vs += v;
    TMLine& sb = gb.NowyBlok();
    TLinia& sl = sb.NowaLinia();
    sl.Styl = s;
    LiniaGrupy(sl, g, SzerSymbolu, 67);
    sl.DodajOdstep(kKolumnaWartosci - 67 - 4);
    LiniaSumy(sl, vs, hs);
    sb.NowaLinia().DodajKreske(122, 2);
    H += h;
    V += v;
}

}  // namespace lurax
