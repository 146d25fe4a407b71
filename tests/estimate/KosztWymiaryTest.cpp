// The estimate grid's row layout: variants by width and estimate kind, column widths from
// the measured estimate, header columns, user-dragged columns, row heights and the hit test.
#include "support/EstimateGridFixture.h"

#include "estimate/KosztWymiary.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace lurax;
using namespace lurax::testing;

namespace {

// The width of the arrow column in these tests; Dla adds it to the usable width to get the width
// of the grid.
constexpr int kStrzalka = 17;

// The window is declared before the layout, which keeps a reference to it. The estimate is only
// pointed to, so it must outlive this object; null stands for a window without an estimate.
struct Uklad {
    FakeKosztorysOkno okno;
    TKosztWymiary w{okno};
    explicit Uklad(TWermat2* k) { okno.K = k; }
    // Lays the rows out for a usable width (the grid less the arrow and 2).
    int Dla(int uzyteczna) {
        // The order matters: both widths first, then the measuring of the estimate, then the
        // layout that uses them, and last the variant it chose. A usable width of 1000 means a
        // grid of 1019. The true passed to UstawUklad also drops columns dragged by the user.
        w.UstawSzerokoscStrzalki(kStrzalka);
        w.UstawSzerokoscSiatki(uzyteczna + kStrzalka + 2);
        w.Zmierz();
        w.UstawUklad(true);
        return w.Wariant();
    }
};

}  // namespace

TEST(KosztWymiary, VariantsByWidthKindAndDocking) {
    struct Przypadek {
        int szerokosc;
        std::uint8_t typ;
        bool przedmiar, okresy;
        TDokowanieOkna dok;
        int wariant;
    };
    // The last two docked cases have the same usable width, 700: the right dock with its flag set
    // gives variant 11, the left dock with both flags off gives 10, the same as no docking.
    const TDokowanieOkna brak, lewa{TDokowanieOkna::dkLewa, true, false}, prawa{TDokowanieOkna::dkPrawa, false, true},
        lewaBezKopii{TDokowanieOkna::dkLewa, false, false};
    const std::uint8_t T = TWermat2::kTradycyjny, O = TWermat2::kOfertowy;
    // The neighbours 449 and 450 pin the compact limit: below it the variant is 0 whatever the
    // kind or docking, from it on the kind decides, 8 or 4. With the bill-of-quantities mode on,
    // active periods turn variant 2 into 3 at the same width.
    const Przypadek przypadki[] = {
        {449, O, false, false, brak, 0},   {450, O, false, false, brak, 8},          {450, T, false, false, brak, 4},
        {700, T, false, false, brak, 5},   {980, T, false, false, brak, 6},          {1100, T, false, false, brak, 7},
        {639, O, true, false, brak, 1},    {700, O, true, false, brak, 2},           {700, O, true, true, brak, 3},
        {700, O, false, false, brak, 10},  {900, O, false, false, brak, 12},         {500, O, false, false, lewa, 9},
        {700, O, false, false, prawa, 11}, {700, O, false, false, lewaBezKopii, 10}, {449, T, true, false, lewa, 0},
    };
    for (const Przypadek& p : przypadki) {
        MaleKosztorysy d(p.typ);
        // Set before the layout is made, since the variant is chosen from the estimate's state at
        // that moment.
        d.k.setTrybPrzedmiar(p.przedmiar);
        if (p.okresy) d.k.OkresyRozl().setAktywne(true);
        Uklad u(&d.k);
        u.okno.Dok = p.dok;
        SCOPED_TRACE(::testing::Message() << p.szerokosc << " kind " << int(p.typ) << " variant " << p.wariant);
        EXPECT_EQ(u.Dla(p.szerokosc), p.wariant);
        EXPECT_EQ(u.w.Kompaktowy(), p.wariant == 0);
    }
    Uklad bez(nullptr);
    EXPECT_EQ(bez.Dla(700), 5);  // without an estimate: traditional
}

