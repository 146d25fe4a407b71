// The printout document model: styles, the style sheet's look-ups and the adders' placing of
// fields on the character grid. Measured with the monospace measurer (metrics are not the
// point here).
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "print/Znaki.h"
#include "print/Jednostki.h"
#include "print/LineDruk.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// The scale is a percentage of 96 units per inch, so at 180 one millimetre is 96 / 25.4 x 1.8 =
// 6.803 units. Page sizes are rounded to whole units, which is why 2000 units turn back into
// 293.98 mm and not 294.
TEST(PrintUnits, PageAndCellsInDeviceUnitsAtTheProgramScale) {
    ASSERT_EQ(Wydruki_WspMM(), 180);
    // 96 x 210 / 25.4 x 1.8 = 1428.66 and 96 x 294 / 25.4 x 1.8 = 2000.13.
    EXPECT_EQ(SzerokoscStrony(), 1429);
    EXPECT_EQ(WysokoscStrony(), 2000);
    EXPECT_NEAR(JednostkiNaMm(2000), 293.98, 0.01);
    UstawWydruki_WspMM(100);
    EXPECT_EQ(SzerokoscStrony(), 794);  // 793.70
    // The scale is shared state that outlives this test. Left at 100, it would break the unit
    // counts expected further down, such as 108 for ten columns.
    UstawWydruki_WspMM(180);
}

TEST(PrintStyles, NewDocumentHoldsOnlyTheDefaultStyle) {
    TMLineWydruk d;
    ASSERT_EQ(d.Style.Count(), 1);
    TStyl& s = d.Style.Items(0);
    EXPECT_EQ(s.Nazwa, "Domyslny");
    EXPECT_EQ(s.Czcionka, "Courier New");
    EXPECT_EQ(s.Kolumny, 132);
    EXPECT_EQ(s.Charset, 186);
    EXPECT_EQ(s.Grupa, -1);
    // 294 mm over 84 lines gives 3.5, and 210 mm over 132 columns gives 1.591.
    EXPECT_FLOAT_EQ(s.WysokoscZnaku, 3.5f);
    EXPECT_NEAR(s.SzerokoscZnaku, 1.591f, 0.0005f);
    // No look-up by name reaches it; an unknown name falls back to it.
    EXPECT_EQ(&d.Style.Styl("Domyslny"), &s);
    EXPECT_EQ(&d.Style.Styl("NIEMA"), &s);
}

TEST(PrintStyles, LogoOn183ColumnsAndRepeatingTheSameDefinitionLeavesItUnmarked) {
    TMLineWydruk d;
    TStyl& logo = d.Style.UstawStyl("LOGO", 0, "Times New Roman", 0, 183);
    EXPECT_NEAR(logo.WysokoscZnaku, 2.525f, 0.0005f);   // 294 x 132 / (84 x 183)
    EXPECT_NEAR(logo.SzerokoscZnaku, 1.148f, 0.0005f);  // 210 / 183
    EXPECT_TRUE(logo.Zmieniony);
    // GetFont clears the mark that the definition set. Without this call the check after the
    // repeated definition could not tell an untouched style from one marked earlier.
    logo.GetFont();
    EXPECT_FALSE(logo.Zmieniony);

    EXPECT_EQ(&d.Style.UstawStyl("logo", 0, "Times New Roman", 0, 183), &logo);
    EXPECT_FALSE(logo.Zmieniony);
    EXPECT_EQ(logo.Nazwa, "logo");  // the name given last wins
    // The colour is what marks the style here: the change of spelling just above went through
    // without marking it.
    d.Style.UstawStyl("LOGO", 0x0000FF, "Times New Roman", 0, 183);
    EXPECT_TRUE(logo.Zmieniony);
}

TEST(PrintStyles, DefinitionByDescriptionRenamesTheStyle) {
    TMLineWydruk d;
    TStyl& s = d.Style.UstawStylOpis("NAG", 0, 0, "Nagłówek tabeli"_cp, "Arial", 1, 100);
    EXPECT_TRUE(s.Edytowalny());
    // The search matches the description as well as the name and ignores case, including that of
    // the Polish letters.
    EXPECT_EQ(&d.Style.Styl("NAGŁÓWEK TABELI"_cp), &s);

    // The name given here equals the description of the existing style, so that style is redefined
    // and takes the name as spelled here. The count stays at two, the default style and this one.
    TStyl& t = d.Style.UstawStyl("nagłówek TABELI"_cp, 0xFF0000, "Arial", 1, 100);
    EXPECT_EQ(&t, &s);
    EXPECT_EQ(d.Style.Count(), 2);
    EXPECT_EQ(s.Nazwa, "nagłówek TABELI"_cp);
    EXPECT_EQ(s.Kolor, 0xFF0000);
}

