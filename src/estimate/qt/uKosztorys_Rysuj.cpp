/*
 * Paints one row of the estimate grid on an abstract canvas. `Rysuj` looks the row up in the row
 * map, gathers kind, object, tree tag and owning position in a context, and passes it to the
 * method for that kind. `Tlo` fills the background and leaves the colours and font in the context,
 * where the text and tree helpers read them, so it has to run before them. The tree lines come
 * from bits of the row's tag, and column positions from the shared layout measures. Painting
 * changes neither the estimate nor the map.
 */
#include "estimate/qt/uKosztorys_Rysuj.h"

#include "core/ext_Kolory.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysTryby.h"

#include <algorithm>

namespace lurax {

namespace {

constexpr TColor kSzary160 = 0xA0A0A0, kSzary208 = 0xD0D0D0;
// `kUsuwany` also serves as a marker: `Tlo` compares the chosen background with it to keep the
// selection off such rows.
constexpr TColor kUsuwany = 0x0000C0, kPusty = 0x000080;

std::string Kod(const char* cp1250) { return NaKodWewn2(cp1250); }

}  // namespace

// Overflow is tested first, so it gives a pattern even for a number of decimals that otherwise
// yields an empty text. Width 3 and 2 decimals give `###,##` after the leading \001 character; 0
// decimals give `###,`.
std::string TekstLiczby(Extended x, int decimals, int width, bool overflow) {
    if (overflow)
        return "\001" + std::string(static_cast<std::size_t>(std::max(width, 0)), '#') + "," +
               std::string(static_cast<std::size_t>(std::max(decimals, 0)), '#');
    if (decimals < 1 || decimals > 5) return {};
    return FixStr(decimals, x);
}

// The fixed tail already holds seven integer places, so only the places beyond them are added in
// front. Width 9 adds two and gives `### ### ###,##`; a width of 7 or less gives the tail alone.
std::string TekstKwoty(Extended x, int width, bool overflow) {
    if (overflow) return "\001" + std::string(static_cast<std::size_t>(std::max(width - 7, 0)), '#') + "# ### ###,##";
    return NumStr2(x);
}

TRysownikWierszy::TRysownikWierszy(IKosztorysOkno& okno, const TKosztWymiary& wymiary, const TMapaWierszy& mapa)
    : fOkno(okno), fW(wymiary), fMapa(mapa) {}

void TRysownikWierszy::Rysuj(IKanwaWiersza& k, const TStanWiersza& s) {
    TKontekst c{k, s, fOkno.Kolory()};
    const QRect caly(0, 0, s.Szerokosc, s.Wysokosc);
    if (!fMapa.Aktualna()) {
        // A map the model moved away from is never followed: only the background.
        k.Wypelnij(caly, clWhite);
        return;
    }
    fMapa.RodzajWiersza(s.Row, c.rodzaj, c.obj);
    c.tag = fMapa.TagWiersza(s.Row);
    c.poz = fMapa.PozycjaWiersza(s.Row);
    // Component rows never count as edited here. For other kinds the flag makes `TekstL` and
    // `TekstP` draw nothing, so the painted values do not appear in a row being edited.
    c.edytowany = c.rodzaj != rwSkladnik && fOkno.CzyWierszEdytowany(s.Row);
    // The static casts rely on the map giving an object that matches the kind. Description and sum
    // rows, for example, carry their position.
    switch (c.rodzaj) {
        case rwNull: Pusty(c); break;
        case rwNowy: k.Wypelnij(caly, clYellow); break;
        case rwNagKoszt: Naglowek(c, *static_cast<TWermat2*>(c.obj)); break;
        case rwGrupa: Grupa(c, *static_cast<TGrupa*>(c.obj)); break;
        case rwPozycja: Pozycja(c, *static_cast<TPozycja*>(c.obj)); break;
        case rwPozOpis: Opis(c, *static_cast<TPozycja*>(c.obj)); break;
        case rwSrodek:
        case rwSrPozRMS: Srodek(c); break;
        case rwSrPozKjs: Kjs(c); break;
        case rwSrodekT: KosztZakupu(c); break;
        case rwMaterPom: MaterPom(c); break;
        case rwSkladnik: Skladnik(c); break;
        case rwPozR:
        case rwPozM:
        case rwPozS:
        case rwPozT:
        case rwCrR:
        case rwCrM:
        case rwCrS:
        case rwCrT: SumaRMS(c, *static_cast<TPozycja*>(c.obj)); break;
        case rwPozCR: CenaCR(c); break;
        case rwRazemPozI: Kalkulacja(c, *static_cast<TPozycja*>(c.obj)); break;
        default: k.Wypelnij(caly, clWhite); break;
    }
    // Drawn after the row's own method, whose background would otherwise cover the closing line.
    if (s.Ostatni) k.Wypelnij(QRect(0, s.Wysokosc - 1, s.Szerokosc, 1), clBlack);
}

// ---- background and selection

void TRysownikWierszy::Tlo(TKontekst& c, TColor tlo, TColor tekst, bool gruby) {
    // Chooses the row's colours by precedence: marking mode first, then highlighted pasted
    // objects, then objects with flag 5, and last the colours passed in. The selection is laid
    // over the result.
    const TStanZaznaczania& z = fOkno.Zaznaczanie();
    const bool znakowanie = z.ZaznaczanieDoKopii || z.WyborRusztowania;
    c.tlo = tlo, c.tekst = tekst, c.gruby = gruby, c.kursywa = false;
    bool dzielone = c.rodzaj == rwSkladnik;
    const bool wklejony = c.obj && c.obj->getFlaga(4);
    const bool usuwany = c.obj && c.obj->getFlaga(5);
    if (znakowanie) {
        c.tlo = c.kol.bcZazn;
        // In marking mode the text colour carries the state: flag 4 wins over flag 3, and a row
        // with neither is black.
        c.tekst = wklejony                        ? AdjustColor(c.kol.bcWklejony, -50)
                  : (c.obj && c.obj->getFlaga(3)) ? c.kol.fcZazn
                                                  : clBlack;
        dzielone = false;
    } else if (z.PodswietlWklejone && wklejony) {
        c.tlo = c.kol.bcWklejony;
        c.tekst = AdjustColor(c.tekst, -50);
        dzielone = false;
    } else if (usuwany) {
        c.tlo = kUsuwany, c.tekst = clWhite;
        dzielone = false;
    }
    c.k.Wypelnij(QRect(0, 0, c.w(), c.h()), c.tlo);
    // An ordinary component row has two backgrounds: the row's own and a strip from the number to
    // the value column. The special states above clear `dzielone` to colour the full width. The
    // indent moves only the left edge: number at 50, half gap 3 and indent 10 start the strip at
    // 56, while its right end stays.
    if (dzielone) {
        const TUkladSkladnika& u = fW.Skladnik;
        const int l = u.Numer.L - fW.PolOdstepu() - 1 + c.wciecie;
        c.k.Wypelnij(QRect(l, 0, u.Wartosc.R + fW.PolOdstepu() - l, c.h()), c.kol.bcSkladniki);
    }
    const int tryb = fOkno.Tryb();
    // Modes 30 and 31 show no selection.
    if (c.s.Wybrany && tryb != 30 && tryb != 31 && c.tlo != kUsuwany) {
        // The rules of the row stay visible around the selection; the compact layout has none.
        QRect r(0, 0, c.w(), c.h());
        if (!fW.Kompaktowy()) {
            // Leaves the rules at the row's edges uncovered. A group row 20 pixels high that is
            // not last is filled from 2 to the bottom, 18 pixels; an ordinary last row from 1,
            // also 18, sparing the closing line.
            const int gora = c.rodzaj == rwGrupa ? 2 : c.rodzaj == rwPozCR ? 0 : 1;
            const int dol = c.h() - ((c.rodzaj == rwNagKoszt || c.s.Ostatni) ? 1 : 0);
            r = QRect(0, gora, c.w(), dol - gora);
        }
        // In one phase of the pulse the selection is a pixel smaller on each side, which makes it
        // appear to beat.
        if (fOkno.FazaPulsu()) r.adjust(1, 1, -1, -1);
        // While marking, the selection is silver and keeps the text colour, which still has to
        // show whether the row is marked.
        if (znakowanie) {
            c.k.Wypelnij(r, clSilver);
        } else {
            c.tekst = c.kol.fcWybrany;
            c.k.Wypelnij(r, c.kol.bcWybrany);
        }
    }
}

// ---- primitives

void TRysownikWierszy::TekstL(TKontekst& c, const TZakres& z, int y, const std::string& t, int kroj) {
    // Text is clipped to its column, and an edited row, an empty text or a column without width
    // draws nothing. A text with the missing mark loses that first character and is drawn bold red
    // whatever the row's colours.
    if (c.edytowany || t.empty() || z.R <= z.L) return;
    const QRect r(z.L, 0, z.R - z.L, c.h());
    if (BrakWZbiorze(t)) c.k.Tekst(r, z.L, y, false, t.substr(1), kroj, true, c.kursywa, clRed);
    else c.k.Tekst(r, z.L, y, false, t, kroj, c.gruby, c.kursywa, c.tekst);
}

// Same rules as `TekstL`, but the text is anchored to the right edge of the column.
void TRysownikWierszy::TekstP(TKontekst& c, const TZakres& z, int y, const std::string& t, int kroj) {
    if (c.edytowany || t.empty() || z.R <= z.L) return;
    const QRect r(z.L, 0, z.R - z.L, c.h());
    if (BrakWZbiorze(t)) c.k.Tekst(r, z.R, y, true, t.substr(1), kroj, true, c.kursywa, clRed);
    else c.k.Tekst(r, z.R, y, true, t, kroj, c.gruby, c.kursywa, c.tekst);
}

void TRysownikWierszy::SepPrzed(TKontekst& c, const TZakres& z, TColor kolor, int wciecie) {
    // The line stands in the gap before the column: with the left edge at 100, half gap 3 and no
    // indent, at 96. `SepPo` puts it after the right edge, at 102 for an edge at 100.
    const int x = z.L + wciecie - fW.PolOdstepu() - 1;
    c.k.Linia(x, 0, x, c.h() - 1, kolor);
}

void TRysownikWierszy::SepPo(TKontekst& c, const TZakres& z, TColor kolor) {
    const int x = z.R + fW.PolOdstepu() - 1;
    c.k.Linia(x, 0, x, c.h() - 1, kolor);
}

void TRysownikWierszy::Regula(TKontekst& c, int x1, int x2, int grubosc, TColor kolor) {
    if (grubosc > 0 && x2 > x1) c.k.Wypelnij(QRect(x1, 0, x2 - x1, grubosc), kolor);
}

void TRysownikWierszy::LinieGrup(TKontekst& c, int doPoziomu) {
    // The bound is inclusive. A group level gets its vertical line only where the row's tag has
    // that level's bit.
    for (int l = 0; l <= doPoziomu; ++l)
        if (c.tag & (1u << BitPoziomuGrupy(l)))
            c.k.Kropki(true, 0, c.h(), l * fW.WciecieGrupy() + fW.Grupa.DrzewoX, kSzary160, c.tlo);
}

void TRysownikWierszy::LiniePozycji(TKontekst& c, int doPoziomu) {
    const int pierwsza = fW.Pozycja.Numer.L - fW.PolOdstepu();
    // At most six levels are drawn, and none that would reach the number column. A bound of -1, as
    // for the content of a top-level position, draws nothing.
    for (int l = 0; l <= std::min(doPoziomu, 5); ++l) {
        const int x = fW.Pozycja.DrzewoX + l * fW.WcieciePozycji();
        if (x >= pierwsza) break;
        if (c.tag & (1u << BitPoziomuPozycji(l))) c.k.Kropki(true, 0, c.h(), x, kSzary160, c.tlo);
    }
}

void TRysownikWierszy::Lacznik(TKontekst& c, int x, int y, int doX, int bit) {
    // With the bit set the vertical line runs the full height, so the branch continues below;
    // otherwise it stops at `y` and forms a corner with the horizontal part.
    c.k.Kropki(true, 0, (c.tag & (1u << bit)) ? c.h() : y, x, kSzary160, c.tlo);
    c.k.Kropki(false, x, doX, y, kSzary160, c.tlo);
}

// The tree of a content row: the lines of the groups and of the owning position's levels,
// and the position's own line down to the content (and to the measurement lines).
void TRysownikWierszy::DrzewoZawartosci(TKontekst& c, bool zSkladnikami) {
    LinieGrup(c, 5);
    if (!c.poz) return;
    const int glebokosc = c.poz->getPoziom();
    LiniePozycji(c, glebokosc - 1);
    const int x = fW.Pozycja.GlifX + glebokosc * fW.WcieciePozycji();
    const int doX = fW.Srodek.Rodzaj.L + glebokosc * fW.WcieciePozycji() - fW.PolOdstepu() - 1;
    // With components the horizontal part gets no length, because the second connector below leads
    // to them instead.
    Lacznik(c, x, c.h() / 2, zSkladnikami ? x : doX, kBitZawartosci);
    if (zSkladnikami) {
        const int xs = fW.Pozycja.PrzelSkladnikowX + glebokosc * fW.WcieciePozycji();
        Lacznik(c, xs, c.h() / 2, fW.Skladnik.Numer.L + glebokosc * fW.WcieciePozycji() - fW.PolOdstepu() - 1,
                kBitSkladnikow);
    }
}

// The background shifts by 30 for each nesting level and stops changing at the third: depth 2
// gives 60, depth 3 and deeper 90. The compact layout has one colour for all positions.
TColor TRysownikWierszy::TloPozycji(const TPozycja& p) const {
    const TKoloryKosztorysu& k = fOkno.Kolory();
    const TColor tlo = (p.PoliczonaJako == 0 || p.PoliczonaJako == 3) ? k.bcPozScal : k.bcPozycje;
    if (fW.Kompaktowy()) return k.bcPozycje;
    return AdjustColor(tlo, std::min(3, p.getPoziom()) * 30);
}

// ---- kinds

void TRysownikWierszy::Pusty(TKontekst& c) {
    // Only an estimate that is open for work and has no group is empty: while one loads, its
    // rows are not there yet.
    const TWermat2* k = fOkno.Kosztorys();
    // A missing estimate also counts as empty once the mode has reached updating. The notice
    // further needs this to be the grid's only row; otherwise the row is plain white.
    const bool pusty = fOkno.Tryb() >= kTrybAktualizacja && (!k || k->BrakGrup());
    if (c.s.IloscWierszy != 1 || !pusty) {
        c.k.Wypelnij(QRect(0, 0, c.w(), c.h()), clWhite);
        return;
    }
    c.k.Wypelnij(QRect(0, 0, c.w(), c.h()), kPusty);
    const QRect r(0, 0, c.w(), c.h());
    c.k.Tekst(r, 5, 10, false, Kod("Kosztorys jest pusty !"), 1, true, false, clYellow);
    // The invitation to paste appears only when the window is docked to a side, as it speaks of a
    // neighbouring window.
    if (fOkno.Dokowanie().Strona != TDokowanieOkna::dkBrak)
        c.k.Tekst(r, 5, 25, false, NaKodWewn2("Możesz wkleić tutaj pozycje zaznaczone w sąsiednim oknie."_cpv), 1, true,
                  false, clYellow);
}

}  // namespace lurax