TEST(KosztWymiary, SymbolColumnIsCappedAndTheStNumberColumnMayBeAbsent) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* p = d.Pozycja(g);
    p->setTyp(3);  // a kind whose symbol is kept as typed
    p->setSymbol("1234567-ABCDEFGHIJKLMNOPQRSTUV");
    // Makes sure that the symbol was kept whole. Were it shortened on entry, the cap tested below
    // would not come into play.
    ASSERT_EQ(p->Symbol().size(), 30u);
    Uklad u(&d.k);
    ASSERT_EQ(u.Dla(1000), 12);
    EXPECT_EQ(u.w.Pomiar().SymbolPozycji, 25);
    // The measured 30 characters are cut to 25, and 25 times 7 gives 175. No position has a
    // specification number yet, so that column has no width and the name starts one gap after the
    // symbol.
    EXPECT_EQ(u.w.Pozycja.Symbol.Szer(), 175);
    EXPECT_EQ(u.w.Pozycja.Specyfikacja.Szer(), 0);
    EXPECT_EQ(u.w.Pozycja.Nazwa.L, u.w.Pozycja.Symbol.R + u.w.Odstep());
    ASSERT_EQ(u.Dla(500), 8);
    // In variant 8 the same symbol gets less room, 16 characters of 7.
    EXPECT_EQ(u.w.Pozycja.Symbol.Szer(), 112);

    g->Pozycje().GetItem(1)->setNumSpec("ST-1");
    // Laid out anew because the widths come from the last measurement. "ST-1" has 4 characters, so
    // the column appears with 28 and the name moves behind it.
    u.Dla(1000);
    EXPECT_EQ(u.w.Pozycja.Specyfikacja.Szer(), 4 * 7);
    EXPECT_EQ(u.w.Pozycja.Nazwa.L, u.w.Pozycja.Specyfikacja.R + u.w.Odstep());
}

// The number column takes the longest full number, sub-positions of merged positions with
// their parent's number before a dot; four characters at least. The column is that wide in the
// compact and in the wide layouts.
TEST(KosztWymiary, NumberColumnTakesTheLongestFullNumber) {
    struct Przypadek {
        std::int32_t numer, podNumer;  // 0: no sub-position
        int dlugosc;
    };
    // "7" is raised to the minimum of 4; "12345" takes 5; "7.123456" takes 8 with the parent's
    // number and the dot; "100.-42" takes 7 and "-1000000" takes 8, as the minus sign counts too.
    const Przypadek przypadki[] = {{7, 0, 4}, {12345, 0, 5}, {7, 123456, 8}, {100, -42, 7}, {-1000000, 0, 8}};
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(::testing::Message() << c.numer << "." << c.podNumer);
        MaleKosztorysy d;
        TPozycja* p = d.Pozycja(d.Grupa("1"));
        p->setNumer(c.numer);
        if (c.podNumer) {
            p->PoliczonaJako = 0;
            TPozycja* pod = p->PozycjeScal().DodajNowa();
            pod->setNumer(c.podNumer);
            // Checks the expected length against the sub-position's real full number first, so an
            // error in the table is not taken for one in the layout.
            ASSERT_EQ(static_cast<int>(pod->getNumerPelny().size()), c.dlugosc);
        }
        Uklad u(&d.k);
        u.Dla(1000);
        EXPECT_EQ(u.w.Pomiar().NumerPozycji, c.dlugosc);
        EXPECT_FALSE(u.w.Kompaktowy());
        EXPECT_EQ(u.w.Pozycja.Numer.Szer(), c.dlugosc * TKosztWymiary::kZnak);
        u.Dla(449);
        EXPECT_EQ(u.w.Pozycja.Numer.Szer(), c.dlugosc * TKosztWymiary::kZnak);
    }
}

