// The grid's column decisions without widgets: hints per row kind and column, the columns a
// double click edits, the error codes' fields and the content check after an add.
#include "estimate/KosztorysKolumny.h"

#include "core/CpLiteral.h"
#include "support/EstimateGridFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// The same column number means different things on different row kinds: -1 is the expand toggle on
// a group but a coefficient on rwPozM, so the hint has to be chosen from kind, column and state
// together.
TEST(KosztorysKolumny, HintsPerKindAndColumn) {
    struct Przypadek {
        TRodzajWiersza rodzaj;
        int kolumna;
        TStanKolumny stan;
        std::string hint;
    };
    // The first flag turns the toggle hint from collapse to expand, the second selects the
    // settlement period layout. Column 8 of a position thus gives the unit price with rozw, but
    // the quantity up to the previous period with okresy.
    const TStanKolumny zw{true, false}, rozw{false, false}, okresy{false, true};
    // Pairs without a hint, such as rwPozycja 0 or rwSrodekT 6, must give an empty string and not
    // the text of a neighbouring column.
    const std::vector<Przypadek> przypadki = {
        {rwNagKoszt, 1, rozw, "Symbol kosztorysu"_cp},
        {rwNagKoszt, 6, rozw, "Wartość kosztorysu"_cp},
        {rwNagKoszt, -1, zw, ""_cp},
        {rwGrupa, 2, rozw, "Nazwa działu (grupy)"_cp},
        {rwGrupa, -1, zw, "Rozwinięcie grupy  (klawisz: strzałka w prawo)"_cp},
        {rwGrupa, -1, rozw, "Zwinięcie grupy  (klawisz: strzałka w lewo)"_cp},
        {rwPozycja, 8, rozw, "Cena jednostkowa pozycji"_cp},
        {rwPozycja, 8, okresy, "Ilość obmiarowa narastająco do poprzedniego okresu"_cp},
        {rwPozycja, 9, okresy, "Ilość obmiarowa wykonana w bieżącym okresie"_cp},
        {rwPozycja, 9, rozw, "Wartość pozycji"_cp},
        {rwPozycja, -4, zw, "Rozwinięcie pozycji  (klawisz: strzałka w prawo)"_cp},
        {rwPozycja, -3, rozw, "Wyświetl/ukryj składniki przedmiarowe  (klawisz: F11)"_cp},
        {rwPozycja, -2, rozw, "Wyświetl/ukryj opis pozycji  (klawisz: Shift+F6)"_cp},
        {rwMaterPom, 6, rozw, "Cena środka"_cp},
        {rwSrPozKjs, 5, rozw, "Odległość transportu w kilometrach"_cp},
        {rwSrodekT, 5, rozw, "Stawka"_cp},
        {rwSrodekT, 6, rozw, ""_cp},
        {rwSkladnik, 4, rozw, "Mnożnik dający ilość na całą pozycję scaloną"_cp},
        {rwPozM, -1, rozw, "Współczynnik do ilości dla materiałów"_cp},
        {rwPozT, -1, rozw, ""_cp},
        {rwCrS, 8, rozw, "Cena jednostkowa sprzętu"_cp},
        {rwCrS, 9, rozw, ""_cp},
        {rwRazemPozI, 9, rozw, "Wartość końcowa całej pozycji"_cp},
        {rwPozOpis, 1, rozw, "Dodatkowy opis pozycji"_cp},
        {rwPozycja, 0, rozw, ""_cp},
    };
    // The message shows kind and column but not the state, so the two rows for rwPozycja 8 are
    // told apart only by their expected hints.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PodpowiedzKolumny(p.rodzaj, p.kolumna, p.stan), p.hint) << int(p.rodzaj) << " " << p.kolumna;
}

