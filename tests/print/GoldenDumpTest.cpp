// A small catalogue-list printout that uses every field kind, flag and block part, laid out
// with the monospace measurer and compared as layout and page dumps against golden files.
// Later printouts compare their dumps the same way.
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "print/LineDruk.h"
#include "print/Zrzut.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// The picture is drawn in code, so the dump depends on no image file. The pen is set before the
// frame and the brush before the 20 by 20 square, since each call draws with the current tools.
std::shared_ptr<const TObraz> Logo() {
    auto o = std::make_shared<TObraz>(400, 40);
    TKanwa k(*o);
    k.UstawPioro({0x0000FF, 2});
    k.Ramka({0, 0, 400, 40});
    k.UstawPedzel({true, 0x00FF00});
    k.Prostokat({10, 10, 30, 30});
    return o;
}

// Fills the printout with fixed content and leaves the pagination to the caller. The styles come
// first because lines and fields refer to them by name.
void Zbuduj(TMLineWydruk& d) {
    d.Style.UstawStylOpis("NORM", 0, 0, "Tekst", "Courier New", 0, 132);
    d.Style.UstawStyl("BOLD", 0x800000, "Courier New", 1, 120);
    d.Style.UstawStyl("LOGO", 0, "Times New Roman", 2, 66);
    d.Style.UstawStyl("CE", 0, "Arial", 4, 132).SetCharset(238);

    d.NowaLinia().DodajObraz(Logo());
    TLinia& t = d.NowaLinia();
    t.Styl = "NORM";
    // The fields and the gap add up to 66 + 6 + 60 = 132, the width given to NORM.
    t.DodajNaSrodku("CENNIK MATERIAŁÓW"_cp, 66, "LOGO");
    t.DodajOdstep(6);
    t.DodajDoPrawej("Żółw"_cp, 60, "CE");

    TLinia& n1 = d.NowaLiniaNaglowka();
    n1.Styl = "BOLD";
    // 20 + 80 + 20 fills the 120 columns of BOLD.
    n1.DodajDoLewej("Symbol", 20);
    n1.DodajDoLewej("Nazwa", 80);
    n1.DodajNaSrodku("Strona %n", 20).Rodzaj = TPole::rNumerStrony;
    TLinia& n2 = d.NowaLiniaNaglowka();
    n2.Styl = "NORM";
    n2.DodajKreske(132, 2);

    for (int g = 1; g <= 3; ++g) {
        TMLine& b = d.NowyBlok();
        b.Styl = "NORM";
        // Only the third group sets this, so the dumps hold groups both with and without it.
        b.NowaStrona = g == 3;
        TLinia& gl = b.NowaLinia();
        TPole& k = gl.DodajPole(132, NaKodWewn("Rozdział "_cp + std::to_string(g)));
        k.Rodzaj = TPole::rKropki;
        b.NowaLiniaNaglowka().DodajDoLewej(NaKodWewn("Grupa "_cp + std::to_string(g) + " (ciąg dalszy)"_cp), 132);
        TMLine& p = b.NowyBlok();
        p.Wstepne.MoznaDzielic = true;
        for (int i = 1; i <= 30; ++i) {
            TLinia& l = p.NowaLinia();
            l.DodajDoLewej(std::to_string(g) + "-" + std::to_string(i), 20);
            TPole& nazwa = l.DodajDoLewej(
                NaKodWewn("Materiał budowlany o długiej nazwie, która się zawija, numer "_cp + std::to_string(i)), 40);
            // Up to 30 this holds for items 7, 14, 21 and 28, and the next flag for 11 and 22.
            // They never meet in one item, so each effect shows alone beside plain wrapped names.
            nazwa.BezZawijania = i % 7 == 0;
            nazwa.Wielokropek = i % 11 == 0;
            l.DodajLiczbe(std::to_string(i * 3) + ",50", 12).DoDolu = true;
            l.DodajOdstep(2);
            // A word with no spaces, far longer than its 10 columns, covers text that offers no
            // place to break.
            l.DodajDoLewej("Bardzo_dlugie_slowo_bez_odstepow_" + std::to_string(i), 10);
        }
        b.NowaLiniaStopki().DodajCienkaKreske(132);
        b.NowaLiniaStopki().DodajDoPrawej("Razem grupa " + std::to_string(g), 132, "BOLD");
    }
    TLinia& s = d.NowaLiniaStopki();
    s.Pomijaj = true;
    s.DodajKreske(66, 1);
    s.DodajKreske(66, 3);
    d.NowaLiniaStopki().DodajDoLewej("Koniec\twydruku", 132, "CE");
}

TEST(PrintGolden, CatalogueListLayoutAndPages) {
    TMLineWydruk d;
    d.SetSiatka(true);
    d.OdstepLinii = 0.5f;
    Zbuduj(d);
    // The pages exist only after this call, so both dumps come after it. Separate golden files
    // tell a change in layout from a change in the drawn pages.
    d.Paginuj();
    EXPECT_TRUE(test::MatchesGolden("print/cennik-uklad.txt", ZrzutUkladu(d)));
    EXPECT_TRUE(test::MatchesGolden("print/cennik-strony.txt", ZrzutStron(d.Strony())));
}

TEST(PrintGolden, RulersOnAnEmptyLookingPage) {
    TMLineWydruk d;
    d.Linijka = true;
    // The single space gives the page a line without visible text, leaving the rulers as what the
    // dump is there to show.
    d.NowaLinia().DodajPole(10, " ");
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 1u);
    EXPECT_TRUE(test::MatchesGolden("print/linijki.txt", ZrzutStron(d.Strony())));
}

}  // namespace
}  // namespace lurax