// Both sets of header columns must add up to the same total, the usable width plus half a gap less
// 1, for both kinds and from the compact layout upwards. A gap or an overlap between columns would
// show in the sum.
TEST(KosztWymiary, HeaderColumnsSpanTheRows) {
    MaleKosztorysy d;
    d.Pozycja(d.Grupa("1"));
    for (std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy}) {
        d.k.setTypKosztorysu(typ);
        for (int szer : {449, 500, 700, 950, 1200}) {
            Uklad u(&d.k);
            u.Dla(szer);
            SCOPED_TRACE(::testing::Message() << szer << " variant " << u.w.Wariant());
            int s1 = 0, s2 = 0;
            for (int i = 0; i < TKosztWymiary::kKolumn1; ++i) s1 += u.w.SzerokoscKolumny1(i);
            for (int i = 0; i < TKosztWymiary::kKolumn2; ++i) s2 += u.w.SzerokoscKolumny2(i);
            EXPECT_EQ(s1, szer + u.w.PolOdstepu() - 1);
            EXPECT_EQ(s2, szer + u.w.PolOdstepu() - 1);
        }
    }
}

// What one column loses the name column gains: the symbol narrows by 20, so the name widens by 20
// and starts 20 further left, while the symbol's left edge and the unit column stay put.
TEST(KosztWymiary, DraggedColumnMovesTheNameAndTheFields) {
    MaleKosztorysy d;
    d.Pozycja(d.Grupa("1"));
    Uklad u(&d.k);
    ASSERT_EQ(u.Dla(1000), 12);
    const int nazwa = u.w.SzerokoscKolumny2(5), symbol = u.w.SzerokoscKolumny2(3);
    // A copy, because dragging changes the layout in place and the old edges are needed for
    // comparison.
    const TUkladPozycji przed = u.w.Pozycja;
    u.w.ZmienKolumne2(3, symbol - 20);
    EXPECT_TRUE(u.w.WlasneSzerokosci());
    EXPECT_EQ(u.w.SzerokoscKolumny2(5), nazwa + 20);
    EXPECT_EQ(u.w.Pozycja.Symbol.L, przed.Symbol.L);
    EXPECT_EQ(u.w.Pozycja.Nazwa.L, przed.Nazwa.L - 20);
    EXPECT_EQ(u.w.Pozycja.Jedn.L, przed.Jedn.L);
    EXPECT_EQ(u.w.Pozycja.Nazwa.R, przed.Jedn.L - 2 * u.w.Odstep());
    // The default-layout action gives the computed columns back.
    u.w.UstawUklad(true);
    EXPECT_FALSE(u.w.WlasneSzerokosci());
    EXPECT_EQ(u.w.SzerokoscKolumny2(3), symbol);

    u.w.ZmienKolumne1(1, u.w.SzerokoscKolumny1(1) + 14);
    // The width is read again after the drag, so the name of a group has to follow the new value,
    // 14 wider than before.
    EXPECT_EQ(u.w.Grupa.Nazwa.L, 40 + u.w.SzerokoscKolumny1(1));
}

TEST(KosztWymiary, RowHeights) {
    Uklad u(nullptr);
    struct {
        int rodzaj, zwykla, zwarta;
    } const wysokosci[] = {{rwNagKoszt, 26, 26}, {rwGrupa, 24, 20},   {rwPozycja, 24, 20}, {rwSrodek, 18, 16},
                           {rwSkladnik, 19, 17}, {rwPozOpis, 20, 20}, {rwCrR, 17, 15},     {rwRazemPozI, 71, 63},
                           {rwNull, 0, 0},       {rwKosztI, 0, 0}};
    // The wide layout comes first and the compact one after it, on the same object, so the heights
    // must follow the current layout. Kinds without a height of their own give 0 in both.
    u.Dla(1000);
    for (auto w : wysokosci) EXPECT_EQ(u.w.WysokoscWiersza(w.rodzaj), w.zwykla) << w.rodzaj;
    EXPECT_EQ(u.w.MaxWysokoscWiersza(), 71);
    u.Dla(400);
    for (auto w : wysokosci) EXPECT_EQ(u.w.WysokoscWiersza(w.rodzaj), w.zwarta) << w.rodzaj;
}

