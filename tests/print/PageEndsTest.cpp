// Where the calculation's pages end, read from the recorded pages: the estimate's totals never
// split between pages, and a resources' heading always has a line of its item under it. The
// printout is laid out for a run of estimates that grow by one item, so the page breaks fall
// on every kind of line, in both forms, with the built-in headings and with the templates.
#include "EstimateFixture.h"
#include "PrintProbe.h"

#include "core/CpLiteral.h"
#include "print/LineDruk.h"
#include "print/WydrukiWermat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lurax {
namespace {

using testing::KosztorysWydruku;

constexpr int kOpcjaNaglowekSrodkow = 26;
const std::string kNaglowekSrodkow = "N a z w a  Ś r o d k a";

bool Ogolem(const std::string& t) { return t.starts_with("OGÓŁEM KOSZTORYS") || t.starts_with("OGÓLEM KOSZTORYS"); }
// The first line of the totals in either form.
bool PoczatekSum(const std::string& t) { return t.starts_with("Razem K. Bezpo") || t.starts_with("Ogółem"); }

// The pages' texts of the calculation of the fixture with `n` more items in its first group.
std::vector<std::vector<std::string>> StronyKalkulacji(std::uint8_t typ, int n) {
    KosztorysWydruku e(typ);
    TGrupa* g = e.k->Grupy().Grupa(1);
    for (int i = 0; i < n; ++i) {
        TPozycja* p = e.Pozycja(g, 0, "0201-0103-0" + std::to_string(i % 10), "Wykop dodatkowy");
        e.Uzyj(p, kTypRobocizna, 1.5L, 20, "", "Robotnicy");
        e.Uzyj(p, kTypMaterial, 3, 10, "1101010", "Piasek", 0, "060");
    }
    e.k->ParamWydruku().setOpcja(kOpcjaNaglowekSrodkow, true);
    e.k->Przelicz();
    TWydrukKalkulacja w;
    w.Wermat = e.k.get();
    w.Przygotuj();
    w.Paginuj();
    std::vector<std::vector<std::string>> strony;
    for (const auto& s : w.Tekst().Strony()) strony.push_back(testing::Teksty(*s));
    return strony;
}

TEST(PageEnds, TotalsStayTogetherAndResourceHeadingsHaveALineUnderThem) {
    for (bool szablony : {false, true}) {
        std::optional<testing::NaglowkiWbudowane> wbudowane;
        if (!szablony) wbudowane.emplace();
        for (std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy}) {
            for (int n = 0; n < 24; ++n) {
                const auto strony = StronyKalkulacji(typ, n);
                const std::string przypadek = "templates " + std::to_string(szablony) + " kind " + std::to_string(typ) +
                                              " items +" + std::to_string(n);
                int stronaOgolem = -1, stronaSum = -1;
                for (std::size_t s = 0; s < strony.size(); ++s) {
                    const auto& t = strony[s];
                    for (std::size_t i = 0; i < t.size(); ++i) {
                        if (Ogolem(t[i])) stronaOgolem = static_cast<int>(s);
                        if (PoczatekSum(t[i])) stronaSum = static_cast<int>(s);
                        if (t[i] != kNaglowekSrodkow) continue;
                        // The heading's four column titles, then a line of the item.
                        ASSERT_LT(i + 5, t.size()) << przypadek << ": a heading at the foot of page " << s + 1;
                        EXPECT_FALSE(Ogolem(t[i + 5]) || PoczatekSum(t[i + 5]) || t[i + 5] == kNaglowekSrodkow)
                            << przypadek << ": page " << s + 1 << " has a heading over " << t[i + 5];
                    }
                }
                ASSERT_GE(stronaOgolem, 0) << przypadek;
                EXPECT_EQ(stronaOgolem, stronaSum) << przypadek << ": the totals split between pages";
            }
        }
    }
}

// A break that falls on the closing rule of a block with headings (the rule between two
// items) leaves the rule out, and the block's headings are not repeated over the next block.
TEST(PageEnds, ABreakOnAClosingRuleRepeatsNoHeadingOfItsBlock) {
    TMLineWydruk d;
    TMLine& wypelnienie = d.NowyBlok();
    for (int i = 0; i < 80; ++i) wypelnienie.NowaLinia().DodajPole(132, "w" + std::to_string(i));
    TMLine& pozycja = d.NowyBlok();
    pozycja.NowaLiniaNaglowka().DodajPole(132, "NAGŁÓWEK"_cp);
    TMLine& szczegoly = pozycja.NowyBlok();
    szczegoly.Wstepne.MoznaDzielic = true;
    for (const char* t : {"a", "b"}) szczegoly.NowaLinia().DodajPole(132, t);
    pozycja.NowaLiniaStopki().DodajKreske(60);  // narrow: as tall as a line of text
    d.NowyBlok().NowaLinia().DodajPole(132, "dalej");
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 2u);
    EXPECT_EQ(testing::Teksty(*d.Strony()[1]), (std::vector<std::string>{"dalej"}));
}

}  // namespace
}  // namespace lurax
