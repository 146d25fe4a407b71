// What the row painter draws for each row kind.
#include "estimate/qt/uKosztorys_Rysuj.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

#include <algorithm>
#include <array>

namespace lurax {

namespace {

constexpr TColor kSzaryA0 = 0xA0A0A0;
constexpr TColor kSzaryD0 = 0xD0D0D0;

// Literal texts of the grid in the letter code of the model's texts.
std::string K(std::string_view cp1250) { return NaKodWewn2(cp1250); }

// Each CR and LF becomes one space, so the length stays the same: "a\r\nb" turns into "a", two
// spaces and "b". The copy leaves the caller's text as it was.
std::string BezLinii(const std::string& t) {
    std::string s = t;
    for (char& ch : s)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return s;
}

}  // namespace

// ---- estimate header and groups

void TRysownikWierszy::Naglowek(TKontekst& c, TWermat2& k) {
    // The separators, rules and texts below each test the same layout switches again. A change to
    // when a column exists has to be made in both its separator and its text.
    Tlo(c, c.kol.bcNagKoszt, clBlack, true);
    const TUkladGrupy& u = fW.Naglowek;
    const int wariant = fW.Wariant();
    const bool rozl = fOkno.Rozliczanie();
    const bool kompakt = fW.Kompaktowy();
    if (!kompakt) SepPrzed(c, u.Nazwa, clBlack);
    // The comma joins both calls into one statement, so both hang on this condition. Splitting
    // them at the semicolon without braces would leave the second one unconditional.
    if (!kompakt && !rozl && wariant != 9) SepPrzed(c, u.Jedn, clBlack), SepPrzed(c, u.Ilosc, clBlack);
    if (!fW.Waski() && !fW.UkladPrzedmiaru() && !rozl) SepPrzed(c, u.Wskaznik, clBlack);
    // The value column exists in the wide layouts that are not the przedmiar one, and also in
    // variant 9 whatever the other two tests say. Unlike the Wskaznik column, it stays while
    // Rozliczanie() is on.
    const bool zWartoscia = (!fW.Waski() && !fW.UkladPrzedmiaru()) || wariant == 9;
    if (zWartoscia) SepPrzed(c, u.Wartosc, clBlack);
    if (!kompakt && !rozl) {
        Regula(c, 0, c.w(), 1, clBlack);
        // Coordinates count from 0, so the bottom rule of a row 20 pixels high lies at y = 19.
        c.k.Linia(0, c.h() - 1, c.w() - 1, c.h() - 1, clBlack);
    }
    // The order matters: OkresyWPrzedmiarze() is asked first, so its label wins even when
    // getTrybPrzedmiar() is also true.
    const char* etykieta = k.OkresyWPrzedmiarze() ? "OBMIAR:" : k.getTrybPrzedmiar() ? "PRZEDMIAR:" : "KOSZTORYS:";
    TekstL(c, u.Etykieta, u.TekstY, K(etykieta), 1);
    TekstL(c, u.Symbol, u.TekstY, K(k.getSymbol()), 1);
    if (!kompakt) {
        std::string nazwa;
        const TNazwyKoszt& n = k.Nazwy();
        if (n.PodzialBudObRR()) {
            const std::array<std::string, 3> pola{n.getPole(TNazwyKoszt::kBudowa), n.getPole(TNazwyKoszt::kObiekt),
                                                  n.getPole(TNazwyKoszt::kRodzajRobot)};
            nazwa = PolaczTeksty(pola, " / ", "...", 20, 80);
        } else {
            nazwa = n.getPole(TNazwyKoszt::kProstaNazwa);
        }
        TekstL(c, u.Nazwa, u.TekstY, NaKodWewn2(nazwa), 0);
    }
    const TJednOdnies& j = k.JednOdnies();
    // Without a unit all three fields stay blank, although their separators above are drawn
    // regardless. Grupa() differs here: it also leaves out the unit and quantity separators.
    if (!kompakt && !rozl && wariant != 9 && !j.SJM().empty()) {
        TekstL(c, u.Jedn, u.TekstY, j.getNazwaJM(), 0);
        TekstP(c, u.Ilosc, u.TekstY, TekstLiczby(j.Ilosc(), 3, 9, false), 0);
        if (!fW.Waski() && !fW.UkladPrzedmiaru())
            TekstP(c, u.Wskaznik, u.TekstY, TekstLiczby(j.Wskaznik(), 2, 9, false), 0);
    }
    if (zWartoscia) {
        const TWartosci& w = k.Wartosci().WartosciPozRazem();
        // Entry 6 of Przekroczenia is the overflow flag that goes with Ogolem throughout these
        // methods. It must travel with the amount, since TekstKwoty() turns into "#" by the flag
        // it is given.
        TekstP(c, u.Wartosc, u.TekstY, TekstKwoty(w.Ogolem, 9, w.Przekroczenia[6]), 0);
    }
}

// Draws a group row in layers: separators, tree, glyph, rule, then texts. The depth of the group
// shifts the symbol, the left edge of the name and the tree, while the number columns stay put so
// that they line up across levels.
void TRysownikWierszy::Grupa(TKontekst& c, TGrupa& g) {
    Tlo(c, c.kol.bcGrupy, clBlack, true);
    const TUkladGrupy& u = fW.Grupa;
    const int poziom = g.getPoziom();
    const int wc = poziom * fW.WciecieGrupy();
    c.wciecie = wc;
    const bool kompakt = fW.Kompaktowy(), rozl = fOkno.Rozliczanie();
    const int wariant = fW.Wariant();
    const TJednOdnies& j = g.JednOdnies();
    // The indent is passed for these two columns alone; the separators below take the default of
    // 0.
    if (!kompakt) SepPrzed(c, u.Symbol, clSilver, wc), SepPrzed(c, u.Nazwa, clSilver, wc);
    if (!kompakt && !rozl && !j.SJM().empty()) SepPrzed(c, u.Jedn, clSilver), SepPrzed(c, u.Ilosc, clSilver);
    if (!fW.Waski() && !fW.UkladPrzedmiaru() && !rozl) SepPrzed(c, u.Wskaznik, clSilver);
    const bool zWartoscia = (!fW.Waski() && !fW.UkladPrzedmiaru()) || wariant == 9;
    if (zWartoscia) SepPrzed(c, u.Wartosc, clSilver);
    // tree
    LinieGrup(c, poziom - 2);
    // The three tree steps share the levels out. For a group at level 2, the call above gets 0,
    // the connector starts one indent to the left and uses the bit of level 1, and the dotted line
    // down uses the bit of level 2. A group at level 0 has no parent and gets no connector.
    const int x = wc + u.DrzewoX;
    if (poziom > 0) Lacznik(c, x - fW.WciecieGrupy(), u.GlifY, x, BitPoziomuGrupy(poziom - 1));
    if (c.tag & (1u << BitPoziomuGrupy(poziom))) c.k.Kropki(true, u.GlifY, c.h(), x, kSzaryA0, c.tlo);
    // A group with neither positions nor subgroups gets icon 0 whatever its flag 0 says; with
    // children, flag 0 chooses between icon 0 and icon 1. The compact box receives both facts
    // separately.
    const bool dzieci = GrupaMaPozycjeLubPodgrupy(g);
    if (kompakt) c.k.Kwadrat(x, u.GlifY, TKosztWymiary::kPolGlifu, dzieci, g.getFlaga(0));
    else c.k.Ikona(wc + u.Ikona.L, u.IkonaY, (g.getFlaga(0) || !dzieci) ? 0 : 1);
    if (!kompakt) Regula(c, 0, c.w(), 2, clBlack);
    // Both edges of the symbol move, so its width is kept. The name moves at its left edge only
    // and gets narrower with depth: an indent of 20 costs it 20 pixels, and it still ends before
    // the fixed columns.
    TekstL(c, {u.Symbol.L + wc, u.Symbol.R + wc}, u.TekstY, g.getSymbolPelny(), 0);
    TekstL(c, {u.Nazwa.L + wc, u.Nazwa.R}, u.TekstY, CRLFNaKreske(g.getNazwa()), 0);
    if (!kompakt && !rozl && wariant != 9 && !j.SJM().empty()) {
        TekstL(c, u.Jedn, u.TekstY, j.getNazwaJM(), 0);
        TekstP(c, u.Ilosc, u.TekstY, TekstLiczby(j.Ilosc(), 3, 9, false), 0);
        if (!fW.Waski() && !fW.UkladPrzedmiaru())
            TekstP(c, u.Wskaznik, u.TekstY, TekstLiczby(j.Wskaznik(), 2, 9, false), 0);
    }
    if (zWartoscia) {
        const TWartosci& w = g.Wartosci().WartosciPozRazem();
        TekstP(c, u.Wartosc, u.TekstY, TekstKwoty(w.Ogolem, 9, w.Przekroczenia[6]), 0);
    }
}

// Subgroups are counted only when the group has no positions, because the first test settles the
// answer.
bool TRysownikWierszy::GrupaMaPozycjeLubPodgrupy(TGrupa& g) {
    return TMapaWierszy::GrupaMaPozycje(g) || g.getPodGrupy(0).GetCount() > 0;
}

// ---- positions

void TRysownikWierszy::Pozycja(TKontekst& c, TPozycja& p) {
    // The indent in c.wciecie has to be set before the helpers are called: the separators, the
    // tree, the glyphs and the texts all read it from the context instead of working it out again.
    Tlo(c, TloPozycji(p), clBlack, false);
    c.kursywa = !fW.Kompaktowy() && p.PoliczonaJako == 0 && !p.getFlaga(0);
    c.wciecie = p.getPoziom() * fW.WcieciePozycji();
    if (!fW.Kompaktowy()) SeparatoryPozycji(c);
    DrzewoPozycji(c, p);
    GlifyPozycji(c, p);
    if (fW.Kompaktowy()) {
        const TUkladPozycji& u = fW.Pozycja;
        // The compact row is one text, the full number, two spaces and the symbol, which may run
        // to the right edge of the row. The return skips the rule and every column, so additions
        // for the full layout belong below it.
        TekstL(c, {u.Numer.L + c.wciecie, c.w()}, u.TekstY, p.getNumerPelny() + "  " + p.Symbol(), 0);
        return;
    }
    // A position with a parent gets a grey top rule and one without gets a black one, which sets
    // the subpositions apart from the start of the next main position.
    Regula(c, 0, c.w(), 1, p.Nadrzedna() ? clGray : clBlack);
    TekstyPozycji(c, p);
}

void TRysownikWierszy::SeparatoryPozycji(TKontekst& c) {
    const TUkladPozycji& u = fW.Pozycja;
    const int wariant = fW.Wariant();
    // These five columns follow the indent of the position; the ones after the loop are fixed.
    for (const TZakres* z : {&u.Numer, &u.Typ, &u.Symbol, &u.Specyfikacja, &u.Nazwa})
        SepPrzed(c, *z, kSzaryA0, c.wciecie);
    SepPrzed(c, u.Jedn, kSzaryA0);
    if (wariant != 9) SepPrzed(c, u.Ilosc, kSzaryA0);
    if (fW.UkladOkresow()) SepPrzed(c, u.IloscPoprzednia, kSzaryA0), SepPrzed(c, u.IloscOkresu, kSzaryA0);
    if (wariant == 12) SepPrzed(c, u.CenaJedn, kSzaryA0);
    if (wariant == 11 || wariant == 12) SepPrzed(c, u.Wartosc, kSzaryA0);
}

// The lines of the levels above, the connector from the parent (the group or the parent
// position) and the lines down to the content and to the measurement lines.
void TRysownikWierszy::DrzewoPozycji(TKontekst& c, TPozycja& p) {
    // The vertical line that the connector takes over is left out of the plain lines. A main
    // position therefore asks for group lines up to one level above its group, while a subposition
    // asks for its group's level too, as its connector starts from the parent position instead.
    const TUkladPozycji& u = fW.Pozycja;
    const int glebokosc = p.getPoziom();
    const int poziomGrupy = p.Grupa().getPoziom();
    const int glifX = u.GlifX + c.wciecie;
    if (p.Nadrzedna()) {
        LinieGrup(c, poziomGrupy);
        LiniePozycji(c, glebokosc - 2);
        // This is the glyph column of the parent, one indent to the left. At depth 1 it is u.GlifX
        // itself, the connector uses position bit 0, and LiniePozycji() above got -1.
        const int xr = u.GlifX + (glebokosc - 1) * fW.WcieciePozycji();
        Lacznik(c, xr, u.GlifY, glifX - TKosztWymiary::kPolGlifu, BitPoziomuPozycji(glebokosc - 1));
    } else {
        LinieGrup(c, poziomGrupy - 1);
        const int xg = poziomGrupy * fW.WciecieGrupy() + fW.Grupa.DrzewoX;
        Lacznik(c, xg, u.GlifY, glifX - TKosztWymiary::kPolGlifu, BitPoziomuGrupy(poziomGrupy));
    }
    // The dotted lines run from the glyph to the bottom of the row. Opis() draws the same two
    // columns over its full height, so the x positions must agree in both methods for the lines to
    // join.
    if (c.tag & (1u << kBitZawartosci)) c.k.Kropki(true, u.GlifY, c.h(), glifX, kSzaryA0, c.tlo);
    if (c.tag & (1u << kBitSkladnikow))
        c.k.Kropki(true, u.GlifY, c.h(), u.PrzelSkladnikowX + c.wciecie, kSzaryA0, c.tlo);
}

// The box or the icon, and the toggles of the measurement lines and of the description.
void TRysownikWierszy::GlifyPozycji(TKontekst& c, TPozycja& p) {
    const TUkladPozycji& u = fW.Pozycja;
    const bool kompakt = fW.Kompaktowy();
    const int wariant = fW.Wariant();
    const int glifX = u.GlifX + c.wciecie;
    // PoliczonaJako values 0 and 3 are handled alike here, but the switch below treats them
    // differently: 0 falls to the default and 3 has no children.
    const bool scalona = p.PoliczonaJako == 0 || p.PoliczonaJako == 3;
    const bool podpozycje = p.PozycjeScal().GetCount() > 0;
    // With subpositions in the full layout an icon replaces the box, and flag 0 picks which one.
    // Value 3 thus reaches the switch only in the compact layout or without subpositions.
    if (scalona && podpozycje && !kompakt) {
        c.k.Ikona(u.Ikona.L + c.wciecie, u.IkonaY, p.getFlaga(0) ? 2 : 3);
    } else {
        bool dzieci;
        // The result tells the box whether there is content to open. For values 2 and 5 this
        // depends on the variant: variant 2 gives false and variant 8 gives true, while variant 12
        // is an exception among the higher ones.
        switch (p.PoliczonaJako) {
            case 1: dzieci = !kompakt; break;
            case 2:
            case 5: dzieci = !(wariant <= 3 || wariant == 12); break;
            case 3:
            case 4: dzieci = false; break;
            default: dzieci = true; break;
        }
        c.k.Kwadrat(glifX, u.GlifY, TKosztWymiary::kPolGlifu, dzieci, p.getFlaga(0));
    }
    if (kompakt) return;
    // Subpositions count as components here only while flag 0 is off; a position with components
    // of its own gets the triangle in either state. Scaffolding never gets it.
    if (!p.JestRusztowaniem() && (p.Skladniki().GetCount() > 0 || (scalona && podpozycje && !p.getFlaga(0))))
        c.k.Trojkat(u.PrzelSkladnikowX + c.wciecie, u.GlifY, 4, !p.getFlaga(1));
    if (p.MaOpis()) {
        const int x = u.PrzelOpisuX + c.wciecie;
        c.k.Trojkat(x, u.GlifY, 3, !p.getFlaga(2));
        // The line starts 4 pixels below the glyph's y so that it begins under the triangle, and
        // the description row carries it on from its own top edge.
        if (p.getFlaga(2)) c.k.Kropki(true, u.GlifY + 4, c.h(), x, kSzaryA0, c.tlo);
    }
}

void TRysownikWierszy::TekstyPozycji(TKontekst& c, TPozycja& p) {
    const TUkladPozycji& u = fW.Pozycja;
    const int wc = c.wciecie;
    const int wariant = fW.Wariant();
    // The number is right-aligned within its shifted column, so units stay under units among
    // positions of the same depth.
    TekstP(c, {u.Numer.L + wc, u.Numer.R + wc}, u.TekstY, std::to_string(p.Numer()), 0);
    TekstL(c, {u.Typ.L + wc, u.Typ.R + wc}, u.TekstY, std::string(1, p.getLiteraTypu()), 0);
    // A non-empty Symbol2 takes the place of the symbol. It may hold line breaks, which are
    // flattened because the cell has a single line.
    const std::string symbol = p.Symbol2().empty() ? p.Symbol() : BezLinii(p.Symbol2());
    const TZakres zs{u.Symbol.L + wc, u.Symbol.R + wc};
    TekstL(c, zs, u.TekstY, symbol, 0);
    // The circle sits 5 pixels inside the right edge of the symbol cell. It marks this type only
    // while the price is not active and no Symbol2 replaces the symbol.
    if (p.Typ() == kTypWykop && p.Symbol2().empty() && !p.getCena().Aktywna() && !fW.Waski())
        c.k.Kolo(zs.R - 5, u.GlifY, 4);
    // The column can have no width in some layouts, and then its text is skipped.
    if (u.Specyfikacja.Szer() > 0) TekstL(c, {u.Specyfikacja.L + wc, u.Specyfikacja.R}, u.TekstY, p.NumSpec(), 0);
    TekstL(c, {u.Nazwa.L + wc, u.Nazwa.R}, u.TekstY, CRLFNaKreske(p.getNazwa()), 0);
    TWermat2& k = p.Kosztorys();
    const int dIl = k.getDokladnosc(1), dCen = k.getDokladnosc(2);
    // Unit type 1 gets a wider quantity, 7 instead of 5. Skladnik() uses the same pair for its
    // results, so the two must change together.
    const int szerIl = k.getTypJednostek() == 1 ? 7 : 5;
    if (wariant != 9) {
        TekstL(c, u.Jedn, u.TekstY, p.getNazwaJM(), 0);
        // With periods in the przedmiar the quantity comes from getIloscEd(); otherwise it is the
        // position's plain quantity.
        const Extended il = k.OkresyWPrzedmiarze() ? p.getIloscEd() : p.Ilosc();
        TekstP(c, u.Ilosc, u.TekstY, TekstLiczby(il, dIl, szerIl, p.fIloscPrzekroczona), 0);
    }
    if (fW.UkladOkresow()) {
        // Zero is left blank in both period columns, so an empty cell means no quantity rather
        // than an unknown one.
        if (Rozne(p.getIloscPoprzednie(), 0))
            TekstP(c, u.IloscPoprzednia, u.TekstY, TekstLiczby(p.getIloscPoprzednie(), dIl, szerIl, false), 0);
        if (Rozne(p.getIloscOkresu(), 0))
            TekstP(c, u.IloscOkresu, u.TekstY, TekstLiczby(p.getIloscOkresu(), dIl, szerIl, false), 0);
    }
    if (wariant == 12) {
        const TWartosci& j = p.WartosciJedn();
        TekstP(c, u.CenaJedn, u.TekstY, TekstLiczby(j.Ogolem, dCen, 9, j.Przekroczenia[6]), 0);
    }
    // Variant 9 shows a value although it skipped the unit and quantity above; variants 11 and 12
    // show both.
    if (wariant == 9 || wariant == 11 || wariant == 12) {
        const TWartosci& w = p.WartosciPoz();
        TekstP(c, u.Wartosc, u.TekstY, TekstKwoty(w.Ogolem, 9, w.Przekroczenia[6]), 0);
    }
}

void TRysownikWierszy::Opis(TKontekst& c, TPozycja& p) {
    // With the description editor open over the current row, the whole row is filled with yellow
    // and nothing else is drawn, not even the tree. The c.edytowany test further down is milder
    // and drops the text alone.
    if (c.s.Wybrany && fOkno.EdytorOpisuOtwarty(c.s.Row)) {
        c.k.Wypelnij(QRect(0, 0, c.w(), c.h()), clYellow);
        return;
    }
    Tlo(c, TloPozycji(p), clBlack, false);
    const TUkladPozycji& u = fW.Pozycja;
    const int wc = p.getPoziom() * fW.WcieciePozycji();
    const TZakres obszar{u.Opis.L + wc, u.Opis.R};
    SepPrzed(c, obszar, kSzaryA0);
    SepPo(c, obszar, kSzaryA0);
    const int x = u.Numer.L + wc - fW.PolOdstepu() - 1;
    c.k.Linia(x, 0, c.w() - 1, 0, kSzaryA0);
    LinieGrup(c, 5);
    // There is no connector in this row, so position lines go up to depth - 1, one level further
    // than in DrzewoPozycji(). The column of the position itself is left to the content bit below.
    LiniePozycji(c, p.getPoziom() - 1);
    const int glifX = u.GlifX + wc;
    if (c.tag & (1u << kBitZawartosci)) c.k.Kropki(true, 0, c.h(), glifX, kSzaryA0, c.tlo);
    if (c.tag & (1u << kBitSkladnikow)) c.k.Kropki(true, 0, c.h(), u.PrzelSkladnikowX + wc, kSzaryA0, c.tlo);
    c.k.Kropki(true, 0, c.h(), u.PrzelOpisuX + wc, kSzaryA0, c.tlo);
    // The text leaves one pixel free at the top, where the rule runs, and one at the bottom: in a
    // row of 40 it covers y = 1 to 38.
    if (!c.edytowany) c.k.Rtf(QRect(obszar.L, 1, obszar.Szer(), c.h() - 2), p.Opis(), c.tekst);
}

// ---- content rows

// The separators, the top rule and the tree of the resource rows; gives the position's indent.
int TRysownikWierszy::RamkaSrodka(TKontekst& c) {
    const TUkladSrodka& l = fW.Srodek;
    // A row without a position is drawn with no indent. Callers rely on this, as Srodek(),
    // KosztZakupu() and MaterPom() use the returned value without testing c.poz themselves.
    const int wc = c.poz ? c.poz->getPoziom() * fW.WcieciePozycji() : 0;
    for (const TZakres* z : {&l.Rodzaj, &l.Symbol, &l.Nazwa}) SepPrzed(c, *z, kSzaryD0, wc);
    SepPrzed(c, l.Jedn, kSzaryD0), SepPrzed(c, l.Ilosc, kSzaryD0);
    if (!fW.UkladPrzedmiaru()) SepPrzed(c, l.Cena, kSzaryD0), SepPrzed(c, l.Wartosc, kSzaryD0);
    // The right edge is closed in every layout, even where the price and value columns are left
    // out, because the top rule below runs up to it.
    SepPo(c, l.Wartosc, kSzaryD0);
    // The rule starts half a gap and one pixel before the first column: with L = 40, an indent of
    // 20 and a half gap of 3 it begins at x = 56.
    c.k.Linia(l.Rodzaj.L + wc - fW.PolOdstepu() - 1, 0, l.Wartosc.R + fW.PolOdstepu() - 1, 0, kSzaryD0);
    DrzewoZawartosci(c, false);
    return wc;
}

void TRysownikWierszy::Srodek(TKontekst& c) {
    // The cast is unchecked, so this method may be called only for a row whose object really is a
    // TPozSrodek. The other content methods depend on the row kind in the same way.
    auto& u = *static_cast<TPozSrodek*>(c.obj);
    const TSrodek* s = u.Srodek();
    const std::uint8_t typ = s ? s->Typ() : 0;
    // Whatever is neither labour nor material takes the fcS colour, and a row without a resource
    // is tested as type 0.
    const TColor kolor = typ == kTypRobocizna ? c.kol.fcR : typ == kTypMaterial ? c.kol.fcM : c.kol.fcS;
    Tlo(c, c.kol.bcSrodki, kolor, false);
    const TUkladSrodka& l = fW.Srodek;
    const int wc = RamkaSrodka(c);
    // The frame and tree are already drawn at this point, so a row without a resource still looks
    // like part of the table, with empty cells.
    if (!s) return;
    TekstL(c, {l.Rodzaj.L + wc, l.Rodzaj.R + wc}, l.TekstY, std::string(1, ZnakTypu(typ)), 1);
    TekstL(c, {l.Symbol.L + wc, l.Symbol.R + wc}, l.TekstY, s->Symbol(), 0);
    TekstL(c, {l.Nazwa.L + wc, l.Nazwa.R}, l.TekstY, BezLinii(s->Nazwa()), 0);
    TekstL(c, l.Jedn, l.TekstY, NazwaJednostki(s->SJM()), 0);
    const TWartosciSrodek& w = u.Wartosci();
    const bool typ1 = c.poz && c.poz->Kosztorys().getTypJednostek() == 1;
    // A negative quantity prints five asterisks, which keeps it apart from an overflow with its
    // "#" pattern. Unit type 1 gets 5 decimals instead of 3, and its value below gets 4 instead of
    // 2.
    TekstP(c, l.Ilosc, l.TekstY,
           w.IloscUjemna ? "*****" : TekstLiczby(w.IloscWsp, typ1 ? 5 : 3, 4, w.PrzekroczenieIlosci), 0);
    if (!fW.UkladPrzedmiaru()) {
        TekstP(c, l.Cena, l.TekstY, TekstLiczby(w.Cena, 2, 6, w.PrzekroczenieCeny), 0);
        // The MatInw text takes precedence over the amount and its overflow flag.
        TekstP(c, l.Wartosc, l.TekstY,
               w.MatInw ? std::string("Mat.Inw.") : TekstLiczby(w.Wartosc, typ1 ? 4 : 2, 8, w.PrzekroczenieWartosci),
               0);
    }
}

void TRysownikWierszy::Kjs(TKontekst& c) {
    auto& u = *static_cast<TPozSrodek*>(c.obj);
    Tlo(c, c.kol.bcSrodki, c.kol.fcS, false);
    const TUkladSrodka& l = fW.Srodek;
    const bool przedmiar = fW.UkladPrzedmiaru();
    // The row has five cells: 0 to 3 for costs and 4 for the distance. The outer edges are drawn
    // in every layout, the inner ones only outside the przedmiar layout. The cells take no indent
    // from the position.
    SepPrzed(c, l.Kjs[0], kSzaryD0), SepPrzed(c, l.Kjs[4], kSzaryD0), SepPo(c, l.Kjs[4], kSzaryD0);
    if (!przedmiar)
        for (int i = 1; i < 4; ++i) SepPrzed(c, l.Kjs[i], kSzaryD0);
    if (!przedmiar) SepPo(c, l.Kjs[3], kSzaryD0);
    c.k.Linia(l.Kjs[0].L - fW.PolOdstepu() - 1, 0, l.Kjs[4].R + fW.PolOdstepu() - 1, 0, kSzaryD0);
    DrzewoZawartosci(c, false);
    TSrodek* s = u.Srodek();
    if (!s) return;
    // Splits a cell into a label on the left and an amount on the right. A cell from 100 to 200
    // with a label width of 60 gives 100 to 160 and 160 to 200; a negative width counts as 0 and
    // leaves the whole cell to the amount.
    auto grupa = [&](int i, std::string_view etykieta, const std::string& kwota) {
        const TZakres z = l.Kjs[static_cast<std::size_t>(i)];
        TekstL(c, {z.L, z.L + std::max(l.KjsEtykieta, 0)}, l.TekstY, K(etykieta), 1);
        TekstP(c, {z.L + std::max(l.KjsEtykieta, 0), z.R}, l.TekstY, kwota, 0);
    };
    // JestKjs() is asked before Kjs() is used, so a resource without these data shows just its
    // distance.
    if (!przedmiar && s->JestKjs()) {
        TSrKjs& kjs = s->Kjs();
        grupa(0, "Montaż:"_cpv, FixStr2(kjs.Montaz()));
        grupa(1, "Załadunek:"_cpv, FixStr2(kjs.Zalad()));
        grupa(2, "Transport 1:"_cpv, FixStr2(kjs.Transp1()));
        grupa(3, "Transport 2:"_cpv, FixStr2(kjs.Transp2()));
    }
    // Bold is switched on after the cost amounts, so it affects the distance alone. The distance
    // belongs to the position's entry `u`, not to the resource.
    c.gruby = true;
    grupa(4, "Odległość:"_cpv, std::to_string(u.getOdleglosc()));
}

void TRysownikWierszy::KosztZakupu(TKontekst& c) {
    auto& t = *static_cast<TPozycjaKz*>(c.obj);
    Tlo(c, c.kol.bcSrodki, c.kol.fcT, false);
    const TUkladSrodka& l = fW.Srodek;
    const int wc = RamkaSrodka(c);
    TekstL(c, {l.Nazwa.L + wc, l.Nazwa.R}, l.TekstY, TPozycjaKz::getNazwa(), 0);
    TekstL(c, l.Jedn, l.TekstY, t.getJednostka(), 1);
    // The rate appears in one of two places. For bulk materials it is the price next to a
    // quantity; otherwise it is a fraction shown as a percentage in the quantity column, so 0.085
    // is printed as 8.5 and the price stays empty.
    if (t.MatMasowe) {
        TekstP(c, l.Ilosc, l.TekstY, FixStr3(t.MM_Ilosc), 0);
        TekstP(c, l.Cena, l.TekstY, FixStr2(t.Stawka), 0);
    } else {
        TekstP(c, l.Ilosc, l.TekstY, FixStr3(t.Stawka * 100), 0);
    }
    if (!fW.UkladPrzedmiaru()) {
        const bool typ1 = c.poz && c.poz->Kosztorys().getTypJednostek() == 1;
        TekstP(c, l.Wartosc, l.TekstY, TekstLiczby(t.Wartosc, typ1 ? 4 : 2, 8, t.Przekroczenie), 0);
    }
}

void TRysownikWierszy::MaterPom(TKontekst& c) {
    auto& m = *static_cast<TMaterPom*>(c.obj);
    Tlo(c, c.kol.bcSrodki, c.kol.fcM, false);
    const TUkladSrodka& l = fW.Srodek;
    const int wc = RamkaSrodka(c);
    TekstL(c, {l.Rodzaj.L + wc, l.Rodzaj.R + wc}, l.TekstY, "M", 1);
    std::string baza;
    // The call fills `baza` through its argument, and the symbol column then shows that text.
    OpisTypuMaterPom(m.Typ(), baza);
    TekstL(c, {l.Symbol.L + wc, l.Symbol.R + wc}, l.TekstY, baza, 0);
    TekstL(c, {l.Nazwa.L + wc, l.Nazwa.R}, l.TekstY, TMaterPom::getNazwa(), 0);
    // The rate is held as a fraction and shown times 100, as in KosztZakupu(): 0.02 reads as 2.
    TekstP(c, l.Ilosc, l.TekstY, FixStr3(m.Stawka() * 100), 0);
    if (!fW.UkladPrzedmiaru()) {
        const bool typ1 = c.poz && c.poz->Kosztorys().getTypJednostek() == 1;
        TekstP(c, l.Wartosc, l.TekstY, TekstLiczby(m.Wartosc, typ1 ? 4 : 2, 8, m.Przekroczenie), 0);
    }
}

void TRysownikWierszy::Skladnik(TKontekst& c) {
    auto& s = *static_cast<TSkladnik*>(c.obj);
    // The position is taken from the component itself, not from c.poz, so the indent and the
    // multipliers always belong to the list that holds the component.
    TPozycja& p = s.Pozycja();
    const int wc = p.getPoziom() * fW.WcieciePozycji();
    c.wciecie = wc;
    Tlo(c, c.kol.bcSrodki, clBlack, false);
    const TUkladSkladnika& u = fW.Skladnik;
    const bool podpozycja = p.Nadrzedna() != nullptr;
    const int rodzaj = s.getRodzaj();
    SepPrzed(c, u.Numer, kSzaryA0, wc), SepPrzed(c, u.Nazwa, kSzaryA0, wc);
    if (rodzaj != 0) SepPrzed(c, u.Wzor, kSzaryA0);
    if (podpozycja) SepPrzed(c, u.Mnoznik, kSzaryA0);
    SepPrzed(c, u.MnoznikJedn, kSzaryA0), SepPrzed(c, u.Wartosc, kSzaryA0), SepPo(c, u.Wartosc, kSzaryA0);
    const int x0 = u.Numer.L + wc - fW.PolOdstepu() - 1, x1 = u.Wartosc.R + fW.PolOdstepu() - 1;
    c.k.Linia(x0, 0, x1, 0, kSzaryA0);
    DrzewoZawartosci(c, true);
    TekstP(c, {u.Numer.L + wc, u.Numer.R + wc}, u.TekstY, std::to_string(s.Numer()), 0);
    // The formula gives up room to the multiplier column in a subposition: with Mnoznik.L = 300
    // and a gap of 6 it ends at 294. Otherwise it keeps its full width.
    const int koniecWzoru = podpozycja ? u.Mnoznik.L - fW.Odstep() : u.Wzor.R;
    if (rodzaj != 0) {
        TekstL(c, {u.Nazwa.L + wc, u.Nazwa.R}, u.TekstY, CRLFNaKreske(s.Nazwa()), 0);
        TekstL(c, {u.Wzor.L, koniecWzoru}, u.TekstY, BezLinii(s.getOpisWyniku()), 0);
    } else {
        // Kind 0 has no formula, and its formula separator was skipped above, so the name runs
        // across both columns.
        TekstL(c, {u.Nazwa.L + wc, koniecWzoru}, u.TekstY, CRLFNaKreske(s.Nazwa()), 0);
    }
    // Multipliers and a result are shown for kind 2 without an error; the other kinds and failed
    // formulas leave these cells blank.
    if (rodzaj == 2 && !s.Blad()) {
        TSkladniki& lista = p.Skladniki();
        if (podpozycja) TekstP(c, u.Mnoznik, u.TekstY, lista.MnozNSstr(), 0);
        TekstP(c, u.MnoznikJedn, u.TekstY, lista.MnozJMstr(), 0);
        TWermat2& k = p.Kosztorys();
        TekstP(c, u.Wartosc, u.TekstY,
               TekstLiczby(s.getWartosc(), k.getDokladnosc(1), k.getTypJednostek() == 1 ? 7 : 5, s.Przekroczenie()), 0);
    }
    // When the position's quantity does not agree, a red line strikes through each of its
    // component rows, drawn last so that it lies over the texts. In a row of 20 it lies at y = 11.
    if (!p.IloscZgodna) c.k.Linia(x0, c.h() / 2 + 1, x1, c.h() / 2 + 1, clRed);
}

// ---- total rows

void TRysownikWierszy::SumaRMS(TKontekst& c, TPozycja& p) {
    // The position totals and the unit price totals share one index, which then picks the colour,
    // the label and the amount. Any other kind falls to 3.
    int skladnik;  // 0 R, 1 M, 2 S, 3 T
    switch (c.rodzaj) {
        case rwPozR:
        case rwCrR: skladnik = 0; break;
        case rwPozM:
        case rwCrM: skladnik = 1; break;
        case rwPozS:
        case rwCrS: skladnik = 2; break;
        default: skladnik = 3; break;
    }
    const TColor kolory[4] = {c.kol.fcR, c.kol.fcM, c.kol.fcS, c.kol.fcT};
    Tlo(c, c.kol.bcSrodki, kolory[skladnik], true);
    const TUkladSumy& u = fW.Suma;
    DrzewoZawartosci(c, false);
    // This range test needs rwPozR to rwPozT to stay next to each other in the enum; inserting
    // another kind between them would give it the coefficient, the rule and the value column.
    const bool pozRMS = c.rodzaj >= rwPozR && c.rodzaj <= rwPozT;
    const int wc = p.getPoziom() * fW.WcieciePozycji();
    if (pozRMS)
        c.k.Linia(fW.Srodek.Rodzaj.L + wc - fW.PolOdstepu() - 1, 0, u.Wartosc.R + fW.PolOdstepu() - 1, 0, kSzaryD0);
    if (p.Typ() == kTypNorma && skladnik < 3 && pozRMS) {
        // The label may run into the gap before the coefficient: its stand-in face is wider.
        TekstL(c, {u.EtykietaWsp.L, u.Wsp.L}, u.TekstY, "Wsp:", 1);
        // WspRMS numbers its coefficients from 1 and the index here starts at 0, so M, index 1,
        // asks for coefficient 2. T has none, hence the test for less than 3.
        const TWspRMS& w = p.WspRMS();
        TekstP(c, u.Wsp, u.TekstY, TekstLiczby(w.getWsp(skladnik + 1), 3, 4, w.Przekroczenie(skladnik + 1)), 0);
    }
    if (fW.UkladPrzedmiaru()) return;
    static const char* const kEtykiety[4] = {"R", "M", "S", "T"};
    TekstL(c, u.Etykieta, u.TekstY, kEtykiety[skladnik], 1);
    // The record keeps Kz before S, so the last two indexes cross over: S, index 2, reads amount
    // 3, and T, index 3, reads amount 2. The overflow flags must go through the same table as the
    // amounts.
    const int pola[4] = {0, 1, 3, 2};  // R, M, S, Kz in the values record
    const TWartosci& j = p.WartosciJedn();
    const TWermat2& k = p.Kosztorys();
    TekstP(c, u.CenaJedn, u.TekstY,
           TekstLiczby(j.Kwota(pola[skladnik]), k.getDokladnosc(2), skladnik == 1 ? 9 : 8,
                       j.Przekroczenia[pola[skladnik]]),
           0);
    if (pozRMS && k.JestTradycyjny()) {
        const TWartosci& w = p.WartosciPoz();
        // R and S have value columns of their own, while M and T share the material one.
        const TZakres& kol = skladnik == 0 ? u.WartoscR : skladnik == 2 ? u.WartoscS : u.WartoscM;
        TekstP(c, kol, u.TekstY,
               TekstKwoty(w.Kwota(pola[skladnik]), skladnik == 1 ? 9 : 8, w.Przekroczenia[pola[skladnik]]), 0);
    }
}

void TRysownikWierszy::CenaCR(TKontekst& c) {
    Tlo(c, c.kol.bcSrodki, clBlack, true);
    DrzewoZawartosci(c, false);
    // Without a position there are no amounts to show, and the row ends with its background and
    // tree.
    if (!c.poz) return;
    const TUkladSumy& u = fW.Suma;
    TekstP(c, {u.Etykieta.R - 20, u.Etykieta.R}, u.TekstY, "CR", 1);
    const TWartosci& j = c.poz->WartosciJedn();
    TekstP(c, u.CenaJedn, u.TekstY, TekstLiczby(j.Ogolem, c.poz->Kosztorys().getDokladnosc(2), 9, j.Przekroczenia[6]),
           0);
    const TWartosci& w = c.poz->WartosciPoz();
    // The total goes into the material value column, the same one that SumaRMS() uses for M and T.
    TekstP(c, u.WartoscM, u.TekstY, TekstKwoty(w.Ogolem, 9, w.Przekroczenia[6]), 0);
}

void TRysownikWierszy::Kalkulacja(TKontekst& c, TPozycja& p) {
    Tlo(c, c.kol.bcSrodki, clBlack, false);
    DrzewoZawartosci(c, false);
    const TUkladSumy& u = fW.Suma;
    TWermat2& k = p.Kosztorys();
    const int d = k.getDokladnosc(2);
    const int h = fW.WysokoscLinii();
    const TWartosci& j = p.WartosciJedn();
    // `y` is the running line position. Lines that do not apply are skipped without leaving a gap,
    // so later lines move up.
    int y = u.PierwszaLiniaY;
    const TZakres razem = u.Razem;
    const TZakres etykieta{razem.R + fW.Odstep(), u.Etykieta.R};
    // Draws one label with its unit price and then moves `y` down a line. Anything else meant for
    // that line has to be drawn before the call, or afterwards at y - h.
    auto linia = [&](std::string_view tekst, const std::string& kwota) {
        TekstL(c, etykieta, y, K(tekst), 1);
        TekstP(c, u.CenaJedn, y, kwota, 0);
        y += h;
    };
    // The subtotal of direct costs appears only if overheads or profit are added to it; otherwise
    // it would repeat the final total.
    if (Rozne(j.KosztyOgolne, 0) || Rozne(j.Zysk, 0)) {
        if (!c.edytowany) Regula(c, razem.L - 2, u.CenaJedn.R + 2, u.Regula1, clBlack);
        TekstL(c, razem, y, "Razem", 1);
        linia("Koszty bezpośrednie:"_cpv, FixStr(d, j.KosztyBezposrednie()));
    }
    const TPoziomyCen& poziomy = k.getPoziomyCen();
    // Under BezKZ() a line depends on the level's fixed amount being zero, so it can show a zero
    // cost. In the other branch it depends on the cost itself being non-zero and names the rates
    // in brackets.
    if (k.BezKZ()) {
        if (Rowne(poziomy.KwotaKosztow, 0))
            linia("Koszty pośrednie:"_cpv, TekstLiczby(j.KosztyOgolne, d, 8, j.Przekroczenia[4]));
        if (Rowne(poziomy.KwotaZysku, 0)) linia("Zysk:"_cpv, TekstLiczby(j.Zysk, d, 8, j.Przekroczenia[5]));
    } else {
        const bool inwestorski = !k.JestT();
        if (Rozne(j.KosztyOgolne, 0)) {
            // Traditional estimates take the overhead rates from the price levels, the others from
            // the position, in the set that `inwestorski` selects. For profit the position's rates
            // are used only when the estimate is JestT() and not traditional.
            const std::string opis = k.JestTradycyjny() ? poziomy.NarzutyKo().Opis()
                                     : inwestorski      ? p.getNarzuty(TPozycja::kNarzutyKoI).Opis()
                                                        : p.getNarzuty(TPozycja::kNarzutyKoT).Opis();
            linia(std::string("Koszty pośr. ("_cp) + opis + "):",
                  TekstLiczby(j.KosztyOgolne, d, 8, j.Przekroczenia[4]));
        }
        if (Rozne(j.Zysk, 0)) {
            const std::string opis = (k.JestTradycyjny() || inwestorski) ? poziomy.NarzutyZysk().Opis()
                                                                         : p.getNarzuty(TPozycja::kNarzutyZyskT).Opis();
            linia("Zysk ("_cp + opis + "):", TekstLiczby(j.Zysk, d, 8, j.Przekroczenia[5]));
        }
    }
    c.gruby = true;
    // The width adds 4 because the bar starts 2 pixels before the first column and ends 2 past the
    // price: L = 200 and R = 400 give x = 198 and a width of 204. Like the thinner rule, it is
    // skipped under the row editor.
    if (!c.edytowany) c.k.Wypelnij(QRect(razem.L - 2, y, u.CenaJedn.R + 4 - razem.L, u.Regula2), clBlack);
    const int wariant = fW.Wariant();
    const bool zWartoscia = wariant == 8 || wariant == 10 || wariant == 12;
    TekstL(c, razem, y, "Razem", 1);
    linia(zWartoscia ? std::string_view("Pozycja:") : std::string_view("Pozycja (c.jedn.):"),
          TekstLiczby(j.Ogolem, d, 9, j.Przekroczenia[6]));
    if (zWartoscia) {
        const TWartosci& w = p.WartosciPoz();
        // linia() has already moved `y` on, so y - h brings the value back level with the total
        // just written.
        TekstP(c, u.Wartosc, y - h, TekstKwoty(w.Ogolem, 9, w.Przekroczenia[6]), 0);
    }
}

}  // namespace lurax