TEST(PrintStyles, EmptyNamesAndTheDefaultName) {
    TMLineWydruk d;
    d.Style.UstawStylOpis("A", 0, 0, "opis", "Arial", 0, 132);
    TStyl& b = d.Style.UstawStyl("B", 0, "Arial", 0, 132);  // no description
    TLinia& l = d.NowaLinia();                              // the root's style is empty
    TPole& bezNazwy = l.DodajPole(10, "x");
    // An empty name matches the first style whose description is empty. "A" has a description and
    // is passed over, so the field gets "B" and not the default style.
    EXPECT_EQ(&bezNazwy.StylObj(d.Style), &b);

    TPole& domyslny = l.DodajDoLewej("y", 10, "Domyslny");
    EXPECT_EQ(&domyslny.StylObj(d.Style), &d.Style.Items(0));
    // Until now the name reached the default style through the fallback for unknown names. Once a
    // style is defined under that name, the look-up finds the definition instead.
    TStyl& wlasny = d.Style.UstawStyl("Domyslny", 0, "Arial", 0, 132);
    TPole& drugi = l.DodajDoLewej("z", 10, "Domyslny");
    EXPECT_EQ(&drugi.StylObj(d.Style), &wlasny);
}

TEST(PrintStyles, LinesPerPageScaleEveryCellHeight) {
    TMLineWydruk d;
    TStyl& logo = d.Style.UstawStyl("LOGO", 0, "Times New Roman", 0, 183);
    // Both marks are cleared first, so that finding them set afterwards proves that the new line
    // count set them.
    logo.GetFont();
    d.Style.Items(0).GetFont();
    const float przed = logo.WysokoscZnaku;
    d.SetLiniiNaStrone(70);
    EXPECT_NEAR(d.Style.Items(0).WysokoscZnaku, 4.2f, 1e-5f);
    // Going from 84 to 70 lines scales heights by 84 / 70 = 1.2: the default cell grows from 3.5
    // to 4.2 mm, this one from 2.525 to about 3.03 mm.
    EXPECT_NEAR(logo.WysokoscZnaku, przed * 1.2f, 1e-5f);
    EXPECT_TRUE(d.Style.Items(0).Zmieniony);
    EXPECT_TRUE(logo.Zmieniony);
    EXPECT_TRUE(d.ZmianaUkladu());
    // A style defined afterwards takes its cell from the new count.
    EXPECT_NEAR(d.Style.UstawStyl("N", 0, "Arial", 0, 132).WysokoscZnaku, 4.2f, 1e-5f);
}

TEST(PrintFields, AddersPlaceFieldsOnTheLinesGrid) {
    TMLineWydruk d;
    d.Style.UstawStyl("LOGO", 0, "Times New Roman", 0, 183);
    d.Style.UstawStyl("W66", 0, "Arial", 0, 66);
    TLinia& l = d.NowaLinia();
    // An empty line style would find "LOGO" (the first style without a description).
    l.Styl = "Domyslny";
    TPole& a = l.DodajPole(10, "a");
    TPole& b = l.DodajPole(20, "b");
    // 15.909 mm = 108.23 units, 31.818 mm = 216.47 units.
    EXPECT_EQ(a.X, 0);
    EXPECT_EQ(a.Szerokosc, 108);
    EXPECT_EQ(b.X, 108);
    EXPECT_EQ(b.Szerokosc, 216);

    // A style name changes the style, never the columns the width is counted in.
    TPole& c = l.DodajDoLewej("c", 10, "LOGO");
    EXPECT_EQ(c.Szerokosc, 108);
    EXPECT_EQ(c.StylObj(d.Style).Nazwa, "LOGO");
    // Positions add up the rounded widths, 108 + 216 = 324. Rounding the exact sum, 324.70, would
    // give 325 and leave a gap of one unit between the fields.
    EXPECT_EQ(c.X, 324);
    // The field's own columns count only when its width is set afterwards.
    c.SetKolumny(10);
    // Ten columns of the field's own style are 11.475 mm, or 78 units, against 108 on the line's
    // grid.
    EXPECT_EQ(c.Szerokosc, MmNaJednostki(210.0f / 183 * 10));

    // The shift is in millimetres and moves the line's first field from 0 to 14 units (13.61
    // rounded). The width is not affected: 11 columns of 210 / 66 mm make 35 mm.
    d.PrzesuniecieX = 2.0f;
    TLinia& m = d.NowaLinia();
    m.Styl = "W66";
    TPole& e = m.DodajPole(11, "e");
    EXPECT_EQ(e.X, MmNaJednostki(2.0f));
    EXPECT_EQ(e.Szerokosc, MmNaJednostki(35.0f));
}