// A point in the middle of each field gives that field; bill-of-quantities mode takes the
// priced fields away.
TEST(KosztWymiary, FieldUnderAPoint) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* p = d.PozycjaRMS(g);
    TSkladnik* lp = d.Linia(p, "2");
    d.Policz();
    Uklad u(&d.k);
    ASSERT_EQ(u.Dla(1000), 12);
    const TKosztWymiary& w = u.w;
    // The middle of a field keeps the points clear of its edges and lets them follow the computed
    // layout.
    auto srodek = [](const TZakres& z) { return (z.L + z.R) / 2; };
    TPozSrodek* r = p->Srodki().GetItem(1);
    struct Przypadek {
        int rodzaj;
        const TWermatObj* obj;
        int x, y;
        // The field number expected with prices and in bill-of-quantities mode. Zero means no
        // field; the icon, the component switch and the factor zone give negative numbers. The
        // value of a component line stays 6 in both modes, unlike the prices and values of the
        // rows above it.
        int pole, wPrzedmiarze;
    } const przypadki[] = {
        {rwNagKoszt, &d.k, 20, 5, 1, 1},
        {rwNagKoszt, &d.k, 300, 5, 2, 2},
        {rwGrupa, g, srodek(w.Grupa.Ikona), 5, -1, -1},
        {rwPozycja, p, srodek(w.Pozycja.Numer), 5, 1, 1},
        {rwPozycja, p, srodek(w.Pozycja.Symbol), 5, 3, 3},
        {rwPozycja, p, w.Pozycja.PrzelSkladnikowX, 5, -3, -3},
        {rwPozycja, p, srodek(w.Pozycja.Ilosc), 5, 7, 7},
        {rwPozycja, p, srodek(w.Pozycja.CenaJedn), 5, 8, 0},
        {rwPozycja, p, srodek(w.Pozycja.Wartosc), 5, 9, 0},
        {rwSrodek, r, srodek(w.Srodek.Nazwa), 5, 3, 3},
        {rwSrodek, r, srodek(w.Srodek.Cena), 5, 6, 0},
        {rwSrPozRMS, r, srodek(w.Srodek.Cena), 5, 0, 0},
        {rwSrodek, r, srodek(w.Srodek.Wartosc), 5, 7, 0},
        {rwSkladnik, lp, srodek(w.Skladnik.Wartosc), 5, 6, 6},
        {rwSkladnik, lp, srodek(w.Skladnik.Wzor), 5, 3, 3},
        {rwPozR, p, srodek(w.Suma.StrefaWsp), 5, -1, -1},
        {rwPozR, p, srodek(w.Suma.CenaJedn), 5, 8, 0},
        {rwPozT, p, srodek(w.Suma.CenaJedn), 5, 8, 0},
        {rwRazemPozI, p, srodek(w.Suma.Wartosc), 10, 0, 0},
        {rwRazemPozI, p, srodek(w.Suma.Wartosc), 60, 9, 9},
    };
    for (bool przedmiar : {false, true}) {
        d.k.setTrybPrzedmiar(przedmiar);
        // The layout of the priced estimate stays, so that the same points are asked.
        for (const Przypadek& c : przypadki) {
            SCOPED_TRACE(::testing::Message() << "kind " << c.rodzaj << " x " << c.x << " przedmiar " << przedmiar);
            // The 71 is the height of a rwRazemPozI row in the wide layout. In that row the height
            // of the point matters: at 10 there is no field, at 60 the value field 9 answers, in
            // both modes.
            EXPECT_EQ(w.PoleWiersza(c.rodzaj, c.obj, c.x, c.y, 71), przedmiar ? c.wPrzedmiarze : c.pole);
        }
    }
}
