// The estimate grid's drawing, through a canvas that records what each row draws: texts,
// faces, colours per row kind, number patterns, marking colours, the empty panel and a
// stale map; and a few pixels of a real grid.
#include "support/EstimateGridFixture.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysMapa.h"
#include "estimate/qt/uKosztorys_Rysuj.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurGrid.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace lurax;
using namespace lurax::testing;

namespace {

// One recorded Tekst call. The clip rectangle is dropped, so a test can check where a text starts
// but not how it is cut off.
struct Napis {
    std::string t;
    int kroj;
    bool gruby, kursywa;
    TColor kolor;
    int x, y;
    bool doPrawej;
};

// A canvas that paints nothing. Texts and fills are kept in the order they are drawn, so the first
// fill is the row's background and a later one lies on top of it; the other shapes are only
// counted.
class Zapis : public IKanwaWiersza {
public:
    std::vector<Napis> teksty;
    std::vector<std::pair<QRect, TColor>> wypelnienia;
    int linie = 0, kropki = 0, glify = 0, ikony = 0, rtf = 0;

    void Wypelnij(const QRect& r, TColor kolor) override { wypelnienia.push_back({r, kolor}); }
    void Tekst(const QRect&, int x, int y, bool doPrawej, const std::string& t, int kroj, bool gruby, bool kursywa,
               TColor kolor) override {
        teksty.push_back({t, kroj, gruby, kursywa, kolor, x, y, doPrawej});
    }
    void Linia(int, int, int, int, TColor) override { ++linie; }
    void Kropki(bool, int, int, int, TColor, TColor) override { ++kropki; }
    void Kwadrat(int, int, int, bool, bool) override { ++glify; }
    void Trojkat(int, int, int, bool) override { ++glify; }
    void Kolo(int, int, int) override { ++glify; }
    void Ikona(int, int, int) override { ++ikony; }
    void Rtf(const QRect&, const std::string&, TColor) override { ++rtf; }

    // Matches the whole text exactly and returns the first one drawn, or nullptr. The pointer
    // leads into teksty, so it must not outlive the Zapis: keep the record in a variable before
    // storing the result.
    const Napis* Znajdz(const std::string& t) const {
        for (const auto& x : teksty)
            if (x.t == t) return &x;
        return nullptr;
    }
    // With no fill at all the result is 0xFFFFFFFF, which differs from white (0xFFFFFF), so a row
    // that painted nothing cannot pass for a white one.
    TColor Tlo() const { return wypelnienia.empty() ? 0xFFFFFFFF : wypelnienia.front().second; }
};

// The members are initialised in the order they are declared, and w, mapa and rys take the ones
// above them as arguments, so the order must stay.
struct Rysunek {
    MaleKosztorysy d;
    FakeKosztorysOkno okno;
    TKosztWymiary w{okno};
    TMapaWierszy mapa{okno, w};
    TRysownikWierszy rys{okno, w, mapa};
    TPozycja* p = nullptr;

    // Leaves the map unbuilt, so that a test can still change the estimate or take it away before
    // calling Buduj. Flag 1 unfolds the position's measurement lines, which gives row 3.
    Rysunek() {
        TGrupa* g = d.Grupa("1");
        p = d.PozycjaRMS(g);
        d.Linia(p, "2");
        p->setFlaga(1, true);
        okno.K = &d.k;
    }
    // The map comes last, after the values and the layout it is built on. Rows added to the
    // estimate later are not in it until the next call.
    void Buduj(int szer = 1000) {
        d.Policz();
        w.UstawSzerokoscStrzalki(17);
        w.UstawSzerokoscSiatki(szer + 19);
        w.Zmierz();
        w.UstawUklad(true);
        mapa.Buduj(nullptr, rwNull);
    }
    // Describes one row to the painter from the current map and returns a fresh record. A row
    // outside the map gets a height of 20, so row 0 can be drawn even with an empty map; it is
    // then not the last row, as 0 is not -1.
    Zapis Wiersz(int row, bool wybrany = false) {
        Zapis z;
        TStanWiersza s;
        s.Row = row;
        s.Szerokosc = w.W();
        s.Wysokosc = mapa.Ilosc() > row && row >= 0 ? std::max(1, mapa.Wysokosc(row)) : 20;
        s.Wybrany = wybrany;
        s.IloscWierszy = mapa.Ilosc();
        s.Ostatni = row == mapa.Ilosc() - 1;
        rys.Rysuj(z, s);
        return z;
    }
};

// TColor keeps red in the lowest byte: 0x0000FF is red, 0x00FFFF yellow and 0x000080 dark red.
constexpr TColor kCzerwony = 0x0000FF;

}  // namespace