// Many cases come in pairs that differ in one input, so a failure points at the condition that
// decided it.
TEST(KosztorysKolumny, ColumnsADoubleClickEdits) {
    struct Przypadek {
        TRodzajWiersza rodzaj;
        int kolumna;
        // The letter matters on position rows: 'C' closes column 2, which is open for a blank, and
        // 'W' opens column 3, which is closed for a blank.
        char litera;
        // With przedmiar set, column 8 of a position, 6 of rwSrodek and 2 of rwSrPozKjs stop being
        // editable, while 5 of rwSrPozKjs stays open. Column 9 of a position is expected open with
        // both flags on and closed with both off.
        bool przedmiar, okresy, edytowalna;
    };
    const std::vector<Przypadek> przypadki = {
        {rwNagKoszt, 4, ' ', false, false, true}, {rwNagKoszt, 2, ' ', false, false, false},
        {rwGrupa, 4, ' ', false, false, true},    {rwGrupa, 5, ' ', false, false, false},
        {rwPozycja, 5, ' ', false, false, true},  {rwPozycja, 6, ' ', false, false, false},
        {rwPozycja, 2, ' ', false, false, true},  {rwPozycja, 2, 'C', false, false, false},
        {rwPozycja, 3, 'W', false, false, true},  {rwPozycja, 3, ' ', false, false, false},
        {rwPozycja, 8, ' ', false, false, true},  {rwPozycja, 8, ' ', true, false, false},
        {rwPozycja, 9, ' ', true, true, true},    {rwPozycja, 9, ' ', false, false, false},
        {rwSrodek, 6, ' ', false, false, true},   {rwSrodek, 6, ' ', true, false, false},
        {rwSrPozRMS, 6, ' ', true, false, false}, {rwSrPozRMS, 5, ' ', false, false, false},
        {rwSrPozKjs, 2, ' ', false, false, true}, {rwSrPozKjs, 2, ' ', true, false, false},
        {rwSrPozKjs, 5, ' ', true, false, true},  {rwMaterPom, 5, ' ', false, false, true},
        {rwSkladnik, 3, ' ', false, false, true}, {rwSkladnik, 1, ' ', false, false, false},
        {rwPozOpis, 1, ' ', false, false, false},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(KolumnaEdytowalna(p.rodzaj, p.kolumna, {p.litera, p.przedmiar, p.okresy}), p.edytowalna)
            << int(p.rodzaj) << " " << p.kolumna << " " << p.litera << p.przedmiar;
}

TEST(KosztorysKolumny, ErrorCodesLeadToFields) {
    // Several codes may share a field: 10 and 21 both lead to 5, 18 and 24 to 3. Codes 7 and 13
    // give 0, a result callers must be ready for.
    const std::vector<std::pair<int, int>> pola = {{4, 1},  {5, 2},  {10, 5}, {21, 5}, {12, 7},
                                                   {18, 3}, {24, 3}, {22, 6}, {7, 0},  {13, 0}};
    for (const auto& [kod, pole] : pola) EXPECT_EQ(PoleBledu(kod), pole) << kod;
}

TEST(KosztorysKolumny, ContentCheckByTypeLetter) {
    testing::MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* pusta = d.Pozycja(g);
    TPozycja* pelna = d.PozycjaRMS(g);
    TPozycja* robocizna = d.Pozycja(g, 1, "");
    // The letter is set before Policz, so the calculation already sees this position as a 'C' one.
    robocizna->setTypSymbol('C', "");
    d.Policz();
    EXPECT_TRUE(BrakTresci(*pusta, 1));  // a norm without uses
    EXPECT_FALSE(BrakTresci(*pelna, 1));
    // An assertion rather than an expectation: without the letter 'C' the next two checks would
    // say nothing about works positions.
    ASSERT_EQ(robocizna->getLiteraTypu(), 'C');
    EXPECT_TRUE(BrakTresci(*robocizna, 1));    // a works price of zero
    EXPECT_FALSE(BrakTresci(*robocizna, 12));  // which the layout lets the user type there
    // The second flag alone gives 1, both together give 2 and neither gives 0, so the results are
    // graded and not a plain yes or no.
    EXPECT_EQ(WynikTresci(true, true), 2);
    EXPECT_EQ(WynikTresci(false, true), 1);
    EXPECT_EQ(WynikTresci(false, false), 0);
}

}  // namespace
}  // namespace lurax