TEST(PrintFields, EveryAdderSetsItsKindAlignmentAndText) {
    TMLineWydruk d;
    TLinia& l = d.NowaLinia();
    // The table keeps pointers to fields while later adders append to the same line, so a field
    // must stay at its address as the line grows.
    struct Wiersz {
        TPole* pole;
        int rodzaj, wyrownanie;
        const char* tekst;
    } tabela[] = {
        {&l.DodajDoLewej("L", 5), 0, 0, "L"},  {&l.DodajDoPrawej("P", 5), 0, 1, "P"},
        {&l.DodajNaSrodku("S", 5), 0, 2, "S"}, {&l.DodajLiczbe("1,00", 5), 1, 1, "1,00"},
        {&l.DodajOdstep(5), 3, 0, " "},        {&l.DodajKreske(5), 4, 0, " "},
        {&l.DodajCienkaKreske(5), 4, 0, ""},   {&l.DodajRtf(5, "{\\rtf1 x}"), 7, 0, "{\\rtf1 x}"},
    };
    for (const Wiersz& w : tabela) {
        EXPECT_EQ(w.pole->Rodzaj, w.rodzaj) << w.tekst;
        EXPECT_EQ(w.pole->Wyrownanie, w.wyrownanie) << w.tekst;
        EXPECT_EQ(w.pole->Tekst(), w.tekst);
    }
    EXPECT_EQ(l.DodajKreske(5, 2).RodzajKreski, 2);
    auto obraz = std::make_shared<TObraz>(100, 50);
    // The line already holds other fields, yet the picture starts at 0: it does not continue from
    // the running position. Its stored width of 0 goes with a height worked out from the page
    // width, where 714.5 comes out as 714.
    TPole& o = l.DodajObraz(obraz);
    EXPECT_EQ(o.Rodzaj, 6);
    EXPECT_EQ(o.X, 0);
    EXPECT_EQ(o.Szerokosc, 0);
    EXPECT_EQ(o.Styl(), "Domyslny");
    // The picture spans the page width: 1429 x 50 / 100.
    EXPECT_EQ(o.Wysokosc(d), 714);
}

TEST(PrintDocument, ClearingKeepsOnlyTheDefaultStyle) {
    TMLineWydruk d;
    d.Style.UstawStyl("A", 0, "Arial", 0, 100);
    d.NowaLinia().DodajPole(10, "x");
    d.NowyBlok().NowaLinia().DodajPole(10, "y");
    // Pages have to exist before the clearing, or the final check for an empty page list would
    // prove nothing.
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 1u);
    d.Wyczysc();
    EXPECT_EQ(d.Style.Count(), 1);
    EXPECT_EQ(d.IloscLinii(), 0);
    EXPECT_TRUE(d.Strony().empty());
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST(PrintStyles, CopyingASheetTakesEveryStyleButTheDefaultOne) {
    TMLineWydruk zrodlo, cel;
    zrodlo.Style.Items(0).SetKolor(0x123456);
    TStyl& a = zrodlo.Style.UstawStylOpis("A", 0xFF, 2, "Opis A", "Arial", 3, 66);
    a.SetCharset(238);
    zrodlo.Style.UstawStylWymiary("B", 0, "Courier New", 0, 2.0f, 5.0f);
    cel.Style.UstawStyl("B", 0, "Arial", 1, 132);
    // "A" is added and the existing "B" is overwritten in place, which makes three styles with the
    // target's own default. The source default's colour 0x123456 must not come across.
    cel.Style.Przepisz(zrodlo.Style);
    ASSERT_EQ(cel.Style.Count(), 3);
    EXPECT_EQ(cel.Style.Items(0).Kolor, 0);
    TStyl& ca = cel.Style.Styl("A");
    EXPECT_EQ(ca.Opis, "Opis A");
    EXPECT_EQ(ca.Grupa, 2);
    EXPECT_EQ(ca.Charset, 238);
    EXPECT_EQ(ca.Atrybuty, 3);
    EXPECT_FLOAT_EQ(ca.SzerokoscZnaku, a.SzerokoscZnaku);
    // The copied cell is 210 / 66 = 3.18 mm wide while the column count still says 132, so the
    // width of a copied style cannot be worked out again from its columns.
    EXPECT_EQ(ca.Kolumny, 132) << "columns are not copied, only the cell";
    TStyl& cb = cel.Style.Styl("B");
    EXPECT_EQ(cb.Czcionka, "Courier New");
    EXPECT_FLOAT_EQ(cb.WysokoscZnaku, 5.0f);
    EXPECT_FLOAT_EQ(cb.SzerokoscZnaku, 2.0f);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// Set 186, which a new document's default style carries, stands for the internal letter code here
// and not for the Baltic code page Windows gives that number. The bytes 0x80 and 0x8C tell the
// Windows Western page from ISO 8859-1, which has control codes in those places.
TEST(PrintText, BytesAreDecodedByTheStylesCharacterSet) {
    struct Wiersz {
        int charset;
        std::string bajty;
        std::u16string znaki;
    } tabela[] = {
        {186, NaKodWewn("łóżko ĄŚ"_cp), u"łóżko ĄŚ"},  // the internal letter code
        {238, "łóżko"_cp, u"łóżko"},
        {1, "ść"_cp, u"ść"},
        {0, "\x80\x8C\xE9", u"€Œé"},
        {204, "\xC0\xE0\xA8", u"АаЁ"},
        {77, "ł"_cp, u"ł"},  // anything else as cp1250
    };
    for (const Wiersz& w : tabela) EXPECT_EQ(DekodujTekst(w.bajty, w.charset), w.znaki) << w.charset;
}

}  // namespace
}  // namespace lurax