// Rows: 0 header, 1 group, 2 position, 3 line, 4 r, 5 R, 6 m, 7 M, 8 s, 9 S, 10 calculation.
TEST(KosztorysRysuj, TextsFacesAndColoursPerKind) {
    Rysunek r;
    r.Buduj();
    const TKoloryKosztorysu& k = r.okno.Kol;

    Zapis nag = r.Wiersz(0);
    EXPECT_EQ(nag.Tlo(), TColor(k.bcNagKoszt));
    const Napis* etykieta = nag.Znajdz("KOSZTORYS:");
    ASSERT_TRUE(etykieta);
    EXPECT_EQ(etykieta->kroj, 1);
    EXPECT_TRUE(etykieta->gruby);
    ASSERT_TRUE(nag.Znajdz("ABC-12-345") || nag.Znajdz(r.d.k.getSymbol()));

    Zapis gr = r.Wiersz(1);
    EXPECT_EQ(gr.Tlo(), TColor(k.bcGrupy));
    ASSERT_TRUE(gr.Znajdz("1"));
    EXPECT_TRUE(gr.Znajdz("1")->gruby);
    EXPECT_EQ(gr.ikony, 1);

    Zapis poz = r.Wiersz(2);
    const Napis* nazwa = poz.Znajdz(r.p->getNazwa());
    ASSERT_TRUE(nazwa);
    EXPECT_EQ(nazwa->kroj, 0);
    EXPECT_FALSE(nazwa->gruby);
    EXPECT_TRUE(poz.Znajdz(r.p->Symbol()));
    ASSERT_TRUE(poz.Znajdz("2,000"));  // the quantity at the estimate's quantity precision
    EXPECT_TRUE(poz.Znajdz("2,000")->doPrawej);

    Zapis linia = r.Wiersz(3);
    // Fill 0 is the row's background, so the span is fill 1. at() throws when it is missing, which
    // fails the test instead of reading past the end.
    EXPECT_EQ(linia.wypelnienia.at(1).second, TColor(k.bcSkladniki));  // the line's span
    EXPECT_TRUE(linia.Znajdz("2,000"));

    // Each pair of rows shares a colour and differs in weight: rows 4 and 5 both use fcR, with
    // only row 5 bold.
    struct {
        int row;
        TColor kolor;
        bool gruby;
    } const zawartosc[] = {{4, TColor(k.fcR), false}, {5, TColor(k.fcR), true},  {6, TColor(k.fcM), false},
                           {7, TColor(k.fcM), true},  {8, TColor(k.fcS), false}, {9, TColor(k.fcS), true}};
    for (auto z : zawartosc) {
        Zapis w = r.Wiersz(z.row);
        SCOPED_TRACE(z.row);
        EXPECT_EQ(w.Tlo(), TColor(k.bcSrodki));
        ASSERT_FALSE(w.teksty.empty());
        EXPECT_EQ(w.teksty.front().kolor, z.kolor);
        EXPECT_EQ(w.teksty.front().gruby, z.gruby);
    }
    Zapis kalk = r.Wiersz(10);
    const Napis* pozycja = kalk.Znajdz("Pozycja:");
    ASSERT_TRUE(pozycja);
    EXPECT_TRUE(pozycja->gruby);
    // The last row ends with a black rule.
    EXPECT_EQ(kalk.wypelnienia.back().second, TColor(0));
    EXPECT_EQ(kalk.wypelnienia.back().first.height(), 1);
}

TEST(KosztorysRysuj, NumberPatterns) {
    // With the last argument true the value itself is not shown: 9 digits and 2 decimals become
    // nine # signs, a comma and two more, behind the \001 marker.
    EXPECT_EQ(TekstLiczby(12.5L, 2, 9, true), "\001#########,##");
    EXPECT_EQ(TekstKwoty(1, 9, true), "\001### ### ###,##");
    EXPECT_EQ(TekstLiczby(12.5L, 2, 9, false), "12,50");
    // Zero decimals give an empty text, not a rounded 12 or 13.
    EXPECT_EQ(TekstLiczby(12.5L, 0, 9, false), "");
    EXPECT_EQ(TekstKwoty(1234567.891L, 9, false), "1 234 567,89");
}

