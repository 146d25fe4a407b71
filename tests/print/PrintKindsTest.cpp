// The print-kind list of the estimate window's print view: which entry the parameters
// select, and what choosing an entry rewrites.
#include "print/TypyWydruku.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// The first argument is the bill-of-quantities mode, the second the traditional estimate. Each
// combination has a list of its own length, so an index means nothing without them.
TEST(PrintKindsTest, ListsFollowTheModeAndEstimateKind) {
    EXPECT_EQ(TypyWydruku(true, false).size(), 4u);
    EXPECT_EQ(TypyWydruku(false, false).size(), 6u);
    const auto tradycyjny = TypyWydruku(false, true);
    ASSERT_EQ(tradycyjny.size(), 5u);
    EXPECT_EQ(tradycyjny[2].Nazwa, "Ślepy - pełny"_cp);
    // Position and code are different things: WybranyTypWydruku returns a position, here 2, while
    // ZastosujTypWydruku takes the code, here 5.
    EXPECT_EQ(tradycyjny[2].Kod, 5);
}

TEST(PrintKindsTest, SelectedEntryFollowsTheParameters) {
    struct Case {
        bool przedmiar, tradycyjny;
        std::uint16_t zakres;
        int typ;
        bool slepy, naklady;
        // Expected position in the list, or -1 when no entry matches the parameters.
        int wpis;
    };
    const std::uint16_t k3 = ElementWyd(3), k4 = ElementWyd(4);
    // Outside the bill mode element 3 is required, so k4 alone gives -1. In the bill mode element
    // 4 decides first, even with element 3 present. The traditional list has type 2 as a blind
    // entry only, so the same type without blind gives -1.
    const Case cases[] = {
        {false, false, k3, 0, false, false, 0},  {false, false, k3, 2, false, false, 2},
        {false, false, k3, 1, true, false, 4},   {false, true, k3, 0, true, false, 2},
        {false, true, k3, 2, true, false, 4},    {false, true, k3, 2, false, false, -1},
        {false, false, k4, 0, false, false, -1}, {true, false, k4 | k3, 0, false, true, 1},
        {true, false, k4, 0, false, false, 0},   {true, false, k3, 1, false, false, 3},
        {true, false, k3, 0, false, false, 2},   {true, false, ElementWyd(1), 0, false, false, -1},
    };
    for (const Case& c : cases) {
        TParamWydruku p;
        p.setZakres(c.zakres);
        p.KalkTypWydr = static_cast<std::uint8_t>(c.typ);
        p.setOpcja(TParamWydruku::kOpcjaSlepy, c.slepy);
        p.setOpcja(kOpcjaNakladyWPrzedmiarze, c.naklady);
        EXPECT_EQ(WybranyTypWydruku(p, c.przedmiar, c.tradycyjny), c.wpis)
            << c.przedmiar << c.tradycyjny << " z=" << c.zakres << " t=" << c.typ << " s=" << c.slepy;
    }
}

TEST(PrintKindsTest, ChoosingAnEntryRewritesTheParameters) {
    const std::uint16_t k3 = ElementWyd(3), k4 = ElementWyd(4);
    // One object goes through all the choices, so each step starts from what the previous one left
    // behind.
    TParamWydruku p;
    p.setZakres(ElementWyd(1));
    // The entry adds element 4 and its option; element 1, which has no part in the choice, stays.
    ZastosujTypWydruku(p, 8, true);  // "Przedmiar pełny"
    EXPECT_EQ(p.getZakres(), ElementWyd(1) | k4);
    EXPECT_TRUE(p.getOpcja(kOpcjaNakladyWPrzedmiarze));

    ZastosujTypWydruku(p, 1, true);  // blind full without the calculation: it replaces the bill
    EXPECT_EQ(p.getZakres(), ElementWyd(1) | k3);
    EXPECT_EQ(p.KalkTypWydr, 0);

    p.setZakres(k3 | k4);
    ZastosujTypWydruku(p, 3, true);  // the calculation already printed: the bill stays
    EXPECT_EQ(p.getZakres(), k3 | k4);
    EXPECT_EQ(p.KalkTypWydr, 2);

    p.setOpcja(TParamWydruku::kOpcjaSlepy, true);
    ZastosujTypWydruku(p, 2, false);  // "Wydruk skrócony" clears blind outside the bill mode
    EXPECT_EQ(p.KalkTypWydr, 1);
    EXPECT_FALSE(p.getOpcja(TParamWydruku::kOpcjaSlepy));
    ZastosujTypWydruku(p, 7, false);
    EXPECT_TRUE(p.getOpcja(TParamWydruku::kOpcjaSlepy));
    // Position 5 is the last of the six entries, and it is reached by code 7.
    EXPECT_EQ(WybranyTypWydruku(p, false, false), 5);
}

}  // namespace
}  // namespace lurax
