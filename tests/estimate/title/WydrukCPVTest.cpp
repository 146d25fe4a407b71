// The CPV browser's printout as the lines it produces for each level, in the tree with nothing
// expanded (state 1) and everything expanded (state 5), and for a search result (whose
// expand state stays 1, so it gets no spacing lines above its rows).
#include "estimate/dialogs/title/WydrukCPV.h"

#include "core/CpLiteral.h"
#include "estimate/dialogs/title/ListaCPV.h"
#include "print/qt/DrukQt.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using testing::LinieWydruku;
using testing::Razem;

// One record for each level 0 to 4, every one the only child of the one before it: 45, 451, 4511,
// 45111, 45111100. Each level therefore gives at most one printed row, and an expected line can be
// traced to a single record.
std::vector<TRekordCPV> RekordyWydruku() {
    return {{0, "45000000-7", "Roboty budowlane"},
            {1, "45100000-8", "Przygotowanie terenu"},
            {2, "45110000-1", "Burzenie"},
            {3, "45111000-8", "Rozbiórki"_cp},
            {4, "45111100-9", "Roboty ziemne"}};
}

// The printout pulls its data through callbacks, and the list callback returns a reference to the
// caller's list, so nothing is copied. Przygotuj comes before Tekst because the lines are read
// from what it has prepared.
std::vector<std::string> Drukuj(const TListaCPV& lista, const std::string& etykieta = {}) {
    TWydrukCPV w;
    w.Lista = [&lista]() -> const TListaCPV& { return lista; };
    w.EtykietaSzukania = [etykieta] { return etykieta; };
    w.Przygotuj();
    return LinieWydruku(w.Tekst());
}

const std::string kTytul = "Kod3: _|CPV   -   Wspólny Słownik Zamówień{Nagl}"_cp;
const std::string kOdstep = "Odstep:  ", kOdstep2 = "Odstep2:  ";

// A negative count is clamped to zero before the cast, since casting it straight to size_t would
// ask for an enormous vector. Odstepy(3) gives three separate kOdstep lines, not one longer line.
std::vector<std::string> Odstepy(int n) {
    return std::vector<std::string>(static_cast<std::size_t>(std::max(n, 0)), kOdstep);
}

// Lets an expected printout be written as a chain of fragments. The left operand is taken by value
// and extended, so constants and temporaries can both stand on either side.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WydrukCPV, LinesPerLevelWithNothingExpanded) {
    TListaCPV l;
    l.WczytajListe(RekordyWydruku(), "45");
    ASSERT_TRUE(l.Pokaz("45", {}));
    ASSERT_EQ(l.StanRozwin(), 1);
    // Class 4511 is collapsed: its category and subcategory are not shown.
    const auto linie = Drukuj(l);
    // The run of spacing lines before a row shrinks with depth: 3 before 45, 2 before 451, 1
    // before 4511, then 5 before the closing rule. Every "[Kod3" has its own "]", and the last "]"
    // closes the frame opened before the title.
    const auto oczekiwane =
        std::vector<std::string>{"[Kod3", kTytul, "[Kod3"} + Odstepy(3) +
        std::vector<std::string>{"Kod3: =2", "Kod3: 45{Kod0}|45000000-7{Kod}|Roboty budowlane{Naz0}", "Kod3: =2", "]",
                                 "[Kod3"} +
        Odstepy(2) +
        std::vector<std::string>{"Kod3: =3", "Kod3: 451{Kod1}|45100000-8{Kod}|Przygotowanie terenu{Naz1}", "Kod3: =3",
                                 "]", "[Kod3"} +
        Odstepy(1) +
        std::vector<std::string>{kOdstep, "Kod3: 4511{Kod2}|45110000-1{Kod}|_|Burzenie{Naz2}", "]", "[Kod3"} +
        Odstepy(5) + std::vector<std::string>{"Kod3: =2", "]", "]"};
    EXPECT_EQ(linie, oczekiwane) << Razem(linie);
}