// Overflowing values and texts not found in a catalogue are drawn red and bold, without
// the marker.
TEST(KosztorysRysuj, NotFoundAndOverflowAreRedBold) {
    Rysunek r;
    // The leading \001 is the marker of a text not found; it selects the red bold look and is not
    // drawn.
    r.p->setNazwa("\001NIE MA");
    r.Buduj();
    // Set after Buduj, when the calculation has already run.
    r.p->WartosciPoz().Przekroczenia[6] = true;
    r.w.UstawSzerokoscSiatki(1000 + 19);  // still variant 12: the value column shows
    Zapis poz = r.Wiersz(2);
    const Napis* n = poz.Znajdz("NIE MA");
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->gruby);
    EXPECT_EQ(n->kolor, kCzerwony);
    // The same pattern that TekstKwoty gives for 9 digits, less its marker.
    const Napis* hash = poz.Znajdz("### ### ###,##");
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->kolor, kCzerwony);
}

TEST(KosztorysRysuj, MarkingPastedDeletionAndSelectionColours) {
    Rysunek r;
    r.Buduj();
    const TKoloryKosztorysu& k = r.okno.Kol;
    // Selected row: the selection colours, 1 pixel lower at the top.
    Zapis wyb = r.Wiersz(2, true);
    EXPECT_EQ(wyb.wypelnienia.at(1).second, TColor(k.bcWybrany));
    EXPECT_EQ(wyb.wypelnienia.at(1).first, QRect(0, 1, r.w.W(), r.mapa.Wysokosc(2) - 1));
    EXPECT_EQ(wyb.Znajdz(r.p->getNazwa())->kolor, TColor(k.fcWybrany));
    // The pulse's second phase insets the selection.
    r.okno.Puls = true;
    // One pixel in on every side: a row 20 high is filled from 1 to 19 without the pulse and from
    // 2 to 18 with it.
    EXPECT_EQ(r.Wiersz(2, true).wypelnienia.at(1).first, QRect(1, 2, r.w.W() - 2, r.mapa.Wysokosc(2) - 3));
    r.okno.Puls = false;

    // Marking: every row on the marking background, marked rows red, the current row silver,
    // the pasted colour never as a background.
    r.okno.Stan.ZaznaczanieDoKopii = true;
    r.p->setFlaga(3, true);
    r.p->setFlaga(4, false);
    Zapis zazn = r.Wiersz(2);
    EXPECT_EQ(zazn.Tlo(), TColor(k.bcZazn));
    EXPECT_EQ(zazn.Znajdz(r.p->getNazwa())->kolor, TColor(k.fcZazn));
    EXPECT_EQ(r.Wiersz(2, true).wypelnienia.at(1).second, TColor(0xC0C0C0));
    // Flag 4 marks the position as pasted. It stays set for the highlight check below, where
    // marking is off and no longer decides the background.
    r.p->setFlaga(4, true);
    EXPECT_EQ(r.Wiersz(2).Tlo(), TColor(k.bcZazn));
    r.okno.Stan.ZaznaczanieDoKopii = false;

    r.okno.Stan.PodswietlWklejone = true;
    EXPECT_EQ(r.Wiersz(2).Tlo(), TColor(k.bcWklejony));
    r.okno.Stan.PodswietlWklejone = false;

    // About to be deleted: dark red even when selected.
    r.p->setFlaga(4, false);
    r.p->setFlaga(5, true);
    Zapis usun = r.Wiersz(2, true);
    EXPECT_EQ(usun.Tlo(), TColor(0x0000C0));
    // Checks every fill, because the selection is normally a second one over the background and
    // Tlo alone would miss it.
    for (const auto& w : usun.wypelnienia) EXPECT_NE(w.second, TColor(k.bcWybrany));
    EXPECT_EQ(usun.Znajdz(r.p->getNazwa())->kolor, TColor(0xFFFFFF));
}

TEST(KosztorysRysuj, RowInTheEditorHasNoTextsButItsLinesHave) {
    Rysunek r;
    r.Buduj();
    r.okno.WierszEdytora = 2;
    EXPECT_TRUE(r.Wiersz(2).teksty.empty());
    // No new Buduj is needed: the painter reads the edited row from the window at each drawing.
    r.okno.WierszEdytora = 3;
    EXPECT_FALSE(r.Wiersz(3).teksty.empty());
}

TEST(KosztorysRysuj, EmptyPanelAndItsSecondLineWhileDocked) {
    Rysunek r;
    // Taken away before Buduj, so the map too is built without an estimate.
    r.okno.K = nullptr;
    r.okno.TrybOkna = 32;
    r.Buduj();
    Zapis z = r.Wiersz(0);
    EXPECT_EQ(z.Tlo(), TColor(0x000080));
    ASSERT_EQ(z.teksty.size(), 1u);
    EXPECT_EQ(z.teksty[0].t, "Kosztorys jest pusty !");
    EXPECT_EQ(z.teksty[0].kolor, TColor(0x00FFFF));
    EXPECT_EQ(z.teksty[0].x, 5);
    EXPECT_EQ(z.teksty[0].y, 10);
    r.okno.Dok.Strona = TDokowanieOkna::dkPrawa;
    Zapis d = r.Wiersz(0);
    ASSERT_EQ(d.teksty.size(), 2u);
    // The canvas receives texts in the internal code, so the Polish letters must be converted
    // before comparing; the first line has none and is compared as it stands.
    EXPECT_EQ(d.teksty[1].t, NaKodWewn2("Możesz wkleić tutaj pozycje zaznaczone w sąsiednim oknie."_cpv));
    EXPECT_EQ(d.teksty[1].y, 25);
    // An estimate still loading is not empty: the panel waits for its rows without a word.
    r.okno.Dok.Strona = TDokowanieOkna::dkBrak;
    r.okno.TrybOkna = 30;
    EXPECT_TRUE(r.Wiersz(0).teksty.empty());
    r.okno.TrybOkna = 32;
    // The map is still the one built without an estimate; having one in the window is enough to
    // silence the panel.
    r.okno.K = &r.d.k;
    EXPECT_TRUE(r.Wiersz(0).teksty.empty());
}

TEST(KosztorysRysuj, StaleMapPaintsOnlyTheBackground) {
    Rysunek r;
    r.Buduj();
    // Added after Buduj on purpose: the map no longer matches the estimate, so row 2 gets one
    // white fill and nothing taken from the map's objects.
    r.d.Pozycja(r.d.k.Grupy().Grupa(1));
    Zapis z = r.Wiersz(2);
    EXPECT_TRUE(z.teksty.empty());
    EXPECT_EQ(z.wypelnienia.size(), 1u);
    EXPECT_EQ(z.Tlo(), TColor(0xFFFFFF));
}

// The layout counts 7 pixels per character of face 0.
TEST(KosztorysRysuj, CharacterCellOfTheFixedFace) {
    // Bold must be as wide as regular, or bold texts would outgrow a layout that gives ten
    // characters 70 pixels.
    for (bool gruby : {false, true})
        EXPECT_EQ(QFontMetrics(CzcionkaKosztorysu(0, gruby, false)).horizontalAdvance(QLatin1Char('0')), 7);
}

// A real grid: the header's and the selected row's backgrounds reach the screen.
TEST(KosztorysRysuj, PixelsOfARealGrid) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    d.PozycjaRMS(g);
    d.Policz();
    FakeKosztorysOkno okno;
    okno.K = &d.k;
    TLurGrid grid;
    grid.resize(800, 300);
    TKosztorysWiersze wiersze(okno, grid);
    wiersze.UstawSzerokoscStrzalki(17);
    wiersze.Wymiary().Zmierz();
    wiersze.UstawUklad(true);
    wiersze.PrzebudujWiersze(true);
    // Row 2 exists only once the rows are rebuilt, so the selection comes after that.
    grid.SetRow(2);
    const QImage obraz = grid.viewport()->grab().toImage();
    // The selected row's top is asked of the grid, so the sample does not depend on the heights of
    // the rows above.
    const QRgb nag = obraz.pixel(300, 13), wyb = obraz.pixel(600, grid.CellRect(0, 2).Top + 10);
    // QColor takes red first, the reverse of TColor's bytes: this is 0xAEDFF7 as a TColor.
    EXPECT_EQ(QColor(nag), QColor(247, 223, 174));
    EXPECT_EQ(QColor(wyb), QColor(64, 64, 255));
}