TEST(WydrukCPV, LinesPerLevelWithEverythingExpanded) {
    TListaCPV l;
    l.WczytajListe(RekordyWydruku(), "45");
    ASSERT_TRUE(l.Pokaz("45", {}));
    // The two calls together take the tree from state 1 to state 5. The state is asserted
    // afterwards because the spacing expected below holds only for 5.
    l.Rozwin();
    l.Rozwin();
    ASSERT_EQ(l.StanRozwin(), 5);
    const auto linie = Drukuj(l);
    // With all five levels shown the runs start at 5 and count down 5, 4, 3, 2, 1. Rows 451, 4511
    // and 45111 now end with an extra kOdstep that the collapsed tree lacks, and the deepest row
    // opens with kOdstep2 instead.
    const auto oczekiwane =
        std::vector<std::string>{"[Kod3", kTytul, "[Kod3"} + Odstepy(5) +
        std::vector<std::string>{"Kod3: =2", "Kod3: 45{Kod0}|45000000-7{Kod}|Roboty budowlane{Naz0}", "Kod3: =2", "]",
                                 "[Kod3"} +
        Odstepy(4) + std::vector<std::string>{"Kod3: =3", "Kod3: 451{Kod1}|45100000-8{Kod}|Przygotowanie terenu{Naz1}",
                                              "Kod3: =3", kOdstep,
                                              "]",        "[Kod3"} +
        Odstepy(3) +
        std::vector<std::string>{kOdstep, "Kod3: 4511{Kod2}|45110000-1{Kod}|_|Burzenie{Naz2}", "Kod3: .", kOdstep, "]",
                                 "[Kod3"} +
        Odstepy(2) +
        std::vector<std::string>{"Kod3: 45111|45111000-8{Kod}|_|"_cp + "Rozbiórki"_cp + "{Naz3}", "Kod3: _|.", kOdstep,
                                 "]", "[Kod3"} +
        Odstepy(1) +
        std::vector<std::string>{kOdstep2, "Kod3: {Kod4}|45111100-9{Kod}|_|Roboty ziemne{Naz4}", "]", "[Kod3"} +
        Odstepy(5) + std::vector<std::string>{"Kod3: =2", "]", "]"};
    EXPECT_EQ(linie, oczekiwane) << Razem(linie);
}

TEST(WydrukCPV, ASearchResultPrintsItsLabelAndNoTreeSpacing) {
    TListaCPV l;
    l.WczytajListe(RekordyWydruku(), "45");
    ASSERT_TRUE(l.Pokaz("45", "ZIEMNE"));
    ASSERT_EQ(l.Widok(), TListaCPV::kWyszukiwanie);
    // The label goes in with two leading spaces, while the expected line has none after "Kod3: ".
    const auto linie = Drukuj(l, "  Wynik wyszukiwania frazy \"ZIEMNE\"");
    // Only the matching record is printed, without its parents, and in the same form as in the
    // tree. A single kOdstep stands before the closing rule, where the tree has five.
    const auto oczekiwane =
        std::vector<std::string>{"[Kod3", kTytul,     kOdstep, "Kod3: Wynik wyszukiwania frazy \"ZIEMNE\"{Nagl2}",
                                 kOdstep, "Kod3: =2", "[Kod3"} +
        std::vector<std::string>{
            kOdstep2, "Kod3: {Kod4}|45111100-9{Kod}|_|Roboty ziemne{Naz4}", "]", "[Kod3", kOdstep, "Kod3: =2", "]",
            "]"};
    EXPECT_EQ(linie, oczekiwane) << Razem(linie);
}

TEST(WydrukCPV, PrintedToPdfItReadsAsTheBrowserShows) {
    InstalujDrukQt();
    TListaCPV l;
    l.WczytajListe(RekordyWydruku(), "45111100");
    // Opening at the full code is what brings levels 3 and 4 onto the page; the first test, opened
    // at 45, prints nothing below 4511.
    ASSERT_TRUE(l.Pokaz("45111100", {}));
    TWydrukCPV w;
    w.Lista = [&l]() -> const TListaCPV& { return l; };
    const std::string t = testing::TekstPdf(w, "cpv");
    // Removed as soon as the text has been read, so the checks below work on a plain string and
    // need no printing support.
    OdinstalujDrukQt();
    for (const char* s : {"CPV   -   Wspólny Słownik Zamówień", "45000000-7", "Roboty budowlane", "45111000-8",
                          "Rozbiórki", "45111100-9", "Roboty ziemne"})
        EXPECT_NE(t.find(testing::JednaSpacja(s)), std::string::npos) << s << "\n" << t;
}
}  // namespace
}  // namespace lurax
